#pragma once

#include "duduzod/core/IExpression.h"
#include "platform/Cancellation.h"

#include <QString>
#include <atomic>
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
    // The event source (one timer, one control, one pointer handler, one note player): a drain keeps
    // only the newest call of each source and function; 0 is a source of its own per call.
    quint64 Source = 0;

    // A number for a new event source, never 0 and never given twice.
    static quint64 NewSource()
    {
        static std::atomic<quint64> next{0};
        return ++next;
    }
};

using CallbackDataPtr = std::shared_ptr<CallbackData>;

} // namespace DuDuzod
