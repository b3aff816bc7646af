#pragma once

#include "duduzod/core/RunStatus.h"

#include <QString>
#include <memory>

namespace DuDuzod {

class QvValue;

// The outcome of a run or of a call, as handed to a host.
class RunResult {
public:
    using RunStatus = DuDuzod::RunStatus;

    RunResult();                             // OK, Result the empty text
    explicit RunResult(const QString& text); // OK, Result holding text

    RunStatus Status = RunStatus::OK;
    std::shared_ptr<QvValue> Result;
    QString Error;
    QString Message;
    bool IsSilent = false;

    QString ToString() const;
    QString GetMessage(const QString& defaultValue) const;
};

} // namespace DuDuzod
