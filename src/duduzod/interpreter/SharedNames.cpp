/*
 * Keeps one copy of each name per thread, so equal names share their text until Release empties
 * the set.
 */
#include "duduzod/interpreter/SharedNames.h"

#include <QSet>

namespace DuDuzod {

namespace {
thread_local QSet<QString> names;
}

QString SharedNames::Share(const QString& name)
{
    if (name.isEmpty())
        return name;
    const auto it = names.constFind(name);
    if (it != names.cend())
        return *it;
    names.insert(name);
    return name;
}

void SharedNames::Release()
{
    names = QSet<QString>();
}

} // namespace DuDuzod
