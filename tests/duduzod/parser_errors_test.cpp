// Every statement reader's error texts, each at the place the line's error
// mark goes.
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParsedStatements.h"
#include "duduzod/parser/ProgramParser.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace DuDuzod;

namespace {

// One line that must fail, with the complete message and the place of the error. The place is
// given as text and not as a number, so it can be checked by eye against the line.
struct ErrorCase {
    const char* line;
    const char* message;
    const char* before; // the text before the error mark
};

// The length of the third column is the expected error index. For GOTO x that is 4, directly after
// the word and before the blank; the IMPORT lines that lack a proper package name count the blank
// after FROM as well. The mark is not always at the word that is wrong: in IF c THEN j=2 ELSE k=3
// 4 the whole ELSE part is refused, so it stands after ELSE and not before the 4. Messages are
// compared exactly, so blanks at their ends matter.
const ErrorCase errorCases[] = {
    {"ASSERT 1=2", "Expected (", "ASSERT"},
    {"ASSERT (x)", "Expected equality-expression", "ASSERT ("},
    {"ASSERT ((1=2))", "Expected equality-expression", "ASSERT ("},
    {"ASSERT (1=2 AND 3=4)", "Expected )", "ASSERT (1=2"},
    {"ASSERT (", "Expected expression", "ASSERT ("},
    {"BEEP a", "Expected ,", "BEEP a"},
    {"BEEP a,", "Expected expression", "BEEP a,"},
    {"BEEP ,", "Expected expression", "BEEP"},
    {"CALL x", "Expected (arguments)", "CALL x"},
    {"CALL 5", "Expected identifier", "CALL"},
    {"CALL f(1,)", "Expected expression to continue the argument list", "CALL f(1,"},
    {"CALL f(,1)", "Expected expression before the comma in the argument list", "CALL f("},
    {"CALL f(1 2)", "Expected ,", "CALL f(1"},
    {"CLS 1, 2", "Expected expression", "CLS 1"},
    {"CLS ,", "Expected expression", "CLS"},
    {"CONSOLE ABC ", "Expected expression", "CONSOLE"},
    {"CONSOLE ,", "Expected expression", "CONSOLE"},
    {"DATA x", "Expected constant", "DATA"},
    {"DATA \"abc", "Expected missing quote", "DATA"},
    {"DATA 1 2", "Expected ,", "DATA 1"},
    {"DATA 1,", "Expected constant", "DATA 1,"},
    {"DIM 5", "Expected identifier", "DIM"},
    {"DIM A[5]", "Expected (", "DIM A["},
    {"DIM A(5,)", "Expected )", "DIM A(5,"},
    {"DIM A(5 6)", "Expected )", "DIM A(5"},
    {"END SILENT", "Expected expression", "END"},
    {"STOP IF", "Expected expression", "STOP"},
    {"FOR 1", "Expected identifier", "FOR"},
    {"FOR i 1", "Expected =", "FOR i"},
    {"FOR i = TO", "Expected expression", "FOR i ="},
    {"FOR i = 1 10", "Expected TO", "FOR i = 1"},
    {"FOR i = 1 TO ,", "Expected expression", "FOR i = 1 TO"},
    {"FOR i = 1 TO 10 2", "Expected STEP", "FOR i = 1 TO 10"},
    {"FOR i = 1 TO 10 STEP ,", "Expected expression", "FOR i = 1 TO 10 STEP"},
    {"FOREVER 5", "Expected STOP or WAIT", "FOREVER"},
    {"FUNCTION 5", "Expected identifier", "FUNCTION"},
    {"FUNCTION A B", "Expected (", "FUNCTION A"},
    {"FUNCTION A(5)", "Expected identifier", "FUNCTION A("},
    {"FUNCTION A(B C)", "Expected , or )", "FUNCTION A(B"},
    {"GLOBAL a, 5", "Expected identifier", "GLOBAL"},
    {"GLOBAL a b", "Expected ,", "GLOBAL a"},
    {"GLOBAL a ⚑", "Expected ,", "GLOBAL a"},
    {"GOTO x", "Expected line-number", "GOTO"},
    {"GOTO 1.5", "Expected line-number", "GOTO"},
    {"GOSUB 99999999999", "Expected line-number", "GOSUB"},
    {"IF ,", "Expected expression", "IF"},
    {"IF c THEN j=2 k=3", "Expected ELSE", "IF c THEN j=2"},
    {"IF c THEN THEN", "Expected statement", "IF c THEN"},
    {"IF c THEN j=2 ELSE THEN", "Expected statement", "IF c THEN j=2 ELSE"},
    {"IF c THEN j=2 ELSE k=3 4", "Expected statement", "IF c THEN j=2 ELSE"},
    {"IMPORT abc", "Expected IMPORT FUNCTIONS FROM ", "IMPORT"},
    {"IMPORT FUNCTIONS abc", "Expected IMPORT FUNCTIONS FROM ", "IMPORT FUNCTIONS"},
    {"IMPORT FUNCTIONS FROM abc", "Expected quoted name of package to import", "IMPORT FUNCTIONS FROM "},
    {"IMPORT FUNCTIONS FROM \"abc", "Expected quoted name of package to import", "IMPORT FUNCTIONS FROM "},
    {"IMPORT FUNCTIONS FROM ⚑\"abc\"", "Expected quoted name of package to import", "IMPORT FUNCTIONS FROM "},
    {"INPUT a b", "Expected , ", "INPUT a"},
    {"INPUT 5", "Expected identifier", "INPUT"},
    {"READ a,", "Expected identifier", "READ a,"},
    {"LET 5 = 1", "Expected identifier", "LET"},
    {"LET a 1", "Expected =", "LET a"},
    {"LET a = ,", "Expected expression", "LET a ="},
    {"NEXT 5", "Expected identifier", "NEXT"},
    {"PAPER ,", "Expected expression", "PAPER"},
    {"PAUSE ,", "Expected expression", "PAUSE"},
    {"RAND ,", "Expected expression", "RAND"},
    {"PLAY ONNOTE ,", "Expected PLAY music", "PLAY ONNOTE"},
    {"PLAY ,", "Expected PLAY music", "PLAY"},
    {"PRINT )", "Expected AT or a print expression", "PRINT"},
    {"PRINT 1 )", "Expected , or ; to start a print expression", "PRINT 1"},
    {"PRINT 1 2", "Expected , or ; to start a print expression", "PRINT 1"},
    {"PRINT AT ,", "Expected AT row, col", "PRINT AT"},
    {"PRINT AT 1;2 3", "Expected AT row, col  (missing the comma)", "PRINT AT 1"},
    {"PRINT AT 1, ;", "Expected AT row, col (missing the col)", "PRINT AT 1,"},
    {"PRINT ;;", "Expected print expression", "PRINT ;"},
    {"RETURN ,", "Expected expression", "RETURN"},
    {"SPEAK LIST", "Expected LIST VOICES ", "SPEAK LIST"},
    {"SPEAK VOICE ,", "Expected expression", "SPEAK VOICE"},
    {"SPEAK VOICE A ,", "Expected expression", "SPEAK VOICE A"},
    {"SPEAK ,", "Expected expression", "SPEAK"},
    // Lines that start with no statement at all.
    {"THEN", "Not a known statement THEN", ""},
    {"5+3", "Expected reserved word +", "5"},
    {", x", "Expected reserved word ,", ""},
};

// Sets a fixed culture, since number texts depend on the current one, and resets it after each
// test.
class ParserErrors : public ::testing::Test {
protected:
    void SetUp() override { Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS()); }
    void TearDown() override { Ruvududor::platform::Culture::ResetCurrent(); }
};

} // namespace

