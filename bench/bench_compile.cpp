// Programs as text, compiled and run end to end: the loops of
// bench_interpreter.cpp (see loop.lua and loop.py), then the compile time of
// a generated 10,000-line program. Prints statements per second and lines
// compiled per second.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/statements/TextConsole.h"
#include "duduzod/values/QvValue.h"
#include "GeneratedProgram.h"

using namespace DuDuzod;

namespace {

// The timer starts before compilation and stops after the run, so the statements per second
// include the compile time. The statement count comes from the program's own tracing counters,
// read once the run is over. The variable called resultName is then fetched as a number, which
// lets the caller print something that shows the loop did its work.
double RunText(const char* what, const QString& code, const QString& resultName)
{
    auto connections = std::make_shared<QvGlobalConnections>();
    TextConsole console;
    connections->DoConsole = &console;
    QElapsedTimer timer;
    timer.start();
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
    compiled.Program->RunAsync({}, false);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const int statements = compiled.Program->QvContext().ProgramRunContext->Tracing->CurrCount.NStatement;
    std::printf("%-28s %10d statements  %7.3f s  %12.0f statements/s\n", what, statements, seconds,
                statements / seconds);
    return compiled.Program->QvContext().GetValue(resultName, 0)->AsDouble();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // The printed sum can be checked by hand: the squares modulo 7 repeat as 1, 4, 2, 2, 4, 1, 0,
    // which add up to 14. Three million steps are 428,571 such groups and three steps more, giving
    // 5,999,994 + 7 = 6,000,001.
    const double sum = RunText(
        "sum of i*i MOD 7", QStringLiteral("sum = 0\nFOR i = 1 TO 3000000\nsum = sum + Math.Mod(i * i, 7)\nNEXT i\n"),
        QStringLiteral("sum"));
    std::printf("  sum = %.0f\n", sum);

    // Emptying the text at 100 characters keeps it short, so the loop measures many small joins
    // and not the copying of one ever longer text.
    const double last = RunText(
        "text concatenation",
        QStringLiteral("s = \"\"\nFOR i = 1 TO 1000000\ns = s + \"x\"\nIF LEN(s) >= 100 THEN s = \"\"\nNEXT i\n"),
        QStringLiteral("i"));
    std::printf("  i = %.0f\n", last);

    const int lines = 10000;
    // A part of the generated program has 14 lines, so 10,000 lines are 714 whole parts and the
    // first four lines of the next, which ends at its END IF.
    const QString code = GeneratedProgram(lines);
    const int rounds = 5;
    // Larger than a real time could be, so the first round replaces it.
    double best = 1e300;
    int errors = 0;
    qsizetype statements = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const CompileResult compiled = DuDuzodCompiler::CompileAsync(nullptr, nullptr, nullptr, code);
        // Taken before compiled goes out of scope at the end of the round, so freeing the program
        // is not counted.
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        errors = static_cast<int>(compiled.Errors.size());
        statements = compiled.Program->Statements.size();
    }
    std::printf("%-28s %10d lines       %7.3f s  %12.0f lines/s  (best of %d; %lld top-level statements, %d errors)\n",
                "compile 10,000 lines", lines, best, lines / best, rounds, static_cast<long long>(statements), errors);
    return 0;
}
