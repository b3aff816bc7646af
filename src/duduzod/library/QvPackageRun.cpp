// Running a program through its package: one run at a time per package.
#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/IConsole.h"
#include "duduzod/interpreter/ProgramContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/statements/DataStatements.h"
#include "platform/Cancellation.h"

#include <QScopeGuard>

namespace DuDuzod {

namespace {
// The comma operator drops the void result and yields true, so initializing a constant is enough
// to run InstallHooks while this file's static data is set up.
const bool hooksInstalled = (QvPackage::InstallHooks(), true);

// Either the connections or their console may be null. The text is then dropped, and the error
// value the caller returns is the sole report.
void ToConsole(const std::shared_ptr<QvGlobalConnections>& connections, const QString& text)
{
    if (connections && connections->DoConsole)
        connections->DoConsole->Console(text);
}

} // namespace

// Each call assigns the same capture-free lambda, so repeating it changes nothing. The hook
// answers nullopt for an unknown name but an empty string for a program with empty code, so the
// two cases stay distinct.
void QvPackage::InstallHooks()
{
    ProgramContext::Default().FindProgram = [](QvPackage& package, const QString& name) -> std::optional<QString> {
        const QvProgramPtr program = package.GetProgram(name);
        if (!program)
            return std::nullopt;
        return program->Code();
    };
}

// RunAsync raises this count for a start it then refuses as well, so it can pass 1 while a single
// program runs.
int QvPackage::NPrograms() const
{
    std::lock_guard<std::mutex> guard(runLock);
    return nPrograms;
}

// Compiles the stored code anew on each call, then passes the result to RunAsync without keeping
// variables. Error 2 means that no program has this name, error 1 that it did not compile.
QvValue QvPackage::RunByNameAsync(const std::shared_ptr<QvGlobalConnections>& externalConnections,
                                  const QString& programname, Ruvududor::platform::CancellationTokenSource* cts)
{
    const QvProgramPtr program = GetProgram(programname);
    if (!program) {
        const QString text = QStringLiteral("ERROR: unable to find program ") + programname;
        ToConsole(externalConnections, text);
        return QvValue::MakeError(2, text);
    }
    if (externalConnections)
        externalConnections->Package = weak_from_this().lock();
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(
        externalConnections, externalConnections ? externalConnections->DoConsole : nullptr, program, program->Code());
    if (!compiled.Program) {
        const QString text = QStringLiteral("ERROR: unable to compile that program");
        ToConsole(externalConnections, text);
        return QvValue::MakeError(1, text);
    }
    return RunAsync(externalConnections, compiled.Program, cts, false);
}

QvValue QvPackage::RunAsync(const std::shared_ptr<QvGlobalConnections>& externalConnections,
                            const std::shared_ptr<DuDuzodProgram>& program,
                            Ruvududor::platform::CancellationTokenSource* cts, bool keepVariables)
{
    (void)hooksInstalled;
    // Once, at the first use: by then every hook variable is initialized
    // (a static initializer of another file may run before they are).
    static const bool installedOnce = (InstallHooks(), true);
    (void)installedOnce;
    if (!program)
        return QvValue();
    // Raising and reading the count under one lock decides who runs: the caller that gets 1 goes
    // ahead, while one that comes during that run gets 2 or more, which becomes its error code.
    int count = 0;
    {
        std::lock_guard<std::mutex> guard(runLock);
        count = ++nPrograms;
    }
    // Set up right after the increment so that a refusal or an exception also gives the count
    // back. A count left too high would make the package refuse every later start.
    const auto release = qScopeGuard([this] {
        std::lock_guard<std::mutex> guard(runLock);
        --nPrograms;
    });

    QvRunContext& context = program->QvContext();
    if (count == 1) {
        IDoStopProgram* stop = externalConnections ? externalConnections->DoStopProgram : nullptr;
        if (externalConnections)
            externalConnections->Package = weak_from_this().lock();
        if (stop) {
            stop->SetStopProgramCancellationTokenSource(cts);
            stop->SetStopProgramVisibility(Visibility::Visible);
        }
        // The stop control is handed back even when the run throws.
        running.append(program.get());
        // This inner guard ends before the outer one, so the program leaves the list and the stop
        // control is collapsed before the count drops and lets another start through.
        const auto hide = qScopeGuard([this, stop, &program] {
            running.removeOne(program.get());
            if (stop)
                stop->SetStopProgramVisibility(Visibility::Collapsed);
        });
        program->RunAsync(cts ? cts->Token() : Ruvududor::platform::CancellationToken(), keepVariables);
    } else {
        const QvValue refused = QvValue::MakeError(count, QStringLiteral("There is already a program running"));
        // The program that runs keeps its own value: a refused second start
        // of the same program must not become the first run's result.
        if (running.contains(program.get()))
            return refused;
        // A program that is not running takes the refusal as its own result, which the last line
        // then copies out.
        context.ReturnValue = std::make_shared<QvValue>(refused);
    }
    return context.ReturnValue ? QvValue(*context.ReturnValue) : QvValue();
}

} // namespace DuDuzod

namespace DuDuzod {

// Climbs the Parent links because the list holds whole programs, whose contexts are the outermost
// ones: a context two calls deep still gives the name of the program that was started. The result
// is empty when no running program matches or the match has no record.
QString QvPackage::RunningProgramName(const QvRunContext& context) const
{
    const QvRunContext* root = &context;
    while (root->Parent)
        root = root->Parent;
    std::lock_guard<std::mutex> guard(runLock);
    for (const DuDuzodProgram* program : running)
        if (&const_cast<DuDuzodProgram*>(program)->QvContext() == root && program->QvProgramRecord)
            return program->QvProgramRecord->Name();
    return {};
}

} // namespace DuDuzod
