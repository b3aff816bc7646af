// The lexer: keyword and operator tables, words, numbers, strings, flags,
// logical lines.
#include "duduzod/lexer/Lexer.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <cmath>

using namespace DuDuzod;
using ST = Lexer::SymbolType;
using OT = Lexer::OperatorType;
using C = Lexer::Cmd;

namespace {

// The two parts of a word that the sequence table compares: its exact source text and its kind. A
// full Word also carries a value, a command and an operator kind, which the other tests check.
struct LexedWord {
    QString text;
    ST kind;
};

// Every word of a text, read one at a time as the parsers do.
QList<Word> Words(const QString& text, Lexer::LexerSwitches switches = Lexer::LexerSwitches::Normal)
{
    const Lexer lexer;
    QList<Word> words;
    ROS span(text);
    // Each pass hands the lexer what is left of the text, keeps the word it returns and goes on
    // from the remaining span, so blanks and line feeds come back as words too. An empty text
    // never enters the loop and gives an empty list.
    while (!span.IsEmpty()) {
        LexerResultTuple r = lexer.LexWord(span, switches);
        // These checks are EXPECT and not ASSERT because gtest's ASSERT macros may only be used in
        // functions that return void, and this one returns the list.
        EXPECT_TRUE(r.IsSuccess());
        // A word must take at least one character, since the loop ends only when the span is
        // empty.
        EXPECT_LT(r.RemainingSpan->Length(), span.Length()) << "no progress in " << text.toStdString();
        words.append(*r.Word);
        span = *r.RemainingSpan;
    }
    return words;
}

// Turns a word list into one string such as "a:k|b:k", where k is the enum number of the kind.
// Comparing two such strings shows the whole sequence in a failure message, not just the first
// word that differs.
QString Describe(const QList<LexedWord>& words)
{
    QStringList parts;
    for (const LexedWord& w : words)
        parts.append(QStringLiteral("%1:%2").arg(w.text).arg(int(w.kind)));
    return parts.join(u'|');
}

// Sets the current culture to US English before each test and resets it afterwards. The culture is
// set through static calls and is not held by the lexer, so without the reset a later test would
// inherit it.
class LexerTest : public ::testing::Test {
protected:
    void SetUp() override { Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS()); }
    void TearDown() override { Ruvududor::platform::Culture::ResetCurrent(); }
};

} // namespace

