// Generated programs that call every method of the run-time objects and of
// lists with generated arguments: numbers out of every range, texts, lists
// with rows, lists that hold themselves, lists nested deeper than any walk
// allows, dates, and timers handed such values. Each run must end with a
// result and the process must live; the sanitizer pass runs them too.
// RVD_FUZZ_PROGRAMS sets how many programs run (RVD_FUZZ_SEED the first seed).
#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/rtl/MathValues.h"
#include "duduzod/rtl/RTLData.h"
#include "duduzod/rtl/RTLDateTime.h"
#include "duduzod/rtl/RTLSystemX.h"
#include "duduzod/rtl/RunTimeLibrary.h"
#include "duduzod/rtl/ScreenValues.h"
#include "duduzod/statements/SoundStatements.h"
#include "duduzod/statements/TextConsole.h"
#include "duduzod/values/QvValueList.h"
#include "platform/Cancellation.h"
#include "platform/DisplayRequest.h"
#include "platform/NumberFormat.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include "support/TestDoubles.h"

using namespace DuDuzod;

namespace {

// Values every program starts with, by the names the calls use.
const char* const prelude = "FUNCTION Tick(v)\n"
                            "GLOBAL t\n"
                            "t = t + 1\n"
                            "RETURN v\n"
                            "n0 = 0\nn1 = -1\nn2 = 1E15\nn3 = 0 / 0\nn4 = 2.5\nn5 = 1E300\nn6 = 3\n"
                            "s0$ = \"json\"\ns1$ = \"csv\"\ns2$ = \"x,\"\"y\"\"\"\ns3$ = \"\"\n"
                            "DIM a(3)\na(1) = 1\n"
                            "DIM m(2, 2)\nm.AddRow(1, \"two\")\n"
                            "j = String.Parse(\"json\", \"[[1,2],{\"\"k\"\":3}]\")\n"
                            "DIM c()\nc.Add(c)\n"
                            "DIM deep()\np = deep\nFOR i = 1 TO 600\nDIM q()\np.Add(q)\np = q\nNEXT i\n"
                            "d = DateTime.GetNow()\n";

// Each name here must be set by the prelude, or the programs would use unset names. The hard ones
// are n3 (0 / 0), c, which contains itself, and deep. The prelude's loop makes deep: p starts at
// the outer list, gets a new list added and moves on to it, so after 600 rounds deep is 601 lists
// inside each other.
const QStringList atoms = {"n0",  "n1",  "n2", "n3", "n4", "n5", "n6",   "s0$", "s1$",
                           "s2$", "s3$", "a",  "m",  "j",  "c",  "deep", "d"};

// Something a call can be made on: the name as the program writes it, and the methods to choose
// from.
struct Target {
    QString name;
    QStringList methods;
};

// The method names are mostly asked from the objects themselves, so a method added to one of them
// is called here without a change to the test. Math is the exception, with a list written by hand.
QList<Target> Targets()
{
    // ToString is added by hand so that it is among the calls for each of these objects.
    const auto names = [](const RtlObject& object) {
        QStringList methods = object.MethodNames();
        methods.append(QStringLiteral("ToString"));
        return methods;
    };
    const QStringList listMethods = QvValueList::Methods().Names();
    return {
        {QStringLiteral("System"), names(RTLSystemX())},
        {QStringLiteral("DateTime"), names(RTLDateTime())},
        {QStringLiteral("d"), names(RTLDateTime())},
        {QStringLiteral("String"), names(RTLString())},
        {QStringLiteral("Data"), names(RTLData())},
        {QStringLiteral("Screen"), names(ScreenValues(nullptr))},
        // Math's methods are built-in functions of that name.
        {QStringLiteral("Math"),
         {QStringLiteral("Round"), QStringLiteral("Max"), QStringLiteral("BitAnd"), QStringLiteral("Pow")}},
        {QStringLiteral("a"), listMethods},
        {QStringLiteral("m"), listMethods},
        {QStringLiteral("j"), listMethods},
        {QStringLiteral("c"), listMethods},
        {QStringLiteral("deep"), listMethods},
    };
}

// Writes one program: the prelude, then one to eight statements. All choices come from the given
// generator, so the same seed gives the same program with the same standard library.
QString Generate(std::mt19937& random, const QList<Target>& targets)
{
    // The distribution includes both ends, hence n - 1. n must be at least 1, so no list that is
    // picked from may be empty.
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto atom = [&] { return atoms.at(pick(int(atoms.size()))); };
    const auto arguments = [&] {
        QStringList args;
        // Zero to four arguments, whatever the method expects, so calls with too few or too many
        // are part of the test. With zero the call is written with empty brackets.
        const int n = pick(5);
        for (int i = 0; i < n; ++i)
            args.append(atom());
        return args.join(QStringLiteral(", "));
    };
    QString code = QString::fromUtf8(prelude);
    const int statements = 1 + pick(8);
    for (int s = 0; s < statements; ++s) {
        // Three of the six values fall to default, so about half of the statements are method
        // calls; timers, PRINT and PAUSE share the other half.
        switch (pick(6)) {
        case 0:
            // The interval is 20 to 59, short enough for a timer to come due during a PAUSE or a
            // later call, and the value handed to Tick can be any atom, such as the list that
            // contains itself.
            code += QStringLiteral("System.SetInterval(\"Tick\", %1, %2)\n").arg(20 + pick(40)).arg(atom());
            break;
        case 1:
            code += QStringLiteral("PRINT %1\n").arg(atom());
            break;
        case 2:
            code += QStringLiteral("PAUSE %1\n").arg(pick(4));
            break;
        default: {
            const Target& target = targets.at(pick(int(targets.size())));
            const QString method = target.methods.at(pick(int(target.methods.size())));
            code += QStringLiteral("x = %1.%2(%3)\n").arg(target.name, method, arguments());
            break;
        }
        }
    }
    return code;
}

} // namespace

