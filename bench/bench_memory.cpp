// Memory of programs given as text: the resident memory a compiled program
// of 50,000 generated lines adds, per source line, and the peak memory of the
// sum loop after 300,000 and after 3,000,000 steps (it must not grow with the
// number of steps).
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <malloc.h>
#include <fstream>
#include <string>

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/statements/TextConsole.h"
#include "GeneratedProgram.h"

using namespace DuDuzod;

namespace {

// Resident and peak resident memory of this process, in KB.
std::pair<long, long> Memory()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    long rss = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::stol(line.substr(6));
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::stol(line.substr(6));
    }
    return {rss, peak};
}

long LoopPeak(int steps)
{
    auto connections = std::make_shared<QvGlobalConnections>();
    TextConsole console;
    connections->DoConsole = &console;
    const QString code =
        QStringLiteral("S = 0\nFOR I = 1 TO %1\nS = S + Math.Mod(I * I, 7)\nNEXT I\nSTOP S\n").arg(steps);
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
    compiled.Program->RunAsync({}, false);
    return Memory().second;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    const long shortPeak = LoopPeak(300000);
    const long longPeak = LoopPeak(3000000);
    std::printf("%-34s %8ld KB peak after 300,000 steps, %8ld KB after 3,000,000\n", "sum loop", shortPeak, longPeak);

    const int lines = 50000;
    const QString code = GeneratedProgram(lines);
    // Memory the compiler freed goes back first: what remains is the program's.
    malloc_trim(0);
    const long before = Memory().first;
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(nullptr, nullptr, nullptr, code);
    malloc_trim(0);
    const long after = Memory().first;
    std::printf("%-34s %8ld KB for %d lines, %8.0f bytes per line (%lld top-level statements, %lld errors)\n",
                "compiled program", after - before, lines, (after - before) * 1024.0 / lines,
                static_cast<long long>(compiled.Program->Statements.size()),
                static_cast<long long>(compiled.Errors.size()));
    return 0;
}
