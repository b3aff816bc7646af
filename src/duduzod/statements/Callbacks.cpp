/*
 * Queues calls of program functions on a run and later makes them one after another.
 * CallAllCallbacksAsync takes the waiting entries, drops those whose run has ended, merges repeats
 * and hands the rest to Call. Call reports a failure through the entry's status and an error
 * message, so that it does not reach the waiting program as an exception.
 */
#include "duduzod/statements/Callbacks.h"

#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/values/QvValue.h"

#include <QSet>

namespace DuDuzod {

// The context is kept as a plain pointer and must still exist when the call is made. A source of 0
// means the entry is not merged with others. The returned entry is the queued one, so its status
// and return value can be read later.
CallbackDataPtr Callbacks::AddCallback(QvProgramRunContext& run, QvRunContext* context, const QString& functionName,
                                       const QvArgList& arglist, CallbackData::Suppression suppression, quint64 source)
{
    auto data = std::make_shared<CallbackData>();
    data->Context = context;
    data->FunctionName = functionName;
    data->ArgList = arglist;
    data->AllowSuppression = suppression;
    data->Source = source;
    run.AddCallback(data);
    return data;
}

int Callbacks::CallAllCallbacksAsync(QvProgramRunContext& run)
{
    if (run.NPendingCallbacks() == 0)
        return 0;
    // The calls work on this separate list, so a callback queued while they run waits for the next
    // round.
    const QList<CallbackDataPtr> pending = run.TakePendingCallbacks();
    auto& counts = run.Tracing->CurrCount;
    QList<CallbackDataPtr> toCall;
    // Calls merge only within one source: two timers or two buttons on one function each get theirs.
    QSet<std::pair<quint64, QString>> keys;
    auto sameKey = [](const CallbackData& a, const CallbackData& b) {
        return a.Source != 0 && a.Source == b.Source && a.FunctionName == b.FunctionName;
    };
    for (const auto& cb : pending) {
        if (!cb || cb->RunEnd.IsCancellationRequested())
            continue;
        // The newest repeat wins and takes the later place: A1, B1, A2, all open to suppression,
        // leave B1, A2.
        if (cb->AllowSuppression != CallbackData::Suppression::NoSuppress && cb->Source != 0) {
            const std::pair<quint64, QString> key{cb->Source, cb->FunctionName};
            if (keys.contains(key)) {
                ++counts.NCallbackSuppressed;
                // Walking backwards keeps removeAt from shifting entries not yet visited.
                for (qsizetype i = toCall.size() - 1; i >= 0; --i) {
                    if (sameKey(*toCall.at(i), *cb)) {
                        toCall.at(i)->CurrStatus = CallbackData::Status::Suppressed;
                        toCall.removeAt(i);
                    }
                }
            } else {
                keys.insert(key);
            }
        }
        toCall.append(cb);
    }
    int count = 0;
    for (const auto& cb : toCall) {
        run.Tracing->CurrCount.NCallback.DoStart();
        Call(*cb);
        run.Tracing->CurrCount.NCallback.DoEnd();
        ++count;
    }
    // Failed calls are counted too.
    return count;
}

void Callbacks::Call(CallbackData& data)
{
    QvRunContext* context = data.Context;
    if (!context) {
        QvRunContext::AddError(QStringLiteral("Callback ") + data.FunctionName + QStringLiteral(" could not be found"));
        data.CurrStatus = CallbackData::Status::Failed;
        return;
    }
    auto& shared = *context->ProgramRunContext;
    // A failing callback must not end the waiting program: the failure the
    // function's body records for the run is taken back and reported here.
    const QString runErrorBefore = shared.RunError;
    try {
        IFunctionPtr function;
        // The search goes from the context outwards, so the nearest function of that name wins.
        for (QvRunContext* c = context; c && !function; c = c->Parent)
            function = c->Functions.value(data.FunctionName);
        if (!function) {
            QvRunContext::AddError(QStringLiteral("Callback ") + data.FunctionName +
                                   QStringLiteral(" could not be found"));
            data.CurrStatus = CallbackData::Status::Failed;
            return;
        }
        data.ReturnValue = std::make_shared<QvValue>(function->EvalAsync(*context, data.ArgList));
        // A changed text means the body recorded a failure; throwing sends it through the same
        // report as a real exception.
        if (shared.RunError != runErrorBefore) {
            const QString message = shared.RunError;
            shared.RunError = runErrorBefore;
            throw QvRunError(message);
        }
        data.CurrStatus = CallbackData::Status::Complete;
    } catch (const std::exception& e) {
        // Needed here as well, since a function can record an error and then throw before the
        // check above is reached.
        shared.RunError = runErrorBefore;
        QvRunContext::AddError(QStringLiteral("Callback ") + data.FunctionName + QStringLiteral(" failed with ") +
                               FailureMessage(e));
        data.CurrStatus = CallbackData::Status::Exception;
    }
}

} // namespace DuDuzod
