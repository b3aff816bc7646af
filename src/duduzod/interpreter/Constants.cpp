/*
 * Builds the shared value of a constant from number text or a ready object.
 */
#include "duduzod/interpreter/Constants.h"

#include "duduzod/interpreter/FullStatement.h"

#include <limits>

namespace DuDuzod {

NumericConstant::NumericConstant(const QString& text)
{
    double value;
    if (text == QStringLiteral("∞")) {
        value = std::numeric_limits<double>::infinity();
    } else {
        value = QvValue::TextToDouble(FullStatement::ReplaceMinus(text));
    }
    Value = std::make_shared<QvValue>(value);
}

ObjectConstant::ObjectConstant(const IObjectValuePtr& object)
{
    // An object that already is a QvValue is shared as it is, not wrapped in a second one.
    if (auto value = std::dynamic_pointer_cast<QvValue>(object))
        Value = value;
    else
        Value = std::make_shared<QvValue>(object);
}

} // namespace DuDuzod
