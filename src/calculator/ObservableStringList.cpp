/*
 * Holds texts and emits a signal after each addition or replacement, so listeners already find the
 * new content in the list.
 */
#include "calculator/ObservableStringList.h"

#include <stdexcept>

namespace Ruvududor {

ObservableStringList::ObservableStringList(QObject* parent) : QObject(parent) {}

void ObservableStringList::CheckIndex(int index) const
{
    // An empty list refuses index 0 too.
    if (index < 0 || index >= items.size())
        throw std::out_of_range("ObservableStringList: index " + std::to_string(index) + " is outside 0 to " +
                                std::to_string(items.size() - 1));
}

const QString& ObservableStringList::at(int index) const
{
    CheckIndex(index);
    return items[index];
}

void ObservableStringList::Add(const QString& value)
{
    items.append(value);
    // The index sent is that of the new last item.
    emit CollectionChanged(ChangeKind::Add, items.size() - 1);
}

void ObservableStringList::Replace(int index, const QString& value)
{
    CheckIndex(index);
    items[index] = value;
    emit CollectionChanged(ChangeKind::Replace, index);
}

} // namespace Ruvududor
