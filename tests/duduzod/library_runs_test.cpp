// Running programs through their package: one run per package at a time,
// the stop control, IMPORT from the running package, and the installed
// samples run by name.
#include "duduzod/interpreter_fixtures.h"
#include "duduzod/library_fixtures.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/parser/ParserTest.h"
#include "platform/Cancellation.h"

#include <QTimer>

#include <optional>

using namespace DuDuzod;
using namespace DuDuzod::Testing;
using Ruvududor::platform::CancellationTokenSource;

namespace {

// Records what the runs ask of the stop control.
class RecordingStop : public IDoStopProgram {
public:
    QStringList Calls;
    // The pointers are borrowed: Run hands over a source from its own stack, so an entry may be
    // used only while its run is still going.
    QList<CancellationTokenSource*> Sources;
    void SetStopProgramVisibility(Visibility v) override { Calls.append(v == Visibility::Visible ? "show" : "hide"); }
    void SetStopProgramCancellationTokenSource(CancellationTokenSource* source) override
    {
        Sources.append(source);
        Calls.append("source");
    }
};

class RunsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        // The base class sets up first. The connections then take the addresses of console and
        // stop, which are members of this fixture, so they must not be used after the test object
        // is gone.
        LibraryTest::SetUp();
        connections->DoConsole = &console;
        connections->DoStopProgram = &stop;
        calculator = std::make_shared<FakeObject>("Calculator");
        connections->AddExternal(calculator);
    }
    // Each pair is a program's name and its code, kept in list order. The package exists in memory
    // alone, with no file behind it.
    QvPackagePtr Package(const QString& name, const QList<QPair<QString, QString>>& programs)
    {
        auto package = std::make_shared<QvPackage>();
        package->SetName(name);
        for (const auto& p : programs)
            package->AddProgram(std::make_shared<QvProgram>(p.first, "", "", p.second));
        return package;
    }
    // The value comes back directly, so the call waits until the run has ended. That is why the
    // token source can be a local: it lives exactly as long as the run that uses it.
    QvValue Run(const QvPackagePtr& package, const QString& name)
    {
        CancellationTokenSource cts;
        return package->RunByNameAsync(connections, name, &cts);
    }

    std::shared_ptr<QvGlobalConnections> connections = std::make_shared<QvGlobalConnections>();
    RecordingConsole console;
    RecordingStop stop;
    std::shared_ptr<FakeObject> calculator;
};

TEST_F(RunsTest, RunByNameFindsExactNamesOnly)
{
    const QvPackagePtr package = Package("Pkg", {{"Answer", "x = 6\nSTOP x * 7"}, {"Quiet", "x = 1"}});
    const QvValue answer = Run(package, "Answer");
    EXPECT_EQ(answer.AsDouble(), 42);
    EXPECT_EQ(connections->Package, package);
    // The order matters: the stop control gets its source before it is shown, so a visible button
    // has something to cancel, and it is hidden again at the end.
    EXPECT_EQ(stop.Calls, (QStringList{"source", "show", "hide"}));

    // No STOP: nothing comes back.
    EXPECT_EQ(Run(package, "Quiet").CurrentType(), QvValue::ValueType::IsNoValue);

    console.Lines.clear();
    stop.Calls.clear();
    // Only the case of the first letter differs from "Answer". The failure is returned as an error
    // value with number 2 and is also printed to the console.
    const QvValue missing = Run(package, "answer");
    EXPECT_EQ(missing.CurrentType(), QvValue::ValueType::IsError);
    EXPECT_EQ(missing.DoubleValue, 2);
    EXPECT_EQ(missing.AsString(), "ERROR: unable to find program answer");
    EXPECT_EQ(console.Lines, QStringList{"ERROR: unable to find program answer"});
    // The name lookup fails before the stop control is given a source or shown, so there is
    // nothing to hide afterwards.
    EXPECT_TRUE(stop.Calls.isEmpty());
    EXPECT_EQ(package->NPrograms(), 0);
}

