#pragma once

#include "duduzod/core/IStatement.h"
#include "duduzod/core/IExpression.h"

namespace DuDuzod {

// A DATA statement as the DATA pointer reads it: its items, unevaluated, in
// order (an absent item is a null entry). Running it does nothing.
class IDataStatement : public IStatement {
public:
    virtual const QvArgList& DataItems() const = 0;
    void RunAsync(QvRunContext&) override {}
};

using IDataStatementPtr = std::shared_ptr<IDataStatement>;

} // namespace DuDuzod
