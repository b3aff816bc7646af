#pragma once
// Running the callback queue of a run: only waiting statements drain it.

#include "duduzod/interpreter/CallbackData.h"

namespace DuDuzod {

class QvProgramRunContext;
class QvRunContext;

class Callbacks {
public:
    // Builds a request and queues it; safe from any thread.
    static CallbackDataPtr
    AddCallback(QvProgramRunContext& run, QvRunContext* context, const QString& functionName, const QvArgList& arglist,
                CallbackData::Suppression suppression = CallbackData::Suppression::AllowSuppression,
                quint64 source = 0);
    // Empties the queue, keeps the newest request per source and function and
    // runs the survivors in arrival order; answers how many ran.
    static int CallAllCallbacksAsync(QvProgramRunContext& run);
    // Runs one request; a failure is recorded, never passed on.
    static void Call(CallbackData& data);
};

} // namespace DuDuzod
