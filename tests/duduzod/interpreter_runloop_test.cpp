// The run loop, program runs and their results, user FUNCTION calls.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/CompileError.h"
#include "duduzod/interpreter/RunTracing.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace DuDuzod;
using namespace DuDuzod::Testing;

namespace {

// Builds tiny programs from lambdas and helper statements, runs them through the interpreter, and
// checks what a run leaves behind: variables, PC, statement and exception counts, console lines,
// logged errors and the RunResult. Most tests go through the harness, which supplies the program,
// its context and a recording console; a registered fake object counts how often a run sets
// objects up and finishes them. The run-wide data hangs off the context, so a test can plant state
// before a run and look at it afterwards. The last few tests need no run and check text positions,
// error identity and result defaults directly.
class RunLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error list is reached through static calls, so entries of an earlier test would
        // still be there. Tests that compare the whole list need it empty at the start.
        RunTracing::ClearErrors();
        object = std::make_shared<FakeObject>("Obj");
        h.connections->AddExternal(object);
    }
    Harness h;
    std::shared_ptr<FakeObject> object;
};

TEST_F(RunLoop, EmptyProgramStillFinishes)
{
    // Music the run queued stops with it.
    auto& shared = *h.Context().ProgramRunContext;
    const auto notes = std::make_shared<Ruvududor::platform::CancellationTokenSource>();
    // The test keeps its own shared pointer, so it can still ask the source about cancellation
    // after the run has dropped the shared one.
    shared.PlayNotes.Source = notes;
    shared.ForeverStopRequested = true;
    h.Run({});
    EXPECT_EQ(object->Initialized, 1);
    EXPECT_EQ(object->Completed, 1);
    EXPECT_TRUE(notes->IsCancellationRequested());
    EXPECT_FALSE(shared.PlayNotes.Source);
    EXPECT_FALSE(shared.ForeverStopRequested);
    EXPECT_EQ(h.program->GetRunResult().Status, RunStatus::OK);
    EXPECT_EQ(h.program->GetRunResult().ToString(), "");
}

TEST_F(RunLoop, JumpsSetPcAndPcDelta)
{
    QList<int> deltas;
    int visits = 0;
    h.Run({
        Line("0",
             [&](QvRunContext& c) {
                 deltas.append(c.PCDelta);
                 c.PC = 2;
             }),
        Line("1 never", [&](QvRunContext&) { ADD_FAILURE() << "skipped line ran"; }),
        // A jump to itself with the flag raised runs again with PCDelta 0.
        Line("2",
             [&](QvRunContext& c) {
                 deltas.append(c.PCDelta);
                 // Visits 1 and 2 raise the flag, visit 3 does not, so the line runs three times
                 // and then falls through. Without the flag an unchanged PC means "go to the next
                 // line".
                 if (++visits < 3)
                     c.PCIsChanged = true;
             }),
        Line("3 end",
             [&](QvRunContext& c) {
                 deltas.append(c.PCDelta);
                 c.PC = 99;
             }),
        Line("4 never", [&](QvRunContext&) { ADD_FAILURE() << "ran past the end"; }),
    });
    EXPECT_EQ(deltas, (QList<int>{1, 2, 0, 0, 1}));
    EXPECT_TRUE(h.console.Lines.isEmpty());
}

TEST_F(RunLoop, SelfGotoStopsWhenCancelledAndYields)
{
    Ruvududor::platform::CancellationTokenSource cts;
    int count = 0;
    bool yielded = false;
    // Runs only when the loop gives the event loop a pass.
    QTimer::singleShot(0, [&] { yielded = true; });
    h.program->Statements = {Line("10 GOTO 10", [&](QvRunContext& c) {
        // The counter is raised further down, so 1 here means the second pass. The timer must
        // therefore have fired between the first and second statements.
        if (count == 1) {
            EXPECT_TRUE(yielded) << "the first statement lets the event loop run";
        }
        // Cancelling takes effect between statements: pass 25000 completes and is counted, and
        // pass 25001 never starts, although the flag set below asks for it.
        if (++count == 25000)
            cts.Cancel();
        c.PCIsChanged = true;
    })};
    h.program->RunAsync(cts.Token(), false);
    EXPECT_EQ(count, 25000);
    EXPECT_EQ(h.Context().ProgramRunContext->Tracing->CurrCount.NStatement, 25000);
}

