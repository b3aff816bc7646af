#pragma once

#include <QString>
#include <memory>

namespace DuDuzod {

class QvRunContext;
class IExpression;
class IStatement;

// What a RETURN of a value, or a one-line IF whose only statement is one,
// holds: a FUNCTION whose body is made of these may be run over numbers.
struct ReturnShape {
    IExpression* Condition = nullptr; // the IF's, or null for a RETURN
    IExpression* Value = nullptr;
    const std::shared_ptr<IStatement>* Then = nullptr; // the IF's RETURN
};

// One executable statement. It steers the run only through the context's
// program counter and jump flag; a failure is thrown and caught by the run loop.
class IStatement {
public:
    virtual ~IStatement() = default;
    virtual void RunAsync(QvRunContext& context) = 0;
    virtual QString ToString() const { return QString(); }
    // True, with its parts, for a statement of that shape.
    virtual bool IsReturnShape(ReturnShape& shape) const
    {
        (void)shape;
        return false;
    }
};

using IStatementPtr = std::shared_ptr<IStatement>;

} // namespace DuDuzod
