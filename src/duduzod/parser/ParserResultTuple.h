#pragma once
#include "duduzod/lexer/ROS.h"
#include "duduzod/parser/ParsedResult.h"
#include "duduzod/parser/ParserStatus.h"

#include <QString>

#include <memory>

namespace DuDuzod {

class ParsedExpression;

// The result of every parser step: the status, the record built (absent on
// error) and the span that remains (on error: where the error is reported).
class ParserResultTuple {
public:
    ParserStatus Status;
    ParsedResultPtr Result;
    ROS RemainingSpan;

    ParserResultTuple() = default;
    ParserResultTuple(const ParserStatus& status, ParsedResultPtr result, const ROS& remainingSpan)
        : Status(status), Result(std::move(result)), RemainingSpan(remainingSpan)
    {}
    ParserResultTuple(const ParserStatus& status, ParsedResultPtr result, ROS&& remainingSpan)
        : Status(status), Result(std::move(result)), RemainingSpan(std::move(remainingSpan))
    {}

    bool IsSuccess() const { return Status.IsSuccess(); }
    // The result as an expression record (absent when it is none).
    std::shared_ptr<ParsedExpression> Expression() const;
    // The same, moved out of the tuple (which then holds no result).
    std::shared_ptr<ParsedExpression> TakeExpression();

    static ParserResultTuple Success(ParsedResultPtr result, const ROS& remainingSpan)
    {
        return ParserResultTuple(ParserStatus(ParserStatus::ResultType::Success), std::move(result), remainingSpan);
    }
    static ParserResultTuple Success(ParsedResultPtr result, ROS&& remainingSpan)
    {
        return ParserResultTuple(ParserStatus(ParserStatus::ResultType::Success), std::move(result),
                                 std::move(remainingSpan));
    }
    static ParserResultTuple MakeError(const QString& message, const ROS& span)
    {
        return ParserResultTuple(ParserStatus(ParserStatus::ResultType::Error, message), nullptr, span);
    }
    static ParserResultTuple ExpectedExpression(const ROS& span)
    {
        return MakeError(QStringLiteral("Expected expression"), span);
    }
    static ParserResultTuple Expected(const QString& item, const ROS& span)
    {
        return MakeError(QStringLiteral("Expected ") + item, span);
    }
    static ParserResultTuple ExpectedReservedWord(const QString& word, const ROS& span)
    {
        return MakeError(QStringLiteral("Expected reserved word ") + word, span);
    }
    static ParserResultTuple ExpectedIdentifier(const ROS& span)
    {
        return MakeError(QStringLiteral("Expected identifier"), span);
    }
    static ParserResultTuple ExpectedPrintExpression(const ROS& span)
    {
        return MakeError(QStringLiteral("Expected print expression"), span);
    }
    static ParserResultTuple ExpectedStatement(const ROS& span)
    {
        return MakeError(QStringLiteral("Expected statement"), span);
    }
    static ParserResultTuple ExpectedConstant(const ROS& span)
    {
        return MakeError(QStringLiteral("Expected constant"), span);
    }
    static ParserResultTuple UnexpectedAtEOL(const ROS& span)
    {
        return MakeError(QStringLiteral("Unexpected at end of line"), span);
    }

    // "Error message ..." or "Success <record text> ** <rest of input>".
    QString ToString() const;
};

} // namespace DuDuzod
