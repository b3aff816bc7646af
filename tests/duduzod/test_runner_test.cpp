// The test runner: how a TEST function's value is judged, ASSERT's
// outcomes, programs that do not compile or fail, and the package and
// library walks with their summaries.
#include "duduzod/interpreter_fixtures.h"
#include "duduzod/library_fixtures.h"

#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/TestRunner.h"
#include "platform/Cancellation.h"

#include <QCursor>
#include <QGuiApplication>

using namespace DuDuzod;
using namespace DuDuzod::Testing;
using Ruvududor::platform::CancellationToken;

namespace {

using Result = TestRunner::TestResult;

// Every test gets its own fixture object, so connections and console start fresh each time. The
// usual path is Package, which builds programs from source text, then TestOne, which runs one of
// them, then Outcomes, which flattens the result for comparison.
class TestRunnerTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Passed by address, so console must stay alive for as long as a run can report through
        // connections. A test may point DoConsole at another console, as the library walk does.
        connections->DoConsole = &console;
    }
    // Each pair is a program's name and its source code. Programs are added in list order, so a
    // position in the list is also the index that TestOne takes.
    static QvPackagePtr Package(const QString& name, const QList<QPair<QString, QString>>& programs)
    {
        auto package = std::make_shared<QvPackage>();
        package->SetName(name);
        for (const auto& p : programs)
            package->AddProgram(std::make_shared<QvProgram>(p.first, "", "", p.second));
        return package;
    }
    // The index is looked up with value(), which answers a null program instead of failing when
    // the index is out of range. The empty package relies on this to reach the "No program to
    // test" outcome.
    Result TestOne(const QvPackagePtr& package, int index = 0)
    {
        return TestRunner().RunProgramTestsAsync(connections, nullptr, CancellationToken(), package,
                                                 package->Programs().value(index));
    }
    // Puts the IsPass flag in front of the text, so one list comparison checks flags, wording and
    // order together. The line feed that ends a result's text is kept.
    static QStringList Outcomes(const Result& result)
    {
        QStringList texts;
        for (const auto& single : result.AllResults)
            texts << (single.IsPass ? "pass " : "fail ") + single.Result;
        return texts;
    }

    std::shared_ptr<QvGlobalConnections> connections = std::make_shared<QvGlobalConnections>();
    RecordingConsole console;
};

TEST_F(TestRunnerTest, EachReturnedValueIsJudgedAndAssertsCountBeside)
{
    // TEST functions whose RETURN values cover zero, positive, negative, NaN, text and nothing.
    // The lower-case test1 would fail with 5 errors if it were run, so its absence below shows
    // that the name match is case-sensitive.
    const QString code = "DATA 1\n"
                         "FUNCTION TESTZERO()\nRETURN 0\n"
                         "FUNCTION TESTTHREE()\nRETURN 3\n"
                         "FUNCTION TESTNEG()\nRETURN -2\n"
                         "FUNCTION TESTNAN()\nRETURN SQR(-1)\n"
                         "FUNCTION TESTTEXT()\nRETURN \"0\"\n"
                         "FUNCTION TESTASSERTS()\nx = 2\nASSERT (x = 2)\nASSERT (x = 3)\nRETURN\n"
                         "FUNCTION TESTNOTHING()\nx = 1\nRETURN\n"
                         "FUNCTION test1()\nRETURN 5\n"
                         "FUNCTION TEST()\nREAD a\nRETURN a - 1\n"
                         "FUNCTION TESTX()\nREAD a\nASSERT (a = 1)\nRETURN 1\n"
                         "PRINT \"main never runs\"\n";
    const Result result = TestOne(Package("Pkg", {{"Judged", code}}));

    const QString in = " in program Judged and Pkg\n";
    // Results come in program order, and an ASSERT's result comes before that of the returned
    // value, as TESTX shows. A bare RETURN adds no result after an ASSERT (TESTASSERTS), but is a
    // failure when the function asserted nothing (TESTNOTHING).
    EXPECT_EQ(Outcomes(result), QStringList({
                                    "pass ✔: Success with TESTZERO" + in,
                                    "fail ✘: 3 ERRORS: TESTTHREE" + in,
                                    "fail ✘: ERROR IN TEST: returned negative number -2: TESTNEG" + in,
                                    "fail ✘: ERROR IN TEST: returned NaN: TESTNAN" + in,
                                    "fail ✘: ERROR IN TEST: returned non-numeric value: TESTTEXT" + in,
                                    "pass ✔: x=2 in TESTASSERTS" + in,
                                    "fail ✘: ERROR with x=3\n    expected 3 actual value 2\n    in TESTASSERTS" + in,
                                    "fail ✘: ERROR IN TEST: returned non-numeric value: TESTNOTHING" + in,
                                    // Each test reads the DATA from the start.
                                    "pass ✔: Success with TEST" + in,
                                    "pass ✔: a=1 in TESTX" + in,
                                    "fail ✘: 1 ERRORS: TESTX" + in,
                                }));
    // Results are counted, not functions: nine functions run, and TESTASSERTS and TESTX give two
    // results each. TESTTHREE adds one to NError although its text speaks of 3 errors.
    EXPECT_EQ(result.NTest, 11);
    EXPECT_EQ(result.NError, 7);
    EXPECT_FALSE(console.Lines.join("\n").contains("main never runs"));
}