TEST_F(ParserErrors, EachErrorAtItsPlace)
{
    for (const ErrorCase& c : errorCases) {
        const QString line = QString::fromUtf8(c.line);
        const QList<ParsedResultPtr> records = ProgramParser::Parse(line);
        // The record is taken by index below, so a wrong count must stop the test here.
        ASSERT_EQ(records.size(), 1) << c.line;
        // The cast gives null for a line that parsed as a statement; the ASSERT after it then
        // shows what the line was taken for.
        auto error = std::dynamic_pointer_cast<ParsedParseError>(records[0]);
        ASSERT_TRUE(error) << c.line << " gave " << records[0]->ToString().toStdString();
        EXPECT_EQ(error->Cmd, Lexer::Cmd::ParseError);
        EXPECT_EQ(error->Message, QString::fromUtf8(c.message)) << c.line;
        // The record keeps the line unchanged, without the mark, so the source can still be shown
        // as it was typed.
        EXPECT_EQ(error->OriginalStatement, line);
        // The index counts the characters of the decoded string and not UTF-8 bytes, which would
        // differ for a sign such as ⚑.
        EXPECT_EQ(error->ErrorIndex, QString::fromUtf8(c.before).size()) << c.line;
        EXPECT_EQ(error->ToString(), QStringLiteral("ERROR ") + QString::fromUtf8(c.message));
    }
}

