#pragma once
// Runs a program's own tests: every user FUNCTION whose name begins with
// "TEST" is called without arguments and judged by what it returns, and
// the ASSERT statements it runs report into the same record. One runner
// serves one command: one program, one package or the whole library.
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"

#include <QList>
#include <QString>
#include <memory>

namespace Ruvududor::platform {
class CancellationToken;
}

namespace DuDuzod {

class QvGlobalConnections;
class QvLibrary;

class TestRunner {
public:
    class TestResult {
    public:
        struct SingleTestResult {
            bool IsPass = false;
            QString Result; // one outcome, ending in a line feed
        };

        QList<SingleTestResult> AllResults;
        int NError = 0;
        int NTest = 0; // passes and failures
        // The user stopped the tests: what ran stands, the rest did not run.
        bool Stopped = false;

        void AddTestError(const QString& text);
        void AddTestPass(const QString& text);
        // The summary line.
        QString Title() const;
        // The summary and every outcome, failures first (the list is sorted
        // in place, stably).
        QString ToString();
    };

    // Where AddTestError and AddTestPass write; set while a program's tests run.
    TestResult* CurrTestResult = nullptr;
    // The test under way: test + " in program " + program + " and " + package.
    QString FunctionProgramAndPackageName;

    // The library is accepted and not used. A cancelled token stops the
    // test under way and runs no more (the result is marked Stopped).
    // externals' console receives the compiler's output.
    TestResult RunProgramTestsAsync(const std::shared_ptr<QvGlobalConnections>& externals, QvLibrary* library,
                                    const Ruvududor::platform::CancellationToken& ct, const QvPackagePtr& package,
                                    const QvProgramPtr& program);
    TestResult RunPackageTestsAsync(const std::shared_ptr<QvGlobalConnections>& externals, QvLibrary* library,
                                    const Ruvududor::platform::CancellationToken& ct, const QvPackagePtr& package);
    // Every program of every package, under the wait cursor; a package whose
    // programs recorded nothing is a failure.
    TestResult RunLibraryTestsAsync(const std::shared_ptr<QvGlobalConnections>& externals, QvLibrary* library,
                                    const Ruvududor::platform::CancellationToken& ct);

    // Tests one program into result; failures become outcomes, nothing escapes.
    void RunProgramTest(TestResult& result, const std::shared_ptr<QvGlobalConnections>& externals,
                        const QvPackagePtr& package, const QvProgramPtr& program,
                        const Ruvududor::platform::CancellationToken& ct);

    void AddTestError(const QString& text);
    void AddTestPass(const QString& text);

    // Lets ASSERT report into the runner of a test run.
    static void InstallHooks();
};

} // namespace DuDuzod
