/*
 * Builds the outcome of a run, with Result set from the start, and turns it into text: the result
 * when Status is OK, otherwise the error.
 */
#include "duduzod/interpreter/RunResult.h"

#include "duduzod/values/QvValue.h"

namespace DuDuzod {

RunResult::RunResult() : Result(std::make_shared<QvValue>(QStringLiteral(""))) {}

RunResult::RunResult(const QString& text) : Result(std::make_shared<QvValue>(text)) {}

QString RunResult::ToString() const
{
    if (Status == RunStatus::OK)
        return Result ? Result->AsString() : QString();
    return Error;
}

QString RunResult::GetMessage(const QString& defaultValue) const
{
    return Message.isEmpty() ? defaultValue : Message;
}

} // namespace DuDuzod
