#pragma once
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParserResultTuple.h"

#include <QString>

namespace DuDuzod {

// Recursive descent over the words the lexer reads, by precedence from OR
// (lowest) to the atoms. Never throws: errors are results.
class ExpressionParser {
public:
    explicit ExpressionParser(const Lexer& lexer) : lexer(lexer) {}

    ParserResultTuple ParseExpression(const ROS& line) const;
    ParserResultTuple ParseExpressionOr(const ROS& line) const;
    ParserResultTuple ParseExpressionAnd(const ROS& line) const;
    ParserResultTuple ParseExpressionNot(const ROS& line) const;
    ParserResultTuple ParseExpressionCompare(const ROS& line) const;
    ParserResultTuple ParseExpressionAddition(const ROS& line) const;
    ParserResultTuple ParseExpressionMultiply(const ROS& line) const;
    ParserResultTuple ParseExpressionRaiseToThePower(const ROS& line) const;
    ParserResultTuple ParseExpressionUnary(const ROS& line) const;
    ParserResultTuple ParseExpressionRootPower(const ROS& line) const;
    ParserResultTuple ParseExpressionAtom(const ROS& line) const;
    ParserResultTuple ParseExpressionVariableOrFunctionCall(const ROS& line) const;
    // The rest of an argument list up to the closing text expecting.
    ParserResultTuple ParseExpressionList(const ROS& line, const QString& expecting) const;
    ParserResultTuple ParseExpressionFunctionCall(const ROS& line) const;
    // The clauses after the word INPUT.
    ParserResultTuple ParseExpressionInput(const Word& input, const ROS& line) const;

private:
    // The left-associative levels from lowest (an index, OR first) upwards.
    ParserResultTuple ParseLevel(const ROS& line, int lowest) const;

    const Lexer& lexer;
};

} // namespace DuDuzod
