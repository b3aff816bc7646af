#pragma once

#include "duduzod/interpreter/QvFunctionList.h"
#include "duduzod/values/IObjectValue.h"
#include "duduzod/values/QvValue.h"

#include <map>

namespace DuDuzod {

// Defaults for an object a program reaches that needs only some members.
class QvObject : public IObjectValue {
public:
    QString PreferredName() const override = 0;
    QvValuePtr GetValue(const QString&) override { return std::make_shared<QvValue>(); }
    void SetValue(const QString&, const QvValue&) override {}
    QStringList GetNames() override { return {}; }
    void InitializeForRun() override {}
    void RunComplete() override {}
    void Dispose() override {}
    // "ToString" answers "Object " + the preferred name; anything else is not handled.
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval) override;
};

// Dispatch of named methods through a table of records, with the count check.
class QvObjectSimpleBase {
public:
    virtual ~QvObjectSimpleBase() = default;

    static std::map<QString, QvFunctionRecord>& FunctionList();
    static void AddFunction(const QvFunctionRecord& record);
    QvFunctionList::RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList,
                                       QvValue& Retval);
    static bool ToSTring(QvRunContext& context, const QvArgList& ArgList, QvValue& Retval);
};

} // namespace DuDuzod
