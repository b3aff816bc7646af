// Editor rows: words, line counts, colours, and the lexer giving every text back.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "duduzod/editor/EditorModel.h"

using namespace DuDuzod::Edit;

namespace {
// Each Statement is given pointers to the lexer and colours held here, so keep the Rows object
// alive for as long as the statements it makes.
struct Rows {
    Lexer lexer;
    LanguageColors colors;
    Statement Make(const QString& text) { return Statement(nullptr, &colors, &lexer, text); }
};
} // namespace

TEST(EditorModel, EmptyAndTwoLineRows)
{
    Rows rows;
    const Statement empty = rows.Make(QString());
    EXPECT_TRUE(empty.Words.isEmpty());
    EXPECT_EQ(empty.AsSimpleText(), QString());
    EXPECT_TRUE(empty.AsInlines().isEmpty());
    EXPECT_EQ(empty.NLine, 1);

    // U+21B2 before the line feed continues the row: one Statement then holds two program lines,
    // so NLine is 2 while the text remains a single string.
    const Statement two = rows.Make(QStringLiteral("PRINT 1 \u21B2\nPRINT 2"));
    EXPECT_EQ(two.NLine, 2);
    const QList<Inline> inlines = two.AsInlines();
    int breaks = 0, breakAt = -1;
    for (int i = 0; i < inlines.size(); ++i)
        if (inlines[i].IsLineBreak) {
            ++breaks;
            breakAt = i;
        }
    EXPECT_EQ(breaks, 1);
    // A break strictly between the first and last inline has text on both sides, which a renderer
    // needs to start a second line.
    EXPECT_GT(breakAt, 0);
    EXPECT_LT(breakAt, inlines.size() - 1);
    EXPECT_EQ(two.AsSimpleText(), QStringLiteral("PRINT 1 \u21B2\nPRINT 2"));
}

TEST(EditorModel, WordColours)
{
    Rows rows;
    const Statement s = rows.Make(QStringLiteral("PRINT 12 \"s\" x + \u00A7"));
    // Keyed by text, so for a text that occurs several times, such as the single blank, the colour
    // of its last inline is the one kept.
    QHash<QString, QColor> colourOf;
    for (const Inline& in : s.AsInlines())
        colourOf.insert(in.Text, in.Foreground.color());
    EXPECT_EQ(colourOf.value(QStringLiteral("PRINT")), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(colourOf.value(QStringLiteral("12")), QColor(0x7F, 0xB3, 0x47));
    EXPECT_EQ(colourOf.value(QStringLiteral("\"s\"")), QColor(0xFF, 0xC6, 0x00));
    EXPECT_EQ(colourOf.value(QStringLiteral("x")), QColor(0x79, 0xAB, 0xFF));
    EXPECT_EQ(colourOf.value(QStringLiteral("+")), QColor(0xD1, 0x97, 0xD9));
    EXPECT_EQ(colourOf.value(QStringLiteral(" ")), QColor(0x79, 0xAB, 0xFF)); // blanks: identifier colour
    EXPECT_EQ(rows.colors.SymbolTypeToBrush(SymbolType::Unknown).color(), QColor(Qt::red));
    EXPECT_EQ(rows.colors.SymbolTypeToBrush(SymbolType::NewLine).color(), QColor(0x79, 0xAB, 0xFF));
    EXPECT_EQ(rows.colors.BackgroundBrush.color(), QColor(0x1E, 0x1E, 0x1E));
}

TEST(EditorModel, ParseColourText)
{
    EXPECT_EQ(LanguageEditorColors::Parse(QStringLiteral("#C7DD0C")), QColor(0xC7, 0xDD, 0x0C, 255));
    // Channels are read separately, two digits at a time: GG is not hexadecimal and becomes 0,
    // while 10 and ff still give 0x10 and 0xFF.
    EXPECT_EQ(LanguageEditorColors::Parse(QStringLiteral("#GG10ff")), QColor(0, 0x10, 0xFF, 255));
    // A sign or a blank is no hex digit, so "+F" and " 1" both count as 0 and the missing third
    // channel does too.
    EXPECT_EQ(LanguageEditorColors::Parse(QStringLiteral("#+F 1")), QColor(0, 0, 0, 255));
    EXPECT_EQ(LanguageEditorColors::Parse(QStringLiteral("#12")), QColor(0x12, 0, 0, 255));
}

// A row keeps its text only as words: any loss would corrupt the program.
TEST(EditorModel, WordsGiveEveryTextBack)
{
    Lexer lexer;
    // Inputs where a lexer could easily drop or change a character: unclosed strings, lone
    // surrogates, a NUL, malformed numbers and 3000 open brackets in a row.
    QStringList texts = {
        QStringLiteral("REM \"unclosed"),
        QStringLiteral("a$ = \"no end"),
        QStringLiteral("\t\t x=1\t"),
        QStringLiteral("\u21B2\n\u21B2\n"),
        QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00),
        QStringLiteral("0x 0xZZ 1e 1e+ 1.2.3 ..."),
        QStringLiteral("\U0001F1EB\U0001F1F7 \U0001F600"),
        QString(QChar(0)) + QStringLiteral("\r\v\f"),
        QStringLiteral("PRINT AT 1,2; \"a\";;;"),
        QString(3000, QLatin1Char('(')),
        QStringLiteral("Calculator.Value := \u221A2 \u2212 \u00B2"),
    };
    const QDir programs(qEnvironmentVariable("RVD_TEST_SOURCE_DIR") + QStringLiteral("/tests/programs"));
    for (const QString& name : programs.entryList({QStringLiteral("*.bas")})) {
        QFile f(programs.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const auto& line : Lexer::SplitIntoLines(QString::fromUtf8(f.readAll())))
            texts.append(line.second);
    }
    // The list above holds 11 texts, so passing 100 shows that the sample programs were read. With
    // a wrong folder the loop over them would run zero times and go unnoticed.
    ASSERT_GT(texts.size(), 100);
    for (const QString& text : texts) {
        QString back;
        // Joining the words in order must rebuild the input exactly, blanks and line feeds
        // included, because AsSimpleText has nothing but the words to work from.
        for (const Word& w : lexer.LexInput(DuDuzod::ROS(text)))
            back += w.Text;
        EXPECT_EQ(back, text) << text.toStdString();
    }
}