TEST_F(RunsTest, ASecondRunOfThePackageDuringAPauseIsRefused)
{
    const QvPackagePtr package = Package("Pkg", {{"Slow", "PAUSE 6\nSTOP 1"}, {"Fast", "STOP 2"}});
    const QvPackagePtr other = Package("Other", {{"Else", "STOP 3"}});
    std::optional<QvValue> refused, elsewhere;
    // The value -1 cannot be a program count, so the later check for 1 also proves that the timer
    // really fired.
    int during = -1;
    // A zero timer fires when the event loop next turns, which here is inside the PAUSE of Slow.
    // The lambda therefore runs nested in the first run and starts its own runs from there.
    QTimer::singleShot(0, [&] {
        during = package->NPrograms();
        EXPECT_TRUE(package->ProgramAlreadyRunning());
        refused = Run(package, "Fast");
        elsewhere = Run(other, "Else"); // another package runs inside the wait
    });
    EXPECT_EQ(Run(package, "Slow").AsDouble(), 1);
    EXPECT_EQ(during, 1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->CurrentType(), QvValue::ValueType::IsError);
    EXPECT_EQ(refused->DoubleValue, 2);
    EXPECT_EQ(refused->AsString(), "There is already a program running");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->AsDouble(), 3);
    // The refused run never touched the stop control; the nested one ended first.
    EXPECT_EQ(stop.Calls, (QStringList{"source", "show", "source", "show", "hide", "hide"}));
    EXPECT_EQ(package->NPrograms(), 0);
    // The refusal must leave no mark on the package: both the refused program and the one that was
    // running can be started afterwards.
    EXPECT_EQ(Run(package, "Fast").AsDouble(), 2);
    EXPECT_EQ(Run(package, "Slow").AsDouble(), 1);
}

TEST_F(RunsTest, ARefusedSecondStartOfTheSameProgramLeavesTheFirstRunsValue)
{
    const QvPackagePtr package = Package("Pkg", {});
    // Compiled once up front, so that both starts below share one program object. A refusal
    // written into that object would show up as the value of the first run.
    const auto program = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, "x = 1\nPAUSE 6").Program;
    std::optional<QvValue> refused;
    // Queued before the first start and carried out during its PAUSE, so this is the second start
    // although it stands first in the text.
    QTimer::singleShot(0, [&] { refused = package->RunAsync(connections, program, nullptr, false); });
    const QvValue first = package->RunAsync(connections, program, nullptr, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->DoubleValue, 2);
    EXPECT_EQ(refused->AsString(), "There is already a program running");
    // The first run ended without STOP: nothing, not the refusal.
    EXPECT_EQ(first.CurrentType(), QvValue::ValueType::IsNoValue);
}

TEST_F(RunsTest, AFailingOrStoppedRunHandsEverythingBack)
{
    const QvPackagePtr package = Package(
        "Pkg",
        {{"Fails", "IMPORT FUNCTIONS FROM \"nowhere\"\nSTOP 1"}, {"Ok", "STOP 5"}, {"Long", "PAUSE 6000\nSTOP 1"}});
    Run(package, "Fails");
    EXPECT_EQ(package->NPrograms(), 0);
    // The failed import ends the run after the control was shown, so the hide has to happen on the
    // error path too. Without it the package count or the button would stay behind.
    EXPECT_EQ(stop.Calls, (QStringList{"source", "show", "hide"}));
    EXPECT_EQ(Run(package, "Ok").AsDouble(), 5);

    // The stop button cancels the run between statements.
    CancellationTokenSource cts;
    // Twenty milliseconds falls well inside the PAUSE of 6000. The last recorded source belongs to
    // Long, which is still running, so the pointer is valid when the timer fires.
    QTimer::singleShot(20, [&] { stop.Sources.last()->Cancel(); });
    const QvValue stopped = package->RunByNameAsync(connections, "Long", &cts);
    // Cancelling through the stop control is visible on the caller's own source. A cancelled run
    // gives no value, which differs from the error value of a refused one.
    EXPECT_TRUE(cts.IsCancellationRequested());
    EXPECT_EQ(stopped.CurrentType(), QvValue::ValueType::IsNoValue);
    EXPECT_EQ(package->NPrograms(), 0);
    EXPECT_EQ(stop.Calls.last(), "hide");
}