TEST(ObjectFuzz, GeneratedCallsEndWithAResult)
{
    // InstallRunTimeLibrary may set a note player factory. The earlier one is put back after it,
    // so the programs run with the factory that was there before.
    const NotePlayerFactory notePlayer = ProgramContext::Default().MakeNotePlayer;
    InstallRunTimeLibrary();
    ProgramContext::Default().MakeNotePlayer = notePlayer;
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    Ruvududor::platform::RecordingScreenSaverInhibitor saver;
    const QList<Target> targets = Targets();
    // A variable that is set but holds no number reads as 0, and then no program runs at all.
    const int programs = qEnvironmentVariableIsSet("RVD_FUZZ_PROGRAMS")
                             ? qEnvironmentVariableIntValue("RVD_FUZZ_PROGRAMS")
#if defined(RVD_CHECKED_BUILD)
                             : 60;
#else
                             : 300;
#endif
    const unsigned firstSeed = unsigned(qEnvironmentVariableIntValue("RVD_FUZZ_SEED"));
    for (int n = 0; n < programs; ++n) {
        // Each program has its own seed, so one can be run alone: with RVD_FUZZ_SEED at 100 the
        // program for n = 7 uses 107, and seed 107 with RVD_FUZZ_PROGRAMS at 1 repeats it.
        std::mt19937 random(firstSeed + unsigned(n));
        const QString code = Generate(random, targets);
        TextConsole console;
        auto connections = std::make_shared<QvGlobalConnections>();
        connections->DoConsole = &console;
        RegisterRunTimeObjects(*connections, nullptr);
        const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
        // The generator must write programs that compile, whatever the calls do when they run. An
        // error here points to the generator or the compiler, so the test stops and shows the
        // source.
        ASSERT_TRUE(compiled.Errors.isEmpty()) << code.toStdString();
        Ruvududor::platform::CancellationTokenSource source;
        compiled.Program->RunAsync(source.Token(), false);
        // The run ended and answers a result; nothing of it outlives the run.
        (void)compiled.Program->GetRunResult().ToString();
        // The console ends with this round, so the connections must not go on pointing to it if
        // something still holds them.
        connections->DoConsole = nullptr;
        // The trace level is static and outlives the program, so it is set back for the next one.
        // Otherwise a result could depend on the programs before it and not on the seed alone.
        RTLSystemX::SetTraceLevel(0);
    }
    Ruvududor::platform::Culture::ResetCurrent();
    // This is static as well and would otherwise stay set for the tests that follow.
    QvProgramRunContext::TracingFactory = nullptr;
}
