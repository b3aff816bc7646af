// The parser's reference table: each statement and the canonical text it
// must give; an expected text beginning "ERROR" means the line must fail.
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParserTest.h"
#include "duduzod/parser/StatementParser.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace DuDuzod;
using Ruvududor::platform::Culture;

namespace {

// Canonical texts contain numbers written in the current culture, so the tests start from a fixed
// one and TearDown gives up whatever culture a test has set.
class ParserCanonicalText : public ::testing::Test {
protected:
    void SetUp() override { Culture::SetCurrent(Culture::EnUS()); }
    void TearDown() override { Culture::ResetCurrent(); }

    // The canonical text, or "ERROR <message>" for a line that fails.
    static QString Canonical(const QString& statement)
    {
        const Lexer lexer;
        const StatementParser parser(lexer);
        const ParserResultTuple r = parser.ParseStatement(ROS(statement));
        if (!r.IsSuccess())
            return QStringLiteral("ERROR ") + r.Status.Error;
        // A parse can succeed without a record. The placeholder avoids using a null pointer and
        // shows up in the comparison as a plain mismatch.
        return r.Result ? r.Result->ToString() : QStringLiteral("(no record)");
    }
};

} // namespace

TEST_F(ParserCanonicalText, SelfTestPairs)
{
    const QList<ParserTest::StatementPair>& pairs = ParserTest::StatementPairs();
    // The exact size guards the table itself: pairs that drop out by mistake would otherwise pass
    // unnoticed. It has to be changed along with the table.
    EXPECT_EQ(pairs.size(), 142);
    for (const ParserTest::StatementPair& pair : pairs) {
        const QString got = Canonical(pair.Statement);
        // For a line that must fail only the word at the start is compared, so the message after
        // ERROR may differ from the one in the table.
        if (pair.Expected.startsWith(QStringLiteral("ERROR")))
            EXPECT_TRUE(got.startsWith(QStringLiteral("ERROR")))
                << pair.Group << ": " << pair.Statement.toStdString() << " gave " << got.toStdString();
        else
            EXPECT_EQ(got, pair.Expected) << pair.Group << ": " << pair.Statement.toStdString();
    }

    // The harness itself counts no failure over its groups.
    const Lexer lexer;
    const StatementParser parser(lexer);
    int failures = 0;
    for (const char* group : {"Additional", "NumberedLines", "IF", "LET", "PRINT", "STOP"})
        failures += ParserTest::TestGroup(parser, group);
    EXPECT_EQ(failures, 0);
    // The harness must also report failures, or the zero above would prove nothing. Here the line
    // parses but gives "LET a = b", which is not the expected text.
    EXPECT_EQ(ParserTest::TestOneStatement(parser, QStringLiteral("LET a=b"), QStringLiteral("LET a = c")), 1);
    // Here the line fails to parse although the expected text is not an ERROR, and that must count
    // as one failure too.
    EXPECT_EQ(ParserTest::TestOneStatement(parser, QStringLiteral("LET a="), QStringLiteral("LET a =")), 1);
}