TEST_F(RunLoop, FailingStatementEndsRunAsError)
{
    // The first line sets a return value but leaves PC alone, so the run goes on to the failing
    // line. The value 5 survives the failure, yet the result's text is the error and not "5".
    h.Run({
        Line("STOP-like", [](QvRunContext& c) { c.ReturnValue = std::make_shared<QvValue>(5.0); }),
        Fail("bad thing"),
        Line("after", [](QvRunContext&) { ADD_FAILURE() << "ran after failure"; }),
    });
    const QStringList errors = RunTracing::Errors();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "Unable to evaluate FAIL because bad thing");
    EXPECT_EQ(errors[1], "Exception while evaluating FAIL is bad thing");
    EXPECT_EQ(h.console.Lines, QStringList{"ERROR: Unable to evaluate FAIL because bad thing"});
    EXPECT_EQ(h.Context().PC, -1);
    EXPECT_EQ(h.Context().ReturnValue->AsDouble(), 5.0);
    // One failure logs two error texts but counts as a single exception.
    EXPECT_EQ(h.Context().ProgramRunContext->Tracing->CurrCount.NException, 1);
    const RunResult result = h.program->GetRunResult();
    EXPECT_EQ(result.Status, RunStatus::ErrorStop);
    EXPECT_EQ(result.ToString(), "Unable to evaluate FAIL because bad thing");
    // Objects are finished after a failed run too.
    EXPECT_EQ(object->Completed, 1);
}

TEST_F(RunLoop, ResultPrefersReturnValueThenLastAssignment)
{
    // With no return value set, the result's text is the last value assigned, here 3. In the next
    // run the return value 4 wins over the same assignment.
    h.Run({Let("a", N(3))});
    EXPECT_EQ(h.program->GetRunResult().ToString(), "3");
    h.Run({Let("a", N(3)), Line("STOP 4", [](QvRunContext& c) {
               c.ReturnValue = std::make_shared<QvValue>(4.0);
               c.PC = -1;
           })});
    EXPECT_EQ(h.program->GetRunResult().ToString(), "4");
    // A silent stop does not carry over into the next run.
    h.Run({Line("STOP SILENT", [](QvRunContext& c) { c.IsSilent = true; })});
    EXPECT_TRUE(h.program->GetRunResult().IsSilent);
    h.Run({Let("a", N(3))});
    EXPECT_FALSE(h.program->GetRunResult().IsSilent);
    // A failed run reports OK again once it runs cleanly.
    h.Run({Fail("x")});
    h.Run({Let("b", S("ok"))});
    EXPECT_EQ(h.program->GetRunResult().Status, RunStatus::OK);
}

TEST_F(RunLoop, KeepVariablesSkipsSetUpButResetsState)
{
    h.Run({Let("a", N(1))});
    EXPECT_EQ(object->Initialized, 1);
    // A leftover entry planted between the runs, to show that the stack is emptied even when the
    // variables are kept.
    h.Context().PCStack.append(7);
    h.Run({Line("check",
                [](QvRunContext& c) {
                    EXPECT_TRUE(c.Values.contains("a"));
                    EXPECT_TRUE(c.PCStack.isEmpty());
                    EXPECT_EQ(c.ReturnValue->CurrentType(), QvValue::ValueType::IsNoValue);
                })},
          true);
    // Keeping the variables also skips the objects' set-up, so the count stays at 1. The run
    // below, which does not keep them, drops "a" and raises it to 2.
    EXPECT_EQ(object->Initialized, 1);
    h.Run({Line("check", [](QvRunContext& c) { EXPECT_FALSE(c.Values.contains("a")); })}, false);
    EXPECT_EQ(object->Initialized, 2);
}

TEST_F(RunLoop, FinishFailureSkipsRemainingObjects)
{
    // This object was registered in SetUp, ahead of the second one, so it is finished first. Its
    // exception ends the finishing step and is logged instead of leaving Run.
    object->ThrowOnComplete = true;
    auto second = std::make_shared<FakeObject>("Second");
    h.connections->AddExternal(second);
    h.Run({});
    EXPECT_EQ(second->Completed, 0);
    EXPECT_EQ(RunTracing::Errors(), QStringList{"Exception while finishing is boom"});
}

