// Callbacks queued from another thread run only while the program waits,
// one per source and function (the newest), in arrival order.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/statements/Callbacks.h"
#include "duduzod/statements/TextConsole.h"
#include "duduzod/values/IObjectValue.h"
#include "platform/NumberFormat.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace DuDuzod;

namespace {

// A registered object that runs a hook on the first "Update" of a wait.
class UpdateHook : public IObjectValue {
public:
    // Lets a test act in the middle of a run: the program's wait calls Update on registered
    // objects, and the first such call hands over the running context. Tests assign it after the
    // program is compiled but before it runs.
    std::function<void(QvRunContext&)> OnFirstUpdate;
    // Nothing here sets the count back, so the hook fires once per object. It also rises when no
    // hook is assigned, and one assigned after the first Update would never run.
    int Updates = 0;

    QString PreferredName() const override { return QStringLiteral("Hook"); }
    QvValuePtr GetValue(const QString&) override { return std::make_shared<QvValue>(); }
    void SetValue(const QString&, const QvValue&) override {}
    QStringList GetNames() override { return {}; }
    void InitializeForRun() override {}
    void RunComplete() override {}
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList&, QvValue&) override
    {
        if (name == QLatin1String("Update") && Updates++ == 0 && OnFirstUpdate)
            OnFirstUpdate(context);
        return RunStatus::OK;
    }
    void Dispose() override {}
    QString ToString() override { return PreferredName(); }
};

// Compiles a program whose output goes to its own console and whose waits reach the hook. The
// console is declared first and so destroyed last, after the connections that hold a plain pointer
// to it.
struct Harness {
    TextConsole console;
    std::shared_ptr<QvGlobalConnections> connections = std::make_shared<QvGlobalConnections>();
    std::shared_ptr<UpdateHook> hook = std::make_shared<UpdateHook>();
    std::shared_ptr<DuDuzodProgram> program;

    explicit Harness(const QString& code)
    {
        // Console and hook are attached before compiling, because the compiler receives these
        // connections together with the code.
        connections->DoConsole = &console;
        connections->AddExternal(hook);
        program = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code).Program;
    }
    QvProgramRunContext& Run() { return *program->QvContext().ProgramRunContext; }
};

// Callback arguments are passed as expressions, so a plain number has to be wrapped as a constant.
IExpressionPtr Number(double v)
{
    return std::make_shared<NumericConstant>(v);
}

// The closing RETURN 0 of B ends the function part, so lines appended to this text belong to the
// main program. Printing the argument shows which of several queued calls really ran.
const char* const kFunctions = "FUNCTION A(x)\nPRINT \"A\"; x\nRETURN 0\n"
                               "FUNCTION B(x)\nPRINT \"B\"; x\nRETURN 0\n";

using CallbacksTest = DuDuzod::Testing::EnUSTest;

} // namespace

TEST_F(CallbacksTest, QueuedFromAThreadRunDuringPauseCoalescedInOrder)
{
    Harness h(QString::fromLatin1(kFunctions) + QStringLiteral("PRINT \"start\"\nPAUSE 6\nPRINT \"end\"\n"));
    QList<CallbackDataPtr> requests;
    // A source number tells apart calls of one function that come from different origins; only
    // calls with equal function and source replace each other.
    const quint64 timer = CallbackData::NewSource(), button = CallbackData::NewSource(),
                  other = CallbackData::NewSource();
    h.hook->OnFirstUpdate = [&](QvRunContext& context) {
        QvRunContext* root = &context;
        std::thread worker([&] {
            // Three calls of A from one timer, one of B, one of A from another timer, one of A from no
            // known source, and one of a missing function.
            const struct {
                const char* name;
                double arg;
                quint64 source;
            } calls[] = {{"A", 1, timer}, {"B", 2, button}, {"A", 3, timer},      {"A", 4, timer},
                         {"A", 5, other}, {"A", 6, 0},      {"Missing", 0, other}};
            for (const auto& c : calls)
                requests.append(Callbacks::AddCallback(h.Run(), root, QString::fromLatin1(c.name), {Number(c.arg)},
                                                       CallbackData::Suppression::AllowSuppression, c.source));
        });
        // Joining inside the hook means the seven calls are queued before the wait goes on, and
        // the two threads never touch the request list at the same time.
        worker.join();
    };
    h.program->RunAsync({}, false);

    // A1 and A3 give way to A4, which has the same timer. A4 runs at its own place in the queue,
    // after B2, and does not inherit the place of A1. A5 and A6 survive because their sources
    // differ.
    EXPECT_EQ(h.console.Lines(), (QStringList{QStringLiteral("start"), QStringLiteral("B2"), QStringLiteral("A4"),
                                              QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("end")}));
    ASSERT_EQ(requests.size(), 7);
    using S = CallbackData::Status;
    // In the order of queuing: the first and third calls were replaced, the call of the missing
    // function failed, the other four ran.
    const S expected[] = {S::Suppressed, S::Complete, S::Suppressed, S::Complete, S::Complete, S::Complete, S::Failed};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(requests.at(i)->CurrStatus, expected[i]) << i;
    EXPECT_EQ(h.Run().Tracing->CurrCount.NCallbackSuppressed, 2);
    // Four functions ran, yet the count is 5: a callback whose function cannot be found also
    // counts as ended.
    EXPECT_EQ(h.Run().Tracing->CurrCount.NCallback.End, 5);
    EXPECT_TRUE(RunTracing::Errors().contains(QStringLiteral("Callback Missing could not be found")));
}

