#pragma once

#include "duduzod/core/IStatement.h"

#include <QString>
#include <memory>

namespace DuDuzod {

// One linked program line: label, source line, statement and compile error.
class FullStatement {
public:
    FullStatement() = default;
    FullStatement(const QString& lineNumber, IStatementPtr statement)
        : LineNumber(lineNumber), Statement(std::move(statement))
    {}

    QString LineNumber;
    int SourceCodeLine = 777;
    IStatementPtr Statement;
    QString StatementError;

    // "label statement", or the statement alone without a label.
    QString ToString() const;

    // U+2212 and U+2013 become "-".
    static QString ReplaceMinus(const QString& text);
    // U+00D7, U+22C5 and U+00B7 become "*".
    static QString ReplaceMultiply(const QString& text);
};

using FullStatementPtr = std::shared_ptr<FullStatement>;

} // namespace DuDuzod
