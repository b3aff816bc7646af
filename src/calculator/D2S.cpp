/*
 * Formats a double with the "R" specifier in the current culture.
 */
#include "calculator/D2S.h"

#include "platform/NumberFormat.h"

namespace Ruvududor {

QString D2S::DoubleToString(double d)
{
    return platform::NumberFormat::Format(d, u"R", platform::Culture::Current());
}

} // namespace Ruvududor
