/*
 * Parses one line into a statement record. ParseStatement cuts off a leading label, picks a reader
 * by the first word, and tries the line as a plain expression when the reader fails; then it sets
 * label and command on the record and checks that only blanks are left. A reader returns its
 * record with the span it did not use, or an error, and ParseIF calls ParseStatement again for its
 * inner statements. Words are references into what the lexer keeps, so the lexer must not be given
 * another text while they are in use.
 */
#include "duduzod/parser/StatementParser.h"

#include "duduzod/parser/ExpressionParser.h"
#include "duduzod/parser/ParserLimits.h"
#include "duduzod/parser/ParsedAllocation.h"
#include "duduzod/parser/ParsedStatements.h"
#include "duduzod/parser/ParserWords.h"
#include "duduzod/parser/ProgramParser.h"

namespace DuDuzod {

namespace {

using ST = Lexer::SymbolType;
using OT = Lexer::OperatorType;
using C = Lexer::Cmd;
using R = ParserResultTuple;

using ParserWords::IsPunctuation;
using ParserWords::Next;
using ParserWords::Read;
using ParserWords::TextIs;

bool IsReserved(const Word& word, C cmd)
{
    return word.SymbolType == ST::Reserved && word.Cmd == cmd;
}

// Builds a word that was not read from the line, so that the record still gets one: a bare FOREVER
// is given WAIT, and PLAY with music is given PLAY.
Word MadeWord(const QString& text, ST symbolType, C cmd)
{
    Word word(text, symbolType);
    word.Cmd = cmd;
    return word;
}

// A label target: digits, optionally led by "-", that fit in 32 bits.
bool IsInt32Text(const QString& text)
{
    const int start = text.startsWith(u'-') ? 1 : 0;
    if (text.size() <= start)
        return false;
    // The digits are checked one by one first, because toInt alone would also take blanks around
    // the number and a leading "+".
    for (int i = start; i < text.size(); ++i)
        if (!Lexer::IsInteger(text.at(i)))
            return false;
    // toInt then decides the range: 2147483647 passes and 2147483648 does not.
    bool ok = false;
    text.toInt(&ok, 10);
    return ok;
}

// index counts characters of text: "DUMP)" with index 4 becomes DUMP, the mark with a blank on
// either side, then the bracket.
QString MarkAt(const QString& text, int index)
{
    return text.left(index) + QStringLiteral(" ") + ProgramParser::ErrorMarker + QStringLiteral(" ") + text.mid(index);
}

// A statement made of one expression read from line.
template <typename Record>
ParserResultTuple ExpressionStatement(const Lexer& lexer, const ROS& line)
{
    // Whatever goes wrong inside the expression, the error is made with the start of the
    // expression, and the inner error is dropped.
    ParserResultTuple value = ExpressionParser(lexer).ParseExpression(line);
    if (!value.IsSuccess())
        return R::ExpectedExpression(line);
    return R::Success(ParsedAllocation::Make<Record>(value.Expression()), value.RemainingSpan);
}

} // namespace

// ---------------------------------------------------------------- one line

ParserResultTuple StatementParser::ParseStatement(const ROS& line, ParseSwitches switches) const
{
    // The first word as the lexer keeps it: nothing below reads another text.
    Next firstRead = Read(lexer, line);
    // A failed read is answered before its word is used, since that word is an empty blank and
    // would pass for a blank line below.
    if (!firstRead.ok)
        return R::ExpectedReservedWord(QStringLiteral(""), line);
    // Where the statement itself begins: line, or labelled once a label is cut off. Both live
    // until the end of the call, so the pointer holds. Readers that need the first word again, and
    // the expression fallback, start from here.
    const ROS* statementSpan = &line;
    ROS labelled; // the line after its label

    // A line may start with a label of plain digits (blanks before it, not flags).
    QString label;
    // The label is cut from the text by hand, so only leading digits count. For "  10 CLS"
    // digitsStart is 2 and i stops at 4: the label is "10" and the statement starts at " CLS". i
    // is relative to line but mid works on the whole text, so CurrIndex is added; it is past 0
    // when ParseIF calls in here.
    if (firstRead.word().SymbolType == ST::Number) {
        int i = 0;
        while (i < line.Length() && Lexer::IsWS(line[i]))
            ++i;
        const int digitsStart = i;
        while (i < line.Length() && Lexer::IsInteger(line[i]))
            ++i;
        if (i > digitsStart) {
            label = line.Text.mid(line.CurrIndex + digitsStart, i - digitsStart);
            labelled = line.Slice(i);
            statementSpan = &labelled;
            firstRead = Read(lexer, labelled);
            if (!firstRead.ok)
                return R::ExpectedReservedWord(QStringLiteral(""), labelled);
        }
    }
    const Word& first = firstRead.word();
    const ROS& afterFirst = firstRead.after();

    ParserResultTuple result;
    C code = C::NotCommand;
    switch (first.SymbolType) {
    case ST::CommentBegin:
        result = ParseREM(first, afterFirst);
        code = C::REM;
        break;
    // A line that starts with a name has no keyword, so the word after the name decides. The
    // readers get statementSpan rather than afterFirst because the name is part of what they read.
    case ST::Identifier: {
        const Next next = Read(lexer, afterFirst);
        if (TextIs(next.word().Text, "=")) {
            result = ParseLET(first, *statementSpan);
            code = C::LET;
        } else if (TextIs(next.word().Text, "(")) {
            result = ParseCALL(first, *statementSpan);
            code = C::CALL;
            // name(...) = value is an assignment to an element.
            if (result.IsSuccess() && result.RemainingSpan.ToString().contains(u'=')) {
                // The "=" may belong to something later, as in IF X THEN A(1) ELSE B = 2. ParseLET
                // then fails and the call just read is kept.
                ParserResultTuple let = ParseLET(first, *statementSpan);
                if (let.IsSuccess())
                    result = std::move(let);
                code = C::LET;
            }
        } else {
            // For A + 1 ParseLET fails on the missing "=", and the fallback below reads the text
            // as an expression.
            result = ParseLET(first, *statementSpan);
            code = C::LET;
        }
        break;
    }
    case ST::Reserved:
        code = first.Cmd;
        switch (first.Cmd) {
        case C::ASSERT:
            result = ParseASSERT(first, afterFirst);
            break;
        case C::BEEP:
            result = ParseBEEP(first, afterFirst);
            break;
        case C::CALL:
            result = ParseCALL(first, afterFirst);
            break;
        case C::CLS:
            result = ParseCLS(first, afterFirst);
            break;
        case C::CONSOLE:
            result = ParseCONSOLE(first, afterFirst);
            break;
        case C::DATA:
            result = ParseDATA(first, afterFirst);
            break;
        case C::DIM:
            result = ParseDIM(first, afterFirst);
            break;
        case C::DUMP:
            result = ParseDUMP(first, afterFirst);
            break;
        case C::ELSE:
            result = ParseELSE(first, afterFirst);
            break;
        case C::END:
            result = ParseSTOP(first, afterFirst);
            break;
        case C::FOR:
            result = ParseFOR(first, afterFirst);
            break;
        case C::FOREVER:
            result = ParseFOREVER(first, afterFirst);
            break;
        case C::FUNCTION:
            result = ParseFUNCTION(first, afterFirst);
            break;
        case C::GLOBAL:
            result = ParseGLOBAL(first, afterFirst);
            break;
        case C::GOSUB:
            result = ParseGOSUB(first, afterFirst);
            break;
        case C::GOTO:
            result = ParseGOTO(first, afterFirst);
            break;
        case C::IF:
            result = ParseIF(first, afterFirst);
            break;
        case C::IMPORT:
            result = ParseIMPORT(first, afterFirst);
            break;
        case C::INPUT:
            result = ParseINPUT(first, afterFirst);
            break;
        case C::LET:
            result = ParseLET(first, afterFirst);
            break;
        case C::NEXT:
            result = ParseNEXT(first, afterFirst);
            break;
        case C::PAPER:
            result = ParsePAPER(first, afterFirst);
            break;
        case C::PAUSE:
            result = ParsePAUSE(first, afterFirst);
            break;
        case C::PLAY:
            result = ParsePLAY(first, afterFirst);
            break;
        case C::PRINT:
            result = ParsePRINT(first, afterFirst);
            break;
        case C::RAND:
            result = ParseRAND(first, afterFirst);
            break;
        case C::READ:
            result = ParseREAD(first, afterFirst);
            break;
        case C::RESTORE:
            result = ParseRESTORE(first, afterFirst);
            break;
        case C::RETURN:
            result = ParseRETURN(first, afterFirst);
            break;
        case C::SPEAK:
            result = ParseSPEAK(first, afterFirst);
            break;
        case C::STOP:
            result = ParseSTOP(first, afterFirst);
            break;
        default:
            // Reserved words that begin no statement, such as THEN, TO or STEP, end here without a
            // record.
            result = R(ParserStatus::NotAKnownStatement(first.Text), nullptr, *statementSpan);
            code = C::NotCommand;
            break;
        }
        // END and IMPORT take their code from the record they made.
        if ((first.Cmd == C::END || first.Cmd == C::IMPORT) && result.Result)
            code = result.Result->Cmd;
        break;
    case ST::WS:
    case ST::Flag:
        // Nothing but blanks, flags or a label.
        result = R::Success(ParsedAllocation::Make<ParsedBlankLine>(first), afterFirst);
        code = C::BLANKLINE;
        break;
    default:
        result = R::ExpectedReservedWord(first.Text, *statementSpan);
        code = C::NotCommand;
        break;
    }

    // Second chance for a text its reader could not take: the same span as a bare expression. If
    // that fails too, the first error stays. The digits of a label are not given back, so the
    // expression starts after them.
    if (!result.IsSuccess()) {
        ParserResultTuple expression = ParseEXPRESSION(first, *statementSpan);
        if (expression.IsSuccess()) {
            result = std::move(expression);
            code = C::EXPRESSION;
        }
    }

    // With no record there is nothing to hold a label, so the failed result goes back as it is and
    // ProgramParser makes an error record from it.
    if (!result.Result)
        return result;

    result.Result->LineNumber = label.isEmpty() ? QString() : label;
    result.Result->Cmd = code;

    // ParseIF passes AllowExtra for the statement before ELSE, as the ELSE would otherwise count
    // as extra text. With Normal only blanks may be left. For "DUMP)" the line has 5 characters
    // and 1 is left, so the mark goes in at index 4. The record stays in the result while the
    // status turns into an error.
    if (result.IsSuccess() && switches != ParseSwitches::AllowExtra) {
        const Next extra = Read(lexer, result.RemainingSpan);
        if (!extra.word().IsWS()) {
            const int index = line.Length() - result.RemainingSpan.Length();
            result.Status = ParserStatus(ParserStatus::ResultType::Error,
                                         QStringLiteral("ERROR: Additional items after end of line\n") +
                                             MarkAt(line.ToString(), index));
        }
    }
    return result;
}

// ---------------------------------------------------------------- statement readers

ParserResultTuple StatementParser::ParseASSERT(const Word& firstWord, const ROS& line) const
{
    const Next open = Read(lexer, line);
    if (!open.ok)
        return R::Expected(QStringLiteral("( equality-expression )"), line);
    if (!IsPunctuation(open.word(), "("))
        return R::Expected(QStringLiteral("("), line);
    ParserResultTuple comparison = ExpressionParser(lexer).ParseExpressionCompare(open.after());
    if (!comparison.IsSuccess())
        return R::ExpectedExpression(open.after());
    // The outermost operator has to be a comparison: ASSERT (A = B) passes, while ASSERT (A) has
    // none and is refused.
    auto binary = std::dynamic_pointer_cast<ParsedExpressionBinary>(comparison.Result);
    if (!binary || binary->Op.OperatorType != OT::Compare)
        return R::Expected(QStringLiteral("equality-expression"), open.after());
    const Next close = Read(lexer, comparison.RemainingSpan);
    if (!close.ok)
        return R::Expected(QStringLiteral("( equality-expression )"), comparison.RemainingSpan);
    if (!IsPunctuation(close.word(), ")"))
        return R::Expected(QStringLiteral(")"), comparison.RemainingSpan);
    return R::Success(ParsedAllocation::Make<ParsedASSERT>(firstWord, binary), close.after());
}

// Takes two values or none. The expression is tried first, and only when it fails does an empty
// rest make this a bare BEEP; BEEP 5 fails on the missing comma. A bare BEEP hands back line
// itself, as ParseStatement accepts trailing blanks.
ParserResultTuple StatementParser::ParseBEEP(const Word&, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    ParserResultTuple duration = expressions.ParseExpression(line);
    if (!duration.IsSuccess()) {
        if (Read(lexer, line).word().IsWS())
            return R::Success(ParsedAllocation::Make<ParsedBEEP>(), line);
        return R::ExpectedExpression(line);
    }
    const Next comma = Read(lexer, duration.RemainingSpan);
    if (!IsPunctuation(comma.word(), ","))
        return R::Expected(QStringLiteral(","), duration.RemainingSpan);
    ParserResultTuple pitch = expressions.ParseExpression(comma.after());
    if (!pitch.IsSuccess())
        return R::ExpectedExpression(comma.after());
    return R::Success(ParsedAllocation::Make<ParsedBEEP>(duration.Expression(), pitch.Expression()),
                      pitch.RemainingSpan);
}

// line starts after the keyword CALL, or at the name itself when there is no keyword, so in both
// cases it begins with the call to read. firstWord is CALL or that name accordingly.
ParserResultTuple StatementParser::ParseCALL(const Word& firstWord, const ROS& line) const
{
    ParserResultTuple call = ExpressionParser(lexer).ParseExpressionFunctionCall(line);
    if (!call.IsSuccess())
        return call;
    return R::Success(ParsedAllocation::Make<ParsedCALL>(firstWord, call.Expression()), call.RemainingSpan);
}

ParserResultTuple StatementParser::ParseCLS(const Word&, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    // A colour name or else an expression.
    auto colour = [&](const ROS& span) -> ParserResultTuple {
        const Next next = Read(lexer, span);
        if (lexer.IsColor(next.word().Text))
            return R::Success(ParsedAllocation::Make<ParsedExpressionColorName>(next.word()), next.after());
        ParserResultTuple value = expressions.ParseExpression(span);
        if (!value.IsSuccess())
            return R::ExpectedExpression(span);
        return value;
    };

    // Up to two colours, with no comma between them. The first word is looked at before a colour
    // is read, so that a bare CLS succeeds rather than failing in colour().
    const Next first = Read(lexer, line);
    if (!first.ok)
        return R::ExpectedExpression(line);
    if (first.word().IsWS())
        return R::Success(ParsedAllocation::Make<ParsedCLS>(), line);
    ParserResultTuple background = colour(line);
    if (!background.IsSuccess())
        return background;
    if (Read(lexer, background.RemainingSpan).word().IsWS())
        return R::Success(ParsedAllocation::Make<ParsedCLS>(background.Expression(), nullptr),
                          background.RemainingSpan);
    ParserResultTuple foreground = colour(background.RemainingSpan);
    if (!foreground.IsSuccess())
        return foreground;
    return R::Success(ParsedAllocation::Make<ParsedCLS>(background.Expression(), foreground.Expression()),
                      foreground.RemainingSpan);
}

ParserResultTuple StatementParser::ParseCONSOLE(const Word&, const ROS& line) const
{
    // Closed by the empty word that only the very end of the line gives.
    ParserResultTuple list = ExpressionParser(lexer).ParseExpressionList(line, QStringLiteral(""));
    if (!list.IsSuccess())
        return R::ExpectedExpression(line);
    return R::Success(
        ParsedAllocation::Make<ParsedCONSOLE>(std::dynamic_pointer_cast<ParsedExpressionList>(list.Result)),
        list.RemainingSpan);
}

ParserResultTuple StatementParser::ParseDATA(const Word&, const ROS& line) const
{
    // Only literal numbers and strings are taken, so a name is refused. At least one constant is
    // needed, and one after each comma, because a blank at the top of the loop is not a constant:
    // DATA alone and "DATA 1," both fail.
    QList<ParsedExpressionPtr> constants;
    ROS span = line;
    for (;;) {
        const Next constant = Read(lexer, span);
        if (constant.word().SymbolType == ST::Number)
            constants.append(ParsedAllocation::Make<ParsedExpressionLiteralNumeric>(constant.word()));
        else if (constant.word().SymbolType == ST::String)
            constants.append(ParsedAllocation::Make<ParsedExpressionLiteralString>(constant.word()));
        else if (constant.word().SymbolType == ST::MalformedString)
            return R::Expected(QStringLiteral("missing quote"), span);
        else
            return R::ExpectedConstant(span);
        const Next after = Read(lexer, constant.after());
        // ok has to be asked because a failed read also gives a blank, which would pass for the
        // end of the list. With it, the comma check below turns the failure into an error.
        if (after.ok && after.word().IsWS())
            return R::Success(ParsedAllocation::Make<ParsedDATA>(constants), after.after());
        if (!IsPunctuation(after.word(), ","))
            return R::Expected(QStringLiteral(","), constant.after());
        span = after.after();
    }
}

ParserResultTuple StatementParser::ParseDIM(const Word&, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    const Next name = Read(lexer, line);
    if (!name.ok || name.word().SymbolType != ST::Identifier)
        return R::ExpectedIdentifier(line);
    const Next open = Read(lexer, name.after());
    if (!IsPunctuation(open.word(), "("))
        return R::Expected(QStringLiteral("("), open.after());

    // Both sizes stay null when left out: DIM A() has none, DIM A(5) sets size1, DIM A(3, 4) sets
    // both. A first expression that cannot be read is no error yet; span then still stands after
    // the bracket, and the checks for "," and ")" decide.
    ParsedExpressionPtr size1, size2;
    ROS span = open.after();
    ParserResultTuple first = expressions.ParseExpression(span);
    if (first.IsSuccess()) {
        size1 = first.Expression();
        span = first.RemainingSpan;
    }
    Next next = Read(lexer, span);
    if (IsPunctuation(next.word(), ",")) {
        ParserResultTuple second = expressions.ParseExpression(next.after());
        if (second.IsSuccess()) {
            size2 = second.Expression();
            span = second.RemainingSpan;
            // next must move along with span, or the bracket check would look at the comma again.
            next = Read(lexer, span);
        } else {
            span = next.after(); // the check below fails on the comma
        }
    }
    if (!next.ok)
        return R::ExpectedIdentifier(span);
    if (!IsPunctuation(next.word(), ")"))
        return R::Expected(QStringLiteral(")"), span);
    return R::Success(ParsedAllocation::Make<ParsedDIM>(name.word(), size1, size2), next.after());
}

// Reads nothing and hands the rest back; ParseStatement judges what follows. ParseELSE and
// ParseRESTORE work the same way.
ParserResultTuple StatementParser::ParseDUMP(const Word&, const ROS& line) const
{
    return R::Success(ParsedAllocation::Make<ParsedDUMP>(), line);
}

// Takes an ELSE that starts a statement, such as one on a line of its own. The ELSE after the
// first statement of a one-line IF is read by ParseIF instead.
ParserResultTuple StatementParser::ParseELSE(const Word&, const ROS& line) const
{
    return R::Success(ParsedAllocation::Make<ParsedELSE>(), line);
}

ParserResultTuple StatementParser::ParseRESTORE(const Word&, const ROS& line) const
{
    return R::Success(ParsedAllocation::Make<ParsedRESTORE>(), line);
}

// Serves END and STOP, told apart by the command of firstWord. END IF and STOP SILENT must be
// caught before the rest is read as a return value. Each is tied to its own first word: SILENT
// after END, or IF after STOP, goes on to the expression parser.
ParserResultTuple StatementParser::ParseSTOP(const Word& firstWord, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    const Next next = Read(lexer, line);
    if (!next.ok)
        return R::Expected(QStringLiteral("return expression (or nothing)"), line);
    if (next.word().IsWS())
        return R::Success(ParsedAllocation::Make<ParsedSTOP>(false, firstWord, nullptr), next.after());
    if (firstWord.Cmd == C::END && IsReserved(next.word(), C::IF))
        return R::Success(ParsedAllocation::Make<ParsedENDIF>(), next.after());
    if (firstWord.Cmd == C::STOP && IsReserved(next.word(), C::SILENT)) {
        // The value after SILENT is optional. If no expression can be read, the record is made
        // without one and the text left over is judged by ParseStatement.
        ParserResultTuple value = expressions.ParseExpression(next.after());
        if (value.IsSuccess())
            return R::Success(ParsedAllocation::Make<ParsedSTOP>(true, firstWord, value.Expression()),
                              value.RemainingSpan);
        return R::Success(ParsedAllocation::Make<ParsedSTOP>(true, firstWord, nullptr), next.after());
    }
    ParserResultTuple value = expressions.ParseExpression(line);
    if (!value.IsSuccess())
        return R::ExpectedExpression(line);
    return R::Success(ParsedAllocation::Make<ParsedSTOP>(false, firstWord, value.Expression()), value.RemainingSpan);
}

// Reads name, "=", start, TO, limit and an optional STEP, going on from the span the part before
// left over. FOR I = 1 TO 10 STEP 2 gives the values 1, 10 and 2.
ParserResultTuple StatementParser::ParseFOR(const Word&, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    const Next name = Read(lexer, line);
    if (!name.ok || name.word().SymbolType != ST::Identifier)
        return R::ExpectedIdentifier(line);
    const Next equals = Read(lexer, name.after());
    if (equals.word().SymbolType != ST::Operator || equals.word().Text != QLatin1String("="))
        return R::Expected(QStringLiteral("="), name.after());
    ParserResultTuple from = expressions.ParseExpression(equals.after());
    if (!from.IsSuccess())
        return R::ExpectedExpression(equals.after());
    const Next to = Read(lexer, from.RemainingSpan);
    if (!IsReserved(to.word(), C::TO))
        return R::Expected(QStringLiteral("TO"), from.RemainingSpan);
    ParserResultTuple limit = expressions.ParseExpression(to.after());
    if (!limit.IsSuccess())
        return R::ExpectedExpression(to.after());
    // Without STEP only blanks may follow the limit, and the record gets a null step. After a STEP
    // value the end of the line is left to ParseStatement.
    const Next step = Read(lexer, limit.RemainingSpan);
    if (step.ok && step.word().IsWS())
        return R::Success(
            ParsedAllocation::Make<ParsedFOR>(name.word(), from.Expression(), limit.Expression(), nullptr),
            limit.RemainingSpan);
    if (!IsReserved(step.word(), C::STEP))
        return R::Expected(QStringLiteral("STEP"), limit.RemainingSpan);
    ParserResultTuple stepValue = expressions.ParseExpression(step.after());
    if (!stepValue.IsSuccess())
        return R::ExpectedExpression(step.after());
    return R::Success(
        ParsedAllocation::Make<ParsedFOR>(name.word(), from.Expression(), limit.Expression(), stepValue.Expression()),
        stepValue.RemainingSpan);
}

ParserResultTuple StatementParser::ParseFOREVER(const Word&, const ROS& line) const
{
    const Next next = Read(lexer, line);
    // A bare FOREVER means FOREVER WAIT; the made word lets the record hold a word in both cases.
    if (next.ok && next.word().IsWS())
        return R::Success(
            ParsedAllocation::Make<ParsedFOREVER>(MadeWord(QStringLiteral("WAIT"), ST::Reserved, C::WAIT)), line);
    if (IsReserved(next.word(), C::WAIT) || IsReserved(next.word(), C::STOP))
        return R::Success(ParsedAllocation::Make<ParsedFOREVER>(next.word()), next.after());
    return R::Expected(QStringLiteral("STOP or WAIT"), line);
}

ParserResultTuple StatementParser::ParseFUNCTION(const Word&, const ROS& line) const
{
    const Next name = Read(lexer, line);
    if (!name.ok || name.word().SymbolType != ST::Identifier)
        return R::ExpectedIdentifier(line);
    const Next open = Read(lexer, name.after());
    if (!IsPunctuation(open.word(), "("))
        return R::Expected(QStringLiteral("("), name.after());
    QList<Word> args;
    ROS span = open.after();
    // FUNCTION F() ends on the first test of the first pass, with no parameters. Otherwise a pass
    // adds one name, and a ")" after it ends the list. Names keep their written order, and a
    // repeated one is not refused here.
    for (;;) {
        const Next parameter = Read(lexer, span);
        if (IsPunctuation(parameter.word(), ")"))
            return R::Success(ParsedAllocation::Make<ParsedFUNCTION>(name.word(), args), parameter.after());
        if (parameter.word().SymbolType != ST::Identifier)
            return R::ExpectedIdentifier(span);
        args.append(parameter.word());
        const Next after = Read(lexer, parameter.after());
        if (IsPunctuation(after.word(), ")"))
            return R::Success(ParsedAllocation::Make<ParsedFUNCTION>(name.word(), args), after.after());
        if (!IsPunctuation(after.word(), ","))
            return R::Expected(QStringLiteral(", or )"), parameter.after());
        span = after.after();
    }
}

ParserResultTuple StatementParser::ParseGLOBAL(const Word&, const ROS& line) const
{
    // At least one name is needed. A bad name anywhere in the list is reported with line, the
    // start of the list. Success hands back the span after the last name and leaves trailing
    // blanks to ParseStatement.
    QList<Word> names;
    ROS span = line;
    for (;;) {
        const Next name = Read(lexer, span);
        if (name.word().SymbolType != ST::Identifier)
            return R::ExpectedIdentifier(line);
        names.append(name.word());
        const Next after = Read(lexer, name.after());
        if (!after.ok)
            return R::Expected(QStringLiteral("<CR> or ,"), name.after());
        if (after.word().SymbolType == ST::WS)
            return R::Success(ParsedAllocation::Make<ParsedGLOBAL>(names), name.after());
        if (!IsPunctuation(after.word(), ","))
            return R::Expected(QStringLiteral(","), name.after());
        span = after.after();
    }
}

ParserResultTuple StatementParser::ParseGOSUB(const Word&, const ROS& line) const
{
    const Next target = Read(lexer, line);
    // The target is a literal number, as in GOSUB 100; a name is refused, and IsInt32Text turns
    // away fractions and values past 32 bits. Whether the program has such a line is not looked up
    // here. ParseGOTO uses the same test.
    if (target.word().SymbolType != ST::Number || !IsInt32Text(target.word().Text))
        return R::Expected(QStringLiteral("line-number"), line);
    return R::Success(ParsedAllocation::Make<ParsedGOSUB>(target.word()), target.after());
}

ParserResultTuple StatementParser::ParseGOTO(const Word&, const ROS& line) const
{
    const Next target = Read(lexer, line);
    if (target.word().SymbolType != ST::Number || !IsInt32Text(target.word().Text))
        return R::Expected(QStringLiteral("line-number"), line);
    return R::Success(ParsedAllocation::Make<ParsedGOTO>(target.word()), target.after());
}

ParserResultTuple StatementParser::ParseIF(const Word&, const ROS& line) const
{
    // ParseIF and ParseStatement call each other, so a chain IF A THEN IF B THEN ... goes deeper
    // with every IF. level lives until the method returns and so covers the nested calls; it has
    // to stay a named local declared before them.
    const ParserLimits::Level level(ParserLimits::Level::Kind::IfChain);
    if (level.TooDeep())
        return R::ExpectedExpression(line);
    ParserResultTuple condition = ExpressionParser(lexer).ParseExpression(line);
    if (!condition.IsSuccess())
        return R::ExpectedExpression(line);
    ROS span = condition.RemainingSpan;
    const Next then = Read(lexer, span);
    if (!then.ok)
        return R::Expected(QStringLiteral("THEN"), span);
    // THEN may be left out: IF A PRINT B reads the same as IF A THEN PRINT B.
    if (IsReserved(then.word(), C::THEN))
        span = then.after();

    // Nothing after the condition: a block IF, closed by END IF.
    if (Read(lexer, span).word().IsWS())
        return R::Success(ParsedAllocation::Make<ParsedIF>(condition.Expression(), nullptr, nullptr), span);

    // An ELSE goes to the innermost IF. In IF A THEN IF B THEN PRINT 1 ELSE PRINT 2 this call
    // reads the whole inner IF with its ELSE; the outer IF then finds only blanks and gets no else
    // statement.
    ParserResultTuple statement = ParseStatement(span, ParseSwitches::AllowExtra);
    if (!statement.IsSuccess())
        return R::ExpectedStatement(span);
    const Next elseWord = Read(lexer, statement.RemainingSpan);
    if (elseWord.ok && elseWord.word().IsWS())
        return R::Success(ParsedAllocation::Make<ParsedIF>(condition.Expression(), statement.Result, nullptr),
                          statement.RemainingSpan);
    if (!IsReserved(elseWord.word(), C::ELSE))
        return R::Expected(QStringLiteral("ELSE"), statement.RemainingSpan);
    // With Normal, text left over after the else statement is an error. ELSE IF B THEN ... comes
    // back into ParseIF through this call and may have an ELSE of its own.
    ParserResultTuple elseStatement = ParseStatement(elseWord.after(), ParseSwitches::Normal);
    if (!elseStatement.IsSuccess())
        return R::ExpectedStatement(elseWord.after());
    return R::Success(ParsedAllocation::Make<ParsedIF>(condition.Expression(), statement.Result, elseStatement.Result),
                      elseStatement.RemainingSpan);
}

ParserResultTuple StatementParser::ParseIMPORT(const Word&, const ROS& line) const
{
    const QString expected = QStringLiteral("IMPORT FUNCTIONS FROM ");
    const Next functions = Read(lexer, line);
    if (!IsReserved(functions.word(), C::FUNCTIONS))
        return R::Expected(expected, line);
    const Next from = Read(lexer, functions.after());
    if (!IsReserved(from.word(), C::FROM))
        return R::Expected(expected, functions.after());

    // From here the raw text is read instead of words from Read, so the blanks before the quote
    // have to be skipped by hand.
    ROS span = from.after();
    if (const std::optional<Word> blanks = Lexer::LexWhitespace(span))
        span = span.Slice(blanks->Text.size());
    const std::optional<Word> quoted = Lexer::LexString(span, true);
    // The quoted text includes both quote marks, hence the least size of 2. For "ab" the size is
    // 4: the name is the 2 characters from index 1, and the span moves on by all 4. An empty pair
    // of quotes passes and gives an empty name.
    if (!quoted || quoted->SymbolType != ST::String || quoted->Text.size() < 2)
        return R::Expected(QStringLiteral("quoted name of package to import"), span);
    // The name exactly as written between the quotes.
    const Word name(quoted->Text.mid(1, quoted->Text.size() - 2), ST::String);
    return R::Success(ParsedAllocation::Make<ParsedIMPORTFUNCTIONSFROM>(name), span.Slice(quoted->Text.size()));
}

// INPUT and READ read the same list of names.
static ParserResultTuple ParseNameList(const Lexer& lexer, const ROS& line, QList<Word>& names)
{
    // Fills names and returns a success without a record, as the caller makes the record from
    // names. On failure names may already hold some entries, so callers return before using it.
    // The list needs at least one name, and one after each comma.
    ROS span = line;
    for (;;) {
        const Next name = Read(lexer, span);
        if (!name.ok || name.word().SymbolType != ST::Identifier)
            return R::ExpectedIdentifier(span);
        names.append(name.word());
        const Next after = Read(lexer, name.after());
        if (after.ok && after.word().IsWS())
            return R::Success(nullptr, name.after());
        if (after.word().Text != QLatin1String(","))
            return R::Expected(QStringLiteral(", "), name.after());
        span = after.after();
    }
}

ParserResultTuple StatementParser::ParseINPUT(const Word&, const ROS& line) const
{
    QList<Word> names;
    ParserResultTuple list = ParseNameList(lexer, line, names);
    if (!list.IsSuccess())
        return list;
    return R::Success(ParsedAllocation::Make<ParsedINPUT>(names), list.RemainingSpan);
}

ParserResultTuple StatementParser::ParseREAD(const Word&, const ROS& line) const
{
    QList<Word> names;
    ParserResultTuple list = ParseNameList(lexer, line, names);
    if (!list.IsSuccess())
        return list;
    return R::Success(ParsedAllocation::Make<ParsedREAD>(names), list.RemainingSpan);
}

// firstWord is LET, or the name itself when the keyword is left out; line begins with the target
// in either case.
ParserResultTuple StatementParser::ParseLET(const Word& firstWord, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    // The target may be a plain name or an element such as A(1); the type check turns away other
    // results of this call. value has to be tested before rest is followed.
    ExpressionParser::Piece target = expressions.VariableOrFunctionCallPiece(line);
    if (!target.value || target.value->Type != ParsedExpression::ExpressionType::IdentifierEtc)
        return R::ExpectedIdentifier(line);
    const Next equals = Read(lexer, *target.rest);
    if (equals.word().SymbolType != ST::Operator || !TextIs(equals.word().Text, "="))
        return R::Expected(QStringLiteral("="), *target.rest);
    const Next value = Read(lexer, equals.after());
    if (!value.ok)
        return R::ExpectedExpression(equals.after());
    // A colour name is the whole value: only this one word is read, and whatever follows it is
    // left for ParseStatement to judge.
    if (lexer.IsColor(value.word().Text))
        return R::Success(
            ParsedAllocation::Make<ParsedLET>(firstWord, target.value, equals.word(),
                                              ParsedAllocation::Make<ParsedExpressionColorName>(value.word())),
            value.after());
    ExpressionParser::Piece rhs = expressions.ExpressionPiece(equals.after());
    if (!rhs.value)
        return expressions.ExpectedExpression(equals.after());
    return R::Success(
        ParsedAllocation::Make<ParsedLET>(firstWord, std::move(target.value), equals.word(), std::move(rhs.value)),
        *rhs.rest);
}

ParserResultTuple StatementParser::ParseNEXT(const Word&, const ROS& line) const
{
    const Next name = Read(lexer, line);
    if (!name.ok || name.word().SymbolType != ST::Identifier)
        return R::ExpectedIdentifier(line);
    return R::Success(ParsedAllocation::Make<ParsedNEXT>(name.word()), name.after());
}

ParserResultTuple StatementParser::ParsePAPER(const Word&, const ROS& line) const
{
    const Next next = Read(lexer, line);
    if (!next.ok)
        return R::ExpectedExpression(line);
    if (lexer.IsColor(next.word().Text))
        return R::Success(
            ParsedAllocation::Make<ParsedPAPER>(ParsedAllocation::Make<ParsedExpressionColorName>(next.word())),
            next.after());
    return ExpressionStatement<ParsedPAPER>(lexer, line);
}

ParserResultTuple StatementParser::ParsePAUSE(const Word&, const ROS& line) const
{
    // A value is required: there is no test for an empty rest, so PAUSE alone fails as a missing
    // expression. RAND behaves the same.
    return ExpressionStatement<ParsedPAUSE>(lexer, line);
}

ParserResultTuple StatementParser::ParseRAND(const Word&, const ROS& line) const
{
    return ExpressionStatement<ParsedRAND>(lexer, line);
}

// The word given to the record tells the forms apart: ONNOTE with an expression, STOP or WAIT with
// none, and a made PLAY word when music follows. The reserved words are tested first, as the music
// is read as an ordinary expression.
ParserResultTuple StatementParser::ParsePLAY(const Word&, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    const Next next = Read(lexer, line);
    if (!next.ok)
        return R::Expected(QStringLiteral("music, STOP WAIT or ONNOTE"), line);
    if (IsReserved(next.word(), C::ONNOTE)) {
        ParserResultTuple function = expressions.ParseExpression(next.after());
        if (!function.IsSuccess())
            return R::Expected(QStringLiteral("PLAY music"), next.after());
        return R::Success(ParsedAllocation::Make<ParsedPLAY>(next.word(), function.Expression()),
                          function.RemainingSpan);
    }
    if (IsReserved(next.word(), C::STOP) || IsReserved(next.word(), C::WAIT))
        return R::Success(ParsedAllocation::Make<ParsedPLAY>(next.word(), nullptr), next.after());
    ParserResultTuple music = expressions.ParseExpression(line);
    if (!music.IsSuccess())
        return R::Expected(QStringLiteral("PLAY music"), line);
    return R::Success(
        ParsedAllocation::Make<ParsedPLAY>(MadeWord(QStringLiteral("PLAY"), ST::Reserved, C::PLAY), music.Expression()),
        music.RemainingSpan);
}

// Collects items until blanks or ELSE. PRINT A; B gives two: A with no separator, then B with ";".
// "PRINT A;" also gives two, the second holding only the ";", so the record still shows that the
// line ended in a separator.
ParserResultTuple StatementParser::ParsePRINT(const Word&, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    QList<ParsedPRINTExpressionPtr> items;
    auto done = [&](const ROS& span) { return R::Success(ParsedAllocation::Make<ParsedPRINT>(items), span); };

    ROS span = line;
    for (;;) {
        Next next = Read(lexer, span);
        if (!next.ok)
            return R::ExpectedPrintExpression(span);
        // ELSE is left for a one-line IF to go on with.
        if (next.word().IsWS() || IsReserved(next.word(), C::ELSE))
            return done(span);

        std::optional<Word> separator;
        if (next.word().SymbolType == ST::Punctuation) {
            if (next.word().Text == QLatin1String(",") || next.word().Text == QLatin1String(";")) {
                // Copied, not pointed to, because next is read anew just below.
                separator = next.word();
                span = next.after();
                next = Read(lexer, span);
            } else if (next.word().Text != QLatin1String(".") && next.word().Text != QLatin1String("(")) {
                // Punctuation other than "." and "(", which can begin a value such as .5 or (A +
                // 1), cannot stand here.
                return R::Expected(items.isEmpty() ? QStringLiteral("AT or a print expression")
                                                   : QStringLiteral(", or ; to start a print expression"),
                                   span);
            }
        }
        // Only the first item may come without a separator, so PRINT A B is refused, and so is a
        // later AT with no "," or ";" before it.
        if (!separator && !items.isEmpty())
            return R::Expected(QStringLiteral(", or ; to start a print expression"), span);
        // In IF X THEN PRINT A; ELSE ... the ";" still gets its item, and span stands before ELSE
        // so that ParseIF finds it.
        if (separator && IsReserved(next.word(), C::ELSE)) {
            items.append(ParsedAllocation::Make<ParsedPRINTExpression>(&*separator, nullptr, nullptr, nullptr));
            return done(span);
        }

        ParsedExpressionPtr row, col;
        if (IsReserved(next.word(), C::AT)) {
            ParserResultTuple rowValue = expressions.ParseExpression(next.after());
            if (!rowValue.IsSuccess())
                return R::Expected(QStringLiteral("AT row, col"), next.after());
            const Next comma = Read(lexer, rowValue.RemainingSpan);
            if (!IsPunctuation(comma.word(), ","))
                return R::Expected(QStringLiteral("AT row, col  (missing the comma)"), rowValue.RemainingSpan);
            ParserResultTuple colValue = expressions.ParseExpression(comma.after());
            if (!colValue.IsSuccess())
                return R::Expected(QStringLiteral("AT row, col (missing the col)"), comma.after());
            row = rowValue.Expression();
            col = colValue.Expression();
            // AT takes the place of a separator read before it: in PRINT A; AT 1, 2 B the second
            // item holds AT, row 1 and column 2, and the ";" is not kept.
            separator = MadeWord(QStringLiteral("AT"), ST::Reserved, C::AT);
            span = colValue.RemainingSpan;
        }

        const Word* separatorWord = separator ? &*separator : nullptr;
        ParserResultTuple value = expressions.ParseExpression(span);
        if (!value.IsSuccess()) {
            // A separator or an AT with nothing after it is a whole item with no value; other text
            // that cannot be read is an error.
            if (Read(lexer, span).word().IsWS()) {
                items.append(ParsedAllocation::Make<ParsedPRINTExpression>(separatorWord, row, col, nullptr));
                return done(span);
            }
            return R::ExpectedPrintExpression(span);
        }
        items.append(ParsedAllocation::Make<ParsedPRINTExpression>(separatorWord, row, col, value.Expression()));
        span = value.RemainingSpan;
    }
}

ParserResultTuple StatementParser::ParseREM(const Word& firstWord, const ROS& line) const
{
    // The rest of the line belongs to the comment, an ELSE included, so a REM inside a one-line IF
    // leaves ParseIF nothing more to read.
    const Word comment = *Lexer::LexRestOfLine(line);
    return R::Success(ParsedAllocation::Make<ParsedREM>(firstWord, comment), line.Slice(comment.Text.size()));
}

ParserResultTuple StatementParser::ParseRETURN(const Word&, const ROS& line) const
{
    const Next next = Read(lexer, line);
    if (!next.ok)
        return R::Expected(QStringLiteral("return expression (or nothing)"), line);
    // Tested before the expression, which would fail on an empty rest; null marks a RETURN without
    // a value.
    if (next.word().IsWS())
        return R::Success(ParsedAllocation::Make<ParsedRETURN>(nullptr), next.after());
    return ExpressionStatement<ParsedRETURN>(lexer, line);
}

ParserResultTuple StatementParser::ParseSPEAK(const Word&, const ROS& line) const
{
    const ExpressionParser expressions(lexer);
    const Next next = Read(lexer, line);
    if (!next.ok)
        return R::Expected(QStringLiteral("LIST VOICES or VOICE expression expression"), line);
    // After LIST only VOICES will do; LIST is not tried as text to speak.
    if (IsReserved(next.word(), C::LIST)) {
        const Next voices = Read(lexer, next.after());
        if (!IsReserved(voices.word(), C::VOICES))
            return R::Expected(QStringLiteral("LIST VOICES "), next.after());
        return R::Success(ParsedAllocation::Make<ParsedSPEAKLISTVOICES>(), voices.after());
    }
    // No separator is read between the voice and the text: the second expression starts where the
    // first one stopped. Without VOICE, voice stays null and span is still line, so SPEAK A reads
    // A as the text.
    ParsedExpressionPtr voice;
    ROS span = line;
    if (IsReserved(next.word(), C::VOICE)) {
        ParserResultTuple voiceValue = expressions.ParseExpression(next.after());
        if (!voiceValue.IsSuccess())
            return R::ExpectedExpression(next.after());
        voice = voiceValue.Expression();
        span = voiceValue.RemainingSpan;
    }
    ParserResultTuple text = expressions.ParseExpression(span);
    if (!text.IsSuccess())
        return R::ExpectedExpression(span);
    return R::Success(ParsedAllocation::Make<ParsedSPEAK>(voice, text.Expression()), text.RemainingSpan);
}

// Called by ParseStatement after a reader has failed, with a span that still holds the first word.
// It may succeed on only the start of the text, as with "A + 1 )"; the check for extra text in
// ParseStatement then deals with the rest.
ParserResultTuple StatementParser::ParseEXPRESSION(const Word&, const ROS& line) const
{
    const Next next = Read(lexer, line);
    if (!next.ok)
        return R::ExpectedExpression(line);
    if (lexer.IsColor(next.word().Text))
        return R::Success(
            ParsedAllocation::Make<ParsedEXPRESSION>(ParsedAllocation::Make<ParsedExpressionColorName>(next.word())),
            next.after());
    return ExpressionStatement<ParsedEXPRESSION>(lexer, line);
}

} // namespace DuDuzod
