#include "duduzod/parser/ExpressionParser.h"

#include "duduzod/parser/ParsedExpression.h"
#include "duduzod/parser/ParserLimits.h"
#include "duduzod/parser/ParserWords.h"

namespace DuDuzod {

namespace {

using ST = Lexer::SymbolType;
using OT = Lexer::OperatorType;
using Switches = Lexer::LexerSwitches;
using R = ParserResultTuple;

using ParserWords::IsPunctuation;
using ParserWords::Next;
using ParserWords::Read;

bool IsLogic(const Word& word, const char* text)
{
    return word.OperatorType == OT::Logic && word.Text == QLatin1String(text);
}

} // namespace

ParserResultTuple ExpressionParser::ParseExpression(const ROS& line) const
{
    const ParserLimits::Level level(ParserLimits::Level::Kind::Expression);
    if (level.TooDeep())
        return R::ExpectedExpression(line);
    const Next first = Read(lexer, line);
    if (first.word().SymbolType == ST::Reserved && first.word().Text == QLatin1String("INPUT"))
        return ParseExpressionInput(first.word(), first.after());
    return ParseExpressionOr(line);
}

// The left-associative levels, lowest first. NOT sits between AND and the
// comparisons as a prefix of an AND operand; it has no operators of its own.
enum Level { OrLevel, AndLevel, NotLevel, CompareLevel, AdditionLevel, MultiplyLevel, PowerLevel };

// The level whose operator starts at span, at least lowest; PowerLevel when
// there is none. An addition sign is read preferring operators, so that in
// "3 -2" it is a subtraction and not the start of the number -2.
static int OperatorLevel(const Lexer& lexer, const ROS& span, int lowest, Next& op)
{
    op = Read(lexer, span);
    if (op.word().OperatorType == OT::Multiplication)
        return MultiplyLevel;
    if (lowest <= AdditionLevel) {
        const Next sign = Read(lexer, span, Switches::PreferOperators);
        if (sign.word().OperatorType == OT::Addition || sign.word().OperatorType == OT::Subtraction) {
            op = sign;
            return AdditionLevel;
        }
    }
    if (lowest > CompareLevel)
        return PowerLevel;
    if (op.word().OperatorType == OT::Compare)
        return CompareLevel;
    if (lowest <= AndLevel && IsLogic(op.word(), "AND"))
        return AndLevel;
    if (lowest <= OrLevel && IsLogic(op.word(), "OR"))
        return OrLevel;
    return PowerLevel;
}

// One left-associative level and all above it, by precedence climbing: the
// same trees and errors as a function per level, without passing every
// operand through each of them. A failure reports where the operand of the
// lowest level that failed begins, as a function per level would.
ParserResultTuple ExpressionParser::ParseLevel(const ROS& line, int lowest) const
{
    if (lowest >= PowerLevel)
        return ParseExpressionRaiseToThePower(line);
    ParsedExpressionPtr tree;
    ROS rest;
    int ceiling = MultiplyLevel; // the highest level an operator may still have
    // NOT has no operators: without one, the comparisons report their own errors.
    const int reporting = lowest == NotLevel ? CompareLevel : lowest;
    const Next first = Read(lexer, line);
    if (lowest <= NotLevel && IsLogic(first.word(), "NOT")) {
        ParserResultTuple operand = ParseLevel(first.after(), CompareLevel);
        if (!operand.IsSuccess())
            return R::ExpectedExpression(lowest == NotLevel ? first.after() : line);
        tree = std::make_shared<ParsedExpressionPrefix>(first.word(), operand.TakeExpression());
        rest = std::move(operand.RemainingSpan);
        ceiling = AndLevel;
    } else {
        ParserResultTuple operand = ParseExpressionRaiseToThePower(line);
        if (!operand.IsSuccess())
            return R::ExpectedExpression(line);
        tree = operand.TakeExpression();
        rest = std::move(operand.RemainingSpan);
    }
    for (;;) {
        Next op;
        const int level = OperatorLevel(lexer, rest, lowest, op);
        if (level > ceiling || level < lowest)
            return R::Success(std::move(tree), std::move(rest));
        ParserResultTuple right = ParseLevel(op.after(), level + 1);
        if (!right.IsSuccess())
            return R::ExpectedExpression(level == reporting ? op.after() : line);
        tree = std::make_shared<ParsedExpressionBinary>(std::move(tree), op.word(), right.TakeExpression());
        rest = std::move(right.RemainingSpan);
        ceiling = level;
    }
}

ParserResultTuple ExpressionParser::ParseExpressionOr(const ROS& line) const
{
    return ParseLevel(line, OrLevel);
}

ParserResultTuple ExpressionParser::ParseExpressionAnd(const ROS& line) const
{
    return ParseLevel(line, AndLevel);
}

ParserResultTuple ExpressionParser::ParseExpressionNot(const ROS& line) const
{
    return ParseLevel(line, NotLevel);
}

ParserResultTuple ExpressionParser::ParseExpressionCompare(const ROS& line) const
{
    return ParseLevel(line, CompareLevel);
}

ParserResultTuple ExpressionParser::ParseExpressionAddition(const ROS& line) const
{
    return ParseLevel(line, AdditionLevel);
}

ParserResultTuple ExpressionParser::ParseExpressionMultiply(const ROS& line) const
{
    return ParseLevel(line, MultiplyLevel);
}

ParserResultTuple ExpressionParser::ParseExpressionRaiseToThePower(const ROS& line) const
{
    ParserResultTuple first = ParseExpressionUnary(line);
    if (!first.IsSuccess())
        return R::ExpectedExpression(line);
    Next op = Read(lexer, first.RemainingSpan);
    if (op.word().OperatorType != OT::RaiseToThePower)
        return first;
    QList<ParsedExpressionPtr> operands{first.TakeExpression()};
    QList<Word> operators;
    ROS span = std::move(first.RemainingSpan);
    for (;;) {
        ParserResultTuple operand = ParseExpressionUnary(op.after());
        if (!operand.IsSuccess())
            break; // a dangling "**" stays unread
        operators.append(op.word());
        operands.append(operand.TakeExpression());
        span = std::move(operand.RemainingSpan);
        op = Read(lexer, span);
        if (op.word().OperatorType != OT::RaiseToThePower)
            break;
    }
    ParsedExpressionPtr result = operands.last();
    for (int i = operands.size() - 2; i >= 0; --i)
        result = std::make_shared<ParsedExpressionBinary>(operands[i], operators[i], std::move(result));
    return R::Success(std::move(result), std::move(span));
}

ParserResultTuple ExpressionParser::ParseExpressionUnary(const ROS& line) const
{
    const Next first = Read(lexer, line);
    if (first.word().OperatorType == OT::Corvane) {
        const ParserLimits::Level level(ParserLimits::Level::Kind::Expression);
        if (level.TooDeep())
            return R::ExpectedExpression(line);
        ParserResultTuple operand = ParseExpressionUnary(first.after());
        if (!operand.IsSuccess())
            return R::ExpectedExpression(line);
        return R::Success(std::make_shared<ParsedExpressionPrefix>(first.word(), operand.TakeExpression()),
                          std::move(operand.RemainingSpan));
    }
    if (first.word().OperatorType == OT::Subtraction) {
        const ParserLimits::Level level(ParserLimits::Level::Kind::Expression);
        if (level.TooDeep())
            return R::ExpectedExpression(line);
        ParserResultTuple operand = ParseExpressionUnary(first.after());
        if (!operand.IsSuccess())
            return R::ExpectedExpression(first.after());
        Word zero(QStringLiteral("0"), ST::Number);
        zero.Value = 0;
        zero.ValueNiceFormat = QStringLiteral("F0");
        auto zeroLiteral = std::make_shared<ParsedExpressionLiteralNumeric>(zero);
        return R::Success(std::make_shared<ParsedExpressionBinary>(zeroLiteral, first.word(), operand.TakeExpression()),
                          std::move(operand.RemainingSpan));
    }
    return ParseExpressionRootPower(line);
}

ParserResultTuple ExpressionParser::ParseExpressionRootPower(const ROS& line) const
{
    const Next first = Read(lexer, line);
    if (first.word().SymbolType == ST::Operator && first.word().OperatorType == OT::Root) {
        const ParserLimits::Level level(ParserLimits::Level::Kind::Expression);
        if (level.TooDeep())
            return R::ExpectedExpression(line);
        ParserResultTuple operand = ParseExpressionRootPower(first.after());
        if (!operand.IsSuccess())
            return R::ExpectedExpression(first.after());
        return R::Success(std::make_shared<ParsedExpressionPrefix>(first.word(), operand.TakeExpression()),
                          std::move(operand.RemainingSpan));
    }
    ParserResultTuple atom = ParseExpressionAtom(line);
    if (!atom.IsSuccess())
        return R::ExpectedExpression(line);
    const Next power = Read(lexer, atom.RemainingSpan);
    if (power.word().OperatorType == OT::Power)
        return R::Success(std::make_shared<ParsedExpressionSuffix>(atom.TakeExpression(), power.word()), power.after());
    return atom;
}

ParserResultTuple ExpressionParser::ParseExpressionAtom(const ROS& line) const
{
    const Next first = Read(lexer, line);
    const Word& word = first.word();
    if (IsPunctuation(word, "(")) {
        ParserResultTuple inner = ParseExpression(first.after());
        if (!inner.IsSuccess())
            return R::ExpectedExpression(first.after());
        const Next close = Read(lexer, inner.RemainingSpan);
        if (close.word().Text != QLatin1String(")"))
            return R::Expected(QStringLiteral(")"), close.after());
        return R::Success(std::make_shared<ParsedExpressionParenthesis>(inner.TakeExpression()), close.after());
    }
    if (word.SymbolType == ST::Number)
        return R::Success(std::make_shared<ParsedExpressionLiteralNumeric>(word), first.after());
    if (word.SymbolType == ST::String)
        return R::Success(std::make_shared<ParsedExpressionLiteralString>(word), first.after());
    if (word.SymbolType == ST::Identifier)
        return ParseExpressionVariableOrFunctionCall(line);
    return R::ExpectedExpression(line);
}

ParserResultTuple ExpressionParser::ParseExpressionVariableOrFunctionCall(const ROS& line) const
{
    const Next name = Read(lexer, line);
    if (name.word().SymbolType != ST::Identifier)
        return R::ExpectedIdentifier(line);
    const Next bracket = Read(lexer, name.after());
    const bool call = IsPunctuation(bracket.word(), "(");
    if (call || IsPunctuation(bracket.word(), "[")) {
        ParserResultTuple list = ParseExpressionList(bracket.after(), call ? QStringLiteral(")") : QStringLiteral("]"));
        if (list.IsSuccess()) {
            auto indexes = std::static_pointer_cast<ParsedExpressionList>(std::move(list.Result));
            ParsedExpressionPtr result;
            if (call)
                result = std::make_shared<ParsedExpressionFunction>(name.word(), indexes);
            else
                result = std::make_shared<ParsedExpressionArray>(name.word(), indexes);
            return R::Success(std::move(result), std::move(list.RemainingSpan));
        }
        // A list that fails leaves the plain name; the caller reports what is left.
    }
    return R::Success(std::make_shared<ParsedExpressionIdentifier>(name.word()), name.after());
}

ParserResultTuple ExpressionParser::ParseExpressionList(const ROS& line, const QString& expecting) const
{
    auto list = std::make_shared<ParsedExpressionList>();
    ParserResultTuple previous = ParseExpression(line);
    bool previousOk = previous.IsSuccess();
    ROS span = previousOk ? previous.RemainingSpan : line;
    for (;;) {
        const Next next = Read(lexer, span);
        if (next.word().Text == QLatin1String(",")) {
            if (!previousOk)
                return R::Expected(QStringLiteral("expression before the comma in the argument list"), span);
            list->List.append(previous.TakeExpression());
            previous = ParseExpression(next.after());
            if (!previous.IsSuccess())
                return R::Expected(QStringLiteral("expression to continue the argument list"), next.after());
            span = previous.RemainingSpan;
            continue;
        }
        if (next.word().Text == expecting) {
            if (previousOk)
                list->List.append(previous.TakeExpression());
            return R::Success(list, next.after());
        }
        return R::Expected(QStringLiteral(","), span);
    }
}

ParserResultTuple ExpressionParser::ParseExpressionFunctionCall(const ROS& line) const
{
    const Next name = Read(lexer, line);
    if (name.word().SymbolType != ST::Identifier)
        return R::ExpectedIdentifier(line);
    const Next bracket = Read(lexer, name.after());
    if (!IsPunctuation(bracket.word(), "("))
        return R::Expected(QStringLiteral("(arguments)"), name.after());
    ParserResultTuple list = ParseExpressionList(bracket.after(), QStringLiteral(")"));
    if (!list.IsSuccess())
        return list;
    auto indexes = std::static_pointer_cast<ParsedExpressionList>(std::move(list.Result));
    return R::Success(std::make_shared<ParsedExpressionFunction>(name.word(), std::move(indexes)),
                      std::move(list.RemainingSpan));
}

ParserResultTuple ExpressionParser::ParseExpressionInput(const Word& input, const ROS& line) const
{
    ParsedExpressionPtr defaultValue;
    ParsedExpressionPtr prompt;
    ROS span = line;
    for (;;) {
        const Next next = Read(lexer, span);
        const Word& word = next.word();
        if (word.SymbolType == ST::Reserved && (word.Cmd == Lexer::Cmd::DEFAULT || word.Cmd == Lexer::Cmd::PROMPT)) {
            ParserResultTuple value = ParseExpression(next.after());
            if (!value.IsSuccess())
                return R::ExpectedExpression(next.after());
            (word.Cmd == Lexer::Cmd::DEFAULT ? defaultValue : prompt) = value.Expression();
            span = value.RemainingSpan;
            continue;
        }
        if (word.SymbolType == ST::WS || word.SymbolType == ST::Flag) {
            const Word empty(QStringLiteral(""), ST::WS);
            if (!defaultValue)
                defaultValue = std::make_shared<ParsedExpressionLiteralString>(empty);
            if (!prompt)
                prompt = std::make_shared<ParsedExpressionLiteralString>(empty);
            return R::Success(std::make_shared<ParsedExpressionInput>(input, defaultValue, prompt), next.after());
        }
        return R::ExpectedReservedWord(QStringLiteral("DEFAULT or PROMPT"), next.after());
    }
}

} // namespace DuDuzod
