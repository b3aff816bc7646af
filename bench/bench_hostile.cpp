// Hostile programs as text, compiled and run end to end: the time each takes
// and how far the process's peak memory grew while it ran. Each shape runs
// in a child process of its own, so one shape's peak is not another's.
// Run with no argument for all shapes, or with a shape's name.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/statements/TextConsole.h"

using namespace DuDuzod;

namespace {

// ru_maxrss is a high-water mark, in kilobytes on Linux: it does not go down when memory is freed.
// That is why a second shape in the same process could not be measured on its own.
long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The code is a function and not a ready text, so a process builds just the program it runs. The
// parent, which builds none, stays small.
struct Shape {
    const char* name;
    QString (*code)();
};

// Decodes the text as UTF-8, which the line continuation sign ↵ needs. "+1" repeated 500,000 times
// gives the million characters of line-1MB.
QString Repeat(const char* text, int count)
{
    return QString::fromUtf8(text).repeated(count);
}

const Shape shapes[] = {
    {"cycle-loop", [] { return QStringLiteral("FOR i = 1 TO 2000\nDIM A(10000)\nA.Add(A)\nNEXT i\n"); }},
    {"mutual-cycles",
     [] { return QStringLiteral("FOR i = 1 TO 2000\nDIM A(10000)\nDIM B(10)\nA.Add(B)\nB.Add(A)\nNEXT i\n"); }},
    {"text-concat", [] { return QStringLiteral("s$ = \"\"\nFOR i = 1 TO 200000\ns$ = s$ + \"x\"\nNEXT i\n"); }},
    {"continued-lines", [] { return QStringLiteral("x = 1") + Repeat(" + 1 ↵\n", 20000) + QStringLiteral("\n"); }},
    {"sum-90000", [] { return QStringLiteral("x = 1") + Repeat("+1", 90000) + QStringLiteral("\n"); }},
    {"line-1MB", [] { return QStringLiteral("x = 1") + Repeat("+1", 500000) + QStringLiteral("\n"); }},
    {"add-past-limit", [] { return QStringLiteral("DIM A(1)\nFOR i = 1 TO 11000000\nA.Add(i)\nNEXT i\n"); }},
    {"list-chain", [] { return QStringLiteral("DIM A(1)\nFOR i = 1 TO 200000\nDIM B(1)\nB(1) = A\nA = B\nNEXT i\n"); }},
};

int RunShape(const Shape& shape)
{
    const QString code = shape.code();
    // Read after the program text is built, so the text is already in the starting peak. A peak of
    // 40 MB here and 100 MB after the run prints as grown by 60 MB.
    const long before = PeakKb();
    auto connections = std::make_shared<QvGlobalConnections>();
    TextConsole console;
    connections->DoConsole = &console;
    QElapsedTimer timer;
    timer.start();
    {
        const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
        compiled.Program->RunAsync({}, false);
        const QString result = compiled.Program->GetRunResult().ToString();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("%-18s %8.3f s  peak %7.1f MB (grew %7.1f MB)  %s\n", shape.name, seconds, PeakKb() / 1024.0,
                    (PeakKb() - before) / 1024.0, result.left(60).toUtf8().constData());
    }
    // The console is declared after connections and so destroyed first; clearing the pointer keeps
    // connections from holding the address of a dead object.
    connections->DoConsole = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // With a name this is the child that runs one shape; without one it is the parent, which
    // starts this same executable once for each shape.
    if (argc > 1) {
        for (const Shape& shape : shapes)
            if (std::strcmp(argv[1], shape.name) == 0)
                return RunShape(shape);
        std::fprintf(stderr, "no shape %s\n", argv[1]);
        return 1;
    }
    for (const Shape& shape : shapes) {
        QProcess child;
        // The child writes straight to the parent's output, so its result line needs no reading or
        // copying here.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromUtf8(shape.name)});
        // -1 means no time limit, however long a shape takes. Waiting also keeps the shapes from
        // running side by side and disturbing each other's times.
        child.waitForFinished(-1);
        std::fflush(stdout);
    }
    return 0;
}
