#pragma once
// The language's "Memory" object: the calculator's 20 memory cells by index
// or by name, and for every other name a store of numbers and texts in the
// roaming settings' container "Memory", so values outlive a run.
#include "duduzod/values/IObjectValue.h"

#include <QPointer>

namespace Ruvududor {

namespace platform {
class ApplicationDataContainer;
}
class SimpleCalculator;

class MemoryConverter : public DuDuzod::IObjectValue, public DuDuzod::IHaveFunctions {
public:
    enum class IndexType { ValidInteger = 0, InvalidNumber = 1, String = 2 };

    MemoryConverter();

    QPointer<SimpleCalculator> simpleCalculator;

    // The roaming container "Memory", made when missing.
    platform::ApplicationDataContainer& Values() const;

    IndexType GetIndexType(const QString& name, int* index = nullptr) const;

    QString PreferredName() const override { return "Memory"; }
    DuDuzod::QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const DuDuzod::QvValue& value) override;
    QStringList GetNames() override;
    void InitializeForRun() override {}
    void RunComplete() override {}
    void Dispose() override {}
    DuDuzod::RunStatus RunAsync(DuDuzod::QvRunContext& context, const QString& name, const DuDuzod::QvArgList& ArgList,
                                DuDuzod::QvValue& Retval) override;
    QHash<QString, DuDuzod::IFunctionPtr> GetFunctions() override { return functions; }

private:
    DuDuzod::QvValuePtr CellValue(int index) const;
    QHash<QString, DuDuzod::IFunctionPtr> functions;
};

// Memory.GetOrDefault(name, default): the stored value, else the default
// (evaluated only then).
class GetOrDefault : public DuDuzod::IFunction {
public:
    explicit GetOrDefault(MemoryConverter* parent) : Parent(parent) {}
    MemoryConverter* Parent;
    DuDuzod::QvValue EvalAsync(DuDuzod::QvRunContext& context, const DuDuzod::QvArgList& argList) override;
};

// Memory.IsSet(name): 1 when the name reads as a value, else 0.
class IsSet : public DuDuzod::IFunction {
public:
    explicit IsSet(MemoryConverter* parent) : Parent(parent) {}
    MemoryConverter* Parent;
    DuDuzod::QvValue EvalAsync(DuDuzod::QvRunContext& context, const DuDuzod::QvArgList& argList) override;
};

} // namespace Ruvududor
