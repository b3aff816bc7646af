// Whole programs: one record per logical line, labels, codes, source lines.
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParsedStatements.h"
#include "duduzod/parser/ParserResultTuple.h"
#include "duduzod/parser/ProgramParser.h"
#include "duduzod/parser/StatementParser.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace DuDuzod;
using C = Lexer::Cmd;

namespace {

// Feeds program text to ProgramParser::Parse and inspects the shared records it returns in line
// order, by Cmd, by ToString or by a cast to the record class. Later tests stress the same path
// with random text and with records that cross threads. The culture is fixed to EnUS for each test
// and reset afterwards.
class ProgramParserTest : public ::testing::Test {
protected:
    void SetUp() override { Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS()); }
    void TearDown() override { Ruvududor::platform::Culture::ResetCurrent(); }
};

} // namespace

TEST_F(ProgramParserTest, CodesAndLabelsOfEachLine)
{
    struct Case {
        const char* line;
        C cmd;
        const char* label;
    };
    // A label is the run of digits after optional blanks, so 10.5 gives label 10 and leaves the
    // remainder to parse as an expression. An assignment needs no LET and a call needs no CALL,
    // but a lone name is an EXPRESSION. A line that can't be parsed still gives a record, with Cmd
    // ParseError.
    const Case cases[] = {
        {"10 REM", C::REM, "10"},
        {"20", C::BLANKLINE, "20"},
        {"  ", C::BLANKLINE, nullptr},
        {"⚑ 10 PRINT 1", C::EXPRESSION, nullptr}, // a flag before the digits hides the label
        {"  30 ⚑ PRINT 1", C::PRINT, "30"},
        {"10.5 PRINT 1", C::EXPRESSION, "10"},
        {"x = 1", C::LET, nullptr},
        {"LET x = 1", C::LET, nullptr},
        {"x(1) = 2", C::LET, nullptr},
        {"SIN(x)", C::CALL, nullptr},
        {"CALL SIN(x)", C::CALL, nullptr},
        {"x", C::EXPRESSION, nullptr},
        {"END", C::END, nullptr},
        {"END IF", C::ENDIF, nullptr},
        {"STOP 5", C::STOP, nullptr},
        {"IMPORT FUNCTIONS FROM \"lib\"", C::IMPORTFUNCTIONSFROM, nullptr},
        {"100 IF a THEN GOTO 10", C::IF, "100"},
        {"THEN", C::ParseError, nullptr},
        {"PRINT 1 2", C::ParseError, nullptr},
    };
    for (const Case& c : cases) {
        const QList<ParsedResultPtr> records = ProgramParser::Parse(QString::fromUtf8(c.line));
        ASSERT_EQ(records.size(), 1) << c.line;
        EXPECT_EQ(records[0]->Cmd, c.cmd) << c.line;
        // No label means a null LineNumber, not just an empty one, so isNull is the test to use.
        if (c.label)
            EXPECT_EQ(records[0]->LineNumber, QString::fromUtf8(c.label)) << c.line;
        else
            EXPECT_TRUE(records[0]->LineNumber.isNull()) << c.line;
        EXPECT_EQ(records[0]->SourceCodeLine, 1);
    }
}

