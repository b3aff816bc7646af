#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace DuDuzod {

class QvValue;
class QvRunContext;

// An executable expression. Evaluation is a synchronous call that may run
// the event loop (a function that waits, INPUT), so callers re-check state.
class IExpression {
public:
    virtual ~IExpression() = default;
    virtual QvValue EvalAsync(QvRunContext& context) = 0;
    // The expression as program text, used in messages and traces.
    virtual QString ToString() const { return QString(); }
};

using IExpressionPtr = std::shared_ptr<IExpression>;
// Unevaluated argument expressions of a call, in order.
using QvArgList = QList<IExpressionPtr>;

} // namespace DuDuzod
