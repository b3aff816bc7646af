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
    class const_iterator {
    public:
        const_iterator(const QvFunctionTable* table, qsizetype index) : table_(table), index_(index) {}
        const QString& key() const { return table_->order_.at(index_); }
        IFunctionPtr value() const { return table_->functions_.value(key()); }
        std::pair<QString, IFunctionPtr> operator*() const { return {key(), value()}; }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const QvFunctionTable* table_;
        qsizetype index_;
    };

    QvFunctionTable() = default;
    QvFunctionTable(const QvFunctionTable&) = default;
    QvFunctionTable& operator=(const QvFunctionTable& other)
    {
        if (!(isEmpty() && other.isEmpty()))
            Changed();
        order_ = other.order_;
        functions_ = other.functions_;
        return *this;
    }

    // Steps at every change of any table's functions, so what a look-up
    // found may be kept until it steps again.
    static quint64 Generation() { return generation_.load(std::memory_order_relaxed); }

    void insert(const QString& name, IFunctionPtr function)
    {
        const auto found = functions_.constFind(name);
        if (found == functions_.cend())
            order_.append(name);
        else if (found.value() == function)
            return;
        Changed();
        functions_.insert(name, std::move(function));
    }
    IFunctionPtr value(const QString& name) const { return functions_.value(name); }
    bool contains(const QString& name) const { return functions_.contains(name); }
    void remove(const QString& name)
    {
        if (functions_.remove(name)) {
            Changed();
            order_.removeOne(name);
        }
    }
    void clear()
    {
        if (!isEmpty())
            Changed();
        functions_.clear();
        order_.clear();
    }
    qsizetype size() const { return order_.size(); }
    bool isEmpty() const { return order_.isEmpty(); }
    QStringList keys() const { return order_; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, order_.size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    static void Changed() { generation_.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<quint64> generation_{1};
    QStringList order_;
    QHash<QString, IFunctionPtr> functions_;
};

} // namespace DuDuzod