TEST_F(ProgramParserTest, OneRecordPerLogicalLine)
{
    // Empty text has no lines at all, while a single line feed ends one blank line and starts no
    // second one.
    EXPECT_TRUE(ProgramParser::Parse(QString()).isEmpty());
    const QList<ParsedResultPtr> blank = ProgramParser::Parse(QStringLiteral("\n"));
    ASSERT_EQ(blank.size(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ParsedBlankLine>(blank[0]));

    const QString program = QString::fromUtf8("10 LET a = ↲\n"
                                              "  1 + ↲\n"
                                              "  2\n"
                                              "\n"
                                              "GOTO x\r\n"
                                              "GOTO 10 20\n"
                                              "IF a THEN b = 1 ELSE c = 2\n"
                                              "PRINT a");
    const QList<ParsedResultPtr> records = ProgramParser::Parse(program);
    // Eight physical lines, less the two joined on by ↲, leave six records.
    ASSERT_EQ(records.size(), 6);
    const int lines[] = {1, 4, 5, 6, 7, 8};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(records[i]->SourceCodeLine, lines[i]) << i;

    EXPECT_EQ(records[0]->ToString(), QStringLiteral("LET a = ( 1 + 2 )"));
    EXPECT_EQ(records[0]->LineNumber, QStringLiteral("10"));
    EXPECT_TRUE(records[0]->StatementError.isNull());
    EXPECT_EQ(records[1]->Cmd, C::BLANKLINE);
    // A bad line becomes an error record in its place, and the lines after it are still parsed.
    EXPECT_TRUE(std::dynamic_pointer_cast<ParsedParseError>(records[2]));
    EXPECT_EQ(std::dynamic_pointer_cast<ParsedGOTO>(records[3])->Line.Text, QStringLiteral("10"));
    // Leftover text doesn't spoil the record: GOTO 10 20 stays a usable GOTO to 10, with the
    // complaint in StatementError. Looking for ParsedParseError alone would miss such lines.
    EXPECT_FALSE(records[3]->StatementError.isNull());

    // The statements of a one-line IF are records of their own kind.
    auto ifRecord = std::dynamic_pointer_cast<ParsedIF>(records[4]);
    ASSERT_TRUE(ifRecord);
    ASSERT_TRUE(ifRecord->Statement && ifRecord->ElseStatement);
    EXPECT_EQ(ifRecord->Statement->Cmd, C::LET);
    EXPECT_EQ(ifRecord->ElseStatement->Cmd, C::LET);
    EXPECT_EQ(ifRecord->Statement->SourceCodeLine, 789);
    EXPECT_EQ(records[5]->Cmd, C::PRINT);
}

TEST_F(ProgramParserTest, RecordFields)
{
    // Returns a copy of the shared pointer, which keeps the record alive after the temporary list
    // is gone.
    auto parse = [](const char* line) { return ProgramParser::Parse(QString::fromUtf8(line)).at(0); };

    auto import = std::dynamic_pointer_cast<ParsedIMPORTFUNCTIONSFROM>(parse("IMPORT FUNCTIONS FROM  \"a\"\"b\""));
    ASSERT_TRUE(import);
    EXPECT_EQ(import->PackageName.Text, QStringLiteral("a\"\"b")); // as written, not decoded
    // The outer quotes are stripped from Text, so the symbol type is what still marks the name as
    // a string.
    EXPECT_EQ(import->PackageName.SymbolType, Lexer::SymbolType::String);

    auto stop = std::dynamic_pointer_cast<ParsedSTOP>(parse("STOP SILENT 5"));
    ASSERT_TRUE(stop);
    EXPECT_TRUE(stop->IsSilent);
    ASSERT_TRUE(stop->Value);
    EXPECT_EQ(stop->Value->ToString(), QStringLiteral("5"));

    auto global = std::dynamic_pointer_cast<ParsedGLOBAL>(parse("GLOBAL a, b.c"));
    ASSERT_TRUE(global);
    EXPECT_EQ(global->AsNames(), QStringList({"a", "b.c"}));

    auto foreverRecord = std::dynamic_pointer_cast<ParsedFOREVER>(parse("FOREVER"));
    ASSERT_TRUE(foreverRecord);
    // A bare FOREVER is recorded as WAIT, so readers of ForeverType needn't treat a missing word
    // as a case of its own.
    EXPECT_EQ(foreverRecord->ForeverType.Cmd, C::WAIT);

    auto print = std::dynamic_pointer_cast<ParsedPRINT>(parse("PRINT a, AT 1,2 b;"));
    ASSERT_TRUE(print);
    // Three items: a has no separator before it and gets "?", the AT item keeps AT instead of the
    // comma before it, and the trailing semicolon forms an item without an expression. Code
    // walking the list must therefore expect a null Print.
    ASSERT_EQ(print->Expressions.size(), 3);
    EXPECT_EQ(print->Expressions[0]->SpaceType.Text, QStringLiteral("?"));
    EXPECT_EQ(print->Expressions[1]->SpaceType.Text, QStringLiteral("AT"));
    EXPECT_EQ(print->Expressions[1]->SpaceType.Cmd, C::AT);
    EXPECT_EQ(print->Expressions[2]->SpaceType.Text, QStringLiteral(";"));
    EXPECT_FALSE(print->Expressions[2]->Print);

    auto rem = std::dynamic_pointer_cast<ParsedREM>(parse("REM  note ↲\nmore"));
    ASSERT_TRUE(rem);
    // REM keeps everything after its word, both leading blanks and the continuation mark with its
    // line feed included, whereas the LET above loses its marks.
    EXPECT_EQ(rem->RHS.Text, QString::fromUtf8("  note ↲\nmore"));

    // One PRINT item that has only a row prints as a warning text.
    Word one(QStringLiteral("1"), Lexer::SymbolType::Number);
    one.Value = 1;
    one.ValueNiceFormat = QStringLiteral("F0");
    ParsedPRINTExpression half(nullptr, std::make_shared<ParsedExpressionLiteralNumeric>(one), nullptr, nullptr);
    EXPECT_EQ(half.ToString(), QStringLiteral("PRINT ERROR should be both a row and a col! 1::::"));
}

TEST_F(ProgramParserTest, RemoveFirstEquals)
{
    struct Case {
        const char* text;
        const char* result;
    };
    // Blanks before the sign go with it, but blanks after it stay: " = 5" gives " 5". The text
    // comes back unchanged when nothing follows the sign or when something other than blanks
    // precedes it.
    const Case cases[] = {
        {"=5", "5"}, {" = 5", " 5"}, {"\t=x", "x"},      {"=", "="},  {"  =", "  ="}, {"5=", "5="},
        {"5", "5"},  {"", ""},       {"a = 5", "a = 5"}, {"=n", "n"}, {"  =x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramParser::RemoveFirstEquals(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
}

TEST_F(ProgramParserTest, ResultTexts)
{
    const ParserResultTuple eol = ParserResultTuple::UnexpectedAtEOL(ROS(QStringLiteral("x")));
    EXPECT_EQ(eol.ToString(), QStringLiteral("Error message Unexpected at end of line"));
    EXPECT_FALSE(eol.Result);
    const ParserStatus error(ParserStatus::ResultType::Error);
    EXPECT_EQ(error.Error, QStringLiteral("ERROR"));
    // Error is filled on success too, so an empty Error is no test for success.
    EXPECT_EQ(ParserStatus(ParserStatus::ResultType::Success).Error, QStringLiteral("OK"));

    const Lexer lexer;
    // AllowExtra lets the statement succeed with text left over; the part after ** is that rest,
    // including its leading blank.
    const ParserResultTuple ok = StatementParser(lexer).ParseStatement(ROS(QStringLiteral("GOTO 10 20")),
                                                                       StatementParser::ParseSwitches::AllowExtra);
    EXPECT_EQ(ok.ToString(), QStringLiteral("Success GOTO 10 **  20"));
}

TEST_F(ProgramParserTest, AnyTextParsesWithoutFailing)
{
    // Scraps of the language and awkward characters, mixed at random with a
    // fixed seed: every text lexes back to itself and gives one record per line.
    const QStringList pieces = {
        "PRINT", "IF",   "THEN",    "ELSE",   "END", "REM", "LET", "FOR", "TO",   "STEP",   "NEXT", "GOTO", "INPUT",
        "DATA",  "AT",   "DEFAULT", "PROMPT", "AND", "NOT", "LEN", "x",   "a.b",  "f",      "RED",  "0x",   "0x1F",
        "1.5E",  "1E+3", ".",       "-",      "−",   "∞",   "**",  "*",   "²",    "√",      "<>",   "=",    "(",
        ")",     "[",    "]",       ",",      ";",   "\"",  "“",   "”",   "\"\"", "&QUOT;", " ",    "\t",   "\n",
        "\r",    "\v",   "↲\n",     "⚑",      "🚩",   "😀",   "ᵢ",   "₀",   "@",    "10",     "5",
    };
    // A high and a low surrogate, each invalid alone. Drawn one after the other they form a valid
    // pair, so both broken and whole characters turn up.
    QList<QChar> loneSurrogates = {QChar(0xD83D), QChar(0xDE00)};
    const Lexer lexer;
    quint32 seed = 12345;
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
    // platform. The shift drops the lowest bits, which repeat after very few steps in a generator
    // of this kind.
    auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 400; ++round) {
        QString text;
        const int length = int(next(30));
        for (int i = 0; i < length; ++i)
            text += next(20) == 0 ? QString(loneSurrogates[int(next(2))]) : pieces[int(next(pieces.size()))];

        QString joined;
        for (const Word& w : lexer.LexInput(ROS(text)))
            joined += w.Text;
        ASSERT_EQ(joined, text);

        const QList<ParsedResultPtr> records = ProgramParser::Parse(text);
        // The expected count comes from the lexer's own splitter, since counting line feeds would
        // go wrong on lines joined by ↲.
        ASSERT_EQ(records.size(), Lexer::SplitIntoLines(text).size()) << text.toStdString();
        for (const ParsedResultPtr& record : records) {
            ASSERT_TRUE(record);
            // The text is dropped; the call only has to get through whatever record the random
            // input produced.
            record->ToString();
            if (auto error = std::dynamic_pointer_cast<ParsedParseError>(record)) {
                EXPECT_GE(error->ErrorIndex, 0);
                // The index may equal the length, meaning an error at the end of the statement, so
                // check it before using it to read a character.
                EXPECT_LE(error->ErrorIndex, error->OriginalStatement.size());
            }
        }
        Lexer::ConvertToUtfRobust(text);
    }
}

TEST_F(ProgramParserTest, RecordsOutliveTheThreadThatMadeThem)
{
    // Records are made from per-thread free blocks: they are freed on
    // another thread, after the thread that made them has ended, and are
    // made again from the blocks another thread gave back.
    const QString text = QStringLiteral("LET a = b AND c OR d\nPRINT f(1, 2) + x[3]\nIF a THEN b = -2 ** 3\n");
    QList<ParsedResultPtr> made;
    std::thread maker([&] {
        for (int i = 0; i < 50; ++i)
            made += ProgramParser::Parse(text);
    });
    // The join ends the making thread and also makes it sound to read the list from here.
    maker.join();
    ASSERT_EQ(made.size(), 150);
    // Taken before the records are cleared, as the later rounds compare against it.
    const QString expected = made.at(0)->ToString() + made.at(1)->ToString() + made.at(2)->ToString();

    // The list holds the last references, so clearing it here runs the destructors on this thread.
    std::thread freer([&] { made.clear(); });
    freer.join();

    for (int round = 0; round < 3; ++round) {
        QList<ParsedResultPtr> again;
        // A new thread each round, so that no round relies on what an earlier maker left in its
        // own per-thread state.
        std::thread remaker([&] { again = ProgramParser::Parse(text); });
        remaker.join();
        ASSERT_EQ(again.size(), 3);
        EXPECT_EQ(again.at(0)->ToString() + again.at(1)->ToString() + again.at(2)->ToString(), expected);
        made += again; // freed at the end, on this thread
    }
}
