// The lexer keeps what it read from the text it last read, so the parsers can
// read one place at every precedence level. These tests check that a kept
// read never answers for another text, another switch or changed tables.
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParsedResult.h"
#include "duduzod/parser/StatementParser.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DuDuzod;
using ST = Lexer::SymbolType;
using Switches = Lexer::LexerSwitches;

namespace {

QString WordAt(const Lexer& lexer, const QString& text, int index, Switches switches = Switches::Normal)
{
    return lexer.LexWordSkipWS(ROS(ROS(text), index), switches).Word->Text;
}

} // namespace

TEST(LexerReads, AnotherTextOfTheSameLengthIsReadAfresh)
{
    // Texts made and dropped one after another often get the same storage;
    // each must still be read for what it says, with either switch.
    const Lexer lexer;
    const char* const names[] = {"LET a=b", "LET c=d", "LET e=-1", "LET a=b", "LET f=g"};
    int n = 0;
    for (int round = 0; round < 4; ++round) {
        for (const char* name : names) {
            const QLatin1String source(name);
            const QString text = source; // one text after another, often in the same storage
            const ROS at4(ROS(text), 4), at6(ROS(text), 6);
            EXPECT_TRUE(lexer.LexWordSkipWS(at4).Word->Text == source.mid(4, 1)) << name;
            // Some texts are read with one switch only.
            if (++n % 2 == 0) {
                EXPECT_TRUE(lexer.LexWordSkipWS(at6, Switches::PreferOperators).Word->Text == source.mid(6, 1)) << name;
            }
            if (n % 3 != 0) {
                EXPECT_TRUE(lexer.LexWordSkipWS(at6).Word->Text == source.mid(6)) << name;
            }
        }
    }
}

TEST(LexerReads, SwitchesAreKeptApartWhereTheyMatter)
{
    struct Case {
        const char* text;
        const char* normal;
        const char* preferOperators;
    };
    const Case cases[] = {
        {" -2", "-2", "-"},  // a sign that may start a number
        {" .5", ".5", ".5"}, // a number without a sign reads alike
        {"  b", "b", "b"},
        {" **", "**", "**"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        for (const bool normalFirst : {true, false}) {
            const Lexer lexer;
            QString normal, prefer;
            if (normalFirst) {
                normal = WordAt(lexer, text, 0);
                prefer = WordAt(lexer, text, 0, Switches::PreferOperators);
            } else {
                prefer = WordAt(lexer, text, 0, Switches::PreferOperators);
                normal = WordAt(lexer, text, 0);
            }
            EXPECT_EQ(normal, QString::fromLatin1(c.normal)) << c.text << " normal first " << normalFirst;
            EXPECT_EQ(prefer, QString::fromLatin1(c.preferOperators)) << c.text << " normal first " << normalFirst;
        }
    }
}

TEST(LexerReads, ChangedTablesAndNamesTakeEffect)
{
    Lexer lexer;
    const QString text = QStringLiteral("LET Screen");
    EXPECT_EQ(lexer.LexWordSkipWS(ROS(text)).Word->SymbolType, ST::Reserved);
    EXPECT_EQ(lexer.LexWordSkipWS(ROS(ROS(text), 3)).Word->SymbolType, ST::Identifier);

    lexer.ReservedPrimaryWords.remove(QStringLiteral("LET"));
    lexer.Externals().append(QStringLiteral("Screen"));
    EXPECT_EQ(lexer.LexWordSkipWS(ROS(text)).Word->SymbolType, ST::Identifier);
    EXPECT_EQ(lexer.LexWordSkipWS(ROS(ROS(text), 3)).Word->SymbolType, ST::External);

    lexer.ReservedSecondaryWords.insert(QStringLiteral("LET"), Lexer::Cmd::THEN);
    const Word again = *lexer.LexWordSkipWS(ROS(QStringLiteral("LET"))).Word;
    EXPECT_EQ(again.SymbolType, ST::Reserved);
    EXPECT_EQ(again.Cmd, Lexer::Cmd::THEN);

    lexer.ReservedPrimaryWords.insert(QStringLiteral("let"), Lexer::Cmd::LET);
    EXPECT_EQ(lexer.LexWordSkipWS(ROS(QStringLiteral("let"))).Word->Cmd, Lexer::Cmd::LET);

    // Many more words than the tables come with are all found.
    for (int i = 0; i < 400; ++i) {
        QString name = QStringLiteral("W");
        for (int n = i; n > 0; n /= 26)
            name += QChar(u'A' + n % 26);
        lexer.ReservedOperatorWords.insert(name, Lexer::Cmd::AND);
    }
    int found = 0;
    for (auto it = lexer.ReservedOperatorWords.cbegin(); it != lexer.ReservedOperatorWords.cend(); ++it)
        found += lexer.LexWordSkipWS(ROS(it.key())).Word->OperatorType == Lexer::OperatorType::Logic ? 1 : 0;
    EXPECT_EQ(found, 403);
}

TEST(LexerReads, LongLinesReadAsShortOnes)
{
    // Past the first few thousand places the reads are kept another way.
    const Lexer lexer;
    const QString text = QString(5000, u' ') + QStringLiteral("x1 y");
    const Word first = *lexer.LexWordSkipWS(ROS(text)).Word;
    EXPECT_EQ(first.Text, QStringLiteral("x1"));
    EXPECT_EQ(first.TextLengthOffset, 5000);
    EXPECT_EQ(WordAt(lexer, text, 5002), QStringLiteral("y"));
    EXPECT_EQ(WordAt(lexer, text, 4500), QStringLiteral("x1"));

    QString sum = QStringLiteral("LET a = 1");
    QString canonical = QStringLiteral("1");
    for (int i = 2; i <= 1500; ++i) {
        sum += QStringLiteral(" + ") + QString::number(i % 10);
        canonical =
            QStringLiteral("( ") + canonical + QStringLiteral(" + ") + QString::number(i % 10) + QStringLiteral(" )");
    }
    ASSERT_GT(sum.size(), 4096);
    const StatementParser parser(lexer);
    const ParserResultTuple parsed = parser.ParseStatement(ROS(sum));
    ASSERT_TRUE(parsed.IsSuccess()) << parsed.Status.Error.toStdString();
    EXPECT_EQ(parsed.Result->ToString(), QStringLiteral("LET a = ") + canonical);
}

TEST(LexerReads, AKeptReadIsStaleOnceTheLexerMovesOn)
{
    Lexer lexer;
    const QString first = QStringLiteral("LET a=b");
    const QString second = QStringLiteral("LET c=d");
    lexer.LexWordSkipWSRef(ROS(first));
    const unsigned kept = lexer.ReadEpoch();
    lexer.LexWordSkipWSRef(ROS(ROS(first), 4));
    EXPECT_EQ(lexer.ReadEpoch(), kept) << "the same text keeps its reads";
    lexer.LexWordSkipWSRef(ROS(second));
    const unsigned afterSecond = lexer.ReadEpoch();
    EXPECT_NE(afterSecond, kept) << "another text lets the reads go";
    lexer.Externals().append(QStringLiteral("Calculator"));
    EXPECT_NE(lexer.ReadEpoch(), afterSecond) << "changed names let the reads go";
    // The parsers' debug check ends the program on a stale read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Lexer::StaleRead(), "outlived its text");
}
