/*
 * Compiles a program, calls its functions whose names begin with "TEST", and turns what happens
 * into pass and fail outcomes. The program, package and library entry points each own a local
 * result and hand it by reference to RunProgramTest, which does the work and returns when the
 * program is done. While it runs, the runner points at that result, so outcomes that arrive
 * through the ProgramContext hooks land in the same list as those judged from return values.
 * Cancellation travels as the Stopped flag, which the loops check before each further program.
 */
#include "duduzod/library/TestRunner.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/ProgramContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/statements/DataStatements.h"
#include "duduzod/values/QvValue.h"
#include "platform/Cancellation.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include <QScopeGuard>

namespace DuDuzod {

namespace {

// The comma expression gives the call a value, so it can run as part of static initialization.
const bool hooksInstalled = (TestRunner::InstallHooks(), true);

// Begins and ends with a line feed, so the marker stands on its own line and the marked text still
// meets the rule that Checked keeps.
const QString kBadFormat = QStringLiteral("\nAND THE ERROR STRING HAS AN INVALID FORMAT!\n");

QString Checked(const QString& text)
{
    // ToString joins outcomes with no separator, so each one has to end its own line. "abc"
    // becomes "abc", the marker line and a final line feed; "abc\n" passes unchanged.
    return text.endsWith(QLatin1Char('\n')) ? text : text + kBadFormat;
}

QString NumberText(double value)
{
    // Goes through QvValue so that a number in a message has the same text as the value has
    // elsewhere in the language.
    return QvValue(value).AsString();
}

QString NameOf(const QvPackagePtr& package)
{
    return package ? package->Name() : QString();
}

// Shows the wait cursor while it lives (only where there is a screen).
class WaitCursor {
public:
    // The cast gives null both for a console application and when there is no application object,
    // and the cursor is then left alone.
    WaitCursor() : shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        // Qt keeps override cursors on a stack, so each set needs exactly one restore; shown
        // repeats the constructor's decision.
        if (shown)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and pop an override that belongs to someone
    // else.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown;
};

} // namespace

// Plain assignments of lambdas that capture nothing: each acts on the runner it is given, so
// installing them again changes nothing.
void TestRunner::InstallHooks()
{
    ProgramContext& context = ProgramContext::Default();
    context.RunnerName = [](TestRunner& runner) { return runner.FunctionProgramAndPackageName; };
    context.AddTestPass = [](TestRunner& runner, const QString& text) { runner.AddTestPass(text); };
    context.AddTestError = [](TestRunner& runner, const QString& text) { runner.AddTestError(text); };
}

// ---- results ----

void TestRunner::TestResult::AddTestError(const QString& text)
{
    // A failure raises both counters, so the number of passes is NTest - NError.
    ++NTest;
    ++NError;
    AllResults.append({false, Checked(text)});
}

void TestRunner::TestResult::AddTestPass(const QString& text)
{
    ++NTest;
    AllResults.append({true, Checked(text)});
}

QString TestRunner::TestResult::Title() const
{
    // Stopped is tested first: a stop before the first outcome would otherwise read as a run
    // without tests. Zero tests counts as a failure, not as success.
    if (Stopped)
        return QStringLiteral("✘: STOPPED: %1 errors in %2 tests before the stop").arg(NError).arg(NTest);
    if (NTest == 0)
        return QStringLiteral("✘: ERROR: No tests were run");
    if (NError == 0)
        return QStringLiteral("✔: %1 tests run").arg(NTest);
    return QStringLiteral("✘: ERROR: %1 errors in %2 tests").arg(NError).arg(NTest);
}

QString TestRunner::TestResult::ToString()
{
    // Only "a failed and b passed" puts a before b, so equal outcomes keep the order in which they
    // ran: pass A, fail B, pass C, fail D becomes B, D, A, C.
    std::stable_sort(AllResults.begin(), AllResults.end(),
                     [](const SingleTestResult& a, const SingleTestResult& b) { return !a.IsPass && b.IsPass; });
    QString details;
    for (const SingleTestResult& single : AllResults)
        details += single.Result;
    if (Stopped)
        return Title() + QLatin1Char('\n') + details;
    if (NTest == 0)
        return QStringLiteral("✘: ERROR: No tests were run");
    if (NError == 0)
        return QStringLiteral("✔: Ran %1 tests\n").arg(NTest) + details;
    return QStringLiteral("%1 ERRORS when running tests\n").arg(NError) + details;
}

// ---- the runner ----

void TestRunner::AddTestError(const QString& text)
{
    // Outside a program's tests there is no record to write to, and the outcome is dropped.
    if (CurrTestResult)
        CurrTestResult->AddTestError(text);
}

void TestRunner::AddTestPass(const QString& text)
{
    if (CurrTestResult)
        CurrTestResult->AddTestPass(text);
}

TestRunner::TestResult TestRunner::RunProgramTestsAsync(const std::shared_ptr<QvGlobalConnections>& externals,
                                                        QvLibrary*, const Ruvududor::platform::CancellationToken& ct,
                                                        const QvPackagePtr& package, const QvProgramPtr& program)
{
    TestResult result;
    RunProgramTest(result, externals, package, program, ct);
    return result;
}

TestRunner::TestResult TestRunner::RunPackageTestsAsync(const std::shared_ptr<QvGlobalConnections>& externals,
                                                        QvLibrary*, const Ruvududor::platform::CancellationToken& ct,
                                                        const QvPackagePtr& package)
{
    TestResult result;
    // Without a package the result stays empty, and its title says that no tests were run.
    if (!package)
        return result;
    // A copy: a test may change the package's list while the walk goes on.
    const QList<QvProgramPtr> programs = package->Programs();
    for (const QvProgramPtr& program : programs)
        if (!result.Stopped)
            RunProgramTest(result, externals, package, program, ct);
    return result;
}

TestRunner::TestResult TestRunner::RunLibraryTestsAsync(const std::shared_ptr<QvGlobalConnections>& externals,
                                                        QvLibrary* library,
                                                        const Ruvududor::platform::CancellationToken& ct)
{
    TestResult result;
    // Lives until the function returns, so the cursor comes back on every way out.
    const WaitCursor waitCursor;
    const QList<QvPackagePtr> packages = library ? library->Packages() : QList<QvPackagePtr>();
    for (const QvPackagePtr& package : packages) {
        if (!package || result.Stopped)
            continue;
        // Compared after the package's programs have run. A compile failure also raises NTest, so
        // such a package is not reported as having no tests as well.
        const int before = result.NTest;
        const QList<QvProgramPtr> programs = package->Programs();
        for (const QvProgramPtr& program : programs)
            if (!result.Stopped)
                RunProgramTest(result, externals, package, program, ct);
        // A stop may have come before the package could record anything, so a stopped run draws no
        // conclusion here.
        if (result.NTest == before && !result.Stopped)
            result.AddTestError(QStringLiteral("✘: ERROR: Package ") + package->Name() +
                                QStringLiteral(" has no tests\n"));
    }
    return result;
}

void TestRunner::RunProgramTest(TestResult& result, const std::shared_ptr<QvGlobalConnections>& externals,
                                const QvPackagePtr& package, const QvProgramPtr& program,
                                const Ruvududor::platform::CancellationToken& ct)
{
    // Checked before anything is set up, so a program reached after the stop leaves no outcome,
    // only the flag.
    if (ct.IsCancellationRequested()) {
        result.Stopped = true;
        return;
    }
    (void)hooksInstalled;
    // Once, at the first use: by then every hook variable is initialized
    // (a static initializer of another file may run before they are).
    static const bool installedOnce = (InstallHooks(), true);
    (void)installedOnce;
    // A null entry counts as one failed test and is not skipped silently.
    if (!program) {
        result.AddTestError(QStringLiteral("✘: ERROR: No program to test\n"));
        return;
    }
    const QString programName = program->Name();
    const QString packageName = NameOf(package);
    // Has to be set before any test function is called, or the outcomes reported through the hooks
    // would be dropped.
    CurrTestResult = &result;
    // The record is never left pointing at a result that may be gone.
    const auto clearResult = qScopeGuard([this] { CurrTestResult = nullptr; });
    // IMPORT takes programs of the package under test, as in a run.
    std::shared_ptr<QvPackage> previousPackage;
    // externals is shared with the caller, so its package is swapped only for this call; the guard
    // below puts the old one back on the early return and after an exception too.
    if (externals) {
        previousPackage = externals->Package;
        externals->Package = package;
    }
    const auto restorePackage = qScopeGuard([&externals, &previousPackage] {
        if (externals)
            externals->Package = previousPackage;
    });

    try {
        const CompileResult compiled = DuDuzodCompiler::CompileAsync(
            externals, externals ? externals->DoConsole : nullptr, program, program->Code());
        // A missing program is a failure even when the compiler lists no error; the "First error"
        // text is then empty. Either way the program adds one test and one error, and none of its
        // functions run.
        if (!compiled.Errors.isEmpty() || !compiled.Program) {
            const QString first = compiled.Errors.isEmpty() ? QString() : compiled.Errors.first().message;
            result.AddTestError(QStringLiteral("✘: ERROR: unable to compile ") + programName + QStringLiteral(" in ") +
                                packageName + QStringLiteral("\n    First error: ") + first + QLatin1Char('\n'));
            return;
        }
        // context and shared are reached through this program, so the pointer is held for as long
        // as they are used.
        const std::shared_ptr<DuDuzodProgram> compiledProgram = compiled.Program;
        QvRunContext& context = compiledProgram->QvContext();
        QvProgramRunContext& shared = *context.ProgramRunContext;
        const QvRunContext::StackMark stackMark;
        compiledProgram->SetupDataStatements();
        // The stop control and Escape reach the test functions' run loops.
        context.SetCt(ct);
        shared.CurrTestRunner = this;
        // Runs when the try block is left. After an exception that is before the catch body, so
        // the failure is recorded once the run has ended.
        const auto endRun = qScopeGuard([&shared] {
            shared.CurrTestRunner = nullptr;
            // Events a test started queue nothing once its program is done.
            shared.EndRun();
        });

        // The names are gathered before the first call, so a test that changes Functions cannot
        // upset the iteration. The match is case-sensitive and at the start only: "TEST_ADD" is
        // taken, "MYTEST" is not.
        QStringList names;
        for (auto it = context.Functions.cbegin(); it != context.Functions.cend(); ++it)
            if (it.key().startsWith(QLatin1String("TEST")))
                names.append(it.key());

        for (const QString& name : names) {
            const QString f =
                name + QStringLiteral(" in program ") + programName + QStringLiteral(" and ") + packageName;
            // Set before the call because the RunnerName hook hands out this text while the test
            // is running.
            FunctionProgramAndPackageName = f;
            // The program context is shared by all tests of the program, so the read index and
            // trace counts are reset before each one; otherwise a test would depend on those run
            // before it.
            shared.ResetReadIndex();
            shared.Tracing->ClearTraceCounts();
            shared.Tracing->Context = &context;
            // Lets the no-value case below tell whether this very function recorded an outcome.
            const int before = result.NTest;
            const IFunctionPtr function = context.Functions.value(name);
            // The entry may have gone since the names were gathered; value() then gives null and
            // the name is passed over without an outcome.
            if (!function)
                continue;
            const QvValue value = function->EvalAsync(context, QvArgList());
            if (ct.IsCancellationRequested()) {
                // What a stopped function returns is no verdict.
                result.Stopped = true;
                // Appended directly, so NTest and NError still count only finished outcomes; with
                // IsPass false the line sorts among the failures.
                result.AllResults.append({false, QStringLiteral("✘: STOPPED: ") + f + QLatin1Char('\n')});
                break;
            }
            // A number is judged in addition to the assertions: a test with two passing ASSERTs
            // that returns 0 records three passes.
            switch (value.CurrentType()) {
            case QvValue::ValueType::IsDouble: {
                const double x = value.AsDouble();
                // Every ordered comparison with NaN is false, so without this test it would reach
                // the last branch and be shown as a number of errors.
                if (std::isnan(x))
                    result.AddTestError(QStringLiteral("✘: ERROR IN TEST: returned NaN: ") + f + QLatin1Char('\n'));
                else if (x == 0)
                    result.AddTestPass(QStringLiteral("✔: Success with ") + f + QLatin1Char('\n'));
                else if (x < 0)
                    result.AddTestError(
                        QStringLiteral("✘: ERROR IN TEST: returned negative number %1: %2\n").arg(NumberText(x), f));
                else
                    result.AddTestError(QStringLiteral("✘: %1 ERRORS: %2\n").arg(NumberText(x), f));
                break;
            }
            case QvValue::ValueType::IsNoValue:
                // The break leaves the switch. A test that returned nothing and recorded nothing
                // falls through and fails, so an empty test cannot pass unnoticed.
                if (result.NTest > before)
                    break; // the ASSERT outcomes stand
                [[fallthrough]];
            default:
                result.AddTestError(QStringLiteral("✘: ERROR IN TEST: returned non-numeric value: ") + f +
                                    QLatin1Char('\n'));
                break;
            }
        }
    } catch (const std::exception& e) {
        // An exception from a test lands here as well and ends the loop, so the remaining tests of
        // this program do not run; outcomes already recorded stay, and the caller goes on to the
        // next program.
        result.AddTestError(QStringLiteral("✘: ERROR: Exception ") + FailureMessage(e) +
                            QStringLiteral(" Unable to set up program ") + programName + QStringLiteral(" in ") +
                            packageName + QLatin1Char('\n'));
    }
}

} // namespace DuDuzod
