#pragma once

#include <QString>
#include <memory>

namespace DuDuzod {

class QvRunContext;

// One executable statement. It steers the run only through the context's
// program counter and jump flag; a failure is thrown and caught by the run loop.
class IStatement {
public:
    virtual ~IStatement() = default;
    virtual void RunAsync(QvRunContext& context) = 0;
    virtual QString ToString() const { return QString(); }
};

using IStatementPtr = std::shared_ptr<IStatement>;

} // namespace DuDuzod
