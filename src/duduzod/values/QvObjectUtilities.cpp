/*
 * Checks the argument count and number ranges for object methods before they act. A failed check
 * fills Retval with a message naming the method and returns false, so the caller can stop at once;
 * a passed check leaves Retval untouched.
 */
#include "duduzod/values/QvObjectUtilities.h"

#include "duduzod/core/IExpression.h"
#include "duduzod/values/QvValue.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace DuDuzod {

using Ruvududor::platform::NumberFormat;

// Both limits are inclusive. Three arguments to Get with limits 1 and 2 give "Get requires 1 to 2
// args, not 3."
bool QvObjectUtilities::CheckArgs(int min, int max, const QString& name, const QvArgList& ArgList, QvValue& Retval)
{
    const int count = int(ArgList.size());
    if (min <= count && count <= max)
        return true;
    const QString message =
        min == max ? NumberFormat::FormatComposite(u"{0} requires {1} args, not {2}.", {name, min, count})
                   : NumberFormat::FormatComposite(u"{0} requires {1} to {2} args, not {3}.", {name, min, max, count});
    Retval.SetError(1, message);
    return false;
}

bool QvObjectUtilities::CheckArgValue(int index, const QString& argName, int min, int max, QvRunContext& context,
                                      const QString& name, const QvArgList& ArgList, QvValue& Retval)
{
    if (index < 0 || index >= int(ArgList.size()) || !ArgList[index]) {
        Retval.SetError(1, name + QStringLiteral(" is missing the ") + argName + QStringLiteral(" argument."));
        return false;
    }
    // The number is not handed back, so a caller that needs it evaluates the argument again, as
    // the list's RemoveAt does.
    const double value = ArgList[index]->EvalAsync(context).AsDouble();
    return CheckValueRange(name, value, argName, min, max, Retval);
}

bool QvObjectUtilities::CheckValueRange(const QString& name, double value, const QString& argName, double min,
                                        double max, QvValue& Retval)
{
    // Comparisons with NaN are false, so a NaN value passes both tests; RunSet therefore tests the
    // index again in its integer form.
    if (!std::isnan(min) && value < min) {
        Retval.SetError(1, NumberFormat::FormatComposite(u"{0} {1} argument is {2} but must be >= {3}",
                                                         {name, argName, value, min}));
        return false;
    }
    if (!std::isnan(max) && value > max) {
        Retval.SetError(1, NumberFormat::FormatComposite(u"{0} {1} argument is {2} but must be <= {3}",
                                                         {name, argName, value, max}));
        return false;
    }
    return true;
}

} // namespace DuDuzod