TEST_F(ParserErrors, TheMarkGoesWhereTheErrorWasFound)
{
    // The marker is put in with a blank on each side, in addition to the blanks that the line
    // already has.
    const QString mark = QStringLiteral(" ") + ProgramParser::ErrorMarker + QStringLiteral(" ");
    // Gives the marked text of a line's first record, or a placeholder that matches none of the
    // expected texts if the line has no error.
    auto marked = [](const char* line) {
        auto error = std::dynamic_pointer_cast<ParsedParseError>(ProgramParser::Parse(QString::fromUtf8(line)).at(0));
        return error ? error->MarkedStatement : QStringLiteral("(no error)");
    };
    // The error index is 4, so the line is cut after GOTO. The blank before x belongs to the
    // second part, which leaves two blanks after the marker.
    EXPECT_EQ(marked("GOTO x"), QStringLiteral("GOTO") + mark + QStringLiteral(" x"));
    // At index 0 there is no text before the mark, so the result begins with the mark's own blank.
    EXPECT_EQ(marked("THEN"), mark + QStringLiteral("THEN"));
    // An error at the very end of the line is not marked.
    EXPECT_EQ(marked("FOR i = 1 TO"), QStringLiteral("ERROR IN FOR i = 1 TO"));

    // Without a statement there is nothing to mark, and the text falls back to the word LINE.
    EXPECT_EQ(ParsedParseError(QStringLiteral("m"), QString(), 0).MarkedStatement, QStringLiteral("ERROR IN LINE"));
    // An index of -1 stands for no known place: the statement is shown, but without a mark.
    EXPECT_EQ(ParsedParseError(QStringLiteral("m"), QStringLiteral("abc"), -1).MarkedStatement,
              QStringLiteral("ERROR IN abc"));
}

// When a complete statement is followed by something that does not belong to it, the record is not
// replaced by an error record. It keeps its command and carries the message in StatementError,
// with the mark where the unread rest begins.
TEST_F(ParserErrors, WordsAfterACompleteStatementKeepTheRecord)
{
    const QString mark = QStringLiteral(" ") + ProgramParser::ErrorMarker + QStringLiteral(" ");
    const QString extra = QStringLiteral("ERROR: Additional items after end of line\n");
    struct Case {
        const char* line;
        Lexer::Cmd cmd;
        // The line with | at the place of the mark. No line in the table contains that sign
        // itself, so replacing it is unambiguous.
        const char* marked;
    };
    // The reader takes the longest complete start and leaves the rest. LET a = f(1,) is read as
    // LET a = f with (1,) left over, although CALL f(1,) is an error of its own; 0x is read as 0
    // with x left over; and 2 ** stops after the 2.
    const Case cases[] = {
        {"GOTO 10 20", Lexer::Cmd::GOTO, "GOTO 10| 20"},           {"DUMP 1", Lexer::Cmd::DUMP, "DUMP| 1"},
        {"LET a = f(1,)", Lexer::Cmd::LET, "LET a = f|(1,)"},      {"x 1", Lexer::Cmd::EXPRESSION, "x| 1"},
        {"⚑ 10 PRINT 1", Lexer::Cmd::EXPRESSION, "⚑ 10| PRINT 1"}, {"LET a= 0x", Lexer::Cmd::LET, "LET a= 0|x"},
        {"LET x = 2 ** ", Lexer::Cmd::LET, "LET x = 2| ** "},
    };
    for (const Case& c : cases) {
        const QList<ParsedResultPtr> records = ProgramParser::Parse(QString::fromUtf8(c.line));
        ASSERT_EQ(records.size(), 1);
        // The type is checked as well as the command, since an error record would lose the parsed
        // statement.
        EXPECT_FALSE(std::dynamic_pointer_cast<ParsedParseError>(records[0])) << c.line;
        EXPECT_EQ(records[0]->Cmd, c.cmd) << c.line;
        EXPECT_EQ(records[0]->StatementError, extra + QString::fromUtf8(c.marked).replace(u'|', mark)) << c.line;
        // None of these lines has a line number. That includes the one starting with ⚑, where the
        // 10 is read as an expression and PRINT 1 is what is left over.
        EXPECT_TRUE(records[0]->LineNumber.isNull()) << c.line;
    }
}
