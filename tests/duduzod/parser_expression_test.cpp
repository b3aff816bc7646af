// The expression parser: precedence, associativity, where a parse stops
// and what reaches the caller when it fails.
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ExpressionParser.h"
#include "duduzod/parser/ParsedExpression.h"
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

// Runs expression text through one lexer and parser under the EnUS culture and compares outcomes
// mostly as text. Show flattens a result into a single string, so one comparison covers the tree's
// shape, the unread rest and, on failure, the message with its index. The culture is set through
// static calls and would outlast the fixture, so TearDown resets it.
class ExpressionParserTest : public ::testing::Test {
protected:
    void SetUp() override { Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS()); }
    void TearDown() override { Ruvududor::platform::Culture::ResetCurrent(); }

    // Must stay above parser: members are constructed in declaration order, and the parser's
    // initializer takes this lexer.
    Lexer lexer;
    ExpressionParser parser{lexer};

    // "<canonical text> | <rest>" or "ERROR <message> @<index>".
    static QString Show(const ParserResultTuple& r)
    {
        // Failure has to return first, because the success line dereferences Result, which a
        // failed parse may leave null.
        if (!r.IsSuccess())
            return QStringLiteral("ERROR %1 @%2").arg(r.Status.Error).arg(r.RemainingSpan.CurrIndex);
        return r.Result->ToString() + QStringLiteral(" | ") + r.RemainingSpan.ToString();
    }
};

} // namespace

TEST_F(ExpressionParserTest, PrecedenceAndWhereItStops)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // OR and < group to the left but ** to the right: 2 ** 3 ** 2 means 2 ** 9 = 512, not 8 ** 2 =
    // 64. A minus before a name turns into 0 - x, which binds tighter than ** yet looser than ²,
    // so compare -x ** 2 with -x². Unusable trailing text is mostly no error but stays in the
    // rest: f(1,) shrinks to the name f with (1,) unread.
    const Case cases[] = {
        {"a OR b OR c", "( ( a OR b ) OR c ) | "},
        {"a < b < c", "( ( a < b ) < c ) | "},
        {"2 ** 3 ** 2", "( 2 ** ( 3 ** 2 ) ) | "},
        {"NOT a = b", "( NOT ( a = b ) ) | "},
        {"a AND NOT b", "( a AND ( NOT b ) ) | "},
        {"NOT NOT a", "ERROR Expected expression @0"},
        {"a = NOT b", "ERROR Expected expression @0"},
        {"3 -2", "( 3 - 2 ) | "},
        {"3*-2", "( 3 * -2 ) | "},
        {"-x ** 2", "( ( 0 - x ) ** 2 ) | "},
        {"- - x", "( 0 - ( 0 - x ) ) | "},
        {"+1", "ERROR Expected expression @0"},
        {"LEN a$ + 1", "( ( LEN a$ ) + 1 ) | "},
        {"√x²", "( √ ( x ² ) ) | "},
        {"-x²", "( 0 - ( x ² ) ) | "},
        {"x²³", "( x ² ) | ³"},
        {"2 ** ", "2 |  ** "},
        {"2 ** 3 **", "( 2 ** 3 ) |  **"},
        {"f()", "f () | "},
        {"f( )", "f () | "},
        {"f (1, g(2))", "f ( 1 , g ( 2 ) ) | "},
        {"f(1,)", "f | (1,)"},
        {"f(1 2)", "f | (1 2)"},
        {"a[1, 2]", "a ( 1 , 2 ) | "},
        {"(1 + 2", "ERROR Expected expression @0"},
        {"(1 + 2) * 3 x", "( ( ( 1 + 2 ) ) * 3 ) |  x"},
        {"\"a\" + \"b\"", "( \"a\" + \"b\" ) | "},
        {"\"open", "ERROR Expected expression @0"},
        {"INPUT", "INPUT | "},
        {"INPUT PROMPT p$ DEFAULT 30", "INPUT DEFAULT 30 PROMPT p$ | "},
        {"INPUT 5", "ERROR Expected reserved word DEFAULT or PROMPT @7"},
        {"(INPUT)", "ERROR Expected expression @0"},
    };
    // The same parser instance takes all the cases in turn, so a parse must leave nothing behind
    // that changes the next one.
    for (const Case& c : cases)
        EXPECT_EQ(Show(parser.ParseExpression(ROS(QString::fromUtf8(c.text)))).toStdString(), std::string(c.shown))
            << c.text;
}