// Reads each text as a complete input and checks code, kind and operator kind together. REM is the
// one keyword here whose kind is CommentBegin, and the word operators such as AND and LEN carry an
// operator kind besides their command code.
TEST_F(LexerTest, EveryKeywordHasItsCodeAndKind)
{
    struct Case {
        const char* text;
        C cmd;
        ST kind;
        OT op;
    };
    // The rows from ASSERT to STOP are the 32 primary words, REM among them, and those from AT to
    // WAIT the 14 secondary ones. The dollar sign belongs to STR$ and CHR$, which is why STR alone
    // is an identifier. REMARK shows that a keyword at the start of a longer word does not count.
    const Case cases[] = {
        {"ASSERT", C::ASSERT, ST::Reserved, OT::NotOperator},
        {"BEEP", C::BEEP, ST::Reserved, OT::NotOperator},
        {"CALL", C::CALL, ST::Reserved, OT::NotOperator},
        {"CLS", C::CLS, ST::Reserved, OT::NotOperator},
        {"CONSOLE", C::CONSOLE, ST::Reserved, OT::NotOperator},
        {"DATA", C::DATA, ST::Reserved, OT::NotOperator},
        {"DIM", C::DIM, ST::Reserved, OT::NotOperator},
        {"DUMP", C::DUMP, ST::Reserved, OT::NotOperator},
        {"ELSE", C::ELSE, ST::Reserved, OT::NotOperator},
        {"END", C::END, ST::Reserved, OT::NotOperator},
        {"FOR", C::FOR, ST::Reserved, OT::NotOperator},
        {"FOREVER", C::FOREVER, ST::Reserved, OT::NotOperator},
        {"FUNCTION", C::FUNCTION, ST::Reserved, OT::NotOperator},
        {"GLOBAL", C::GLOBAL, ST::Reserved, OT::NotOperator},
        {"GOSUB", C::GOSUB, ST::Reserved, OT::NotOperator},
        {"GOTO", C::GOTO, ST::Reserved, OT::NotOperator},
        {"IF", C::IF, ST::Reserved, OT::NotOperator},
        {"IMPORT", C::IMPORT, ST::Reserved, OT::NotOperator},
        {"INPUT", C::INPUT, ST::Reserved, OT::NotOperator},
        {"LET", C::LET, ST::Reserved, OT::NotOperator},
        {"NEXT", C::NEXT, ST::Reserved, OT::NotOperator},
        {"PAPER", C::PAPER, ST::Reserved, OT::NotOperator},
        {"PAUSE", C::PAUSE, ST::Reserved, OT::NotOperator},
        {"PLAY", C::PLAY, ST::Reserved, OT::NotOperator},
        {"PRINT", C::PRINT, ST::Reserved, OT::NotOperator},
        {"RAND", C::RAND, ST::Reserved, OT::NotOperator},
        {"READ", C::READ, ST::Reserved, OT::NotOperator},
        {"RESTORE", C::RESTORE, ST::Reserved, OT::NotOperator},
        {"RETURN", C::RETURN, ST::Reserved, OT::NotOperator},
        {"REM", C::REM, ST::CommentBegin, OT::NotOperator},
        {"SPEAK", C::SPEAK, ST::Reserved, OT::NotOperator},
        {"STOP", C::STOP, ST::Reserved, OT::NotOperator},
        {"AT", C::AT, ST::Reserved, OT::NotOperator},
        {"DEFAULT", C::DEFAULT, ST::Reserved, OT::NotOperator},
        {"FROM", C::FROM, ST::Reserved, OT::NotOperator},
        {"FUNCTIONS", C::FUNCTIONS, ST::Reserved, OT::NotOperator},
        {"LIST", C::LIST, ST::Reserved, OT::NotOperator},
        {"ONNOTE", C::ONNOTE, ST::Reserved, OT::NotOperator},
        {"PROMPT", C::PROMPT, ST::Reserved, OT::NotOperator},
        {"SILENT", C::SILENT, ST::Reserved, OT::NotOperator},
        {"STEP", C::STEP, ST::Reserved, OT::NotOperator},
        {"THEN", C::THEN, ST::Reserved, OT::NotOperator},
        {"TO", C::TO, ST::Reserved, OT::NotOperator},
        {"VOICE", C::VOICE, ST::Reserved, OT::NotOperator},
        {"VOICES", C::VOICES, ST::Reserved, OT::NotOperator},
        {"WAIT", C::WAIT, ST::Reserved, OT::NotOperator},
        {"AND", C::AND, ST::Operator, OT::Logic},
        {"NOT", C::NOT, ST::Operator, OT::Logic},
        {"OR", C::OR, ST::Operator, OT::Logic},
        {"LEN", C::LEN, ST::Operator, OT::Corvane},
        {"STR$", C::STR, ST::Operator, OT::Corvane},
        {"CODE", C::CODE, ST::Operator, OT::Corvane},
        {"CHR$", C::CHR, ST::Operator, OT::Corvane},
        // Keywords are whole, upper-case runs only.
        {"print", C::NotCommand, ST::Identifier, OT::NotOperator},
        {"PRINTX", C::NotCommand, ST::Identifier, OT::NotOperator},
        {"REMARK", C::NotCommand, ST::Identifier, OT::NotOperator},
        {"ENDIF", C::NotCommand, ST::Identifier, OT::NotOperator},
        {"STR", C::NotCommand, ST::Identifier, OT::NotOperator},
    };
    for (const Case& c : cases) {
        const QList<Word> words = Words(QString::fromUtf8(c.text));
        // One word means that the text was not split, for example STR$ into STR and a dollar sign.
        // It must be an ASSERT because the lines below index the first word.
        ASSERT_EQ(words.size(), 1) << c.text;
        EXPECT_EQ(words[0].Text, QString::fromUtf8(c.text));
        EXPECT_EQ(words[0].Cmd, c.cmd) << c.text;
        EXPECT_EQ(words[0].SymbolType, c.kind) << c.text;
        EXPECT_EQ(words[0].OperatorType, c.op) << c.text;
    }
    const Lexer lexer;
    // These counts tie the table to the lexer's own lists. A keyword added to either list needs a
    // row above and a new count here.
    EXPECT_EQ(lexer.ReservedPrimaryWords.size(), 32);
    EXPECT_EQ(lexer.ReservedSecondaryWords.size(), 14);
}

