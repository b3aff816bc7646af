#pragma once
// An object's methods by name, in one table: the dispatch finds a method
// there, and the object's "Methods" text is made from the same names, so
// the two never drift apart.
#include "duduzod/core/IExpression.h"
#include "duduzod/core/RunStatus.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

namespace DuDuzod {

class QvRunContext;
class QvValue;

template <class Owner>
class MethodTable {
public:
    using Method = std::function<RunStatus(Owner&, QvRunContext&, const QvArgList&, QvValue&)>;
    struct Entry {
        QString name;
        Method method;
    };

    MethodTable() = default;
    MethodTable(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            Add(entry.name, entry.method);
    }

    // A name added again replaces the method and keeps its place.
    void Add(const QString& name, Method method)
    {
        const auto found = index.constFind(name);
        if (found != index.constEnd()) {
            entries[found.value()].method = std::move(method);
            return;
        }
        index.insert(name, int(entries.size()));
        entries.append({name, std::move(method)});
    }

    // The method of that exact name, else null.
    const Method* Find(const QString& name) const
    {
        const auto found = index.constFind(name);
        return found == index.constEnd() ? nullptr : &entries[found.value()].method;
    }

    // Runs the method `name` on owner; false when the table has none.
    bool Run(Owner& owner, const QString& name, QvRunContext& context, const QvArgList& args, QvValue& Retval,
             RunStatus& status) const
    {
        const Method* method = Find(name);
        if (!method)
            return false;
        status = (*method)(owner, context, args, Retval);
        return true;
    }

    // The names in the order they were added.
    QStringList Names() const
    {
        QStringList names;
        names.reserve(entries.size());
        for (const Entry& entry : entries)
            names.append(entry.name);
        return names;
    }

    // The "Methods" text: the names joined by commas, those `shown` refuses
    // left out.
    QString Text(const std::function<bool(const QString&)>& shown = {}) const
    {
        QStringList names;
        for (const Entry& entry : entries)
            if (!shown || shown(entry.name))
                names.append(entry.name);
        return names.join(QLatin1Char(','));
    }

private:
    QList<Entry> entries;
    QHash<QString, int> index;
};

} // namespace DuDuzod