TEST_F(TestRunnerTest, EachTestStartsWithFreshTraceCountsOnTheProgramsContext)
{
    // Counts the clearing calls and notes which context is attached at that moment. The base
    // method still runs first, so the counts are really reset.
    struct Tracing : RunTracing {
        int clears = 0;
        bool sawTopContext = false; // read while the run is alive
        void ClearTraceCounts() override
        {
            RunTracing::ClearTraceCounts();
            ++clears;
            if (Context)
                sawTopContext = Context->Parent == nullptr;
        }
    };
    // Shared with the run, so the counts can still be read after the run has ended.
    std::shared_ptr<Tracing> tracing;
    // The factory is static and the replacement captures a local variable by reference. It is put
    // back before the first ASSERT, because a failing ASSERT leaves the function at once and would
    // leave the replacement in place for later tests.
    const auto saved = QvProgramRunContext::TracingFactory;
    QvProgramRunContext::TracingFactory = [&tracing] { return tracing = std::make_shared<Tracing>(); };
    const Result result = TestOne(
        Package("Pkg", {{"Traced", "FUNCTION TESTA()\nx = 1\nx = 2\nx = 3\nRETURN 0\nFUNCTION TESTB()\nRETURN 0\n"}}));
    QvProgramRunContext::TracingFactory = saved;

    ASSERT_TRUE(tracing);
    EXPECT_EQ(result.NTest, 2);
    // One clearing for each of TESTA and TESTB. Without the second, the statement count below
    // would still include TESTA's assignments and not just TESTB's single RETURN.
    EXPECT_EQ(tracing->clears, 2);
    // The count is the last test's alone, and Context is the program's.
    EXPECT_EQ(tracing->CurrCount.NStatement, 1);
    EXPECT_TRUE(tracing->sawTopContext);
}

TEST_F(TestRunnerTest, TitleAndTextListFailuresFirstInRecordingOrder)
{
    // A result with nothing recorded counts as an error, so a run that finds no tests cannot pass
    // for a success.
    Result result;
    EXPECT_EQ(result.Title(), "✘: ERROR: No tests were run");
    EXPECT_EQ(result.ToString(), "✘: ERROR: No tests were run");

    result.AddTestPass("✔: a\n");
    result.AddTestPass("✔: b\n");
    EXPECT_EQ(result.Title(), "✔: 2 tests run");
    EXPECT_EQ(result.ToString(), "✔: Ran 2 tests\n✔: a\n✔: b\n");

    // With the two passes above this makes 3 passes and 2 errors, hence "2 errors in 5 tests". The
    // text lists c and e first, then a, b and d, each group in the order it was recorded.
    result.AddTestError("✘: c\n");
    result.AddTestPass("✔: d\n");
    // An entry without its line feed is still listed, followed by a line that reports the bad
    // format, so the next entry starts on a line of its own.
    result.AddTestError("✘: e"); // no line feed
    EXPECT_EQ(result.Title(), "✘: ERROR: 2 errors in 5 tests");
    EXPECT_EQ(result.ToString(), "2 ERRORS when running tests\n✘: c\n✘: e\nAND THE ERROR STRING HAS AN INVALID "
                                 "FORMAT!\n✔: a\n✔: b\n✔: d\n");
}

