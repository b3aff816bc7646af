// The language front end alone: a generated program of many statement kinds
// is lexed word by word, then lexed and parsed by the program parser; last
// the parser self-test's own speed measurement. Prints lines per millisecond.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParsedResult.h"
#include "duduzod/parser/ParserTest.h"
#include "duduzod/parser/ProgramParser.h"
#include "duduzod/parser/StatementParser.h"

using namespace DuDuzod;

namespace {

// Statements and expressions of every kind the parser reads.
QString GeneratedProgram(int lines)
{
    // Each pass of the loop adds a block of 28 lines, the empty one at its end included. For 10000
    // lines that takes 358 passes, 10024 lines, of which the last 24 are cut off again.
    QStringList out;
    int n = 0;
    while (out.size() < lines) {
        ++n;
        const QString k = QString::number(n);
        out << QStringLiteral("FUNCTION f") + k + QStringLiteral("(a, b, c)")
            << QStringLiteral("IF (a > b AND NOT c = 0) THEN") << QStringLiteral("RETURN a * 2 + b ** 2 ** c - √b")
            << QStringLiteral("END IF") << QStringLiteral("RETURN (b - a) / 3 × c² + LEN STR$(a)")
            << QStringLiteral("x") + k + QStringLiteral(" = f") + k + QStringLiteral("(") + k +
                   QStringLiteral(", 7, -1.5E+03) + Math.Sqrt(") + k + QStringLiteral(")")
            << QStringLiteral("LET y = INPUT DEFAULT 0x1F PROMPT \"value of y\"")
            << QStringLiteral("LET memory[") + k + QStringLiteral("] = memory[0] + 1")
            << QStringLiteral("FOR i = 1 TO 10 STEP 2") << QStringLiteral("IF i = 2 THEN PRINT i ELSE PRINT -i")
            << QStringLiteral("s$ = \"item \" + STR$(i) + \" of ") + k + QStringLiteral("\"")
            << QStringLiteral("NEXT i")
            << QString::number(1000 + n) + QStringLiteral(" DATA ") + k + QStringLiteral(", 2.5, \"text\"")
            << QStringLiteral("GOSUB ") + QString::number(1000 + n)
            << QStringLiteral("PRINT AT 1, 2 x") + k + QStringLiteral("; \" \", s$")
            << QStringLiteral("ASSERT (x") + k + QStringLiteral(" <> y * 2)") << QStringLiteral("CLS RED GREEN")
            << QStringLiteral("PAPER BLACK") << QStringLiteral("DIM a(10, 20)") << QStringLiteral("GLOBAL g, h")
            << QStringLiteral("CALL Screen.Graphics(1, 2)") << QStringLiteral("CONSOLE a, b")
            << QStringLiteral("BEEP 100, 440") << QStringLiteral("PLAY \"CDE\"") << QStringLiteral("STOP a < b < c")
            << QStringLiteral("READ p, q") << QStringLiteral("REM part ") + k << QString();
    }
    // The cut may fall inside a block. With 10000 lines, 4 lines of the last block remain, so the
    // text ends at the END IF of a function whose later lines are gone.
    while (out.size() > lines)
        out.removeLast();
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Runs f the given number of times and returns the shortest time in milliseconds, since other load
// on the machine can only lengthen a round. With rounds 0, f is never called and the start value
// 1e300 comes back, so a caller that skips a measurement must not print the result.
template <typename F>
double BestMs(int rounds, F f)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lines = 10000;
    const int rounds = 7;
    // Built once, outside every timed section, so that joining the strings does not count as
    // lexing or parsing time.
    const QString code = GeneratedProgram(lines);

    if (argc > 1 && QByteArray(argv[1]) == "--errors") {
        // The generated lines that do not parse, to keep the program realistic.
        const QList<ParsedResultPtr> records = ProgramParser::Parse(GeneratedProgram(60));
        // A failure shows in one of two ways: as an error text on a record, or as a record of the
        // parse error type. The second may have no error text, so its ToString is printed instead.
        for (const ParsedResultPtr& record : records)
            if (!record->StatementError.isNull() || dynamic_cast<const ParsedParseError*>(record.get()))
                std::printf("line %d: %s\n", record->SourceCodeLine,
                            qPrintable(record->StatementError.isNull() ? record->ToString() : record->StatementError));
        return 0;
    }

    // --self-test [lines]: only the self-test's measurement, for profiling it;
    // with a count, one measurement of that many lines.
    const bool selfTestOnly = argc > 1 && QByteArray(argv[1]) == "--self-test";
    // toInt gives 0 for text that is no number, and then the full series of self-test sizes runs
    // as if no count had been given.
    const int selfTestLines = selfTestOnly && argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    // --lex: only the lexing, for profiling it; --parse: only the program parser.
    const bool lexOnly = argc > 1 && QByteArray(argv[1]) == "--lex";
    const bool parseOnly = argc > 1 && QByteArray(argv[1]) == "--parse";

    long long words = 0;
    // Zero rounds skip the lexing, --lex runs 70 rounds to give a profiler enough to sample, and
    // otherwise there are 7.
    const double lexMs = BestMs(selfTestOnly || parseOnly ? 0
                                : lexOnly                 ? 10 * rounds
                                                          : rounds,
                                [&] {
                                    const Lexer lexer;
                                    // Reset in each round, so the figure printed is the words of
                                    // one pass over the program and not the sum of all rounds.
                                    words = 0;
                                    for (const auto& line : Lexer::SplitIntoLines(code)) {
                                        ROS span(line.second);
                                        for (;;) {
                                            const LexerResultTuple r = lexer.LexWordSkipWS(span);
                                            ++words;
                                            // The word is counted before this test, so a line adds
                                            // at least one, even when its first word fails to lex.
                                            // The remaining span is looked at only after a
                                            // success.
                                            if (!r.IsSuccess() || r.RemainingSpan->IsEmpty())
                                                break;
                                            span = *r.RemainingSpan;
                                        }
                                    }
                                });
    // Without a measurement lexMs is still 1e300, so the line is left out.
    if (!selfTestOnly && !parseOnly)
        std::printf("%-34s %7d lines %9lld words %8.2f ms %9.0f lines/ms\n", "lex (LexWordSkipWS)", lines, words, lexMs,
                    lines / lexMs);
    if (lexOnly)
        return 0;

    int errors = 0;
    // As with the words, the error count starts again in each round and ends as that of the last
    // one. Counting the errors is inside the timed part.
    const double parseMs = BestMs(selfTestOnly ? 0 : rounds, [&] {
        const QList<ParsedResultPtr> records = ProgramParser::Parse(code);
        errors = 0;
        for (const ParsedResultPtr& record : records)
            if (!record->StatementError.isNull() || dynamic_cast<const ParsedParseError*>(record.get()))
                ++errors;
    });
    if (!selfTestOnly)
        std::printf("%-34s %7d lines %9d errs  %8.2f ms %9.0f lines/ms\n", "lex + parse (ProgramParser)", lines, errors,
                    parseMs, lines / parseMs);
    if (parseOnly)
        return 0;

    // Reached without an option or with --self-test. The lexer is declared before the parser built
    // on it, and so is destroyed after it.
    const Lexer lexer;
    const StatementParser parser(lexer);
    if (selfTestLines > 0) {
        int failed = 0;
        const double speed = ParserTest::MeasureCompileSpeed(parser, selfTestLines, failed);
        std::printf("self-test speed, %6d lines          %d errs  %23.0f lines/ms\n", selfTestLines, failed, speed);
        return 0;
    }
    // These are speeds and not times, so the best round is the largest value, starting from 0. The
    // figure from TestCompileSpeed comes from a further call of its own, made after the rounds.
    for (int nlines : {1000, 10000, 100000}) {
        double best = 0;
        int failed = 0;
        for (int r = 0; r < rounds; ++r)
            best = std::max(best, ParserTest::MeasureCompileSpeed(parser, nlines, failed));
        std::printf("self-test speed, %6d lines          %d errs  %23.0f lines/ms  (TestCompileSpeed gives %d)\n",
                    nlines, failed, best, ParserTest::TestCompileSpeed(parser, nlines));
    }
    return 0;
}