TEST_F(RunLoop, EvalInteractiveRunsEveryLineOnceWithJumpsDisabled)
{
    QvRunContext& c = h.Context();
    // An arbitrary position that must be back in place after the call, whether the lines succeed
    // or throw.
    c.PC = 5;
    QStringList order;
    DuDuzodProgram::EvalInteractiveAsync(c, {Line("GOTO",
                                                  [&](QvRunContext& cx) {
                                                      order << "goto";
                                                      // In a normal run this jump to itself would repeat
                                                      // the line. Here it is ignored, and the next line
                                                      // finds PC at -2 instead of the 0 written here.
                                                      cx.PC = 0;
                                                      cx.PCIsChanged = true;
                                                  }),
                                             Line("a",
                                                  [&](QvRunContext& cx) {
                                                      order << "a";
                                                      EXPECT_EQ(cx.PC, -2);
                                                  }),
                                             Line("b", [&](QvRunContext&) { order << "b"; })});
    EXPECT_EQ(order, (QStringList{"goto", "a", "b"}));
    EXPECT_EQ(c.PC, 5);
    EXPECT_FALSE(c.PCIsChanged);
    // A failure passes to the caller, but the caller's PC is put back.
    EXPECT_THROW(DuDuzodProgram::EvalInteractiveAsync(c, {Fail("no")}), QvRunError);
    EXPECT_EQ(c.PC, 5);
}

// fact(n): IF n <= 1 THEN GOTO 2; RETURN n * fact(n - 1); RETURN 1
std::shared_ptr<Function> Factorial()
{
    // The jump target 2 is the zero-based index of the body's third statement. The recursive call
    // looks "fact" up by name when it runs, so the function must be registered under that same
    // name.
    return MakeFunction("fact", {"n"},
                        {IfGoto(Op(V("n"), "<=", N(1)), 2),
                         Return(Op(V("n"), "*", Call("fact", {Op(V("n"), "-", N(1))}))), Return(N(1))});
}

TEST_F(RunLoop, EveryFunctionCallHasItsOwnContext)
{
    h.Context().Functions.insert("fact", Factorial());
    // add(a, b) = a + b, called as add(1, add(2, 3)).
    h.Context().Functions.insert("add", MakeFunction("add", {"a", "b"}, {Return(Op(V("a"), "+", V("b")))}));
    // The inner add(2, 3) runs while the outer call's arguments are being worked out. With
    // separate contexts its a and b cannot overwrite the outer ones, giving 1 + 5 = 6.
    h.Run({Let("r", Call("fact", {N(6)})), Let("s", Call("add", {N(1), Call("add", {N(2), N(3)})})),
           Let("m", Call("add", {N(1)}))});
    EXPECT_EQ(h.Context().Values["r"]->AsDouble(), 720);
    EXPECT_EQ(h.Context().Values["s"]->AsDouble(), 6);
    EXPECT_TRUE(std::isnan(h.Context().Values["m"]->AsDouble())) << "a missing argument is NaN";
    EXPECT_EQ(object->Initialized, 1) << "FUNCTION calls leave the objects' set-up alone";
    EXPECT_FALSE(h.Context().Values.contains("n"));
}

