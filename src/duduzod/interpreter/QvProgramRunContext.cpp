/*
 * Holds what the contexts of one run share: statement counting, the DATA position, queued
 * callbacks, kept contexts and notes. Statements are mostly counted by the inline path in the
 * header; the counting code here runs when that path declines, traces if due, then counts and
 * grants further unchecked statements. Callbacks and kept contexts share callbackLock and are
 * swapped out whole, so that they can be used or freed with the lock open.
 */
#include "duduzod/interpreter/QvProgramRunContext.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/interpreter/QvRunContext.h"

#include <QCoreApplication>

#include <limits>
#include <typeinfo>

namespace DuDuzod {

std::function<std::shared_ptr<RunTracing>()> QvProgramRunContext::TracingFactory;

QvProgramRunContext::QvProgramRunContext() : Tracing(TracingFactory ? TracingFactory() : std::make_shared<RunTracing>())
{
    // An installed factory may answer null; the plain counter then stands in, so Tracing is set
    // once construction ends.
    if (!Tracing)
        Tracing = std::make_shared<RunTracing>();
}

namespace {
// The plain counter neither traces nor reads the current statement, so it
// is spared the pointer copy at every statement.
bool CountsOnly(const RunTracing& tracing)
{
    return typeid(tracing) == typeid(RunTracing);
}
} // namespace

bool QvProgramRunContext::TracingCountsOnly()
{
    // The type test compares names; do it once per tracing object.
    if (Tracing.get() != countsOnlyFor) {
        // CountedUnchecked compares with this pointer too, so a newly installed tracing object
        // comes through here before its statements can take the short path.
        countsOnlyFor = Tracing.get();
        countsOnly = CountsOnly(*Tracing);
    }
    return countsOnly;
}

void QvProgramRunContext::CountStatement(const FullStatement* currStatement)
{
    const bool timed = !TracingCountsOnly();
    if (timed && Tracing->TimeThisStatement())
        Trace(currStatement);
    CountOnly();
    Tracing->GrantUnchecked(timed);
}

void QvProgramRunContext::Trace(const FullStatement* currStatement)
{
    Tracing->CurrStatement = currStatement;
    Tracing->PossiblyTrace(true);
}

void QvProgramRunContext::LetEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void QvProgramRunContext::CountBlockStatement(const std::shared_ptr<IStatement>& statement)
{
    if (TracingCountsOnly()) {
        // Null is enough here: for a plain counter CountStatement does not use the pointer.
        CountStatement(nullptr);
        return;
    }
    if (Tracing->TimeThisStatement())
        TraceBlockStatement(statement);
    CountOnly();
    Tracing->GrantUnchecked(true);
}

void QvProgramRunContext::TraceBlockStatement(const std::shared_ptr<IStatement>& statement)
{
    // A statement of an IF block has no linked line: one shared line stands
    // in, so tracing allocates nothing per statement.
    if (blockLine.Statement != statement)
        blockLine.Statement = statement;
    Trace(&blockLine);
}

void QvProgramRunContext::ClearDataStatements()
{
    AllDataStatements.clear();
    ResetReadIndex();
}

// Null marks the end of one statement, not of all data. With statements (a0, a1) and (b0),
// successive calls give a0, a1, null, b0, null, and then a0 again.
IExpressionPtr QvProgramRunContext::ReadNextData()
{
    if (AllDataStatements.isEmpty())
        return nullptr;
    if (currDataStatement < 0 || currDataStatement >= AllDataStatements.size())
        ResetReadIndex();
    const auto& data = AllDataStatements.at(currDataStatement);
    static const QvArgList none;
    const QvArgList& items = data ? data->DataItems() : none;
    ++currDataItem;
    if (currDataItem >= 0 && currDataItem < items.size())
        return items.at(currDataItem);
    ++currDataStatement;
    currDataItem = -1;
    if (currDataStatement >= AllDataStatements.size())
        currDataStatement = 0;
    return nullptr;
}

IExpressionPtr QvProgramRunContext::ReadData()
{
    if (DataIsEmpty())
        return std::make_shared<NumericConstant>(std::numeric_limits<double>::quiet_NaN());
    // Some item exists, so this ends within one pass round the statements.
    for (;;) {
        if (auto item = ReadNextData())
            return item;
    }
}

// Null items do not count as data. ReadData relies on this, because its loop would not end if it
// found nothing but null items.
bool QvProgramRunContext::DataIsEmpty() const
{
    for (const auto& data : AllDataStatements) {
        if (!data)
            continue;
        for (const auto& item : data->DataItems())
            if (item)
                return false;
    }
    return true;
}

void QvProgramRunContext::KeepAlive(std::shared_ptr<QvRunContext> context)
{
    std::lock_guard<std::mutex> lock(callbackLock);
    for (const auto& kept : keptContexts)
        if (kept == context)
            return;
    keptContexts.append(std::move(context));
}

void QvProgramRunContext::ReleaseKeptContexts()
{
    QList<std::shared_ptr<QvRunContext>> released;
    {
        std::lock_guard<std::mutex> lock(callbackLock);
        released.swap(keptContexts);
    }
    // The contexts are freed here, outside the lock.
}

void QvProgramRunContext::NoteStream::Stop()
{
    if (Source) {
        Source->Cancel();
        Source.reset();
    }
}

void QvProgramRunContext::RunComplete()
{
    PlayNotes.Stop();
    BeepNotes.Stop();
    ForeverStopRequested = false;
}

void QvProgramRunContext::RenewRunEnd()
{
    // A token that is not cancelled stays in place, so those already holding it still follow the
    // current run.
    if (runEnd->IsCancellationRequested())
        runEnd = std::make_shared<Ruvududor::platform::CancellationTokenSource>();
}

void QvProgramRunContext::AddCallback(const CallbackDataPtr& data)
{
    if (data && data->RunEnd.IsCancellationRequested())
        return;
    // A queued callback may wait beyond the FUNCTION call that queued it.
    if (data && data->Context)
        data->Context->KeepAliveForRun();
    // Taken only after KeepAliveForRun, which reaches KeepAlive and locks the same mutex;
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(callbackLock);
    pendingCallbacks.append(data);
    // Copies the queue length under the lock so that NPendingCallbacks can read it without
    // locking.
    pendingCount.store(static_cast<int>(pendingCallbacks.size()));
}

bool QvProgramRunContext::HaveCallbackToCall()
{
    std::lock_guard<std::mutex> lock(callbackLock);
    return !pendingCallbacks.isEmpty();
}

QList<CallbackDataPtr> QvProgramRunContext::TakePendingCallbacks()
{
    std::lock_guard<std::mutex> lock(callbackLock);
    QList<CallbackDataPtr> taken;
    // Callbacks queued after the swap wait for the next call.
    taken.swap(pendingCallbacks);
    pendingCount.store(0);
    return taken;
}

} // namespace DuDuzod