TEST_F(TestRunnerTest, ProgramsThatCannotBeTestedGiveOneFailureEach)
{
    // Does not compile: the first error is named and no test runs.
    const Result bad = TestOne(Package("Pkg", {{"Bad", "FUNCTION TESTA()\nASSERT (1 = 1)\nRETURN 0\nFOR\n"}}));
    // ASSERT rather than EXPECT, since the next check indexes the first result and must not run on
    // an empty list.
    ASSERT_EQ(bad.NTest, 1);
    EXPECT_TRUE(bad.AllResults[0].Result.startsWith("✘: ERROR: unable to compile Bad in Pkg\n    First error: "))
        << bad.AllResults[0].Result.toStdString();
    EXPECT_TRUE(console.Lines.join("\n").contains("ERROR: line")); // the compiler's own report

    // A failing statement ends the program's tests at once.
    const Result failing =
        TestOne(Package("Pkg", {{"Fails", "FUNCTION TESTA()\nRETURN 0\nFUNCTION TESTB()\nDIM Z(20000000)\nRETURN 0\n"
                                          "FUNCTION TESTC()\nRETURN 0\n"}}));
    // TESTA passes, TESTB fails in its DIM statement and TESTC is never reached, which makes two
    // results and not three.
    ASSERT_EQ(failing.NTest, 2);
    EXPECT_TRUE(failing.AllResults[0].IsPass);
    EXPECT_TRUE(failing.AllResults[1].Result.startsWith("✘: ERROR: Exception "));
    EXPECT_TRUE(failing.AllResults[1].Result.endsWith(" Unable to set up program Fails in Pkg\n"));

    // No TEST function at all; no program at all.
    EXPECT_EQ(TestOne(Package("Pkg", {{"Plain", "FUNCTION test()\nRETURN 0\nSTOP 1\n"}})).Title(),
              "✘: ERROR: No tests were run");
    // With no program in the package, TestOne hands the runner a null program, and that is
    // recorded as a failure of its own.
    const Result none = TestOne(Package("Empty", {}));
    EXPECT_EQ(Outcomes(none), QStringList({"fail ✘: ERROR: No program to test\n"}));

    // Outside a test ASSERT prints as before.
    console.Lines.clear();
    // The ASSERT stands in the main program and is run by name, not by the test runner, so its
    // outcome goes to the console. The console was cleared first so that earlier reports cannot
    // satisfy the check.
    const QvPackagePtr run = Package("Pkg", {{"Run", "ASSERT (1 = 2)\nSTOP 0\n"}});
    run->RunByNameAsync(connections, "Run", nullptr);
    EXPECT_TRUE(console.Lines.join("\n").contains("in (unknown context)"));
}

TEST_F(TestRunnerTest, PackageAndLibraryWalksCollectEveryProgram)
{
    // Three kinds of package: one with tests, one without programs, and one whose programs have no
    // tests or do not compile.
    QvLibrary library;
    library.AddPackage(Package("Tested", {{"One", "FUNCTION TESTA()\nRETURN 0\n"},
                                          {"Two", "FUNCTION TESTB()\nRETURN 2\nFUNCTION TESTC()\nRETURN 0\n"}}));
    library.AddPackage(Package("Empty", {}));
    library.AddPackage(Package("Untested", {{"Three", "STOP 3\n"}, {"Bad", "FOR\n"}}));

    Result package =
        TestRunner().RunPackageTestsAsync(connections, &library, CancellationToken(), library.Packages()[0]);
    EXPECT_EQ(package.Title(), "✘: ERROR: 1 errors in 3 tests");
    EXPECT_EQ(
        TestRunner().RunPackageTestsAsync(connections, &library, CancellationToken(), library.Packages()[1]).Title(),
        "✘: ERROR: No tests were run");

    // The wait cursor shows while the library is tested (seen from the
    // compiler's report of the bad program) and is gone afterwards.
    QList<Qt::CursorShape> seen;
    // Notes the cursor at each console line, then records the line as usual. overrideCursor() is
    // null when no override is set, which is stored as the arrow.
    struct CursorConsole : RecordingConsole {
        QList<Qt::CursorShape>* seen;
        void Console(const QString& str) override
        {
            seen->append(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                           : Qt::ArrowCursor);
            RecordingConsole::Console(str);
        }
    } cursorConsole;
    cursorConsole.seen = &seen;
    connections->DoConsole = &cursorConsole;
    Result all = TestRunner().RunLibraryTestsAsync(connections, &library, CancellationToken());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), Qt::WaitCursor);

    // Tested gives 3 results, Empty gives one for having no tests, and Bad gives one for not
    // compiling. Program Three adds nothing. The failures are TESTB, Empty and Bad, in the order
    // the library is walked.
    EXPECT_EQ(all.NTest, 5);
    const QString text = all.ToString();
    EXPECT_TRUE(text.startsWith("3 ERRORS when running tests\n✘: 2 ERRORS: TESTB in program Two and Tested\n"
                                "✘: ERROR: Package Empty has no tests\n✘: ERROR: unable to compile Bad in Untested"))
        << text.toStdString();
    // A package whose programs recorded something has no "no tests" line.
    EXPECT_FALSE(text.contains("Package Untested has no tests"));
    EXPECT_FALSE(text.contains("Package Tested has no tests"));
}

TEST_F(TestRunnerTest, TheInstalledSamplesPassTheirOwnTests)
{
    QvLibrary library;
    ButtonToProgramList bindings;
    library.InitAsync(&bindings);
    // Stops here if no samples were loaded, since the checks below would then say nothing about
    // them.
    ASSERT_FALSE(library.Packages().isEmpty());
    Result all = TestRunner().RunLibraryTestsAsync(connections, &library, CancellationToken());
    EXPECT_EQ(all.NError, 0) << all.ToString().toStdString();
    // A run without any recorded test could also show no errors, so the count is checked as well.
    EXPECT_GT(all.NTest, 0);
}

} // namespace