TEST_F(LexerTest, OperatorsAndTheirKinds)
{
    struct Case {
        const char* text;
        OT kind;
    };
    // Hyphen, minus sign and en dash all subtract, and four different signs multiply. The raised
    // digits have the kind Power, while ** has a kind of its own, RaiseToThePower.
    const Case single[] = {
        {"<", OT::Compare},        {"=", OT::Compare},        {">", OT::Compare},        {"≅", OT::Compare},
        {"≇", OT::Compare},        {"<=", OT::Compare},       {">=", OT::Compare},       {"<>", OT::Compare},
        {"+", OT::Addition},       {"-", OT::Subtraction},    {"−", OT::Subtraction},    {"–", OT::Subtraction},
        {"*", OT::Multiplication}, {"×", OT::Multiplication}, {"⋅", OT::Multiplication}, {"·", OT::Multiplication},
        {"/", OT::Multiplication}, {"√", OT::Root},           {"∛", OT::Root},           {"∜", OT::Root},
        {"²", OT::Power},          {"³", OT::Power},          {"⁴", OT::Power},          {"**", OT::RaiseToThePower},
    };
    for (const Case& c : single) {
        const QList<Word> words = Words(QString::fromUtf8(c.text), Lexer::LexerSwitches::PreferOperators);
        ASSERT_EQ(words.size(), 1) << c.text;
        EXPECT_EQ(words[0].SymbolType, ST::Operator) << c.text;
        EXPECT_EQ(words[0].OperatorType, c.kind) << c.text;
    }

    struct Split {
        const char* text;
        const char* words;
    };
    // The lexer takes the longest operator it knows from the left: *** gives ** and then *. Where
    // two signs form no known operator, as in =>, the first one stands alone and reading starts
    // again at the second.
    const Split splits[] = {
        {"***", "**|*"},
        {"=>", "=|>"},
        {"=<", "=|<"},
        {"><", ">|<"},
        {"==", "=|="},
        // No operator for these: one Unknown word each.
        {"≤≥≠÷^", "≤|≥|≠|÷|^"},
    };
    for (const Split& s : splits) {
        QStringList texts;
        for (const Word& w : Words(QString::fromUtf8(s.text)))
            texts.append(w.Text);
        // None of these texts contains a vertical bar, so it can divide the words without
        // ambiguity.
        EXPECT_EQ(texts.join(u'|'), QString::fromUtf8(s.words)) << s.text;
    }
    // The split table compares texts only, so the kind of these unsupported signs is checked
    // separately.
    for (const Word& w : Words(QString::fromUtf8("≤≥≠÷^")))
        EXPECT_EQ(w.SymbolType, ST::Unknown);
}

