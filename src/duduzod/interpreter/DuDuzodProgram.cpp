/*
 * Runs a list of statements against one QvRunContext, with the context's PC as the index of the
 * next statement. RunAsync resets what an earlier run left, gathers the data statements and enters
 * RunLoop through ContinueAsync; afterwards GetRunResult reads the outcome from the same context.
 * Failures travel through the shared RunError text: the first one is kept, it stops the loop, and
 * it outranks any value as the result. EvalInteractiveAsync runs a separate list and puts PC back,
 * so a run in progress can go on.
 */
#include "duduzod/interpreter/DuDuzodProgram.h"

#include "duduzod/interpreter/IDataStatement.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/values/QvValue.h"

namespace DuDuzod {

// Static, so it counts loop starts over all DuDuzodProgram objects together.
int DuDuzodProgram::NContinueAsync = 0;

DuDuzodProgram::DuDuzodProgram(std::shared_ptr<QvGlobalConnections> externals)
    : qvContext(std::make_shared<QvRunContext>(std::move(externals)))
{}

DuDuzodProgram::~DuDuzodProgram()
{
    // Kept FUNCTION contexts hold the shared run data that holds them.
    if (qvContext && qvContext->ProgramRunContext)
        qvContext->ProgramRunContext->ReleaseKeptContexts();
    QvRunContext::ReleaseSpareContexts();
}

// An exception derived from std::exception does not leave the two try blocks; it is turned into
// messages, so the closing steps at the end follow a failed run as well as a good one.
void DuDuzodProgram::RunAsync(const Ruvududor::platform::CancellationToken& ct, bool keepVariables)
{
    QvRunContext& context = *qvContext;
    auto& shared = *context.ProgramRunContext;
    const QvRunContext::StackMark stackMark;
    shared.RenewRunEnd();
    try {
        shared.RunError.clear();
        shared.ReleaseKeptContexts();
        // A STOP SILENT of an earlier run must not hide this run's result.
        context.IsSilent = false;
        // The result of an earlier run is not this run's.
        context.LastAssignment.reset();
        context.Init(keepVariables);
        context.SetCt(ct);
        shared.Tracing->ClearTraceCounts();
        shared.Tracing->Context = &context;
        // Must precede the loop: the whole list is scanned first, so data standing after the
        // statement that reads it is already known.
        SetupDataStatements();
        ContinueAsync();
    } catch (const std::exception& e) {
        const QString message = FailureMessage(e);
        ++shared.Tracing->CurrCount.NException;
        context.WriteLine(QStringLiteral("ERROR: error while running program:") + message);
        QvRunContext::AddError(QStringLiteral("Exception while running program is ") + message);
        // Statement failures are handled inside RunLoop, so this mostly sees trouble in the
        // preparation. An error already recorded is kept, as the earlier one is the cause.
        if (shared.RunError.isEmpty())
            shared.RunError = message;
    }
    // Has its own try so that a failure while closing the trace is logged but neither skips the
    // steps below nor turns a good run into an error.
    try {
        shared.Tracing->TraceComplete();
    } catch (const std::exception& e) {
        QvRunContext::AddError(QStringLiteral("Exception while running program is ") + FailureMessage(e));
    }
    context.Finish();
    QvRunContext::ReleaseSpareContexts();
    // This run's music stops; another run's goes on.
    shared.RunComplete();
    shared.EndRun();
}

RunResult DuDuzodProgram::GetRunResult() const
{
    const QvRunContext& context = *qvContext;
    RunResult result;
    result.IsSilent = context.IsSilent;
    const QString& error = context.ProgramRunContext->RunError;
    // An error returns at once without a value, even if the program had assigned or returned
    // something before it failed.
    if (!error.isEmpty()) {
        result.Status = RunStatus::ErrorStop;
        result.Error = error;
        return result;
    }
    const auto holdsSomething = [](const QvValuePtr& v) {
        return v && v->CurrentType() != QvValue::ValueType::IsNoValue;
    };
    // An assignment of nothing still shows, as "(not set)"; only a run
    // without any assignment keeps the empty result.
    if (holdsSomething(context.ReturnValue))
        result.Result = context.ReturnValue;
    else if (context.LastAssignment)
        result.Result = context.LastAssignment;
    return result;
}

// Does not set PC: the loop begins wherever the context stands.
void DuDuzodProgram::ContinueAsync()
{
    ++NContinueAsync;
    RunLoop(*qvContext, Statements);
}

// Runs until PC leaves the list, at either end, or cancellation is requested. Cancellation is
// looked at between statements, so one that is running is not interrupted here.
void DuDuzodProgram::RunLoop(QvRunContext& context, const QList<FullStatementPtr>& statements)
{
    auto& shared = *context.ProgramRunContext;
    context.PCDelta = 1;
    // The list does not change while it runs; no copy of the pointer.
    const FullStatementPtr* const items = statements.constData();
    const qsizetype count = statements.size();
    while (context.PC >= 0 && context.PC < count && !context.IsCancellationRequested()) {
        const FullStatementPtr& st = items[context.PC];
        const int old = context.PC;
        if (st && st->Statement) {
            try {
                st->Statement->RunAsync(context);
            } catch (const QvRunEnded&) {
                context.PC = -1; // reported where it happened
            } catch (const std::exception& e) {
                const QString message = FailureMessage(e);
                const QString text = st->ToString();
                const QString unable =
                    QStringLiteral("Unable to evaluate ") + text + QStringLiteral(" because ") + message;
                QvRunContext::AddError(unable);
                ++shared.Tracing->CurrCount.NException;
                context.PC = -1;
                QvRunContext::AddError(QStringLiteral("Exception while evaluating ") + text + QStringLiteral(" is ") +
                                       message);
                // The user sees the failure, and the run's result is an error.
                if (shared.RunError.isEmpty()) {
                    shared.RunError = unable;
                    context.WriteLine(QStringLiteral("ERROR: ") + unable);
                }
            }
        }
        shared.IncrementStatementTracingCount(st);
        // A failure deeper down (inside a FUNCTION call) ends the whole run.
        if (!shared.RunError.isEmpty())
            context.PC = -1;
        // A statement at 5 that leaves PC alone moves on to 6. One that sets PC to 2 gives a
        // PCDelta of -3. A jump to itself leaves PC at 5, so PCIsChanged alone tells it apart;
        // without that flag the loop would step past it.
        if (context.PC == old && !context.PCIsChanged) {
            context.PC = old + 1;
            context.PCDelta = 1;
        } else {
            context.PCDelta = context.PC - old;
            context.PCIsChanged = false;
        }
    }
}

// Exceptions pass through to the caller, unlike in RunLoop, and the remaining statements are then
// not run.
void DuDuzodProgram::EvalInteractiveAsync(QvRunContext& context, const QList<FullStatementPtr>& list)
{
    const int saved = context.PC;
    // A value that is no index in a list, so a jump made by one of these statements shows up as a
    // difference.
    context.PC = -2;
    // Put PC back also when a statement fails, so the caller's run goes on.
    struct Restore {
        QvRunContext& context;
        int saved;
        ~Restore() { context.PC = saved; }
    } restore{context, saved};
    for (const auto& st : list) {
        if (!st || !st->Statement)
            continue;
        const int old = context.PC;
        st->Statement->RunAsync(context);
        if (context.PC != old || context.PCIsChanged) {
            // Jumps have no meaning here and are dropped. A flag left set would make an enclosing
            // RunLoop take its own statement for a jump to itself and repeat it.
            context.PCIsChanged = false;
            context.PC = -2;
        }
    }
}

void DuDuzodProgram::SetupDataStatements()
{
    auto& shared = *qvContext->ProgramRunContext;
    // Cleared first, or a second run would add the same statements again. They are added in list
    // order, and reading then starts from the first.
    shared.ClearDataStatements();
    for (const auto& st : Statements) {
        if (!st)
            continue;
        if (auto data = std::dynamic_pointer_cast<IDataStatement>(st->Statement))
            shared.AddDataStatement(data);
    }
    shared.ResetReadIndex();
}

std::pair<int, int> DuDuzodProgram::PosToLineRow(const QString& text, int position)
{
    int line = 0;
    int lineStart = 0;
    const int end = std::min<int>(position, static_cast<int>(text.size()));
    for (int i = 0; i < end; ++i) {
        if (text.at(i) == QChar(0x0D)) {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, position - lineStart};
}

} // namespace DuDuzod
