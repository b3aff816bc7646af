/*
 * Gives programs named numbers that live in the roaming settings. Nothing is cached: each read,
 * write or listing asks for the container again. The two function objects read through their
 * owner's GetValue, so a missing item and one that is not a number look the same to them.
 */
#include "duduzod/rtl/SampleMemory.h"

#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValue.h"
#include "platform/ApplicationData.h"

namespace DuDuzod {

using Ruvududor::platform::ApplicationData;
using Ruvududor::platform::ApplicationDataContainer;

SampleMemory::SampleMemory()
{
    // Both functions hold a plain pointer to this object, so a copy taken from GetFunctions must
    // not be called after the object is gone.
    functions.insert(QStringLiteral("GetOrDefault"), std::make_shared<GetOrDefault>(this));
    functions.insert(QStringLiteral("IsSet"), std::make_shared<IsSet>(this));
}

ApplicationDataContainer& SampleMemory::Values() const
{
    return *ApplicationData::Current().RoamingSettings().CreateContainer(QStringLiteral("Memory"));
}

QvValuePtr SampleMemory::GetValue(const QString& name)
{
    const ApplicationDataContainer& values = Values();
    if (values.Kind(name) == ApplicationDataContainer::ValueKind::Number)
        return std::make_shared<QvValue>(values.Value(name).toDouble());
    return std::make_shared<QvValue>();
}

void SampleMemory::SetValue(const QString& name, const QvValue& value)
{
    // Whatever type the program assigns is stored as the number AsDouble makes of it.
    Values().SetNumber(name, value.AsDouble());
}

QStringList SampleMemory::GetNames()
{
    return Values().Keys();
}

RunStatus SampleMemory::RunAsync(QvRunContext&, const QString& name, const QvArgList&, QvValue& Retval)
{
    if (name == QLatin1String("ToString")) {
        Retval = QvValue(QStringLiteral("Object ") + PreferredName());
        return RunStatus::OK;
    }
    QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
    return RunStatus::ErrorContinue;
}

namespace {
// The counts are checked first: a missing argument has nothing to evaluate.
bool ArgumentsThere(int count, const QString& name, const QvArgList& argList, QvValue& error)
{
    if (!QvObjectUtilities::CheckArgs(count, count, name, argList, error))
        return false;
    for (const auto& argument : argList)
        if (!argument) {
            error.SetError(1, name + QStringLiteral(" is missing an argument."));
            return false;
        }
    return true;
}
} // namespace

QvValue SampleMemory::GetOrDefault::EvalAsync(QvRunContext& context, const QvArgList& argList)
{
    QvValue error;
    if (!ArgumentsThere(2, QStringLiteral("Memory.GetOrDefault"), argList, error))
        return error;
    const QvValuePtr stored = Parent->GetValue(argList[0]->EvalAsync(context).AsString());
    // The type decides, not the value, so a stored 0 is returned and does not fall back to the
    // default.
    if (stored->CurrentType() != QvValue::ValueType::IsNoValue)
        return *stored;
    return argList[1]->EvalAsync(context);
}

QvValue SampleMemory::IsSet::EvalAsync(QvRunContext& context, const QvArgList& argList)
{
    QvValue error;
    if (!ArgumentsThere(1, QStringLiteral("Memory.IsSet"), argList, error))
        return error;
    const QvValuePtr stored = Parent->GetValue(argList[0]->EvalAsync(context).AsString());
    return QvValue(stored->CurrentType() != QvValue::ValueType::IsNoValue ? 1.0 : 0.0);
}

} // namespace DuDuzod