// Covers where one word stops and the next begins when nothing or only blanks divide them. Nothing
// is dropped on the way: refused characters appear as Unknown words and blanks as WS.
TEST_F(LexerTest, WordSequences)
{
    struct Case {
        const char* text;
        QList<LexedWord> words;
    };
    // A dot joins a name only when a letter follows: a.b.c is one word, a..b falls into four, and
    // a.1 is a name and the number .1. Only a capital E starts an exponent, so 1e5 is 1 and the
    // name e5, while 1EX leaves 1 as Unknown for want of exponent digits. A line feed after a
    // continuation mark is part of the blanks; a bare one is a NewLine word.
    const QList<Case> cases = {
        {"a.b.c", {{"a.b.c", ST::Identifier}}},
        {"Screen.Width", {{"Screen.Width", ST::Identifier}}},
        {"a..b", {{"a", ST::Identifier}, {".", ST::Punctuation}, {".", ST::Punctuation}, {"b", ST::Identifier}}},
        {"a.1", {{"a", ST::Identifier}, {".1", ST::Number}}},
        {"x1$ αβ xᵢ",
         {{"x1$", ST::Identifier}, {" ", ST::WS}, {"αβ", ST::Identifier}, {" ", ST::WS}, {"xᵢ", ST::Identifier}}},
        // Subscript digits (and ₔ) are no identifier characters.
        {"x₀", {{"x", ST::Identifier}, {"₀", ST::Unknown}}},
        {"xₔ", {{"x", ST::Identifier}, {"ₔ", ST::Unknown}}},
        {"a_b ⚑🚩b", {{"a_b", ST::Identifier}, {" ", ST::WS}, {"⚑", ST::Flag}, {"🚩", ST::Flag}, {"b", ST::Identifier}}},
        // Other emoji are punctuation, which the parsers refuse.
        {"😀", {{"😀", ST::Punctuation}}},
        {"(a[1];b,c)",
         {{"(", ST::Punctuation},
          {"a", ST::Identifier},
          {"[", ST::Punctuation},
          {"1", ST::Number},
          {"]", ST::Punctuation},
          {";", ST::Punctuation},
          {"b", ST::Identifier},
          {",", ST::Punctuation},
          {"c", ST::Identifier},
          {")", ST::Punctuation}}},
        {" \t↲\n x", {{" \t↲\n ", ST::WS}, {"x", ST::Identifier}}},
        {"\nx", {{"\n", ST::NewLine}, {"x", ST::Identifier}}},
        {"@", {{"@", ST::Unknown}}},
        {"-x", {{"-", ST::Operator}, {"x", ST::Identifier}}},
        {"1e5", {{"1", ST::Number}, {"e5", ST::Identifier}}},
        {"1EX", {{"1", ST::Unknown}, {"EX", ST::Identifier}}},
        {".", {{".", ST::Punctuation}}},
        {"0x", {{"0", ST::Number}, {"x", ST::Identifier}}},
        {"0xZ", {{"0x", ST::Unknown}, {"Z", ST::Identifier}}},
        {"0x20000000000001", {{"0x20000000000001", ST::Unknown}}}, // past 2^53: a compile error
        {"0x1FFFFFFFFFFFFFFFFF", {{"0x1FFFFFFFFFFFFFFFFF", ST::Unknown}}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QList<LexedWord> got;
        for (const Word& w : Words(text))
            got.append({w.Text, w.SymbolType});
        QList<LexedWord> want;
        for (const LexedWord& w : c.words)
            want.append({w.text, w.kind});
        EXPECT_EQ(Describe(got), Describe(want)) << c.text;
    }
}

// Each text must be read as a single number, sign included, with its value and the format later
// used to show it. The word text stays as typed, except that the prefix 0X comes back as 0x while
// the hex digits keep their case.
TEST_F(LexerTest, Numbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        const char* wordText;
        double value;
        const char* format;
    };
    // The format follows the way the number was written, not its value: F0 for whole and hex
    // numbers, F2 once there is a decimal point or an infinity sign, E2 with an exponent. So 5 has
    // F0 but "5." has F2, and 1E999 has E2 although its value is infinity. 0xFFFFFFFF and
    // 0x100000000 lie on either side of the 32-bit limit.
    const Case cases[] = {
        {"5", "5", 5, "F0"},
        {"-5", "-5", -5, "F0"},
        {"−2.5", "−2.5", -2.5, "F2"},
        {"0x1F", "0x1F", 31, "F0"},
        {"0X1f", "0x1f", 31, "F0"},
        {"0xFFFFFFFF", "0xFFFFFFFF", 4294967295.0, "F0"},
        {"0x100000000", "0x100000000", 4294967296.0, "F0"},
        {"0x20000000000000", "0x20000000000000", 9007199254740992.0, "F0"}, // exact up to 2^53
        {"1.23E+023", "1.23E+023", 1.23e23, "E2"},
        {"1.23E23", "1.23E23", 1.23e23, "E2"},
        {"2E-3", "2E-3", 0.002, "E2"},
        {".5", ".5", 0.5, "F2"},
        {"5.", "5.", 5, "F2"},
        {"∞", "∞", inf, "F2"},
        {"-∞", "-∞", -inf, "F2"},
        {"−∞", "−∞", -inf, "F2"},
        {"1E999", "1E999", inf, "E2"}, // beyond a double: infinity
    };
    for (const Case& c : cases) {
        const QList<Word> words = Words(QString::fromUtf8(c.text));
        ASSERT_EQ(words.size(), 1) << c.text;
        EXPECT_EQ(words[0].SymbolType, ST::Number) << c.text;
        EXPECT_EQ(words[0].Text, QString::fromUtf8(c.wordText));
        // Exact comparison is intended: the lexer has to arrive at the very double that the C++
        // literal gives. It holds for the infinities too, as infinity equals itself.
        EXPECT_EQ(words[0].Value, c.value) << c.text;
        EXPECT_EQ(words[0].ValueNiceFormat, QString::fromUtf8(c.format)) << c.text;
    }

    // Preferring operators, a minus sign never starts a number.
    const QList<Word> minus = Words(QStringLiteral("-5"), Lexer::LexerSwitches::PreferOperators);
    // The same text is one word of value -5 in the table above, read with the normal switches.
    // Here it is the operator and then a positive 5.
    ASSERT_EQ(minus.size(), 2);
    EXPECT_EQ(minus[0].OperatorType, OT::Subtraction);
    EXPECT_EQ(minus[1].Value, 5);
}

