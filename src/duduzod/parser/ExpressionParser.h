#pragma once
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParserResultTuple.h"
#include "duduzod/parser/ParserWords.h"

#include <QString>

#include <memory>

namespace DuDuzod {

class ParsedExpression;
class ParsedExpressionList;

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

    // For statement readers: the record read at the start of line and the
    // span after it (one the lexer keeps, or line itself, valid while the
    // parse reads the same text); no record when the reader failed.
    struct Piece {
        std::shared_ptr<ParsedExpression> value;
        const ROS* rest = nullptr;
    };
    Piece ExpressionPiece(const ROS& line) const;
    Piece VariableOrFunctionCallPiece(const ROS& line) const;
    // "Expected expression", or the reason a piece failed when it is one
    // the user must hear of (a hexadecimal literal past 2^53).
    ParserResultTuple ExpectedExpression(const ROS& at) const;
    static constexpr const char* TooLargeHex = "hexadecimal number too large";

private:
    enum class Failure;
    template <typename T>
    struct Parsed;
    using Part = Parsed<ParsedExpression>;
    using ListPart = Parsed<ParsedExpressionList>;

    // The steps behind the readers above, given the word read at the start
    // of line where they take one.
    Part ExpressionAt(const ROS& line) const;
    // The left-associative levels from lowest (an index, OR first) upwards.
    Part LevelAt(const ROS& line, int lowest, const ParserWords::Next& first) const;
    Part PowerAt(const ROS& line, const ParserWords::Next& first) const;
    Part UnaryAt(const ROS& line, const ParserWords::Next& first) const;
    Part RootPowerAt(const ROS& line, const ParserWords::Next& first) const;
    Part AtomAt(const ROS& line, const ParserWords::Next& first) const;
    // The atom with the power sign that may follow it.
    Part SuffixAfter(Part&& atom) const;
    Part NameAt(const ROS& line, const ParserWords::Next& name) const;
    ListPart ListAt(const ROS& line, QStringView expecting) const;
    Part InputAt(const Word& input, const ROS& line) const;

    template <typename P>
    ParserResultTuple Finish(P&& part) const;

    const Lexer& lexer;
    // Where a too-large hexadecimal literal made the parse fail.
    mutable const ROS* storedTooLarge = nullptr;
};

} // namespace DuDuzod
