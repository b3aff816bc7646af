#pragma once

#include "duduzod/core/IExpression.h"

namespace DuDuzod {

// Something callable by name with unevaluated arguments (a user FUNCTION,
// a Memory helper); it evaluates the arguments itself.
class IFunction {
public:
    virtual ~IFunction() = default;
    virtual QvValue EvalAsync(QvRunContext& context, const QvArgList& argList) = 0;
};

using IFunctionPtr = std::shared_ptr<IFunction>;

} // namespace DuDuzod