TEST_F(RunsTest, ImportTakesProgramsOfTheRunningPackage)
{
    // Twice(21) gives 42 only if the function came from the sibling program Tools. The program
    // Wrong asks for "tools", which shows that import names are matched by case as well.
    const QvPackagePtr package = Package("Pkg", {{"Main", "IMPORT FUNCTIONS FROM \"Tools\"\nSTOP Twice(21)"},
                                                 {"Tools", "FUNCTION Twice(x)\nRETURN x * 2"},
                                                 {"Wrong", "IMPORT FUNCTIONS FROM \"tools\"\nSTOP 1"}});
    EXPECT_EQ(Run(package, "Main").AsDouble(), 42);
    Run(package, "Wrong");
    EXPECT_TRUE(console.Lines.join("\n").contains("the package has no program named \"tools\""));
}

// ---- the installed samples

class SamplesTest : public RunsTest {
protected:
    QvPackagePtr Samples()
    {
        // This has to come before any lookup: it loads the packages and fills the bindings that
        // the tests read afterwards.
        library.InitAsync(&bindings);
        return library.GetPackage("DU DUZOD Quick Samples");
    }
    QvLibrary library;
    ButtonToProgramList bindings;
};

TEST_F(SamplesTest, EverySampleCompilesCleanly)
{
    const QvPackagePtr samples = Samples();
    ASSERT_TRUE(samples);
    for (const auto& program : samples->Programs()) {
        const CompileResult result = DuDuzodCompiler::CompileAsync(connections, nullptr, program, program->Code());
        ASSERT_TRUE(result.Program) << program->Name().toStdString();
        EXPECT_TRUE(result.Errors.isEmpty())
            << program->Name().toStdString() << ": " << result.Errors.value(0).message.toStdString();
    }
}

TEST_F(SamplesTest, EveryBoundSampleRunsToItsStopValue)
{
    const QvPackagePtr samples = Samples();
    ASSERT_TRUE(samples);
    // One row per button key: the number placed in Calculator.Value beforehand, the replies
    // waiting for the program's questions, and the text of its STOP value.
    struct Case {
        const char* key;
        double calculator;
        QStringList answers;
        QString expected;
    };
    const Case cases[] = {
        {"P1", 0, {}, "42"},
        {"P2", 10, {}, "90"},
        {"P3", 0, {"300", "12"}, "25"},
        {"P4", 80, {"20"}, "16"},
        {"P5", 0, {}, "Countdown done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ButtonToProgram* binding = bindings.Get(c.key);
        ASSERT_TRUE(binding);
        // A new value for each row, so that nothing a previous sample left in the calculator
        // reaches the next one.
        calculator->Properties["Value"] = std::make_shared<QvValue>(c.calculator);
        console.Answers = c.answers;
        console.Lines.clear();
        const QvValue result =
            library.GetPackage(binding->Package())->RunByNameAsync(connections, binding->Program(), nullptr);
        EXPECT_EQ(result.AsString(), c.expected) << console.Lines.join("\n").toStdString();
        // An answer left over would mean that the sample asked fewer questions than its row
        // expects.
        EXPECT_TRUE(console.Answers.isEmpty());
        for (const QString& line : console.Lines)
            EXPECT_FALSE(line.startsWith("Warning") || line.startsWith("ERROR")) << line.toStdString();
    }
    // The countdown printed as it went.
    EXPECT_TRUE(console.Lines.contains("Done!"));
}

TEST_F(SamplesTest, TheParserSelfTestPassesOverTheSamples)
{
    EXPECT_EQ(ParserTest::Test(), 0);
}

} // namespace

TEST_F(RunsTest, AnObjectLearnsWhichProgramItRunsIn)
{
    QStringList seen;
    calculator->Methods["Where"] = [&](QvRunContext& context, const QvArgList&, QvValue&) {
        // The name is looked up from the context of the call. Inside F it must still be Outer, the
        // program that was started, and not the function's name.
        seen.append(context.ExternalConnections->Package->RunningProgramName(context));
        return RunStatus::OK;
    };
    QvPackagePtr package = Package(
        "Pack", {{"Outer", "Calculator.Where()\nx = F(1)\nFUNCTION F(a)\nCalculator.Where()\nRETURN a\nEND FUNCTION"},
                 {"Other", "Calculator.Where()"}});
    Run(package, "Outer");
    Run(package, "Other");
    EXPECT_EQ(seen, (QStringList{"Outer", "Outer", "Other"}));
    // This context belongs to no run of the package, so the lookup gives an empty name instead of
    // failing.
    QvRunContext stray;
    EXPECT_EQ(package->RunningProgramName(stray), "");
}
