#pragma once
// Turns a program text into one FullStatement per logical line. Conversion
// never fails on bad input: a line it cannot convert becomes a remark with
// an error text that the compiler reports.

#include "duduzod/compiler/DuDuzodExpressionAdapter.h"
#include "duduzod/interpreter/Expressions.h"
#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/lexer/LexerTypes.h"
#include "duduzod/parser/ParsedResult.h"

#include <QList>

namespace DuDuzod {

class ParsedPRINTExpression;

class DuDuzodStatementAdapter {
public:
    DuDuzodExpressionAdapter ExpressionAdapter;

    QList<FullStatementPtr> Parse(const QString& txt) const;
    // Null for a null record.
    FullStatementPtr Convert(const ParsedResultPtr& result) const;
    PrintExpression Convert(const ParsedPRINTExpression& exp) const;

    // The enumeration name of a command code ("FOR", "NotCommand", ...).
    static QString CmdName(LexerTypes::Cmd cmd);
};

} // namespace DuDuzod
