/*
 * Keeps functions in a hash for look-up by name, and their names in a list for order. Both must
 * hold the same names, so insert, remove and clear update the two together. Iteration walks the
 * list and fetches each function from the hash. Changes step one counter shared by all tables,
 * against which a caller can check a look-up result it has kept.
 */
#pragma once

#include "duduzod/core/IFunction.h"

#include <QHash>
#include <atomic>
#include <QList>
#include <QString>
#include <QStringList>

namespace DuDuzod {

// User FUNCTIONs by exact name, kept in the order of their first definition:
// a later definition of a name replaces the function and keeps its place.
class QvFunctionTable {
public:
    // Holds a position in the order list, not a hash iterator. Removing an earlier name during a
    // walk shifts the rest down by one, so the next step would skip a name.
    class const_iterator {
    public:
        const_iterator(const QvFunctionTable* table, qsizetype index) : table(table), index(index) {}
        const QString& key() const { return table->order.at(index); }
        IFunctionPtr value() const { return table->functions.value(key()); }
        std::pair<QString, IFunctionPtr> operator*() const { return {key(), value()}; }
        const_iterator& operator++()
        {
            ++index;
            return *this;
        }
        // Compares positions only, so both iterators must come from the same table.
        bool operator==(const const_iterator& other) const { return index == other.index; }
        bool operator!=(const const_iterator& other) const { return index != other.index; }

    private:
        const QvFunctionTable* table;
        qsizetype index;
    };

    QvFunctionTable() = default;
    QvFunctionTable(const QvFunctionTable&) = default;
    QvFunctionTable& operator=(const QvFunctionTable& other)
    {
        // Replacing nothing with nothing leaves kept look-ups valid, so the counter stays.
        if (!(isEmpty() && other.isEmpty()))
            Changed();
        order = other.order;
        functions = other.functions;
        return *this;
    }

    // Steps at every change of any table's functions, so what a look-up
    // found may be kept until it steps again.
    static quint64 Generation() { return generation.load(std::memory_order_relaxed); }

    // Inserting A, B and then a new A keeps the order A, B. Giving a name the function it already
    // has returns early, so kept look-ups are not outdated for nothing.
    void insert(const QString& name, IFunctionPtr function)
    {
        const auto found = functions.constFind(name);
        if (found == functions.cend())
            order.append(name);
        else if (found.value() == function)
            return;
        Changed();
        functions.insert(name, std::move(function));
    }
    IFunctionPtr value(const QString& name) const { return functions.value(name); }
    bool contains(const QString& name) const { return functions.contains(name); }
    void remove(const QString& name)
    {
        // The list is searched only when the hash held the name, so removing an unknown name
        // changes nothing.
        if (functions.remove(name)) {
            Changed();
            order.removeOne(name);
        }
    }
    void clear()
    {
        if (!isEmpty())
            Changed();
        functions.clear();
        order.clear();
    }
    qsizetype size() const { return order.size(); }
    bool isEmpty() const { return order.isEmpty(); }
    QStringList keys() const { return order; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, order.size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    static void Changed() { generation.fetch_add(1, std::memory_order_relaxed); }
    // Starts at 1, so a holder that begins with 0 sees its first check as outdated.
    static inline std::atomic<quint64> generation{1};
    QStringList order;
    QHash<QString, IFunctionPtr> functions;
};

} // namespace DuDuzod
