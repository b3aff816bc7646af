// The generated token scanner: longest match, lower kind on a tie, blanks skipped.
#include "duduzod/lexer/TokenScanner.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace DuDuzod::TinyPG;

TEST(TokenScanner, LongestMatchThenLowerKind)
{
    // With every kind tried the rest of the line always matches too, so a
    // word stands alone here; on equal lengths the lower kind wins.
    struct Case {
        const char* input;
        TokenType type;
        const char* text;
    };
    const Case cases[] = {
        {"LEN", TokenType::zzCORVANEOP, "LEN"}, // also CORVANEOP, VARIABLE, RESTOFLINE
        {"END IF", TokenType::ENDIF, "END IF"}, // longer than END
        {"END", TokenType::END, "END"},
        {"123", TokenType::NUMBER, "123"}, // also INTEGER and LINE_NUMBER
        {"-1.5E3", TokenType::NUMBER, "-1.5E3"},
        {"0x1F", TokenType::HEX, "0x1F"},
        {"∞", TokenType::INFINITY_, "∞"},
        {"\"a\"\"b\"", TokenType::STRING, "\"a\"\"b\""},
        {"“a””b”", TokenType::SMARTQUOTESTRING, "“a””b”"},
        {"MAGENTA", TokenType::COLOR, "MAGENTA"},
        {"Screen.Width$", TokenType::VARIABLE, "Screen.Width$"},
        {"**", TokenType::OPP10, "**"},
        {"<=", TokenType::OPP5, "<="},
        {"√", TokenType::ROOT, "√"},
        {"\r\n\n", TokenType::CR, "\r\n\n"}, // also the end of the input
        {"x y", TokenType::RESTOFLINE, "x y"},
    };
    for (const Case& c : cases) {
        Scanner scanner;
        scanner.Init(QString::fromUtf8(c.input));
        const Token token = scanner.LookAhead();
        EXPECT_EQ(TokenTypeName(token.Type), TokenTypeName(c.type)) << c.input;
        EXPECT_EQ(token.text, QString::fromUtf8(c.text)) << c.input;
    }

    // Blanks, flags and a continuation arrow with its line break are skipped.
    for (const char* input : {" \t⚑🚩 FOR", " ↲\n  FOR"}) {
        Scanner scanner;
        scanner.Init(QString::fromUtf8(input));
        const Token token = scanner.LookAhead({TokenType::FOR});
        EXPECT_EQ(token.Type, TokenType::FOR) << input;
        EXPECT_EQ(token.skipped.size(), 1) << input;
    }
}

TEST(TokenScanner, ScanningConsumesAndKeepsWhatWasSkipped)
{
    Scanner scanner;
    scanner.Init(QStringLiteral("LET  a = 5"));
    EXPECT_EQ(scanner.LookAhead({TokenType::LET}).Type, TokenType::LET);
    EXPECT_EQ(scanner.LookAhead({TokenType::VARIABLE}).Type, TokenType::LET); // not consumed
    const Token let = scanner.Scan({TokenType::LET});
    EXPECT_EQ(let.ToString(), QStringLiteral("LET 'LET'"));
    EXPECT_EQ(scanner.StartPos, 3);

    const Token name = scanner.Scan({TokenType::VARIABLE});
    EXPECT_EQ(name.Type, TokenType::VARIABLE);
    ASSERT_EQ(name.skipped.size(), 1);
    EXPECT_EQ(name.skipped[0].Type, TokenType::WHITESPACE);
    EXPECT_EQ(name.startpos, 5);
    EXPECT_EQ(name.Length(), 1);

    // Only the expected kinds are tried.
    const Token number = scanner.Scan({TokenType::NUMBER});
    EXPECT_EQ(number.Type, TokenType::UNDETERMINED_);

    Token wide(4, 6);
    wide.UpdateRange(Token(2, 5));
    EXPECT_EQ(wide.startpos, 2);
    EXPECT_EQ(wide.endpos, 6);
    EXPECT_EQ(scanner.GetToken(TokenType::Program).ToString(), QStringLiteral("Program"));
    EXPECT_EQ(TokenTypeName(TokenType::EOF_), QStringLiteral("EOF"));
    EXPECT_EQ(int(TokenType::WHITESPACE), 132);
}
