/*
 * Turns the text of an expression into a tree of records by recursive descent, reading words from
 * the lexer. The Parse methods wrap inner steps that pass a Parsed along: a record with the place
 * where the rest begins, or a failure with the place to report. ExpressionAt handles INPUT or
 * starts LevelAt, which climbs the binary levels; below it come PowerAt, UnaryAt, RootPowerAt,
 * AtomAt and NameAt, and brackets lead back to ExpressionAt. The mark storedTooLarge outlives the
 * step that failed on an oversized hex literal, until Finish or ExpectedExpression turns it into
 * the message.
 */
#include "duduzod/parser/ExpressionParser.h"

#include "duduzod/parser/ParsedAllocation.h"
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
using ParserWords::TextIs;

bool IsLogic(const Word& word, const char* text)
{
    return word.OperatorType == OT::Logic && TextIs(word.Text, text);
}

// The left-associative levels, lowest first. NOT sits between AND and the
// comparisons as a prefix of an AND operand; it has no operators of its own.
enum Precedence { OrLevel, AndLevel, NotLevel, CompareLevel, AdditionLevel, MultiplyLevel, PowerLevel };

} // namespace

// What failed, for the message a result tuple gives.
enum class ExpressionParser::Failure {
    None,
    Expression,
    CloseParenthesis,
    Identifier,
    ExpressionBeforeComma,
    ExpressionAfterComma,
    Comma,
    DefaultOrPrompt,
};

// A step's result inside the parser: the record, and where the rest of the
// line begins (on failure: where the error is reported). The span is one the
// lexer keeps or the caller's own, so no text is copied from step to step.
template <typename T>
struct ExpressionParser::Parsed {
    std::shared_ptr<T> value;
    // Points at a span instead of copying it, so that span must stay alive until Tuple or the
    // caller has used it.
    const ROS* at = nullptr;
    Failure failure = Failure::None;
    // The word at the rest, when a step read it already (without switches).
    bool hasNext = false;
    Next next{};

    bool ok() const { return failure == Failure::None; }
    // The word at the rest, read without switches.
    Next Following(const Lexer& lexer) const { return hasNext ? next : Read(lexer, *at); }

    static Parsed Ok(std::shared_ptr<T> value, const ROS& at) { return Parsed{std::move(value), &at, Failure::None}; }
    static Parsed Ok(std::shared_ptr<T> value, const ROS& at, const Next& next)
    {
        return Parsed{std::move(value), &at, Failure::None, true, next};
    }
    // A record that ends where part ends.
    template <typename U>
    static Parsed After(std::shared_ptr<T> value, const Parsed<U>& part)
    {
        return Parsed{std::move(value), part.at, Failure::None, part.hasNext, part.next};
    }
    static Parsed Fail(const ROS& at, Failure failure = Failure::Expression) { return Parsed{nullptr, &at, failure}; }

    ParserResultTuple Tuple() &&
    {
        switch (failure) {
        case Failure::None:
            return R::Success(std::move(value), *at);
        case Failure::Expression:
            return R::ExpectedExpression(*at);
        case Failure::CloseParenthesis:
            return R::Expected(QStringLiteral(")"), *at);
        case Failure::Identifier:
            return R::ExpectedIdentifier(*at);
        case Failure::ExpressionBeforeComma:
            return R::Expected(QStringLiteral("expression before the comma in the argument list"), *at);
        case Failure::ExpressionAfterComma:
            return R::Expected(QStringLiteral("expression to continue the argument list"), *at);
        case Failure::Comma:
            return R::Expected(QStringLiteral(","), *at);
        case Failure::DefaultOrPrompt:
            return R::ExpectedReservedWord(QStringLiteral("DEFAULT or PROMPT"), *at);
        }
        return R::ExpectedExpression(*at);
    }
};

