/*
 * Gives default behaviour to objects whose methods a program calls by name. QvObject handles only
 * "ToString", while QvObjectSimpleBase finds the name in one table shared by the whole process,
 * checks the argument count and calls the record's function.
 */
#include "duduzod/interpreter/QvObject.h"

#include "duduzod/interpreter/QvRunContext.h"

namespace DuDuzod {

RunStatus QvObject::RunAsync(QvRunContext&, const QString& name, const QvArgList&, QvValue& Retval)
{
    if (name == QStringLiteral("ToString")) {
        Retval.SetAsString(QStringLiteral("Object ") + PreferredName());
        return RunStatus::OK;
    }
    return RunStatus::ErrorContinue;
}

std::map<QString, QvFunctionRecord>& QvObjectSimpleBase::FunctionList()
{
    static std::map<QString, QvFunctionRecord> table;
    return table;
}

void QvObjectSimpleBase::AddFunction(const QvFunctionRecord& record)
{
    // emplace does not replace, so the first record added under a name stays.
    FunctionList().emplace(record.Name, record);
}

QvFunctionList::RunStatus QvObjectSimpleBase::RunAsync(QvRunContext& context, const QString& name,
                                                       const QvArgList& ArgList, QvValue& Retval)
{
    const auto& table = FunctionList();
    const auto it = table.find(name);
    if (it == table.end())
        return QvFunctionList::RunStatus::NotFound;
    const QvFunctionRecord& record = it->second;
    // Both limits are inclusive: with MinArgs 1 and MaxArgs 2, calls with 0 or 3 arguments are
    // refused and the function does not run.
    if (ArgList.size() < record.MinArgs || ArgList.size() > record.MaxArgs) {
        context.WriteLine(QStringLiteral("%1() must be called with %2 to %3 arguments")
                              .arg(name)
                              .arg(record.MinArgs)
                              .arg(record.MaxArgs));
        return QvFunctionList::RunStatus::WrongArgCount;
    }
    if (record.FunctionAsync)
        record.FunctionAsync(context, ArgList, Retval);
    return QvFunctionList::RunStatus::Success;
}

bool QvObjectSimpleBase::ToSTring(QvRunContext&, const QvArgList&, QvValue& Retval)
{
    Retval.SetAsString(QStringLiteral("(invalid value)"));
    return true;
}

} // namespace DuDuzod
