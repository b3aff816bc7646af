/*
 * Runs the pressed key's tag on the engine, doing nothing if either is null.
 */
#include "pages/KeyboardFormatControl.h"

#include "calculator/SimpleCalculator.h"

#include <QVariant>

namespace Ruvududor {

void KeyboardFormatControl::OnButton(QObject* sender)
{
    if (sender && simpleCalculator)
        simpleCalculator->DoButton(sender->property("tag").toString());
}

} // namespace Ruvududor
