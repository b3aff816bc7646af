// Compiles and runs one program file headless, as the program tests do:
// prints the console lines, then "=> " and the run's result. The compile and
// run times go to standard error. Exit status 0 when the run ends OK.
// --objects installs the run-time library first (the System object traces
// every statement), as the application does.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/RunResult.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/rtl/RunTimeLibrary.h"
#include "duduzod/statements/TextConsole.h"
#include "platform/Cancellation.h"
#include "platform/NumberFormat.h"

using namespace DuDuzod;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool objects = argc == 3 && QByteArray(argv[1]) == "--objects";
    if (argc != 2 && !objects) {
        std::fprintf(stderr, "usage: bench_run [--objects] PROGRAM.bas\n");
        return 1;
    }
    const char* path = argv[argc - 1];
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_run: cannot read %s\n", path);
        return 1;
    }
    QString code = QString::fromUtf8(file.readAll());
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());

    TextConsole console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    // Streamed, so a program that prints (or warns) without end runs in
    // constant memory, as it does on the app's screen.
    console.LineSink = [](const QString& line) {
        std::fputs(line.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
    };
    if (objects) {
        InstallRunTimeLibrary();
        RegisterRunTimeObjects(*connections, nullptr);
    }

    QElapsedTimer timer;
    timer.start();
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
    const double compileSeconds = double(timer.nsecsElapsed()) / 1e9;
    for (const auto& error : compiled.Errors)
        console.Console(QStringLiteral("ERROR: line %1 error %2").arg(error.line).arg(error.message));

    Ruvududor::platform::CancellationTokenSource source;
    timer.restart();
    compiled.Program->RunAsync(source.Token(), false);
    const double runSeconds = double(timer.nsecsElapsed()) / 1e9;

    const RunResult result = compiled.Program->GetRunResult();
    console.LineSink = nullptr;
    QStringList lines = console.Lines();
    lines.append(QStringLiteral("=> ") + result.ToString());
    std::fputs(lines.join(QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "compile %.6f s\nrun %.6f s\n", compileSeconds, runSeconds);
    return result.Status == RunStatus::OK && compiled.Errors.isEmpty() ? 0 : 1;
}