TEST_F(RunLoop, FormulaBodiesCountAndStopAsTheirLinesWould)
{
    // The lines of a body of formulas, counted as the run loop counts them:
    // an IF, and the RETURN it took.
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(
        h.connections, nullptr, nullptr,
        QStringLiteral("FUNCTION f(x)\nIF x > 1 THEN RETURN 2\nRETURN x\na = f(5)\nb = f(0)\nc = f(f(7))\n"));
    // Stops here on compile errors, before the compiled program is used.
    ASSERT_TRUE(compiled.Errors.isEmpty());
    compiled.Program->RunAsync({}, false);
    QvRunContext& run = compiled.Program->QvContext();
    EXPECT_EQ(run.Values["a"]->AsDouble(), 2);
    EXPECT_EQ(run.Values["b"]->AsDouble(), 0);
    EXPECT_EQ(run.Values["c"]->AsDouble(), 2);
    // Three assignments plus four calls, since f(f(7)) makes two. Each call counts two lines: f(5)
    // the IF and its RETURN 2, f(0) the IF and RETURN x. That makes 11.
    EXPECT_EQ(run.ProgramRunContext->Tracing->CurrCount.NStatement, 3 + 4 * 2);

    // A run cancelled while an argument is evaluated runs no line of the
    // body: the call gives no value.
    Ruvududor::platform::CancellationTokenSource cts;
    h.Context().Functions.insert("twice", MakeFunction("twice", {"x"}, {Return(Op(V("x"), "*", N(2)))}));
    h.Context().Functions.insert("stop", MakeFunction("stop", {}, {Line("cancel", [&](QvRunContext& c) {
                                                          cts.Cancel();
                                                          c.ReturnValue = std::make_shared<QvValue>(3.0);
                                                      })}));
    h.program->Statements = {Let("r", Call("twice", {Call("stop")}))};
    h.program->RunAsync(cts.Token(), false);
    EXPECT_EQ(h.Context().Values["r"]->CurrentType(), QvValue::ValueType::IsNoValue);
    // The two are the assignment and the line that cancels. The RETURN in "twice" is not counted,
    // and r holds no value rather than 3 * 2 = 6.
    EXPECT_EQ(h.Context().ProgramRunContext->Tracing->CurrCount.NStatement, 2);
}

TEST_F(RunLoop, RunawayRecursionEndsTheRunWithAnError)
{
    // The body calls itself with no end condition, so only the interpreter's nesting limit can
    // stop it, as an ordinary run error.
    h.Context().Functions.insert("f", MakeFunction("f", {}, {Return(Call("f"))}));
    h.Run({Let("r", Call("f"))});
    const RunResult result = h.program->GetRunResult();
    EXPECT_EQ(result.Status, RunStatus::ErrorStop);
    EXPECT_TRUE(result.Error.contains("nested too deeply")) << result.Error.toStdString();
}

TEST_F(RunLoop, FailureInsideFunctionEndsTheWholeRun)
{
    h.Context().Functions.insert("bad", MakeFunction("bad", {}, {Fail("inner")}));
    h.Run({Let("r", Call("bad")), Line("after", [](QvRunContext&) { ADD_FAILURE() << "run went on"; })});
    EXPECT_EQ(h.program->GetRunResult().Status, RunStatus::ErrorStop);
    // The failure passes through both the function body and the assignment that called it, but is
    // printed once.
    EXPECT_EQ(h.console.Lines.size(), 1);
}

TEST_F(RunLoop, FunctionBodyInheritsCancellationAndSharedRunData)
{
    Ruvududor::platform::CancellationTokenSource cts;
    bool sawSharedData = false;
    h.Context().Functions.insert("g", MakeFunction("g", {}, {Line("check", [&](QvRunContext& c) {
                                                       // Starts out false, so the test also fails if the
                                                       // body never runs. The comparisons check that the
                                                       // call shares the very same run data and
                                                       // connections, not equal copies.
                                                       sawSharedData =
                                                           c.ProgramRunContext == h.Context().ProgramRunContext &&
                                                           c.ExternalConnections == h.connections &&
                                                           c.CurrContextType == QvRunContext::ContextType::Function;
                                                       // Cancelled from inside the body, the token is seen
                                                       // at once by the function's context and also stops
                                                       // the outer program before its next line.
                                                       cts.Cancel();
                                                       EXPECT_TRUE(c.IsCancellationRequested());
                                                   })}));
    h.program->Statements = {Let("r", Call("g")), Line("after", [](QvRunContext&) { ADD_FAILURE(); })};
    h.program->RunAsync(cts.Token(), false);
    EXPECT_TRUE(sawSharedData);
}

