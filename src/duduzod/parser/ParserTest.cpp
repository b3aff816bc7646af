/*
 * Tests the parser in two ways. First it parses the statements of a fixed table, group by group,
 * and compares the canonical text of each record with the text in the table. Then it reads the
 * sample programs out of the installed Markdown files and feeds them through the parser line by
 * line. The test methods return a number of failures, which Test adds up, so 0 means that nothing
 * failed. A separate pair of methods times the parser on one repeated statement and holds the
 * speed against a lower bound.
 */
#include "duduzod/parser/ParserTest.h"

#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParsedResult.h"
#include "platform/ApplicationData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>

namespace DuDuzod {

// Each row has a group, a source line and the text that ToString has to give for it. The texts
// must match exactly, blanks included: a PRINT item ends in a blank, so PRINT 1,2 expects "PRINT 1
// , 2 " with one at the end. The table is built on the first call and shared by later ones.
const QList<ParserTest::StatementPair>& ParserTest::StatementPairs()
{
    // The parentheses in the expected texts show how operators group. b+c+d gives ( ( b + c ) + d
    // ), grouped from the left, while b**c**d gives ( b ** ( c ** d ) ), grouped from the right. A
    // minus before a name becomes a subtraction from zero, ( 0 - b ), but before a number it joins
    // the literal, as in -1.23. Numbers are printed in a fixed form too: .23 becomes 0.23, 0xF
    // becomes 15 and 1.23E23 becomes 1.23E+023.
    static const QList<StatementPair> pairs = {
        {"Additional", QStringLiteral("a =  - PI"), QStringLiteral("LET a = ( 0 - PI )")},
        {"Additional", QStringLiteral("a = String.Es"), QStringLiteral("LET a = String.Es")},
        {"NumberedLines", QStringLiteral("10 REM"), QStringLiteral("REM")},
        {"NumberedLines", QStringLiteral(" 10 REM"), QStringLiteral("REM")},
        {"NumberedLines", QStringLiteral("10  REM"), QStringLiteral("REM")},
        {"NumberedLines", QStringLiteral("10 REM  "), QStringLiteral("REM  ")},
        {"ASSERT", QStringLiteral("ASSERT (1=2)"), QStringLiteral("ASSERT ( ( 1 = 2 ) )")},
        {"ASSERT", QStringLiteral("ASSERT (1<=2)"), QStringLiteral("ASSERT ( ( 1 <= 2 ) )")},
        {"ASSERT", QStringLiteral("ASSERT (1<>2+1)"), QStringLiteral("ASSERT ( ( 1 <> ( 2 + 1 ) ) )")},
        {"ASSERT", QStringLiteral("ASSERT (0=(NOT 2))"), QStringLiteral("ASSERT ( ( 0 = ( ( NOT 2 ) ) ) )")},
        {"BEEP", QStringLiteral("BEEP"), QStringLiteral("BEEP")},
        {"BEEP", QStringLiteral("BEEP a,b"), QStringLiteral("BEEP a , b")},
        {"CALL", QStringLiteral("CALL SIN(x)"), QStringLiteral("CALL SIN ( x )")},
        {"CALL", QStringLiteral("CALL SIN()"), QStringLiteral("CALL SIN ()")},
        {"CALL", QStringLiteral("CALL SIN(x,y)"), QStringLiteral("CALL SIN ( x , y )")},
        {"CALL", QStringLiteral("CALL SIN(x,y,z)"), QStringLiteral("CALL SIN ( x , y , z )")},
        {"CALL", QStringLiteral("SIN(x)"), QStringLiteral("CALL SIN ( x )")},
        {"CLS", QStringLiteral("CLS"), QStringLiteral("CLS")},
        {"CLS", QStringLiteral("CLS RED GREEN"), QStringLiteral("CLS COLOR RED COLOR GREEN")},
        {"CLS", QStringLiteral("CLS RED 10"), QStringLiteral("CLS COLOR RED 10")},
        {"CLS", QStringLiteral("CLS 10 GREEN"), QStringLiteral("CLS 10 COLOR GREEN")},
        {"CONSOLE", QStringLiteral("CONSOLE ABC"), QStringLiteral("CONSOLE ( ABC )")},
        {"CONSOLE", QStringLiteral("CONSOLE ABC,DEF"), QStringLiteral("CONSOLE ( ABC , DEF )")},
        {"DATA", QStringLiteral("DATA 10"), QStringLiteral("DATA 10")},
        {"DATA", QStringLiteral("DATA 10,20"), QStringLiteral("DATA 10 , 20")},
        {"DATA", QStringLiteral("DATA \"A\""), QStringLiteral("DATA \"A\"")},
        {"DIM", QStringLiteral("DIM A()"), QStringLiteral("DIM A ()")},
        {"DIM", QStringLiteral("DIM A(10)"), QStringLiteral("DIM A ( 10 )")},
        {"DUMP", QStringLiteral("DUMP"), QStringLiteral("DUMP")},
        {"ELSE", QStringLiteral("ELSE"), QStringLiteral("ELSE")},
        {"FOR", QStringLiteral("FOR i = 1 TO 10"), QStringLiteral("FOR i = 1 TO 10")},
        {"FOR", QStringLiteral("FOR i = 1 TO 10 STEP 2"), QStringLiteral("FOR i = 1 TO 10 STEP 2")},
        {"FOREVER", QStringLiteral("FOREVER"), QStringLiteral("FOREVER WAIT")},
        {"FOREVER", QStringLiteral("FOREVER STOP"), QStringLiteral("FOREVER STOP")},
        {"FOREVER", QStringLiteral("FOREVER WAIT"), QStringLiteral("FOREVER WAIT")},
        {"FUNCTION", QStringLiteral("FUNCTION A()"), QStringLiteral("FUNCTION A ()")},
        {"FUNCTION", QStringLiteral("FUNCTION A(B)"), QStringLiteral("FUNCTION A ( B )")},
        {"FUNCTION", QStringLiteral("FUNCTION A(B,C)"), QStringLiteral("FUNCTION A ( B , C )")},
        {"GLOBAL", QStringLiteral("GLOBAL i"), QStringLiteral("GLOBAL i")},
        {"GOTO_GOSUB", QStringLiteral("GOTO 10"), QStringLiteral("GOTO 10")},
        {"GOTO_GOSUB", QStringLiteral("GOSUB 10"), QStringLiteral("GOSUB 10")},
        {"IF", QStringLiteral("IF (i<10) THEN j=2"), QStringLiteral("IF ( ( ( i < 10 ) ) ) THEN LET j = 2")},
        {"IF", QStringLiteral("IF i<10 THEN j=2"), QStringLiteral("IF ( ( i < 10 ) ) THEN LET j = 2")},
        {"IF", QStringLiteral("IF (i<10)"), QStringLiteral("IF ( ( ( i < 10 ) ) )")},
        {"IF", QStringLiteral("IF (i<10) THEN j=2 ELSE k=3"),
         QStringLiteral("IF ( ( ( i < 10 ) ) ) THEN LET j = 2 ELSE LET k = 3")},
        {"IMPORT", QStringLiteral("IMPORT FUNCTIONS FROM \"abc\""), QStringLiteral("IMPORT FUNCTIONS FROM abc")},
        {"INPUT", QStringLiteral("INPUT i"), QStringLiteral("INPUT i")},
        {"LET", QStringLiteral("LET d=(x)²"), QStringLiteral("LET d = ( ( x ) ² )")},
        {"LET", QStringLiteral("LET a(1)=b"), QStringLiteral("LET a ( 1 ) = b")},
        {"LET", QStringLiteral("LET a[1]=b"), QStringLiteral("LET a ( 1 ) = b")},
        {"LET", QStringLiteral("LET memory[0] = 10"), QStringLiteral("LET memory ( 0 ) = 10")},
        {"LET", QStringLiteral("LET memory[0] = memory[0]+1"),
         QStringLiteral("LET memory ( 0 ) = ( memory ( 0 ) + 1 )")},
        {"LET", QStringLiteral("memory[0] = memory[0]+1"), QStringLiteral("LET memory ( 0 ) = ( memory ( 0 ) + 1 )")},
        {"LET", QStringLiteral("x1 = (g.W - w)/2"), QStringLiteral("LET x1 = ( ( ( g.W - w ) ) / 2 )")},
        {"LET", QStringLiteral("LET a=INPUT DEFAULT year-10"), QStringLiteral("LET a = INPUT DEFAULT ( year - 10 )")},
        {"LET", QStringLiteral("LET a=INPUT "), QStringLiteral("LET a = INPUT")},
        {"LET", QStringLiteral("LET a=INPUT DEFAULT a DEFAULT b"), QStringLiteral("LET a = INPUT DEFAULT b")},
        {"LET", QStringLiteral("LET a=INPUT PROMPT a PROMPT b"), QStringLiteral("LET a = INPUT PROMPT b")},
        {"LET", QStringLiteral("LET a=INPUT DEFAULT a PROMPT b"), QStringLiteral("LET a = INPUT DEFAULT a PROMPT b")},
        {"LET", QStringLiteral("LET a=INPUT PROMPT a DEFAULT b"), QStringLiteral("LET a = INPUT DEFAULT b PROMPT a")},
        {"LET", QStringLiteral("LET a=b"), QStringLiteral("LET a = b")},
        {"LET", QStringLiteral("LET a[1]=b"), QStringLiteral("LET a ( 1 ) = b")},
        {"LET", QStringLiteral("LET a=b( )"), QStringLiteral("LET a = b ()")},
        {"LET", QStringLiteral("LET a=b()"), QStringLiteral("LET a = b ()")},
        {"LET", QStringLiteral("LET a=b(c)"), QStringLiteral("LET a = b ( c )")},
        {"LET", QStringLiteral("LET a=b[c]"), QStringLiteral("LET a = b ( c )")},
        {"LET", QStringLiteral("LET a=b(c,d)"), QStringLiteral("LET a = b ( c , d )")},
        {"LET", QStringLiteral("LET a=b(c,d,e)"), QStringLiteral("LET a = b ( c , d , e )")},
        {"LET", QStringLiteral("LET a=1.23"), QStringLiteral("LET a = 1.23")},
        {"LET", QStringLiteral("LET a=-1.23"), QStringLiteral("LET a = -1.23")},
        {"LET", QStringLiteral("LET a=.23"), QStringLiteral("LET a = 0.23")},
        {"LET", QStringLiteral("LET a=1.23E+023"), QStringLiteral("LET a = 1.23E+023")},
        {"LET", QStringLiteral("LET a=1.23E23"), QStringLiteral("LET a = 1.23E+023")},
        {"LET", QStringLiteral("LET a=∞"), QStringLiteral("LET a = ∞")},
        {"LET", QStringLiteral("LET a=-∞"), QStringLiteral("LET a = -∞")},
        {"LET", QStringLiteral("LET a= b**c**d"), QStringLiteral("LET a = ( b ** ( c ** d ) )")},
        {"LET", QStringLiteral("LET a=BLACK"), QStringLiteral("LET a = COLOR BLACK")},
        {"LET", QStringLiteral("LET a=0xF"), QStringLiteral("LET a = 15")},
        {"LET", QStringLiteral("LET a=0x100"), QStringLiteral("LET a = 256")},
        {"LET", QStringLiteral("LET a=0xFF"), QStringLiteral("LET a = 255")},
        {"LET", QStringLiteral("LET a=b"), QStringLiteral("LET a = b")},
        {"LET", QStringLiteral("LET a=-b"), QStringLiteral("LET a = ( 0 - b )")},
        {"LET", QStringLiteral("LET a=√b"), QStringLiteral("LET a = ( √ b )")},
        {"LET", QStringLiteral("LET a= LEN b"), QStringLiteral("LET a = ( LEN b )")},
        {"LET", QStringLiteral("LET a= -b"), QStringLiteral("LET a = ( 0 - b )")},
        {"LET", QStringLiteral("LET a= b**c"), QStringLiteral("LET a = ( b ** c )")},
        {"LET", QStringLiteral("LET a= b**c**d"), QStringLiteral("LET a = ( b ** ( c ** d ) )")},
        {"LET", QStringLiteral("LET a=b+c"), QStringLiteral("LET a = ( b + c )")},
        {"LET", QStringLiteral("LET a=b+c+d"), QStringLiteral("LET a = ( ( b + c ) + d )")},
        {"LET", QStringLiteral("LET a=b*c"), QStringLiteral("LET a = ( b * c )")},
        {"LET", QStringLiteral("LET a=b*c*d"), QStringLiteral("LET a = ( ( b * c ) * d )")},
        {"LET", QStringLiteral("LET a=b*c+d*e"), QStringLiteral("LET a = ( ( b * c ) + ( d * e ) )")},
        {"LET", QStringLiteral("LET a=b>c"), QStringLiteral("LET a = ( b > c )")},
        {"LET", QStringLiteral("LET a=b>=c"), QStringLiteral("LET a = ( b >= c )")},
        {"LET", QStringLiteral("LET a=b<>c"), QStringLiteral("LET a = ( b <> c )")},
        {"LET", QStringLiteral("LET a=b>c<>d"), QStringLiteral("LET a = ( ( b > c ) <> d )")},
        {"LET", QStringLiteral("LET a=NOT b"), QStringLiteral("LET a = ( NOT b )")},
        {"LET", QStringLiteral("LET a=b AND c"), QStringLiteral("LET a = ( b AND c )")},
        {"LET", QStringLiteral("LET a=b OR c"), QStringLiteral("LET a = ( b OR c )")},
        {"LET", QStringLiteral("LET a=b AND c OR d AND e"), QStringLiteral("LET a = ( ( b AND c ) OR ( d AND e ) )")},
        {"LET", QStringLiteral("LET a=INPUT"), QStringLiteral("LET a = INPUT")},
        {"LET", QStringLiteral("LET a=INPUT DEFAULT 10"), QStringLiteral("LET a = INPUT DEFAULT 10")},
        {"LET", QStringLiteral("LET a=INPUT PROMPT 20"), QStringLiteral("LET a = INPUT PROMPT 20")},
        {"LET", QStringLiteral("LET a=INPUT DEFAULT 10 PROMPT 20"),
         QStringLiteral("LET a = INPUT DEFAULT 10 PROMPT 20")},
        {"LET", QStringLiteral("LET a=b$"), QStringLiteral("LET a = b$")},
        {"LET", QStringLiteral("LET a=b.c"), QStringLiteral("LET a = b.c")},
        {"LET", QStringLiteral("LET a=b.cd.efg"), QStringLiteral("LET a = b.cd.efg")},
        {"LET", QStringLiteral("LET a=b.cd.efg.hijk"), QStringLiteral("LET a = b.cd.efg.hijk")},
        {"LET", QStringLiteral("LET a= 0x"), QStringLiteral("ERROR")},
        {"LET", QStringLiteral("LET a= ."), QStringLiteral("ERROR")},
        {"LET", QStringLiteral("LET a= .Escape"), QStringLiteral("ERROR")},
        {"NEXT", QStringLiteral("NEXT i"), QStringLiteral("NEXT i")},
        {"PAPER", QStringLiteral("PAPER 10"), QStringLiteral("PAPER 10")},
        {"PAPER", QStringLiteral("PAPER BLACK"), QStringLiteral("PAPER COLOR BLACK")},
        {"PAUSE", QStringLiteral("PAUSE 10"), QStringLiteral("PAUSE 10")},
        {"PLAY", QStringLiteral("PLAY ABC"), QStringLiteral("PLAY PLAY ABC")},
        {"PLAY", QStringLiteral("PLAY STOP"), QStringLiteral("PLAY STOP")},
        {"PLAY", QStringLiteral("PLAY WAIT"), QStringLiteral("PLAY WAIT")},
        {"PLAY", QStringLiteral("PLAY ONNOTE ABC"), QStringLiteral("PLAY ONNOTE ABC")},
        {"PRINT", QStringLiteral("IF (c>10) THEN PRINT c ELSE PRINT d"),
         QStringLiteral("IF ( ( ( c > 10 ) ) ) THEN PRINT c  ELSE PRINT d ")},
        {"PRINT", QStringLiteral("IF (c>10) THEN PRINT c, ELSE PRINT d"),
         QStringLiteral("IF ( ( ( c > 10 ) ) ) THEN PRINT c ,   ELSE PRINT d ")},
        {"PRINT", QStringLiteral("PRINT \"ABC\""), QStringLiteral("PRINT \"ABC\" ")},
        {"PRINT", QStringLiteral("PRINT 1,2"), QStringLiteral("PRINT 1 , 2 ")},
        {"PRINT", QStringLiteral("PRINT 1;2"), QStringLiteral("PRINT 1 ; 2 ")},
        {"PRINT", QStringLiteral("PRINT 1;2;"), QStringLiteral("PRINT 1 ; 2 ;  ")},
        {"PRINT", QStringLiteral("PRINT AT 1,2 3"), QStringLiteral("PRINT AT 1 , 2 3 ")},
        {"PRINT", QStringLiteral("PRINT AT 1,2 3 ; AT 4,5 6"), QStringLiteral("PRINT AT 1 , 2 3 AT 4 , 5 6 ")},
        {"RAND", QStringLiteral("RAND a"), QStringLiteral("RAND a")},
        {"RAND", QStringLiteral("RAND 10+20"), QStringLiteral("RAND ( 10 + 20 )")},
        {"READ", QStringLiteral("READ a"), QStringLiteral("READ a")},
        {"REM", QStringLiteral("REM this is a comment"), QStringLiteral("REM this is a comment")},
        {"REM", QStringLiteral("REM A"), QStringLiteral("REM A")},
        {"RETURN", QStringLiteral("RETURN"), QStringLiteral("RETURN")},
        {"RETURN", QStringLiteral("RETURN 10"), QStringLiteral("RETURN 10")},
        {"RETURN", QStringLiteral("RETURN 10+20"), QStringLiteral("RETURN ( 10 + 20 )")},
        {"SPEAK", QStringLiteral("SPEAK LIST VOICES"), QStringLiteral("SPEAK LIST VOICES")},
        {"SPEAK", QStringLiteral("SPEAK VOICE A 10"), QStringLiteral("SPEAK VOICE A 10")},
        {"SPEAK", QStringLiteral("SPEAK 10"), QStringLiteral("SPEAK 10")},
        {"STOP", QStringLiteral("END"), QStringLiteral("END")},
        {"STOP", QStringLiteral("STOP"), QStringLiteral("STOP")},
        {"STOP", QStringLiteral("STOP 10+20"), QStringLiteral("STOP ( 10 + 20 )")},
        {"STOP", QStringLiteral("END IF"), QStringLiteral("END IF")},
    };
    return pairs;
}

// Returns the sum of the failures from the table and from the sample files; 0 means that both
// parts passed.
int ParserTest::Test()
{
    const Lexer lexer;
    const StatementParser p(lexer);
    // A row of the table runs only if its group is named here, so a new group in StatementPairs
    // needs an entry in this list as well. The spelling must agree exactly.
    static const char* const groups[] = {
        "Additional", "NumberedLines", "ASSERT", "BEEP", "CALL",    "CLS",      "CONSOLE", "DATA",
        "DIM",        "DUMP",          "ELSE",   "FOR",  "FOREVER", "FUNCTION", "GLOBAL",  "GOTO_GOSUB",
        "IF",         "IMPORT",        "INPUT",  "LET",  "NEXT",    "PAPER",    "PAUSE",   "PLAY",
        "PRINT",      "RAND",          "READ",   "REM",  "RETURN",  "SPEAK",    "STOP",
    };
    int failures = 0;
    for (const char* group : groups)
        failures += TestGroup(p, group);
    // Adds at most 1, and does so when the sample folder or a file in it cannot be read.
    failures += TestAllMdFiles(p);
    return failures;
}

// Returns 0 for a pass and 1 for a failure, so that TestGroup can simply add the results.
int ParserTest::TestOneStatement(const StatementParser& p, const QString& statement, const QString& expected)
{
    const bool expectError = expected.startsWith(QStringLiteral("ERROR"));
    const ParserResultTuple result = p.ParseStatement(ROS(statement), StatementParser::ParseSwitches::Normal);
    // A refused line has no record to compare, so the outcome is settled here: it passes only
    // where the table expects an error.
    if (!result.IsSuccess())
        return expectError ? 0 : 1;
    // A success without a record gives an empty text, which then differs from the table's text
    // instead of crashing the test.
    const QString text = result.Result ? result.Result->ToString() : QString();
    if (text != expected)
        return expectError ? 0 : 1;
    return 0;
}

// Goes through the whole table and runs the rows of one group in table order. A group name that
// matches no row gives 0, the same as a group that passed.
int ParserTest::TestGroup(const StatementParser& p, const char* group)
{
    int failures = 0;
    // The names are compared by their characters with qstrcmp, since equal literals in the table
    // and in Test need not share one address.
    for (const StatementPair& pair : StatementPairs())
        if (qstrcmp(pair.Group, group) == 0)
            failures += TestOneStatement(p, pair.Statement, pair.Expected);
    return failures;
}

// Returns 0 to 2: one point if a line failed to parse, however many did, and one if the speed is
// too low.
int ParserTest::TestCompileSpeed(const StatementParser& p, int nlines)
{
    int errors = 0;
    const double linesPerMs = MeasureCompileSpeed(p, nlines, errors);
    int result = errors > 0 ? 1 : 0;
    // 500 lines per millisecond leaves 2 microseconds for a line. The result therefore depends on
    // the machine and the build, and not only on the parser.
    if (linesPerMs < 500.0)
        result += 1;
    return result;
}

// Returns lines per millisecond and overwrites errors with the number of lines that failed to
// parse; an earlier value in errors is lost.
double ParserTest::MeasureCompileSpeed(const StatementParser& p, int nlines, int& errors)
{
    QString text;
    // The text is built before the timer starts, so only splitting and parsing are measured. The
    // statement mixes AND and OR, so each line makes the parser group operators by precedence.
    for (int i = 0; i < nlines; ++i)
        text += QStringLiteral("LET a=b AND c OR d AND e\n");
    QElapsedTimer timer;
    timer.start();
    const auto lines = Lexer::SplitIntoLines(text);
    errors = 0;
    for (const auto& line : lines)
        if (!p.ParseStatement(ROS(line.second), StatementParser::ParseSwitches::Normal).IsSuccess())
            ++errors;
    // Nanoseconds are turned into milliseconds, with a floor of one nanosecond so that the
    // division below cannot be by zero.
    const double elapsedMs = std::max<double>(timer.nsecsElapsed() / 1e6, 1e-6);
    // Uses the number of lines that the split returned rather than nlines. 10000 lines in 10 ms
    // give 1000.
    return double(lines.size()) / elapsedMs;
}

// Runs the check on the DuDuzod folder below the installed folder, so the result depends on the
// installation as well as on the code.
int ParserTest::TestAllMdFiles(const StatementParser& p)
{
    return TestAllMdFilesIn(
        p, QDir(Ruvududor::platform::ApplicationData::InstalledFolder()).filePath(QStringLiteral("DuDuzod")));
}

// Parses the lines of the sample programs in one folder. The result tells only whether the folder
// and its files could be read: 0 if so, 1 if not. Lines that fail to parse raise the counters
// below and do not change the result.
int ParserTest::TestAllMdFilesIn(const StatementParser& p, const QString& directory)
{
    const QDir folder(directory);
    // A missing folder counts as a failure; otherwise the loop would find no files and the test
    // would pass without having read anything.
    if (!folder.exists())
        return 1;
    int nLines = 0, nParsed = 0, nUnknownStatement = 0, nOtherFailure = 0;
    QHash<QString, int> unknownWords;
    // Started before the files are listed, so the time covers reading and splitting as well as
    // parsing.
    QElapsedTimer timer;
    timer.start();
    // Takes the files directly in the folder, not those in subfolders, and sorts them by name so
    // that runs go in the same order.
    const QStringList files = folder.entryList({QStringLiteral("*.duduzod")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        // Gives up at the first file that cannot be opened; the files after it are not read.
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QString text = QString::fromUtf8(file.readAll());
        for (const UnparsedProgram& program : MdPackageFile::ParseMdFile(text)) {
            // A line is parsed by itself, without the lines around it, so this does not check
            // whether a block IF or a FOR is closed.
            for (const auto& line : Lexer::SplitIntoLines(program.Text)) {
                ++nLines;
                const ParserResultTuple result =
                    p.ParseStatement(ROS(line.second), StatementParser::ParseSwitches::Normal);
                if (result.IsSuccess()) {
                    ++nParsed;
                } else if (result.Status.Error.startsWith(QStringLiteral("Not a known statement"))) {
                    ++nUnknownStatement;
                    // The message splits at its blanks: "Not a known statement FOO" gives five
                    // parts, and the one at index 4 is FOO. The size test keeps a shorter message
                    // from reading past the end of the list.
                    const QStringList words = result.Status.Error.split(u' ');
                    if (words.size() > 4)
                        unknownWords[words.at(4)] += 1;
                } else {
                    ++nOtherFailure;
                }
            }
        }
    }
    // The figures are for a developer looking on in a debugger; nothing reports them.
    const double elapsedMs = std::max<double>(timer.nsecsElapsed() / 1e6, 1e-6);
    const double linesPerMs = nLines / elapsedMs;
    Q_UNUSED(linesPerMs);
    Q_UNUSED(nParsed);
    Q_UNUSED(nOtherFailure);
    return 0;
}

// Cuts the programs out of a Markdown text. A program is a level-three heading, which gives the
// name, and the first BASIC code block after it, which gives the code; a second block under the
// same heading is not read. Text without such a heading gives an empty list.
QList<UnparsedProgram> MdPackageFile::ParseMdFile(const QString& text)
{
    QList<UnparsedProgram> programs;
    // The line break is part of the pattern, so that ### counts only at the start of a line. It
    // also means that positions found with it point at the line break and not at the first #.
    const QString heading = QStringLiteral("\n### ");
    const QString openFence = QStringLiteral("```BASIC");
    const QString closeFence = QStringLiteral("\n```");
    qsizetype i = text.indexOf(heading);
    if (i <= 0)
        return programs;
    while (i >= 0) {
        // i + 4 is the blank after ###, so for an empty heading the search still finds the break
        // that ends the heading line itself.
        const qsizetype nameEnd = text.indexOf(u'\n', i + 4);
        if (nameEnd < 0)
            break;
        // The pattern is five characters long, so the name starts at i + 5 and runs up to the line
        // break. For a heading "Clock" it is five characters, with no break in it.
        const QString name = text.mid(i + 5, nameEnd - (i + 5));
        // When the opening or the closing fence is not found, the loop ends and the programs
        // collected so far are still returned.
        const qsizetype open = text.indexOf(openFence, nameEnd);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(closeFence, open);
        if (close < 0)
            break;
        // Skips the eight characters of the opening fence and the line break after it.
        const qsizetype codeStart = open + 9;
        // The code keeps its last line break, which is also the first character of the closing
        // pattern. For a block that holds only CLS, with its fence at 0, the code starts at 9 and
        // close is 12, so the length is 4: CLS and the break. An empty block has close at 8, which
        // gives length 0.
        const QString code = codeStart <= close + 1 ? text.mid(codeStart, close + 1 - codeStart) : QString();
        programs.append({name, code});
        i = text.indexOf(heading, i + 10);
    }
    return programs;
}

} // namespace DuDuzod
