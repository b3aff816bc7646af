#pragma once
#include "duduzod/lexer/LexerTypes.h"
#include "duduzod/parser/ParsedRecordVisitor.h"

#include <QString>

#include <memory>

namespace DuDuzod {

// The base record of every parsed statement and expression.
class ParsedResult {
public:
    LexerTypes::Cmd Cmd = LexerTypes::Cmd::NotCommand;
    QString LineNumber; // the label's text, or null
    QString ResultLine = QStringLiteral("");
    QString StatementError;   // null, or the error of a line that still made a record
    int SourceCodeLine = 789; // first physical line, counted from 1

    ParsedResult() = default;
    virtual ~ParsedResult() = default;
    ParsedResult(const ParsedResult&) = default;
    ParsedResult& operator=(const ParsedResult&) = default;

    // The canonical program text of the record.
    virtual QString ToString() const { return QString(); }
    // True for expression records (cheaper than a dynamic cast, which the
    // parsers would otherwise make at every precedence level).
    virtual bool IsExpressionRecord() const { return false; }
    // Calls the visitor's Visit for the record's own class.
    virtual void Accept(ParsedRecordVisitor& visitor) const { visitor.Visit(*this); }
};

using ParsedResultPtr = std::shared_ptr<ParsedResult>;

// The record of a line for which no statement record could be made.
class ParsedParseError : public ParsedResult {
public:
    QString Message;
    QString OriginalStatement;
    int ErrorIndex = 0;
    QString MarkedStatement;

    ParsedParseError(const QString& message, const QString& originalStatement, int errorIndex);
    QString ToString() const override { return QStringLiteral("ERROR ") + Message; }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

} // namespace DuDuzod