template <typename P>
ParserResultTuple ExpressionParser::Finish(P&& part) const
{
    // Taking the mark also clears it, so it cannot colour the error of a later parse. It counts
    // only when the part failed: if the argument in "(f(...))" is such a literal, the list fails,
    // f stands alone, the ")" expected next is not there, and the message still names the literal.
    const ROS* tooLarge = std::exchange(storedTooLarge, nullptr);
    if (!part.ok() && tooLarge)
        return R::MakeError(QString::fromUtf8(TooLargeHex), *tooLarge);
    return std::move(part).Tuple();
}

ParserResultTuple ExpressionParser::ExpectedExpression(const ROS& at) const
{
    const ROS* tooLarge = std::exchange(storedTooLarge, nullptr);
    return tooLarge ? R::MakeError(QString::fromUtf8(TooLargeHex), *tooLarge) : R::ExpectedExpression(at);
}

ParserResultTuple ExpressionParser::ParseExpression(const ROS& line) const
{
    return Finish(ExpressionAt(line));
}

auto ExpressionParser::ExpressionPiece(const ROS& line) const -> Piece
{
    Part part = ExpressionAt(line);
    if (!part.ok())
        return {};
    // An expression can succeed with a mark set, when an argument list failed and NameAt fell back
    // to the plain name. The mark is dropped here, while on the failure above it stays for
    // ExpectedExpression to report.
    storedTooLarge = nullptr;
    return {std::move(part.value), part.at};
}

auto ExpressionParser::VariableOrFunctionCallPiece(const ROS& line) const -> Piece
{
    Part part = NameAt(line, Read(lexer, line));
    if (!part.ok())
        return {};
    return {std::move(part.value), part.at};
}

auto ExpressionParser::ExpressionAt(const ROS& line) const -> Part
{
    // Held for as long as this expression is being parsed, so nested brackets count up and end in
    // an ordinary failure rather than exhausting the stack.
    const ParserLimits::Level level(ParserLimits::Level::Kind::Expression);
    if (level.TooDeep())
        return Part::Fail(line);
    const Next first = Read(lexer, line);
    // INPUT is recognised only as the first word of a whole expression; after an operator the
    // operand is parsed below this step and the word is not taken as INPUT.
    if (first.word().SymbolType == ST::Reserved && TextIs(first.word().Text, "INPUT"))
        return InputAt(first.word(), first.after());
    return LevelAt(line, OrLevel, first);
}

