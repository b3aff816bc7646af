#pragma once
// Turns parsed expression records into executable expressions.

#include "duduzod/core/IExpression.h"
#include "duduzod/parser/ParsedExpression.h"

#include <QList>

namespace DuDuzod {

class DuDuzodExpressionAdapter {
public:
    // Null for null, and for a record of no known class.
    IExpressionPtr Convert(const ParsedExpressionPtr& value) const;
    QvArgList ConvertList(const QList<ParsedExpressionPtr>& list) const;

private:
    IExpressionPtr ConvertBinary(const ParsedExpressionPtr& root) const;
};

} // namespace DuDuzod