TEST_F(RunLoop, ContextsKeptForLaterCallsOutliveTheirCall)
{
    // setup() hands its context to an "event source", as a button's handler
    // would; the event fires after setup() has returned.
    QvRunContext* remembered = nullptr;
    h.Context().Functions.insert("handler", MakeFunction("handler", {"x"}, {Return(Op(V("x"), "*", N(2)))}));
    h.Context().Functions.insert("setup", MakeFunction("setup", {}, {Line("register", [&](QvRunContext& c) {
                                                           // The context's address is stored twice below, as
                                                           // plain pointers that own nothing. This call keeps
                                                           // the context alive after setup() returns; without
                                                           // it both would dangle by the time the event line
                                                           // runs.
                                                           c.KeepAliveForRun();
                                                           remembered = &c;
                                                           auto queued = std::make_shared<CallbackData>();
                                                           queued->FunctionName = "handler";
                                                           queued->Context = &c;
                                                           // The queue belongs to the shared run data, so the
                                                           // event line can take the entry from the top-level
                                                           // context.
                                                           c.ProgramRunContext->AddCallback(queued);
                                                       })}));
    double fromLater = 0;
    double fromQueue = 0;
    // The event has to be a later line of the same run, as the context is kept for that run. An
    // ASSERT in the lambda leaves only the lambda, so the checks after the run also catch an early
    // exit.
    h.Run({Let("r", Call("setup")), Line("event", [&](QvRunContext& c) {
               ASSERT_NE(remembered, nullptr);
               // Both reach the program's FUNCTIONs through the kept context's callers.
               fromLater = Call("handler", {N(4)})->EvalAsync(*remembered).AsDouble();
               auto queued = c.ProgramRunContext->TakePendingCallbacks();
               ASSERT_EQ(queued.size(), 1);
               // "handler" is registered only at the top level, so the lookup that starts from
               // setup's context has to go on to its callers.
               auto f = QvRunContext::GetFunction(queued.first()->Context, "handler");
               ASSERT_NE(f, nullptr);
               fromQueue = f->EvalAsync(*queued.first()->Context, {N(5)}).AsDouble();
           })});
    EXPECT_EQ(fromLater, 8);
    EXPECT_EQ(fromQueue, 10);
}

TEST(ProgramText, PosToLineRowCountsOnlyCarriageReturns)
{
    EXPECT_EQ(DuDuzodProgram::PosToLineRow("ab\rcd", 0), std::make_pair(0, 0));
    EXPECT_EQ(DuDuzodProgram::PosToLineRow("ab\rcd", 4), std::make_pair(1, 1));
    EXPECT_EQ(DuDuzodProgram::PosToLineRow("ab\ncd", 4), std::make_pair(0, 4));
}

TEST(ProgramText, CompileErrorIdentityIgnoresCharIndex)
{
    CompileError a{3, 2, 1, "bad"};
    CompileError b{9, 2, 1, "bad"};
    CompileError c{3, 2, 1, "other"};
    EXPECT_TRUE(a.Equals(b));
    // Equal errors must give equal hashes, or a hashed container could hold the same error twice.
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a.Equals(c));
}

TEST(ProgramText, FullStatementTextAndNormalisation)
{
    auto st = Line("PRINT 1", [](QvRunContext&) {});
    EXPECT_EQ(st->ToString(), "PRINT 1");
    st->LineNumber = "10";
    EXPECT_EQ(st->ToString(), "10 PRINT 1");
    // Nothing in this test sets 777: it is there once Line has built the statement, and giving it
    // the line number "10" leaves it alone.
    EXPECT_EQ(st->SourceCodeLine, 777);
    // The minus sign U+2212 and the en dash U+2013 both become the ASCII hyphen. The next check
    // does the same for three multiplication signs and the asterisk.
    EXPECT_EQ(FullStatement::ReplaceMinus(QString::fromUtf8("a\u2212b\u2013c")), "a-b-c");
    EXPECT_EQ(FullStatement::ReplaceMultiply(QString::fromUtf8("a\u00D7b\u22C5c\u00B7d")), "a*b*c*d");
}

TEST(ProgramText, RunResultDefaults)
{
    RunResult r;
    EXPECT_EQ(r.Status, RunStatus::OK);
    EXPECT_EQ(r.ToString(), "");
    EXPECT_EQ(r.GetMessage("dflt"), "dflt");
    r.Message = "m";
    EXPECT_EQ(r.GetMessage("dflt"), "m");
    EXPECT_EQ(RunResult("hi").ToString(), "hi");
    // Message still holds "m" at this point, so the check shows that Error is the text given for
    // an error status.
    r.Status = RunStatus::ErrorContinue;
    r.Error = "e";
    EXPECT_EQ(r.ToString(), "e");
}

} // namespace
