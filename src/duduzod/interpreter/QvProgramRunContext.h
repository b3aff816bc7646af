#pragma once

#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/interpreter/IDataStatement.h"
#include "duduzod/core/IExpression.h"
#include "duduzod/interpreter/PrintSpaceType.h"
#include "duduzod/interpreter/ProgramContext.h"
#include "duduzod/interpreter/RunTracing.h"

#include <QList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace DuDuzod {

class FullStatement;
class IMmlNotePlayer;
class QvRunContext;
class IStatement;
class TestRunner;

// What a program's context shares with every FUNCTION call of the same run.
class QvProgramRunContext {
public:
    QvProgramRunContext();

    TestRunner* CurrTestRunner = nullptr;
    std::shared_ptr<RunTracing> Tracing;
    PrintSpaceType CurrPrintSpaceType = PrintSpaceType::Newline;
    int currDataStatement = 0;
    int currDataItem = -1;
    QList<IDataStatementPtr> AllDataStatements;
    // The first statement failure of the run ("" while none): it ends the
    // run, also from inside a FUNCTION, and makes the run's result an error.
    QString RunError;
    // What the compile handed on (VAL, IMPORT, PLAY, ASSERT use it).
    ProgramContextPtr Context = ProgramContext::DefaultPtr();

    // The run's music: PLAY and BEEP each queue on a player of their own,
    // under a token that PLAY STOP or the run's end cancels. Another run's
    // notes are never touched.
    struct NoteStream {
        std::shared_ptr<IMmlNotePlayer> Player;
        std::shared_ptr<Ruvududor::platform::CancellationTokenSource> Source;
        // Cancels the queued notes; the next note makes a new source.
        void Stop();
    };
    NoteStream PlayNotes;
    NoteStream BeepNotes;
    // A FOREVER STOP, kept until this run's FOREVER WAIT ends or the run ends.
    bool ForeverStopRequested = false;
    // The end of a run: its notes stop and a FOREVER STOP is forgotten.
    void RunComplete();

    // Makes the run's tracing object; the run-time library installs its
    // System object here. Without one a plain counter is used.
    static std::function<std::shared_ptr<RunTracing>()> TracingFactory;

    // Counts a statement for tracing; the 1st, 10001st, ... statement lets the
    // event loop run once so the window stays live during long runs.
    void IncrementStatementTracingCount(const std::shared_ptr<FullStatement>& currStatement)
    {
        if (!CountedUnchecked()) [[unlikely]]
            CountStatement(currStatement.get());
    }
    // A statement of an IF block, which has no linked line of its own.
    void IncrementStatementTracingCount(const std::shared_ptr<IStatement>& statement)
    {
        if (!CountedUnchecked()) [[unlikely]]
            CountBlockStatement(statement);
    }

    void ResetReadIndex()
    {
        currDataStatement = 0;
        currDataItem = -1;
    }

    // DATA pointer.
    void AddDataStatement(const IDataStatementPtr& data) { AllDataStatements.append(data); }
    void ClearDataStatements();
    // The next DATA item, wrapping round; a NaN constant when there is none.
    IExpressionPtr ReadData();
    // The next item of the current DATA statement, or null (the pointer moves on).
    IExpressionPtr ReadNextData();
    bool DataIsEmpty() const;

    // The run's end token: renewed when a run starts, cancelled when it has
    // ended. Event sources of a run (timers, pointers, notes) keep it and
    // queue nothing once it is cancelled.
    Ruvududor::platform::CancellationToken RunEndToken() const { return runEnd->Token(); }
    void RenewRunEnd();
    void EndRun() { runEnd->Cancel(); }

    // Callback queue; other threads add to it. A callback of a run that has
    // ended is dropped.
    void AddCallback(const CallbackDataPtr& data);
    bool HaveCallbackToCall();
    int NPendingCallbacks() const { return pendingCount.load(); }
    // Takes every queued callback out of the queue, in order.
    QList<CallbackDataPtr> TakePendingCallbacks();

    // FUNCTION-call contexts that must outlive their call (see
    // QvRunContext::KeepAliveForRun); let go when the program runs again.
    void KeepAlive(std::shared_ptr<QvRunContext> context);
    void ReleaseKeptContexts();

private:
    void CountStatement(const FullStatement* currStatement);
    void CountBlockStatement(const std::shared_ptr<IStatement>& statement);
    // A timed statement of a tracing object that does more than count.
    void Trace(const FullStatement* currStatement);
    void TraceBlockStatement(const std::shared_ptr<IStatement>& statement);
    bool TracingCountsOnly();
    static void CountUnchecked(RunTracing& tracing)
    {
        // Wraps instead of overflowing on very long runs.
        tracing.CurrCount.NStatement = static_cast<int>(static_cast<unsigned>(tracing.CurrCount.NStatement) + 1u);
    }
    // Most statements are counted and nothing else: one test, no call.
    // False, with nothing counted, when the statement needs a look.
    bool CountedUnchecked()
    {
        RunTracing* const tracing = Tracing.get();
        if (tracing != countsOnlyFor || tracing->UncheckedStatements == 0)
            return false;
        --tracing->UncheckedStatements;
        CountUnchecked(*tracing);
        return true;
    }
    void CountOnly()
    {
        CountUnchecked(*Tracing);
        if (static_cast<unsigned>(Tracing->CurrCount.NStatement) % 10000u == 1u) [[unlikely]]
            LetEventsRun();
    }
    static void LetEventsRun();
    // Whether countsOnlyFor, the tracing object checked last, is the
    // plain counter, for which counting is all there is to do.
    const RunTracing* countsOnlyFor = nullptr;
    bool countsOnly = true;
    FullStatement blockLine{QStringLiteral("000"), nullptr};
    std::shared_ptr<Ruvududor::platform::CancellationTokenSource> runEnd =
        std::make_shared<Ruvududor::platform::CancellationTokenSource>();
    std::mutex callbackLock;
    QList<CallbackDataPtr> pendingCallbacks;
    std::atomic<int> pendingCount{0};
    QList<std::shared_ptr<QvRunContext>> keptContexts;
};

} // namespace DuDuzod