TEST_F(LexerTest, Strings)
{
    struct Case {
        const char* text;
        ST kind;
        const char* wordText;
        const char* value;
    };
    // Inside a string a doubled closing quote stands for one quote, and for curly strings that is
    // the closing curly one. &QUOT; gives a straight quote even between curly quotes. A string
    // left open is malformed but still has its value, the text after the opening quote. A lone
    // quote counts as a string whose value is the quote itself.
    const Case cases[] = {
        {"\"abc\" x", ST::String, "\"abc\"", "abc"},
        {"\"a\"\"b\"", ST::String, "\"a\"\"b\"", "a\"b"},
        {"“a””b”", ST::String, "“a””b”", "a”b"},
        {"\"a&QUOT;b\"", ST::String, "\"a&QUOT;b\"", "a\"b"},
        {"“a&QUOT;b”", ST::String, "“a&QUOT;b”", "a\"b"},
        {"\"abc d", ST::MalformedString, "\"abc d", "abc d"},
        {"\"", ST::String, "\"", "\""},
    };
    for (const Case& c : cases) {
        const QList<Word> words = Words(QString::fromUtf8(c.text));
        // The first row has more words after the string, so the count is left open and only the
        // first word is looked at.
        ASSERT_FALSE(words.isEmpty());
        EXPECT_EQ(words[0].SymbolType, c.kind) << c.text;
        EXPECT_EQ(words[0].Text, QString::fromUtf8(c.wordText)) << c.text;
        EXPECT_EQ(words[0].StringValue, QString::fromUtf8(c.value)) << c.text;
    }

    // The strict form, for package names, refuses what is not a whole string.
    EXPECT_EQ(Lexer::LexString(ROS(QStringLiteral("abc")), true)->SymbolType, ST::Unknown);
    // The second argument asks for the strict form. The open string that was malformed but
    // readable above becomes Unknown here, and so does the lone quote on the next line.
    EXPECT_EQ(Lexer::LexString(ROS(QStringLiteral("\"abc")), true)->SymbolType, ST::Unknown);
    EXPECT_EQ(Lexer::LexString(ROS(QStringLiteral("\"")), true)->SymbolType, ST::Unknown);
    // Without the strict form an empty input still returns a word, whose value is a readable text
    // instead of an empty one.
    EXPECT_EQ(Lexer::LexString(ROS(QStringLiteral("")), false)->StringValue, QStringLiteral("(end of line)"));
}

TEST_F(LexerTest, SkippingBlanksAndFlags)
{
    const Lexer lexer;
    // Blanks and flags are skipped in any mixture ahead of the word, not behind it: the blank
    // after x stays in the remaining span.
    LexerResultTuple r = lexer.LexWordSkipWS(ROS(QString::fromUtf8(" ⚑🚩 x y")));
    ASSERT_TRUE(r.IsSuccess());
    EXPECT_EQ(r.Word->Text, QStringLiteral("x"));
    EXPECT_EQ(r.Word->TextLengthOffset, 5); // blank, ⚑, 🚩 (two units), blank
    EXPECT_EQ(r.RemainingSpan->ToString(), QStringLiteral(" y"));

    // At the end the last blank or flag word stands for the end of the line.
    r = lexer.LexWordSkipWS(ROS(QString::fromUtf8("  ⚑")));
    EXPECT_EQ(r.Word->SymbolType, ST::Flag);
    r = lexer.LexWordSkipWS(ROS(QStringLiteral("   ")));
    EXPECT_EQ(r.Word->SymbolType, ST::WS);
    EXPECT_EQ(r.Word->Text, QStringLiteral("   "));
    // Even an empty input gives a word, so the result can be used without a check for a missing
    // one.
    r = lexer.LexWordSkipWS(ROS(QStringLiteral("")));
    EXPECT_EQ(r.Word->SymbolType, ST::WS);
    EXPECT_EQ(r.Word->Text, QStringLiteral(""));
}

