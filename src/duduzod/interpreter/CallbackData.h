#pragma once

#include "duduzod/core/IExpression.h"
#include "platform/Cancellation.h"

#include <QString>
#include <memory>

namespace DuDuzod {

class QvRunContext;

// A queued call of a program FUNCTION raised by an event source.
struct CallbackData {
    enum class Suppression { AllowSuppression = 0, NoSuppress = 1 };
    enum class Status { NotRun = 0, Suppressed = 1, Failed = 2, Exception = 3, Complete = 4 };

    QString FunctionName;
    QvArgList ArgList;
    QvRunContext* Context = nullptr;
    Suppression AllowSuppression = Suppression::AllowSuppression;
    std::shared_ptr<QvValue> ReturnValue;
    Status CurrStatus = Status::NotRun;
    // Cancelled once the run that queued it has ended; such a callback is
    // dropped, never run.
    Ruvududor::platform::CancellationToken RunEnd;
};

using CallbackDataPtr = std::shared_ptr<CallbackData>;

} // namespace DuDuzod
