/*
 * Turns program text into a linked, runnable program, a list of errors and timings. The statement
 * adapter makes lines from the text, and a ProgramLinker writes them straight into the new
 * program's statement, error, label and function tables. Lines in error then become CompileError
 * records and console text, and a summary ends the output. One ErrorLogger scope spans the whole
 * compile, and the count its log gathers is added to the summary. A hook in the default
 * ProgramContext lets holders of a context compile along the same path.
 */
#include "duduzod/compiler/DuDuzodCompiler.h"

#include "duduzod/compiler/DuDuzodStatementAdapter.h"
#include "duduzod/compiler/ProgramLinker.h"
#include "duduzod/interpreter/ErrorLogger.h"
#include "duduzod/interpreter/IConsole.h"
#include "duduzod/interpreter/NumericFunction.h"
#include "duduzod/interpreter/SharedNames.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"

#include <QElapsedTimer>

namespace DuDuzod {

namespace {
double Ms(qint64 nanoseconds)
{
    return static_cast<double>(nanoseconds) / 1.0e6;
}

const bool hooksInstalled = (DuDuzodCompiler::InstallHooks(), true);
} // namespace

void DuDuzodCompiler::InstallHooks()
{
    // Set once, when the program starts; a test that wants others uses a
    // context of its own.
    ProgramContext::Default().Compile = [](const ProgramContextPtr& context,
                                           std::shared_ptr<QvGlobalConnections> connections, IConsole* console,
                                           const QString& code) {
        // The hook has no QvProgram to pass on and returns the program alone; the CompileError
        // records of the result are dropped here.
        return CompileAsync(context, std::move(connections), console, nullptr, code).Program;
    };
}

CompileResult DuDuzodCompiler::CompileAsync(std::shared_ptr<QvGlobalConnections> connections, IConsole* console,
                                            std::shared_ptr<QvProgram> program, const QString& code)
{
    return CompileAsync(nullptr, std::move(connections), console, std::move(program), code);
}

CompileResult DuDuzodCompiler::CompileAsync(const ProgramContextPtr& programContext,
                                            std::shared_ptr<QvGlobalConnections> connections, IConsole* console,
                                            std::shared_ptr<QvProgram> program, const QString& code)
{
    (void)hooksInstalled;
    // Once, at the first use: by then every hook variable is initialized
    // (a static initializer of another file may run before they are).
    static const bool installedOnce = (InstallHooks(), true);
    (void)installedOnce;
    QElapsedTimer clock;
    clock.start();
    CompileResult result;
    // Create errors reach the compile console and the run's console.
    CompileLog log;
    log.Console = console;
    // A raw pointer is enough: the connections parameter holds the object for the whole call,
    // which is also why it is copied, not moved, into the run context below.
    log.Connections = connections.get();
    const ErrorLogger::Scope logScope(log);

    bool failed = false;
    // Made before the try block, so that the error loop below and the caller have a program even
    // when parsing or linking throws.
    result.Program = std::make_shared<DuDuzodProgram>(nullptr);
    try {
        DuDuzodStatementAdapter adapter;
        const QList<FullStatementPtr> lines = adapter.Parse(code);
        QvRunContext& context = result.Program->QvContext();
        // The linker keeps references to these tables and fills the program in place; lines linked
        // before an exception therefore stay in it.
        ProgramLinker linker(result.Program->Statements, result.Program->ErrorStatements, context.LineNumbers,
                             context.Functions);
        for (const auto& line : lines)
            linker.AddStatement(line);
        // Counts the block IFs still waiting for their end: a text that opens two and closes one
        // leaves 1.
        result.Program->IfNesting = linker.OpenIfBlocks();
        context.ExternalConnections = connections;
        context.ProgramRunContext->Context = programContext ? programContext : ProgramContext::DefaultPtr();
        result.Program->QvProgramRecord = program;
    } catch (const std::exception&) {
        failed = true;
        QvRunContext::AddError(QStringLiteral("Code compiles but cannot run (A)"));
    }

    qint64 mark = clock.nsecsElapsed();
    result.ParseTime = Ms(mark);
    const qint64 second = clock.nsecsElapsed();
    result.EvalTime = Ms(second - mark);
    mark = second;

    for (const auto& line : result.Program->ErrorStatements) {
        if (!line)
            continue;
        QString message;
        // A line without a statement gets this general text whatever its own error says; a listed
        // line with a statement and no error text is passed over.
        if (!line->Statement)
            message = QStringLiteral("Line did not compile correctly");
        else if (!line->StatementError.isEmpty())
            message = line->StatementError;
        else
            continue;
        if (console)
            console->Console(QStringLiteral("ERROR: line %1 error %2").arg(line->SourceCodeLine).arg(message));
        CompileError error;
        error.charindex = 0;
        error.line = line->SourceCodeLine;
        error.column = 1;
        error.message = message;
        result.Errors.append(error);
    }
    if (failed) {
        // A failed compile never reads as a clean one.
        CompileError error;
        error.line = 0;
        error.column = 1;
        error.message = QStringLiteral("Code compiles but cannot run (A)");
        if (console)
            console->Console(QStringLiteral("ERROR: line %1 error %2").arg(error.line).arg(error.message));
        result.Errors.append(error);
    }

    if (console) {
        // Logged create errors and reported lines are added up: two logged and one bad line print
        // "PARSE: 3 errors". The statement count is shown only when the sum is zero.
        const int total = log.NError + static_cast<int>(result.Errors.size());
        if (total == 0)
            console->Console(
                QStringLiteral("PARSE: %1 errors %2 statements").arg(0).arg(result.Program->Statements.size()));
        else
            console->Console(QStringLiteral("PARSE: %1 errors").arg(total));
    }
    result.PrintTime = Ms(clock.nsecsElapsed() - mark);
    SharedNames::Release();
    return result;
}

} // namespace DuDuzod