// LexInput reads a whole text at once. Joining the texts of its words must give the input back
// character for character, whatever the words are, or coloured text would differ from what was
// typed.
TEST_F(LexerTest, RowsForColouringGiveTheTextBack)
{
    const Lexer lexer;
    // Besides ordinary lines these hold unknown signs, broken numbers, an open string and a
    // comment over a continued line. The last text is a null string, which Qt treats as equal to
    // an empty one.
    const QString texts[] = {
        QString::fromUtf8("10 PRINT \"a\";x² ⚑ REM rest \"of\" it"),
        QString::fromUtf8("REM.x and more"),
        QString::fromUtf8("LET a=b ↲\nREM one ↲\ntwo"),
        QString::fromUtf8("@#~ 0xZ 1EX \"open"),
        QString(),
    };
    for (const QString& text : texts) {
        QString joined;
        for (const Word& w : lexer.LexInput(ROS(text)))
            joined += w.Text;
        EXPECT_EQ(joined, text);
    }

    const QList<Word> rem = lexer.LexInput(ROS(QStringLiteral("REM.x")));
    // The dot does not join REM to the x as it would join two names. REM is a word of its own and
    // everything after it, dot included, is one comment text.
    ASSERT_EQ(rem.size(), 2);
    EXPECT_EQ(rem[0].SymbolType, ST::CommentBegin);
    EXPECT_EQ(rem[1].SymbolType, ST::CommentText);
    EXPECT_EQ(rem[1].Text, QStringLiteral(".x"));

    // A comment runs across continued lines; a plain line feed ends it.
    const QList<Word> comment = lexer.LexInput(ROS(QString::fromUtf8("REM a ↲\nb\nc")));
    // The four words are REM, the comment text over the continued line, the line feed and the last
    // line. The continuation mark and its line feed stay inside the comment text, which keeps the
    // joined texts complete.
    ASSERT_EQ(comment.size(), 4);
    EXPECT_EQ(comment[1].Text, QString::fromUtf8(" a ↲\nb"));
    EXPECT_EQ(comment[2].SymbolType, ST::NewLine);
    // The text after the plain line feed is a separate word but is still expected to be comment
    // text, not an identifier.
    EXPECT_EQ(comment[3].SymbolType, ST::CommentText);

    const QList<Word> empty = lexer.LexInput(ROS(QString()));
    // One empty blank word stands for an empty input, so the list has an element here too.
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].SymbolType, ST::WS);
}

// Once Screen is registered, Screen.Width is read as three words: the external name, the dot and
// the member. Without the registration the same text is a single identifier, as the table of word
// sequences shows.
TEST_F(LexerTest, ExternalNamesAreColouredApart)
{
    Lexer lexer;
    // Externals gives access to the lexer's own list, so appending here changes how this lexer
    // reads from now on.
    lexer.Externals().append(QStringLiteral("Screen"));
    const QList<Word> words = lexer.LexInput(ROS(QStringLiteral("Screen.Width")));
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ(words[0].SymbolType, ST::External);
    EXPECT_EQ(words[1].Text, QStringLiteral("."));
    // The names belong to one lexer object; a new one starts with none.
    EXPECT_TRUE(Lexer().Externals().isEmpty());
}

// Each expected pair is the number of physical lines that a logical line covers and its text.
// Adding up the numbers therefore leads from a logical line back to its place in the source.
TEST_F(LexerTest, LogicalLines)
{
    struct Case {
        const char* text;
        QList<QPair<int, QString>> lines;
    };
    // \r\n and \n\r each count as one break, while \n\n is two with an empty line between. A
    // continuation mark joins the next line and keeps the break in the text, but as a plain \n
    // even where the source had \r\n. "A ↲\n" covers two lines, as the empty rest after the break
    // is the continuation.
    const QList<Case> cases = {
        {"", {}},
        {"A\r\nB", {{1, "A"}, {1, "B"}}},
        {"A\n\rB", {{1, "A"}, {1, "B"}}},
        {"A\n\nB", {{1, "A"}, {1, ""}, {1, "B"}}},
        {"A\r\n\r\nB", {{1, "A"}, {1, ""}, {1, "B"}}},
        {"A\vB\r", {{1, "A"}, {1, "B"}}},
        {"A ↲\nB", {{2, "A ↲\nB"}}},
        {"A ↵\r\nB ⤶\nC\nD", {{3, "A ↵\nB ⤶\nC"}, {1, "D"}}},
        {"A\nB ↲", {{1, "A"}, {1, "B ↲"}}}, // a continued line at the very end is still emitted
        {"A ↲\n", {{2, "A ↲\n"}}},
        {"A\n", {{1, "A"}}}, // a trailing break gives no empty last line
    };
    for (const Case& c : cases) {
        QList<QPair<int, QString>> want;
        for (const auto& line : c.lines)
            want.append({line.first, line.second});
        EXPECT_EQ(Lexer::SplitIntoLines(QString::fromUtf8(c.text)), want) << c.text;
    }
}

