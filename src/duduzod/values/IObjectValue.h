#pragma once

#include "duduzod/core/IExpression.h"
#include "duduzod/core/IFunction.h"
#include "duduzod/core/RunStatus.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace DuDuzod {

class QvValue;
class QvValueList;
class QvRunContext;

using QvValuePtr = std::shared_ptr<QvValue>;

// Everything a program reaches by name (the calculator, the run-time objects,
// lists, plain values) answers this interface. Wrong calls are reported as
// error values in Retval, never thrown.
class IObjectValue {
public:
    virtual ~IObjectValue() = default;

    // The type name used in messages and as the registered name.
    virtual QString PreferredName() const = 0;
    // Property read; unknown names give an error value (code 999413).
    virtual QvValuePtr GetValue(const QString& name) = 0;
    // Property write.
    virtual void SetValue(const QString& name1, const QvValue& value) = 0;
    virtual QStringList GetNames() = 0;
    // Called whenever a run context's variables are cleared.
    virtual void InitializeForRun() = 0;
    // Called after a run's last statement.
    virtual void RunComplete() = 0;
    // Calls the method `name`; the arguments arrive unevaluated and the
    // object evaluates the ones it needs through `context`.
    virtual RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList,
                               QvValue& Retval) = 0;
    virtual void Dispose() {}
    // The object's own text form, which a value holding it prints as.
    virtual QString ToString() { return PreferredName(); }
    // The object as a list, else null: element reads ask this, not a cast.
    virtual QvValueList* AsValueList() { return nullptr; }
};

using IObjectValuePtr = std::shared_ptr<IObjectValue>;

// An external object that adds functions a program calls as
// object name, a point and function name.
class IHaveFunctions {
public:
    virtual ~IHaveFunctions() = default;
    virtual QHash<QString, IFunctionPtr> GetFunctions() = 0;
};

// A date object: a value holding one reads as its seconds.
class IRTLDateTime {
public:
    virtual ~IRTLDateTime() = default;
    virtual double GetCurrentTotalSeconds() = 0;
};

} // namespace DuDuzod
