/*
 * Finds methods and properties in two tables that subclasses fill, and supplies the answers for
 * names the tables lack. A property read passes the guard, then the table, then the no-such error;
 * a method call tries the table, then ToString, then the error. The argument helpers evaluate the
 * expression anew on each call, so a method that needs a value twice should keep the first result.
 */
#include "duduzod/rtl/RtlObject.h"

#include "duduzod/values/QvObjectUtilities.h"

namespace DuDuzod {

RtlObject::RtlObject(QString name, QStringList getNames) : preferredName(std::move(name)), names(std::move(getNames)) {}

QvValuePtr RtlObject::GetValue(const QString& name)
{
    if (propertyGuard)
        if (QvValuePtr refused = propertyGuard(name))
            return refused;
    auto it = properties.constFind(name);
    if (it != properties.constEnd())
        return it.value()();
    return QvValue::MakeNoSuchProperty(this, name, noSuchPropertyCode);
}

RunStatus RtlObject::RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval)
{
    RunStatus status = RunStatus::OK;
    if (methods.Run(*this, name, context, ArgList, Retval, status))
        return status;
    if (name == QLatin1String("ToString")) {
        Retval = QvValue(QStringLiteral("Object ") + preferredName);
        return RunStatus::OK;
    }
    QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
    return RunStatus::ErrorContinue;
}

QString RtlObject::MethodsText(const std::function<bool(const QString&)>& shown) const
{
    QStringList names;
    // ToString is held back here and added after the sort, so it comes once and last: Cls and Abs
    // give "Abs,Cls,ToString".
    for (const QString& name : methods.Names())
        if (name != u"ToString" && (!shown || shown(name)))
            names.append(name);
    names.sort();
    names.append(QStringLiteral("ToString"));
    return names.join(QLatin1Char(','));
}

QvValue RtlObject::Arg(QvRunContext& context, const QvArgList& args, int index)
{
    if (index < 0 || index >= args.size() || !args[index])
        return QvValue();
    return args[index]->EvalAsync(context);
}

double RtlObject::ArgDouble(QvRunContext& context, const QvArgList& args, int index)
{
    return Arg(context, args, index).AsDouble();
}

QString RtlObject::ArgString(QvRunContext& context, const QvArgList& args, int index)
{
    return Arg(context, args, index).AsString();
}

} // namespace DuDuzod
