#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace DuDuzod {

class QvValue;
class QvRunContext;

// An executable expression. Evaluation is a synchronous call that may run
// the event loop (a function that waits, INPUT), so callers re-check state.
class IExpression {
public:
    virtual ~IExpression() = default;
    virtual QvValue EvalAsync(QvRunContext& context) = 0;
    // Numeric code asks through these two to skip making a value object.
    // EvalNumber: true with the number when the value is a plain number,
    // else false with the whole value in full. EvalDouble: the value's
    // AsDouble. Both evaluate exactly once, as EvalAsync does.
    virtual bool EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full);
    virtual double EvalDouble(QvRunContext& context);
    // The expression as program text, used in messages and traces.
    virtual QString ToString() const { return QString(); }
};

using IExpressionPtr = std::shared_ptr<IExpression>;
// Unevaluated argument expressions of a call, in order.
using QvArgList = QList<IExpressionPtr>;

} // namespace DuDuzod