// The level whose operator starts at span (op: the word read there), at
// least lowest; PowerLevel when there is none. An addition sign is read preferring operators, so that in
// "3 -2" it is a subtraction and not the start of the number -2.
static int OperatorLevel(const Lexer& lexer, const ROS& span, int lowest, Next& op)
{
    if (op.word().OperatorType == OT::Multiplication)
        return MultiplyLevel;
    // Preferring operators reads another word only where one may start a number.
    const QString& text = op.word().Text;
    // In "3 -2" the plain reading gives the number -2 as one word. The second reading gives the
    // sign alone, and op is replaced so that the caller's right operand begins after the sign, at
    // 2. If no sign comes out, op stays and the other tests go on.
    if (lowest <= AdditionLevel && !text.isEmpty() && Lexer::IsNumber(text.at(0))) {
        const Next sign = Read(lexer, span, Switches::PreferOperators);
        if (sign.word().OperatorType == OT::Addition || sign.word().OperatorType == OT::Subtraction) {
            op = sign;
            return AdditionLevel;
        }
    } else if (lowest <= AdditionLevel &&
               (op.word().OperatorType == OT::Addition || op.word().OperatorType == OT::Subtraction)) {
        return AdditionLevel;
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
auto ExpressionParser::LevelAt(const ROS& line, int lowest, const Next& first) const -> Part
{
    // Each recursive call starts at a higher level than its caller, so the recursion ends here
    // after a few calls and needs no depth check of its own.
    if (lowest >= PowerLevel)
        return PowerAt(line, first);
    ParsedExpressionPtr tree;
    const ROS* rest = nullptr;
    Next following;              // the word at rest
    int ceiling = MultiplyLevel; // the highest level an operator may still have
    // NOT has no operators: without one, the comparisons report their own errors.
    const int reporting = lowest == NotLevel ? CompareLevel : lowest;
    // The operand starts at the comparisons, so "NOT a < b" negates the comparison, while "NOT a
    // AND b" is (NOT a) AND b: the AND is left for the loop below.
    if (lowest <= NotLevel && IsLogic(first.word(), "NOT")) {
        Part operand = LevelAt(first.after(), CompareLevel, Read(lexer, first.after()));
        if (!operand.ok())
            return Part::Fail(lowest == NotLevel ? first.after() : line);
        tree = ParsedAllocation::Make<ParsedExpressionPrefix>(first.word(), std::move(operand.value));
        rest = operand.at;
        following = operand.Following(lexer);
        ceiling = AndLevel;
    } else {
        Part operand = PowerAt(line, first);
        if (!operand.ok())
            return Part::Fail(line);
        tree = std::move(operand.value);
        rest = operand.at;
        following = operand.Following(lexer);
    }
    for (;;) {
        // A copy, because OperatorLevel may replace op by a sign read with other switches, while
        // following must remain the plain reading that Parsed promises to pass on.
        Next op = following;
        const int level = OperatorLevel(lexer, *rest, lowest, op);
        // PowerLevel lies above each value ceiling can have, so "no operator" ends the loop here
        // too.
        if (level > ceiling || level < lowest) {
            return Part::Ok(std::move(tree), *rest, following);
        }
        // Starting one level higher makes equal operators group to the left: in "8 - 3 - 2" the
        // right operand stops at 3, the tree becomes 8 - 3, and the next round subtracts 2, giving
        // 3. In "1 + 2 * 3" the right operand takes 2 * 3 whole.
        Part right = LevelAt(op.after(), level + 1, Read(lexer, op.after()));
        // Started at OrLevel, "1 OR )" is reported after OR, but "1 + )" at the start of the line,
        // since the addition lies inside an operand of OR.
        if (!right.ok())
            return Part::Fail(level == reporting ? op.after() : line);
        tree = ParsedAllocation::Make<ParsedExpressionBinary>(std::move(tree), op.word(), std::move(right.value));
        rest = right.at;
        following = right.Following(lexer);
        ceiling = level;
    }
}

// Unlike ParseExpression, this does not look for a leading INPUT and goes straight to the climb,
// as do the entry points for the other levels.
ParserResultTuple ExpressionParser::ParseExpressionOr(const ROS& line) const
{
    return Finish(LevelAt(line, OrLevel, Read(lexer, line)));
}

ParserResultTuple ExpressionParser::ParseExpressionAnd(const ROS& line) const
{
    return Finish(LevelAt(line, AndLevel, Read(lexer, line)));
}

// Takes one operand of an AND, with or without NOT, so "NOT a AND b" stops before AND.
ParserResultTuple ExpressionParser::ParseExpressionNot(const ROS& line) const
{
    return Finish(LevelAt(line, NotLevel, Read(lexer, line)));
}

ParserResultTuple ExpressionParser::ParseExpressionCompare(const ROS& line) const
{
    return Finish(LevelAt(line, CompareLevel, Read(lexer, line)));
}

// Leaves lower operators unread: "1 + 2 < 4" yields 1 + 2, with the rest beginning at "<".
ParserResultTuple ExpressionParser::ParseExpressionAddition(const ROS& line) const
{
    return Finish(LevelAt(line, AdditionLevel, Read(lexer, line)));
}

ParserResultTuple ExpressionParser::ParseExpressionMultiply(const ROS& line) const
{
    return Finish(LevelAt(line, MultiplyLevel, Read(lexer, line)));
}

ParserResultTuple ExpressionParser::ParseExpressionRaiseToThePower(const ROS& line) const
{
    return Finish(PowerAt(line, Read(lexer, line)));
}

// Parses a chain of "**" that groups to the right: operands and operators are gathered first and
// joined afterwards from the end. Signs and roots bind tighter, since they are taken inside
// UnaryAt: "-a ** 2" squares 0 - a.
auto ExpressionParser::PowerAt(const ROS& line, const Next& first) const -> Part
{
    // A plain name, the most common operand, is none of the prefix forms.
    const Word& word = first.word();
    Part head = word.SymbolType == ST::Identifier && word.OperatorType == OT::NotOperator
                    ? SuffixAfter(NameAt(line, first))
                    : UnaryAt(line, first);
    if (!head.ok())
        return Part::Fail(line);
    Next op = head.Following(lexer);
    if (op.word().OperatorType != OT::RaiseToThePower)
        return head;
    QList<ParsedExpressionPtr> operands{std::move(head.value)};
    QList<Word> operators;
    const ROS* span = head.at;
    for (;;) {
        Part operand = UnaryAt(op.after(), Read(lexer, op.after()));
        if (!operand.ok())
            break; // a dangling "**" stays unread
        operators.append(op.word());
        operands.append(std::move(operand.value));
        span = operand.at;
        op = operand.Following(lexer);
        if (op.word().OperatorType != OT::RaiseToThePower)
            break;
    }
    ParsedExpressionPtr result = operands.last();
    // operators[i] stands between operands[i] and operands[i + 1]. For "2 ** 3 ** 2" the result
    // starts as the last 2, becomes 3 ** 2, then 2 ** (3 ** 2), which is 512 and not 64. A single
    // operand skips the loop, as i starts at -1.
    for (int i = operands.size() - 2; i >= 0; --i)
        result = ParsedAllocation::Make<ParsedExpressionBinary>(operands[i], operators[i], std::move(result));
    return Part::Ok(std::move(result), *span, op);
}

ParserResultTuple ExpressionParser::ParseExpressionUnary(const ROS& line) const
{
    return Finish(UnaryAt(line, Read(lexer, line)));
}

auto ExpressionParser::UnaryAt(const ROS& line, const Next& first) const -> Part
{
    if (first.word().OperatorType == OT::Corvane) {
        const ParserLimits::Level level(ParserLimits::Level::Kind::Expression);
        if (level.TooDeep())
            return Part::Fail(line);
        Part operand = UnaryAt(first.after(), Read(lexer, first.after()));
        if (!operand.ok())
            return Part::Fail(line);
        return Part::After(ParsedAllocation::Make<ParsedExpressionPrefix>(first.word(), std::move(operand.value)),
                           operand);
    }
    if (first.word().OperatorType == OT::Subtraction) {
        const ParserLimits::Level level(ParserLimits::Level::Kind::Expression);
        if (level.TooDeep())
            return Part::Fail(line);
        Part operand = UnaryAt(first.after(), Read(lexer, first.after()));
        if (!operand.ok())
            return Part::Fail(first.after());
        // A minus sign becomes a subtraction from zero: "-a" is built as 0 - a. This zero does not
        // come from the lexer, so its fields are set by hand.
        Word zero(QStringLiteral("0"), ST::Number);
        zero.Value = 0;
        zero.ValueNiceFormat = QStringLiteral("F0");
        auto zeroLiteral = ParsedAllocation::Make<ParsedExpressionLiteralNumeric>(zero);
        return Part::After(
            ParsedAllocation::Make<ParsedExpressionBinary>(zeroLiteral, first.word(), std::move(operand.value)),
            operand);
    }
    return RootPowerAt(line, first);
}

ParserResultTuple ExpressionParser::ParseExpressionRootPower(const ROS& line) const
{
    return Finish(RootPowerAt(line, Read(lexer, line)));
}

auto ExpressionParser::RootPowerAt(const ROS& line, const Next& first) const -> Part
{
    if (first.word().SymbolType == ST::Operator && first.word().OperatorType == OT::Root) {
        const ParserLimits::Level level(ParserLimits::Level::Kind::Expression);
        if (level.TooDeep())
            return Part::Fail(line);
        // RootPowerAt calls itself here, so a root covers the suffix of its operand and may be
        // followed by another root; a separate minus sign is refused, as AtomAt does not take one.
        Part operand = RootPowerAt(first.after(), Read(lexer, first.after()));
        if (!operand.ok())
            return Part::Fail(first.after());
        return Part::After(ParsedAllocation::Make<ParsedExpressionPrefix>(first.word(), std::move(operand.value)),
                           operand);
    }
    Part atom = AtomAt(line, first);
    if (!atom.ok())
        return Part::Fail(line);
    return SuffixAfter(std::move(atom));
}

// Takes at most one suffix: the word after it stays unread, even if it is another Power word.
auto ExpressionParser::SuffixAfter(Part&& atom) const -> Part
{
    const Next power = atom.Following(lexer);
    if (power.word().OperatorType == OT::Power)
        return Part::Ok(ParsedAllocation::Make<ParsedExpressionSuffix>(std::move(atom.value), power.word()),
                        power.after());
    atom.hasNext = true;
    atom.next = power;
    return std::move(atom);
}

ParserResultTuple ExpressionParser::ParseExpressionAtom(const ROS& line) const
{
    return Finish(AtomAt(line, Read(lexer, line)));
}

auto ExpressionParser::AtomAt(const ROS& line, const Next& first) const -> Part
{
    const Word& word = first.word();
    if (IsPunctuation(word, "(")) {
        Part inner = ExpressionAt(first.after());
        if (!inner.ok())
            return Part::Fail(first.after());
        const Next close = Read(lexer, *inner.at);
        // The place reported lies after the word found instead of ")". RootPowerAt replaces this
        // finer failure by its own, so it shows only through ParseExpressionAtom.
        if (!TextIs(close.word().Text, ")"))
            return Part::Fail(close.after(), Failure::CloseParenthesis);
        return Part::Ok(ParsedAllocation::Make<ParsedExpressionParenthesis>(std::move(inner.value)), close.after());
    }
    if (word.SymbolType == ST::Number)
        return Part::Ok(ParsedAllocation::Make<ParsedExpressionLiteralNumeric>(word), first.after());
    if (word.SymbolType == ST::String)
        return Part::Ok(ParsedAllocation::Make<ParsedExpressionLiteralString>(word), first.after());
    if (word.SymbolType == ST::Identifier)
        return NameAt(line, first);
    if (word.SymbolType == ST::Unknown && word.Text.size() > 2 && word.Text.startsWith(u"0x", Qt::CaseInsensitive)) {
        // The first such literal keeps the mark, even if further ones fail later. The pointer is
        // read by Finish or ExpectedExpression after the steps have returned, so the span has to
        // live that long.
        if (!storedTooLarge)
            storedTooLarge = &line;
        return Part::Fail(line);
    }
    return Part::Fail(line);
}

ParserResultTuple ExpressionParser::ParseExpressionVariableOrFunctionCall(const ROS& line) const
{
    return Finish(NameAt(line, Read(lexer, line)));
}

auto ExpressionParser::NameAt(const ROS& line, const Next& name) const -> Part
{
    if (name.word().SymbolType != ST::Identifier)
        return Part::Fail(line, Failure::Identifier);
    const Next bracket = Read(lexer, name.after());
    const bool call = IsPunctuation(bracket.word(), "(");
    if (call || IsPunctuation(bracket.word(), "[")) {
        // Only trying the list decides: for "a(1" the list finds no ")", and the result is the
        // name a with the rest beginning at "(1".
        ListPart list = ListAt(bracket.after(), call ? u")" : u"]");
        if (list.ok()) {
            ParsedExpressionPtr result;
            if (call)
                result = ParsedAllocation::Make<ParsedExpressionFunction>(name.word(), std::move(list.value));
            else
                result = ParsedAllocation::Make<ParsedExpressionArray>(name.word(), std::move(list.value));
            return Part::Ok(std::move(result), *list.at);
        }
        // A list that fails leaves the plain name; the caller reports what is left.
    }
    return Part::Ok(ParsedAllocation::Make<ParsedExpressionIdentifier>(name.word()), name.after(), bracket);
}

ParserResultTuple ExpressionParser::ParseExpressionList(const ROS& line, const QString& expecting) const
{
    return Finish(ListAt(line, expecting));
}

auto ExpressionParser::ListAt(const ROS& line, QStringView expecting) const -> ListPart
{
    auto list = ParsedAllocation::Make<ParsedExpressionList>();
    // This first expression may fail without ending the list: "()" gives an empty list, while
    // "(,1)" fails at the comma. After a comma an expression is required, so "(1,)" fails.
    Part previous = ExpressionAt(line);
    const bool previousOk = previous.ok();
    const ROS* span = previousOk ? previous.at : &line;
    for (;;) {
        const Next next = Read(lexer, *span);
        if (TextIs(next.word().Text, ",")) {
            if (!previousOk)
                return ListPart::Fail(*span, Failure::ExpressionBeforeComma);
            list->List.append(std::move(previous.value));
            previous = ExpressionAt(next.after());
            if (!previous.ok())
                return ListPart::Fail(next.after(), Failure::ExpressionAfterComma);
            span = previous.at;
            continue;
        }
        // The last expression is still held in previous: for "1, 2)" the comma stored 1, and the
        // closing text stores 2.
        if (next.word().Text == expecting) {
            if (previousOk)
                list->List.append(std::move(previous.value));
            return ListPart::Ok(std::move(list), next.after());
        }
        return ListPart::Fail(*span, Failure::Comma);
    }
}

// Stricter than NameAt: the bracket must be there and a failed list is an error, with no falling
// back to the plain name.
ParserResultTuple ExpressionParser::ParseExpressionFunctionCall(const ROS& line) const
{
    const Next name = Read(lexer, line);
    if (name.word().SymbolType != ST::Identifier)
        return R::ExpectedIdentifier(line);
    const Next bracket = Read(lexer, name.after());
    if (!IsPunctuation(bracket.word(), "("))
        return R::Expected(QStringLiteral("(arguments)"), name.after());
    ListPart list = ListAt(bracket.after(), u")");
    if (!list.ok())
        return Finish(std::move(list));
    return R::Success(ParsedAllocation::Make<ParsedExpressionFunction>(name.word(), std::move(list.value)), *list.at);
}

ParserResultTuple ExpressionParser::ParseExpressionInput(const Word& input, const ROS& line) const
{
    return Finish(InputAt(input, line));
}

// DEFAULT and PROMPT may come in either order or be left out; if one is given twice, the later
// value replaces the earlier.
auto ExpressionParser::InputAt(const Word& input, const ROS& line) const -> Part
{
    ParsedExpressionPtr defaultValue;
    ParsedExpressionPtr prompt;
    const ROS* span = &line;
    for (;;) {
        const Next next = Read(lexer, *span);
        const Word& word = next.word();
        if (word.SymbolType == ST::Reserved && (word.Cmd == Lexer::Cmd::DEFAULT || word.Cmd == Lexer::Cmd::PROMPT)) {
            Part value = ExpressionAt(next.after());
            if (!value.ok())
                return Part::Fail(next.after());
            (word.Cmd == Lexer::Cmd::DEFAULT ? defaultValue : prompt) = std::move(value.value);
            span = value.at;
            continue;
        }
        // Only these two kinds of word end the clauses, and the ending word is consumed. A missing
        // DEFAULT is passed on as null, a missing PROMPT as an empty text literal.
        if (word.SymbolType == ST::WS || word.SymbolType == ST::Flag) {
            // Without a default the answer's own form decides: a number or a text.
            const Word empty(QStringLiteral(""), ST::WS);
            if (!prompt)
                prompt = ParsedAllocation::Make<ParsedExpressionLiteralString>(empty);
            return Part::Ok(ParsedAllocation::Make<ParsedExpressionInput>(input, defaultValue, prompt), next.after());
        }
        return Part::Fail(next.after(), Failure::DefaultOrPrompt);
    }
}

} // namespace DuDuzod