TEST_F(ParserCanonicalText, MoreStatements)
{
    struct Case {
        const char* statement;
        // The word ERROR alone means that the line must fail; anything else must match exactly,
        // including blanks at the end.
        const char* canonical;
    };
    // The canonical text shows how a line was grouped. Operators of one rank group from the left,
    // so a − b – c gives ( ( a − b ) – c ), and CHR$ and CODE take their operand before + is
    // applied. Written brackets add a pair to the operator's own, which is why (5+3) has two.
    // Clauses come out in a fixed order, DEFAULT before PROMPT, and IF c GOTO 20 gets the THEN it
    // left out.
    const Case cases[] = {
        {"LET a=INPUT PROMPT a DEFAULT b", "LET a = INPUT DEFAULT b PROMPT a"},
        {"GLOBAL a, b, c", "GLOBAL a, b, c"},
        {"INPUT a, b", "INPUT a,b"},
        {"READ a,b , c", "READ a,b,c"},
        {"DIM A(2,3)", "DIM A ( 2, 3 )"},
        {"DATA 10, \"A\", -5", "DATA 10 , \"A\" , -5"},
        {"STOP SILENT", "STOP SILENT"},
        {"STOP SILENT x", "STOP SILENT"}, // the value is kept but not shown
        {"END 5", "END 5"},
        {"CLS RED", "CLS COLOR RED"},
        {"CONSOLE", "CONSOLE ()"},
        {"PRINT", "PRINT "},
        {"PRINT ;x", "PRINT ; x "},
        {"PRINT AT 1,2", "PRINT AT 1 , 2  "},
        {"PRINT x; AT 1,2 y", "PRINT x AT 1 , 2 y "},
        {"x = RED", "LET x = COLOR RED"},
        {"RED", "COLOR RED"},
        {"x", "x"},
        {"(5+3)", "( ( 5 + 3 ) )"},
        {"x(1) = 2", "LET x ( 1 ) = 2"},
        {"FUNCTION A(B,)", "FUNCTION A ( B )"},
        {"IF c THEN PRINT c, ELSE PRINT d", "IF ( c ) THEN PRINT c ,   ELSE PRINT d "},
        {"IF c THEN 10 GOTO 20", "IF ( c ) THEN GOTO 20"},
        {"IF c GOTO 20", "IF ( c ) THEN GOTO 20"},
        {"IF c THEN", "IF ( c )"},
        {"IF c THEN j=2 ELSE", "IF ( c ) THEN LET j = 2 ELSE BLANK LINE"},
        {"SPEAK VOICE \"x\" \"hello\"", "SPEAK VOICE \"x\" \"hello\""},
        {"PLAY \"CDE\"", "PLAY PLAY \"CDE\""},
        {"PLAY ONNOTE f", "PLAY ONNOTE f"},
        {"PAUSE INPUT PROMPT \"p\"", "PAUSE INPUT PROMPT \"p\""},
        {"BEEP 0.5, 12", "BEEP 0.50 , 12"},
        {"ASSERT (a ≅ b)", "ASSERT ( ( a ≅ b ) )"},
        {"LET y = √√x", "LET y = ( √ ( √ x ) )"},
        {"LET y = LEN STR$ x", "LET y = ( LEN ( STR$ x ) )"},
        {"LET y = CHR$ 65 + CODE \"A\"", "LET y = ( ( CHR$ 65 ) + ( CODE \"A\" ) )"},
        {"LET y = a − b – c", "LET y = ( ( a − b ) – c )"},
        {"LET y = a × b ⋅ c · d / e", "LET y = ( ( ( ( a × b ) ⋅ c ) · d ) / e )"},
        {"LET y = 3 ∛ 8", "ERROR"},
        {"       ", "BLANK LINE"},
        {"⚑", "BLANK LINE"},
    };
    for (const Case& c : cases) {
        // The table holds UTF-8 text with signs such as ≅, √ and ⚑, so both columns are decoded
        // before use.
        const QString got = Canonical(QString::fromUtf8(c.statement));
        if (qstrcmp(c.canonical, "ERROR") == 0)
            EXPECT_TRUE(got.startsWith(QStringLiteral("ERROR"))) << c.statement << " gave " << got.toStdString();
        else
            EXPECT_EQ(got, QString::fromUtf8(c.canonical)) << c.statement;
    }
}

// Replaces the culture chosen by SetUp; TearDown resets it, so the comma does not reach other
// tests.
TEST_F(ParserCanonicalText, NumbersAreShownInTheUsersCulture)
{
    // The source always reads with a point; the canonical text writes the
    // number in its display format for the user's culture.
    Culture::SetCurrent(Culture::DeDE());
    // The point in the source becomes a comma, and two decimals are written although the source
    // has one.
    EXPECT_EQ(Canonical(QStringLiteral("LET a=1.5")), QStringLiteral("LET a = 1,50"));
    // A number written with an exponent keeps that form and is not turned into 1500.
    EXPECT_EQ(Canonical(QStringLiteral("LET a=1.5E3")), QStringLiteral("LET a = 1,50E+003"));
    // A hexadecimal number is shown in decimal, and being whole it gets no decimals.
    EXPECT_EQ(Canonical(QStringLiteral("LET a=0xFF")), QStringLiteral("LET a = 255"));
}
