// Canonical text of the parsed records, and the small helpers of the
// parser's result types.
#include "duduzod/parser/ParsedExpression.h"
#include "duduzod/parser/ParsedStatements.h"
#include "duduzod/parser/ParserResultTuple.h"
#include "duduzod/parser/ProgramParser.h"

#include <vector>

namespace DuDuzod {

namespace {

// A null record gives a null string, which adds nothing when joined, so callers need no check
// unless a keyword or separator must vanish along with the value.
QString TextOf(const ParsedResultPtr& record)
{
    return record ? record->ToString() : QString();
}

// A null item still takes its place between separators: 1, null, 2 joined with " , " gives "1 ,  ,
// 2".
QString JoinTexts(const QList<ParsedExpressionPtr>& items, const QString& separator)
{
    QStringList texts;
    texts.reserve(items.size());
    for (const ParsedExpressionPtr& item : items)
        texts.append(TextOf(item));
    return texts.join(separator);
}

// Uses the raw Text of the words, unlike the literal records, which go through ToNiceString.
QString JoinWords(const QList<Word>& words, const QString& separator)
{
    QStringList texts;
    texts.reserve(words.size());
    for (const Word& word : words)
        texts.append(word.Text);
    return texts.join(separator);
}

} // namespace

// ---------------------------------------------------------------- result types

std::shared_ptr<ParsedExpression> ParserResultTuple::Expression() const
{
    // The flag stands in for a dynamic cast, so only classes derived from ParsedExpression may
    // return true from it. An argument list does not, and gives null here.
    if (!Result || !Result->IsExpressionRecord())
        return nullptr;
    return std::static_pointer_cast<ParsedExpression>(Result);
}

std::shared_ptr<ParsedExpression> ParserResultTuple::TakeExpression()
{
    // On a mismatch Result stays as it was, so the caller can still use the record.
    if (!Result || !Result->IsExpressionRecord())
        return nullptr;
    // Under C++20 the cast takes over the pointer, leaving Result empty and the reference count
    // untouched; a second call then returns null.
    return std::static_pointer_cast<ParsedExpression>(std::move(Result));
}

QString ParserResultTuple::ToString() const
{
    // Status decides first: on failure neither Result nor the remaining span is looked at.
    if (!Status.IsSuccess())
        return QStringLiteral("Error message ") + Status.Error;
    return QStringLiteral("Success ") + TextOf(Result) + QStringLiteral(" ** ") + RemainingSpan.ToString();
}

ParsedParseError::ParsedParseError(const QString& message, const QString& originalStatement, int errorIndex)
    : Message(message), OriginalStatement(originalStatement), ErrorIndex(errorIndex)
{
    // Cmd is a plain field of the base with NotCommand as its default, so it has to be set here.
    Cmd = LexerTypes::Cmd::ParseError;
    // Null, not merely empty, means there is no statement text. An index equal to the length is
    // out of range: for "PRINT )" (7 characters), index 6 puts the marker before the bracket,
    // while index 7 or -1 gives "ERROR IN PRINT )".
    if (originalStatement.isNull())
        MarkedStatement = QStringLiteral("ERROR IN LINE");
    else if (errorIndex >= 0 && errorIndex < originalStatement.size())
        MarkedStatement = originalStatement.left(errorIndex) + QStringLiteral(" ") + ProgramParser::ErrorMarker +
                          QStringLiteral(" ") + originalStatement.mid(errorIndex);
    else
        MarkedStatement = QStringLiteral("ERROR IN ") + originalStatement;
}

// ---------------------------------------------------------------- expressions

QString ParsedExpressionList::ToString() const
{
    if (List.isEmpty())
        return QStringLiteral("()");
    return QStringLiteral("( ") + JoinTexts(List, QStringLiteral(" , ")) + QStringLiteral(" )");
}

QString ParsedExpressionFunction::ToString() const
{
    return Identifier.Text + QStringLiteral(" ") + TextOf(Indexes);
}

QString ParsedExpressionArray::ToString() const
{
    // The list writes its own brackets, and they are round, so an array element reads like a
    // function call: "A ( 1 )".
    return Identifier.Text + QStringLiteral(" ") + TextOf(Indexes);
}

QString ParsedExpressionParenthesis::ToString() const
{
    return QStringLiteral("( ") + TextOf(Expression) + QStringLiteral(" )");
}

QString ParsedExpressionBinary::ToString() const
{
    // Written from an explicit stack: a long chain is a deep tree.
    struct Item {
        // Null marks a piece of plain text. A missing operand is pushed as null with an empty text
        // and so prints nothing.
        const ParsedResult* node;
        QString text;
    };
    QString out;
    std::vector<Item> work{{this, QString()}};
    while (!work.empty()) {
        // Taken off the stack before anything is pushed, since a push may reallocate the vector
        // and leave a reference into it dangling.
        Item item = std::move(work.back());
        work.pop_back();
        if (!item.node) {
            out += item.text;
            continue;
        }
        // Only directly nested binary records are unfolded here; other kinds print through their
        // own ToString, and a binary record inside brackets starts a fresh stack there.
        if (auto* binary = dynamic_cast<const ParsedExpressionBinary*>(item.node)) {
            // Pushed in reverse, because the last piece pushed is the first written. For 1 + 2 - 3
            // the outer minus writes "( ", then its left side unfolds to "( 1 + 2 )", then " - ",
            // "3" and " )", giving "( ( 1 + 2 ) - 3 )".
            work.push_back({nullptr, QStringLiteral(" )")});
            work.push_back({binary->Right.get(), QString()});
            work.push_back({nullptr, QStringLiteral(" ") + binary->Op.Text + QStringLiteral(" ")});
            work.push_back({binary->Left.get(), QString()});
            work.push_back({nullptr, QStringLiteral("( ")});
            continue;
        }
        out += item.node->ToString();
    }
    return out;
}

QString ParsedExpressionPrefix::ToString() const
{
    return QStringLiteral("( ") + Op.Text + QStringLiteral(" ") + TextOf(Right) + QStringLiteral(" )");
}

QString ParsedExpressionSuffix::ToString() const
{
    return QStringLiteral("( ") + TextOf(Left) + QStringLiteral(" ") + Op.Text + QStringLiteral(" )");
}

QString ParsedExpressionInput::ToString() const
{
    QString text = QStringLiteral("INPUT");
    const QString defaultText = TextOf(Default);
    // The test is on the text, not the pointer: a clause is left out both for a null record and
    // for one whose text is empty.
    if (!defaultText.isEmpty())
        text += QStringLiteral(" DEFAULT ") + defaultText;
    const QString promptText = TextOf(Prompt);
    if (!promptText.isEmpty())
        text += QStringLiteral(" PROMPT ") + promptText;
    return text;
}

// ---------------------------------------------------------------- statements

QString ParsedASSERT::ToString() const
{
    // The brackets are added whatever RHS is, so a comparison, which brings its own, shows two
    // pairs: "ASSERT ( ( X > 1 ) )".
    return QStringLiteral("ASSERT ( ") + TextOf(RHS) + QStringLiteral(" )");
}

QString ParsedBEEP::ToString() const
{
    QString text = QStringLiteral("BEEP");
    // Duration and pitch are written as a pair; one without the other leaves the bare keyword.
    if (Duration && Pitch)
        text += QStringLiteral(" ") + TextOf(Duration) + QStringLiteral(" , ") + TextOf(Pitch);
    return text;
}

QString ParsedCALL::ToString() const
{
    return QStringLiteral("CALL ") + TextOf(RHS);
}

QString ParsedCLS::ToString() const
{
    QString text = QStringLiteral("CLS");
    if (Background)
        text += QStringLiteral(" ") + TextOf(Background);
    if (Foreground)
        text += QStringLiteral(" ") + TextOf(Foreground);
    return text;
}

QString ParsedCONSOLE::ToString() const
{
    return QStringLiteral("CONSOLE ") + TextOf(Values);
}

QString ParsedDATA::ToString() const
{
    return QStringLiteral("DATA ") + JoinTexts(Data, QStringLiteral(" , "));
}

QString ParsedDIM::ToString() const
{
    // The first size decides: without it the second is not looked at. Two sizes give "DIM A ( 3, 4
    // )", with no blank before the comma, unlike argument lists.
    if (!Size1)
        return QStringLiteral("DIM ") + Identifier.Text + QStringLiteral(" ()");
    QString sizes = TextOf(Size1);
    if (Size2)
        sizes += QStringLiteral(", ") + TextOf(Size2);
    return QStringLiteral("DIM ") + Identifier.Text + QStringLiteral(" ( ") + sizes + QStringLiteral(" )");
}

QString ParsedEXPRESSION::ToString() const
{
    return TextOf(RHS);
}

QString ParsedFOR::ToString() const
{
    QString text = QStringLiteral("FOR ") + Identifier.Text + QStringLiteral(" = ") + TextOf(From) +
                   QStringLiteral(" TO ") + TextOf(To);
    // An absent step is left out rather than written as a default value.
    if (Step)
        text += QStringLiteral(" STEP ") + TextOf(Step);
    return text;
}

QString ParsedFUNCTION::ToString() const
{
    if (Args.isEmpty())
        return QStringLiteral("FUNCTION ") + FunctionName.Text + QStringLiteral(" ()");
    return QStringLiteral("FUNCTION ") + FunctionName.Text + QStringLiteral(" ( ") +
           JoinWords(Args, QStringLiteral(" , ")) + QStringLiteral(" )");
}

QStringList ParsedGLOBAL::AsNames() const
{
    // Keeps the order of the statement and any repeated names.
    QStringList names;
    names.reserve(Identifiers.size());
    for (const Word& word : Identifiers)
        names.append(word.Text);
    return names;
}

QString ParsedGLOBAL::ToString() const
{
    return QStringLiteral("GLOBAL ") + JoinWords(Identifiers, QStringLiteral(", "));
}

QString ParsedIF::ToString() const
{
    QString text = QStringLiteral("IF ( ") + TextOf(Value) + QStringLiteral(" )");
    // The nested statement writes itself through its virtual ToString, so an IF inside THEN
    // recurses. Without a statement the text ends after the condition.
    if (Statement)
        text += QStringLiteral(" THEN ") + Statement->ToString();
    if (ElseStatement)
        text += QStringLiteral(" ELSE ") + ElseStatement->ToString();
    return text;
}

QString ParsedINPUT::ToString() const
{
    // The separator has no blanks here ("INPUT A,B"), while GLOBAL uses ", " and FUNCTION " , ";
    // each caller of JoinWords passes its own.
    return QStringLiteral("INPUT ") + JoinWords(Identifiers, QStringLiteral(","));
}

QString ParsedREAD::ToString() const
{
    return QStringLiteral("READ ") + JoinWords(Identifiers, QStringLiteral(","));
}

QString ParsedLET::ToString() const
{
    return QStringLiteral("LET ") + TextOf(LHS) + QStringLiteral(" ") + Assignment.Text + QStringLiteral(" ") +
           TextOf(RHS);
}

QString ParsedPAPER::ToString() const
{
    return QStringLiteral("PAPER ") + TextOf(Value);
}

QString ParsedPAUSE::ToString() const
{
    return QStringLiteral("PAUSE ") + TextOf(Value);
}

QString ParsedRAND::ToString() const
{
    return QStringLiteral("RAND ") + TextOf(Value);
}

QString ParsedPLAY::ToString() const
{
    QString text = QStringLiteral("PLAY ") + PlayType.Text;
    if (Value)
        text += QStringLiteral(" ") + TextOf(Value);
    return text;
}

// A null spaceType means no separator was read and is stored as the word "?". The word is copied,
// so the pointer need not outlive the call.
ParsedPRINTExpression::ParsedPRINTExpression(const Word* spaceType, ParsedExpressionPtr row, ParsedExpressionPtr col,
                                             ParsedExpressionPtr print)
    : SpaceType(spaceType ? *spaceType : Word(QStringLiteral("?"), LexerTypes::SymbolType::Punctuation)),
      Row(std::move(row)), Col(std::move(col)), Print(std::move(print))
{}

QString ParsedPRINTExpression::ToString() const
{
    const QString& space = SpaceType.Text;
    QString separator;
    // These three put nothing before the item; AT is written below from the row and column
    // instead. A separator outside the known set shows up as ERROR in the text.
    if (space == QStringLiteral("?") || space == QStringLiteral("\n") || space == QStringLiteral("AT"))
        separator = QString();
    else if (space == QStringLiteral(",") || space == QStringLiteral(";"))
        separator = space + QStringLiteral(" ");
    else
        separator = QStringLiteral("ERROR ") + space + QStringLiteral(" ?? ");

    // A position needs both parts. With only one, the error text replaces the whole item,
    // separator included.
    if (bool(Row) != bool(Col))
        return QStringLiteral("PRINT ERROR should be both a row and a col! ") + TextOf(Row) + QStringLiteral("::") +
               TextOf(Col) + QStringLiteral("::") + TextOf(Print);
    QString position;
    if (Row && Col)
        position = QStringLiteral("AT ") + TextOf(Row) + QStringLiteral(" , ") + TextOf(Col) + QStringLiteral(" ");
    // The trailing blank parts this item from the next one's separator.
    return separator + position + TextOf(Print) + QStringLiteral(" ");
}

QString ParsedPRINT::ToString() const
{
    QString text = QStringLiteral("PRINT ");
    // Items bring their own separators, so they are simply appended: 1 ; 2 becomes "PRINT 1 ; 2 "
    // with a blank at the end.
    for (const ParsedPRINTExpressionPtr& item : Expressions)
        text += TextOf(item);
    return text;
}

QString ParsedRETURN::ToString() const
{
    if (!Value)
        return QStringLiteral("RETURN");
    return QStringLiteral("RETURN ") + TextOf(Value);
}

QString ParsedSPEAK::ToString() const
{
    QString text = QStringLiteral("SPEAK");
    if (Voice)
        text += QStringLiteral(" VOICE ") + TextOf(Voice);
    return text + QStringLiteral(" ") + TextOf(Value);
}

QString ParsedSTOP::ToString() const
{
    // SILENT wins: a value held at the same time is not written. The keyword comes from the stored
    // word, not from a fixed text.
    if (IsSilent)
        return Stop.Text + QStringLiteral(" SILENT");
    if (!Value)
        return Stop.Text;
    return Stop.Text + QStringLiteral(" ") + TextOf(Value);
}

} // namespace DuDuzod
