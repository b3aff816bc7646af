#pragma once

#include "duduzod/core/IExpression.h"

#include <QString>

namespace DuDuzod {

class QvValue;
class QvRunContext;

// Argument checks of object methods; a failed check leaves an error value
// with code 1 in Retval and answers false.
class QvObjectUtilities {
public:
    static bool CheckArgs(int min, int max, const QString& name, const QvArgList& ArgList, QvValue& Retval);
    // `index` is 0-based; evaluates that argument in `context`.
    static bool CheckArgValue(int index, const QString& argName, int min, int max, QvRunContext& context,
                              const QString& name, const QvArgList& ArgList, QvValue& Retval);
    // NaN bounds are not tested; a NaN value passes.
    static bool CheckValueRange(const QString& name, double value, const QString& argName, double min, double max,
                                QvValue& Retval);
};

} // namespace DuDuzod
