#pragma once
// A small example of an object for programs: named numbers kept in the
// roaming settings' container "Memory" (the one the calculator's Memory
// object uses), with the functions GetOrDefault and IsSet. Nothing
// registers it.
#include "duduzod/values/IObjectValue.h"

namespace Ruvududor::platform {
class ApplicationDataContainer;
}

namespace DuDuzod {

class SampleMemory : public IObjectValue, public IHaveFunctions {
public:
    SampleMemory();

    // The roaming container "Memory", made when missing.
    Ruvududor::platform::ApplicationDataContainer& Values() const;

    QString PreferredName() const override { return QStringLiteral("Memory"); }
    // The stored number, else an empty value (also for an item that is not a number).
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;
    void InitializeForRun() override {}
    void RunComplete() override {}
    void Dispose() override {}
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval) override;
    QHash<QString, IFunctionPtr> GetFunctions() override { return functions; }

    // GetOrDefault(name, default): the stored value, else the default
    // (evaluated only then).
    class GetOrDefault : public IFunction {
    public:
        explicit GetOrDefault(SampleMemory* parent) : Parent(parent) {}
        SampleMemory* Parent;
        QvValue EvalAsync(QvRunContext& context, const QvArgList& argList) override;
    };
    // IsSet(name): 1 when a number is stored under the name, else 0.
    class IsSet : public IFunction {
    public:
        explicit IsSet(SampleMemory* parent) : Parent(parent) {}
        SampleMemory* Parent;
        QvValue EvalAsync(QvRunContext& context, const QvArgList& argList) override;
    };

private:
    QHash<QString, IFunctionPtr> functions;
};

} // namespace DuDuzod