TEST_F(LexerTest, RobustUtf8)
{
    // The two halves of one emoji. The text first uses each half alone and then both in order as a
    // proper pair.
    const QChar high(0xD83D), low(0xDE00);
    const QString text = QStringLiteral("a") + high + QStringLiteral("b") + low + QStringLiteral("c") + high + low;
    // UTF-8 has no form for half a surrogate pair, so each stray half becomes one asterisk. The
    // proper pair at the end becomes the usual four bytes.
    EXPECT_EQ(Lexer::ConvertToUtfRobust(text), QByteArray("a*b*c\xF0\x9F\x98\x80"));
    // A first half at the very end, with nothing behind it to look at, is replaced in the same
    // way.
    EXPECT_EQ(Lexer::ConvertToUtfRobust(QString(high)), QByteArray("*"));
    EXPECT_EQ(Lexer::ConvertToUtfRobust(QString::fromUtf8("√")), QByteArray("\xE2\x88\x9A"));
}

TEST_F(LexerTest, WordTextsAndTests)
{
    // Matches compares the whole word and respects case, so neither Let nor the longer LETS fits.
    Word let(QStringLiteral("LET"), ST::Reserved);
    EXPECT_TRUE(let.Matches(QStringLiteral("LET")));
    EXPECT_FALSE(let.Matches(QStringLiteral("Let")));
    EXPECT_FALSE(let.Matches(QStringLiteral("LETS")));

    const QList<Word> hex = Words(QStringLiteral("0xF"));
    // The nice text of a number comes from its value, 15 for 0xF, while ToString keeps the source.
    // For a word that is no number both come from the text.
    EXPECT_EQ(hex[0].ToNiceString(), QStringLiteral("15"));
    EXPECT_EQ(hex[0].ToString(), QStringLiteral("0xF"));
    EXPECT_EQ(Words(QStringLiteral("abc"))[0].ToNiceString(), QStringLiteral("abc"));

    // Something must follow the x before the prefix counts. That agrees with the word sequences,
    // where a bare 0x is read as 0 and the name x.
    EXPECT_FALSE(Lexer::IsHexIntegerPrefix(ROS(QStringLiteral("0x"))));
    EXPECT_TRUE(Lexer::IsHexIntegerPrefix(ROS(QStringLiteral("0x1"))));
    EXPECT_TRUE(Lexer::IsHexIntegerPrefix(ROS(QStringLiteral("0X1"))));
    // The em dash is no minus sign, although the slightly shorter en dash is.
    EXPECT_FALSE(Lexer::IsNegative(QChar(0x2014)));
    EXPECT_TRUE(Lexer::IsNegative(QChar(0x2013)));

    const Lexer lexer;
    for (const char* colour : {"BLACK", "BLUE", "RED", "GREEN", "CYAN", "YELLOW", "WHITE", "NONE"})
        EXPECT_TRUE(lexer.IsColor(QString::fromUtf8(colour))) << colour;
    // RED is a colour, so this fails on case alone; MAGENTA is missing from the names altogether.
    EXPECT_FALSE(lexer.IsColor(QStringLiteral("red")));
    EXPECT_FALSE(lexer.IsColor(QStringLiteral("MAGENTA")));

    // Spans share their text; a sliced copy starts again at 0.
    const ROS span(QStringLiteral("abcdef"));
    EXPECT_EQ(span.Slice(2).ToString(), QStringLiteral("cdef"));
    // Positions count from the start of the slice, not of the shared text: two and then one more
    // lead to the fourth letter, d.
    EXPECT_EQ(span.Slice(2).Slice(1)[0], u'd');
    // The second argument is a length, not an end position: three letters from position 1 are bcd.
    const ROS copy = span.Slice(1, 3);
    EXPECT_EQ(copy.CurrIndex, 0);
    EXPECT_EQ(copy.ToString(), QStringLiteral("bcd"));
    // A start beyond the end gives an empty span instead of an error.
    EXPECT_EQ(span.Slice(99).Length(), 0);
}