TEST_F(CallbacksTest, NothingRunsOutsideAWait)
{
    Harness h(QString::fromLatin1(kFunctions) + QStringLiteral("x = 1\nPRINT \"no wait here\"\n"));
    // Initializing and continuing are separate steps here, so that the call can be queued after
    // the run is set up and before its first line executes.
    h.program->QvContext().Init(false);
    Callbacks::AddCallback(h.Run(), &h.program->QvContext(), QStringLiteral("A"), {Number(1)});
    h.program->ContinueAsync();
    EXPECT_EQ(h.console.Lines(), QStringList{QStringLiteral("no wait here")});
    // The program has finished and the call is still queued. Draining the queue by hand then
    // handles it once, and the second drain finds nothing.
    EXPECT_EQ(h.Run().NPendingCallbacks(), 1);
    EXPECT_EQ(Callbacks::CallAllCallbacksAsync(h.Run()), 1);
    EXPECT_EQ(Callbacks::CallAllCallbacksAsync(h.Run()), 0);
}

TEST_F(CallbacksTest, ForeverStopInACallbackEndsForeverWait)
{
    Harness h(QStringLiteral("FUNCTION Quit()\nFOREVER STOP\nRETURN 0\nFOREVER WAIT\nPRINT \"after wait\"\n"));
    h.hook->OnFirstUpdate = [&](QvRunContext& context) {
        QvRunContext* root = &context;
        std::thread([&] { Callbacks::AddCallback(h.Run(), root, QStringLiteral("Quit"), {}); }).join();
    };
    // If the stop were lost, FOREVER WAIT would hang the test run; cancelling after five seconds
    // turns that into a failure. The timer's scope is declared after the token source and so dies
    // first, which keeps the lambda from using a destroyed source.
    Ruvududor::platform::CancellationTokenSource safety;
    // The timer goes with the test, never into a later one.
    QObject timerScope;
    QTimer::singleShot(5000, &timerScope, [&] { safety.Cancel(); });
    h.program->RunAsync(safety.Token(), false);
    // Shows that the callback ended the wait, not the safety timer.
    EXPECT_FALSE(safety.IsCancellationRequested());
    EXPECT_EQ(h.console.Lines(), QStringList{QStringLiteral("after wait")});
    EXPECT_EQ(h.Run().Tracing->CurrCount.NForever.End, 1);
}

TEST_F(CallbacksTest, AForeverStopNeverReachesALaterRun)
{
    // This stop has no wait to end, so it would be left over if the signal were shared between
    // programs.
    Harness first(QStringLiteral("FOREVER STOP\n"));
    first.program->RunAsync({}, false);

    Harness second(QStringLiteral("FOREVER WAIT\nPRINT \"ended by an old stop\"\n"));
    Ruvududor::platform::CancellationTokenSource source;
    // The timer goes with the test, never into a later one.
    QObject timerScope;
    QTimer::singleShot(100, &timerScope, [&] { source.Cancel(); });
    second.program->RunAsync(source.Token(), false);
    // Only cancelling may end the second wait. It ends the whole program, so the PRINT after it
    // does not run; a stop carried over would have reached that line.
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(second.console.Lines().isEmpty()) << second.console.Text().toStdString();
}

TEST_F(CallbacksTest, AFailingCallbackDoesNotStopTheWaitingProgram)
{
    // Bad calls r, which calls itself without end, so the callback fails inside its own body and
    // not while being looked up.
    Harness h(QStringLiteral("FUNCTION Bad()\nx = r(1)\nRETURN 0\nFUNCTION r(n)\nRETURN r(n + 1)\n"
                             "PAUSE 3\nPRINT \"still here\"\n"));
    CallbackDataPtr request;
    h.hook->OnFirstUpdate = [&](QvRunContext& context) {
        request = Callbacks::AddCallback(h.Run(), &context, QStringLiteral("Bad"), {});
    };
    h.program->RunAsync({}, false);
    ASSERT_TRUE(request);
    // The request records Exception here, whereas a function that does not exist gives Failed.
    EXPECT_EQ(request->CurrStatus, CallbackData::Status::Exception);
    EXPECT_TRUE(h.console.Lines().contains(QStringLiteral("still here"))) << h.console.Text().toStdString();
    EXPECT_EQ(h.program->GetRunResult().Status, RunStatus::OK);
}