TEST_F(ExpressionParserTest, RecordsCarryTheirKinds)
{
    using T = ParsedExpression::ExpressionType;
    // A failed parse gives -1, so it shows up as a mismatch and Expression() is not dereferenced.
    auto type = [&](const char* text) {
        const ParserResultTuple r = parser.ParseExpression(ROS(QString::fromUtf8(text)));
        return r.IsSuccess() ? int(r.Expression()->Type) : -1;
    };
    EXPECT_EQ(type("1"), int(T::Literal));
    EXPECT_EQ(type("\"s\""), int(T::Literal));
    // Names, calls, array elements and INPUT share this one kind; telling them apart takes a cast
    // to the record class, as done below.
    EXPECT_EQ(type("a.b"), int(T::IdentifierEtc));
    EXPECT_EQ(type("f(1)"), int(T::IdentifierEtc));
    EXPECT_EQ(type("a[1]"), int(T::IdentifierEtc));
    EXPECT_EQ(type("INPUT"), int(T::IdentifierEtc));
    EXPECT_EQ(type("(1)"), int(T::Parenthesis));
    // Binary, not Prefix, since -a is stored as 0 - a. Code that handles only Prefix will miss
    // unary minus.
    EXPECT_EQ(type("-a"), int(T::Binary));
    EXPECT_EQ(type("√a"), int(T::Prefix));
    EXPECT_EQ(type("a²"), int(T::Suffix));

    const ParserResultTuple call = parser.ParseExpression(ROS(QStringLiteral("f(1,2)")));
    auto function = std::dynamic_pointer_cast<ParsedExpressionFunction>(call.Result);
    ASSERT_TRUE(function);
    EXPECT_EQ(function->Identifier.Text, QStringLiteral("f"));
    EXPECT_EQ(function->Indexes->List.size(), 2);
    // The brackets decide the class. ToString writes a[1] with round brackets, so the printed text
    // alone can't tell an array from a call.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<ParsedExpressionArray>(parser.ParseExpression(ROS(QStringLiteral("a[1]"))).Result));

    // The zero of a unary minus is a made number word.
    auto minus =
        std::dynamic_pointer_cast<ParsedExpressionBinary>(parser.ParseExpression(ROS(QStringLiteral("-b"))).Result);
    ASSERT_TRUE(minus);
    auto zero = std::dynamic_pointer_cast<ParsedExpressionLiteralNumeric>(minus->Left);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->Literal.SymbolType, Lexer::SymbolType::Number);
    EXPECT_EQ(zero->Literal.ValueNiceFormat, QStringLiteral("F0"));
}

TEST_F(ExpressionParserTest, ArgumentListsAndCalls)
{
    // With the empty closing text only the very end of the text closes the list.
    EXPECT_EQ(Show(parser.ParseExpressionList(ROS(QStringLiteral("1, 2")), QString(""))),
              QStringLiteral("( 1 , 2 ) | "));
    // After the 2 a blank is left at index 4, so the end isn't reached and the list asks for
    // another comma.
    EXPECT_EQ(Show(parser.ParseExpressionList(ROS(QStringLiteral("1, 2 ")), QString(""))),
              QStringLiteral("ERROR Expected , @4"));
    // Index 2 is the closing bracket, just after the consumed comma. ParseExpression hides this
    // message and falls back to the bare name, which is why the list parser is called directly.
    EXPECT_EQ(Show(parser.ParseExpressionList(ROS(QStringLiteral("1,)")), QStringLiteral(")"))),
              QStringLiteral("ERROR Expected expression to continue the argument list @2"));
    EXPECT_EQ(Show(parser.ParseExpressionList(ROS(QStringLiteral(",1)")), QStringLiteral(")"))),
              QStringLiteral("ERROR Expected expression before the comma in the argument list @0"));

    EXPECT_EQ(Show(parser.ParseExpressionFunctionCall(ROS(QStringLiteral("f")))),
              QStringLiteral("ERROR Expected (arguments) @1"));
    EXPECT_EQ(Show(parser.ParseExpressionFunctionCall(ROS(QStringLiteral("1")))),
              QStringLiteral("ERROR Expected identifier @0"));
    EXPECT_EQ(Show(parser.ParseExpressionVariableOrFunctionCall(ROS(QStringLiteral("(x)")))),
              QStringLiteral("ERROR Expected identifier @0"));
    // Called directly, the atom parser keeps its precise message; index 4 lies behind the 2 that
    // stood where the bracket was due.
    EXPECT_EQ(Show(parser.ParseExpressionAtom(ROS(QStringLiteral("(1 2)")))), QStringLiteral("ERROR Expected ) @4"));
}
