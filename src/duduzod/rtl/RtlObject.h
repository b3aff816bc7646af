#pragma once
// The common shape of the run-time objects: methods and properties found by
// their exact names, "Object <Name>" for ToString, the no-such errors for
// any other name, writes ignored, and argument helpers.
#include "duduzod/values/IObjectValue.h"
#include "duduzod/values/MethodTable.h"
#include "duduzod/values/QvValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace DuDuzod {

class RtlObject : public IObjectValue {
public:
    using Method = std::function<RunStatus(QvRunContext&, const QvArgList&, QvValue&)>;
    using Property = std::function<QvValuePtr()>;

    QString PreferredName() const override { return preferredName; }
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString&, const QvValue&) override {}
    QStringList GetNames() override { return names; }
    void InitializeForRun() override {}
    void RunComplete() override {}
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval) override;
    // The names of the method table, in the order they were added.
    QStringList MethodNames() const { return methods.Names(); }

    // Evaluates argument index (0-based) in context; nothing when it is missing.
    static QvValue Arg(QvRunContext& context, const QvArgList& args, int index);
    static double ArgDouble(QvRunContext& context, const QvArgList& args, int index);
    static QString ArgString(QvRunContext& context, const QvArgList& args, int index);
    static QvValuePtr Number(double value) { return std::make_shared<QvValue>(value); }
    static QvValuePtr Text(const QString& value) { return std::make_shared<QvValue>(value); }

protected:
    RtlObject(QString name, QStringList getNames);
    void AddMethod(const QString& name, Method method)
    {
        methods.Add(name, [method = std::move(method)](RtlObject&, QvRunContext& context, const QvArgList& args,
                                                       QvValue& Retval) { return method(context, args, Retval); });
    }
    // The "Methods" text from the table: the names `shown` lets through in
    // alphabetical order, then "ToString", which every such object answers.
    QString MethodsText(const std::function<bool(const QString&)>& shown = {}) const;
    void AddProperty(const QString& name, Property property) { properties.insert(name, std::move(property)); }
    // Read before any property except those in `open` (the "not set" rule of
    // DateTime); answering a value stops the read there.
    std::function<QvValuePtr(const QString&)> propertyGuard;
    // The code of a read of an unknown property (NaN on Math).
    double noSuchPropertyCode = QvValue::NO_SUCH_PROPERTY;

private:
    QString preferredName;
    QStringList names;
    MethodTable<RtlObject> methods;
    QHash<QString, Property> properties;
};

} // namespace DuDuzod
