#include "duduzod/values/QvValueList.h"

#include "duduzod/core/IExpression.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "platform/DeferredRelease.h"
#include "platform/NumberFormat.h"

#include <QCoreApplication>
#include <QThread>
#include <QVariantList>

#include <algorithm>
#include <stdexcept>
#include <cfloat>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace DuDuzod {

using Ruvududor::platform::NumberFormat;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The first index of "Set" never exceeds this; the second is held to it too,
// so a typing slip cannot make a row of a billion cells.
constexpr int kMaxSetIndex = 9999;

// Every live list, for the cycle collector. Never destroyed, so lists that
// outlive static destruction still find it.
struct ListRegistry {
    std::mutex mutex;
    std::unordered_set<QvValueList*> lists;
    size_t threshold = 1024;
    // Entries made by the sizing constructors since the last pass: a few
    // large lists in cycles hold as much memory as many small ones.
    size_t newEntries = 0;
    size_t entryThreshold = 250000;
    bool collecting = false;
};

// The growth limit DIM keeps, for every path that makes a list longer.
void RefuseGrowthPast(qint64 size)
{
    if (size > DuDuzod::QvValueList::MaxEntries)
        throw std::length_error(QStringLiteral("an array may hold at most %1 elements")
                                    .arg(DuDuzod::QvValueList::MaxEntries)
                                    .toStdString());
}

bool OnCollectingThread()
{
    // Lists belong to the interpreter's (UI) thread; a list made elsewhere
    // never starts a collection that would read lists in use there.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Seeds for the lists' own generators, drawn from one platform-seeded source.
unsigned NextListSeed()
{
    thread_local std::mt19937 seeder{std::random_device{}()};
    return unsigned(seeder());
}

ListRegistry& Registry()
{
    static ListRegistry* registry = new ListRegistry;
    return *registry;
}

QvValueList* ListOf(const QvValue* value)
{
    return value ? dynamic_cast<QvValueList*>(value->ObjectValue.get()) : nullptr;
}

double EntryAsDouble(const QvValuePtr& entry)
{
    return entry ? entry->AsDouble() : kNaN;
}

QvValue EvalArg(QvRunContext& context, const QvArgList& ArgList, int index)
{
    if (index < 0 || index >= int(ArgList.size()) || !ArgList[index])
        return QvValue();
    return ArgList[index]->EvalAsync(context);
}

bool HasArg(const QvArgList& ArgList, int index)
{
    return index >= 0 && index < int(ArgList.size()) && ArgList[index];
}

} // namespace

QvValueList::QvValueList() : r(NextListSeed()), preferredName(QStringLiteral("QvValueList"))
{
    bool collect = false;
    {
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        registry.lists.insert(this);
        collect = !registry.collecting && registry.lists.size() >= registry.threshold;
    }
    if (collect && OnCollectingThread())
        CollectCycles();
}

void QvValueList::NoteNewEntries(qsizetype count)
{
    bool collect = false;
    {
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        registry.newEntries += size_t(std::max<qsizetype>(count, 0));
        collect = !registry.collecting && registry.newEntries >= registry.entryThreshold;
    }
    if (collect && OnCollectingThread())
        CollectCycles();
}

QvValueList::QvValueList(PackedRow) : r(NextListSeed()), preferredName(QStringLiteral("QvValueList"))
{
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.lists.insert(this);
}

QvValueList::QvValueList(int maxIndex) : QvValueList()
{
    MaxIndex = maxIndex;
    RefuseGrowthPast(maxIndex);
    storedCells = std::make_unique<Cells>();
    storedCells->cells.resize(size_t(std::max(maxIndex, 0)));
    storedCells->rows = qsizetype(storedCells->cells.size());
    NoteNewEntries(maxIndex);
}

QvValueList::QvValueList(int rows, int columns) : QvValueList()
{
    MaxIndex = rows;
    RefuseGrowthPast(rows);
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    RefuseGrowthPast(qint64(rows) * qint64(columns));
    storedCells = std::make_unique<Cells>();
    storedCells->cells.resize(size_t(rows) * size_t(columns));
    storedCells->rows = rows;
    storedCells->columns = columns;
    // Counted as the rows and cells of a list of lists would be.
    NoteNewEntries(qsizetype(rows) * (1 + qsizetype(columns)));
}

void QvValueList::ExpandCells()
{
    // Taken out first, so nothing below finds the list half packed.
    const std::unique_ptr<Cells> store = std::move(storedCells);
    storedData.clear();
    if (store->columns < 0) {
        storedData.reserve(qsizetype(store->cells.size()));
        for (const Cell& cell : store->cells)
            storedData.append(cell.kind == CellKind::Boxed ? std::move(store->boxes[cell.box]) : CellValue(cell));
        return;
    }
    // Each row becomes a list of its own, which keeps its cells packed.
    const size_t columns = size_t(store->columns);
    storedData.reserve(store->rows);
    for (qsizetype r = 0; r < store->rows; ++r) {
        const std::shared_ptr<QvValueList> row(new QvValueList(PackedRow{}));
        row->MaxIndex = store->columns;
        auto cells = std::make_unique<Cells>();
        const auto first = store->cells.begin() + qsizetype(size_t(r) * columns);
        cells->cells.assign(first, first + qsizetype(columns));
        cells->rows = qsizetype(columns);
        for (Cell& cell : cells->cells) {
            if (cell.kind != CellKind::Boxed)
                continue;
            const auto at = quint32(cells->boxes.size());
            cells->boxes.push_back(std::move(store->boxes[cell.box]));
            cell.box = at;
        }
        row->storedCells = std::move(cells);
        storedData.append(std::make_shared<QvValue>(IObjectValuePtr(row)));
    }
}

void QvValueList::StoreCell(Cell& cell, const QvValue& value)
{
    Cells& store = *storedCells;
    const bool number = value.CurrentType() == QvValue::ValueType::IsDouble && !value.ObjectValue;
    // A plain no value (no code kept for its first read) is what DIM puts there.
    const bool nothing =
        value.CurrentType() == QvValue::ValueType::IsNoValue && !value.ObjectValue && std::isnan(value.DoubleValue);
    if (number || nothing) {
        QvValuePtr old;
        if (cell.kind == CellKind::Boxed) {
            old = std::move(store.boxes[cell.box]);
            store.freeBoxes.push_back(cell.box);
        }
        cell.number = number ? value.DoubleValue : kNaN;
        cell.kind = number ? CellKind::Number : CellKind::Nothing;
        return; // the value it held goes only now, with the cell whole
    }
    if (cell.kind == CellKind::Boxed) {
        // The store is the box's only owner: written in place.
        QvValue& held = *store.boxes[cell.box];
        const QvValue old = held;
        held = value;
        return;
    }
    quint32 at = 0;
    if (!store.freeBoxes.empty()) {
        at = store.freeBoxes.back();
        store.freeBoxes.pop_back();
        store.boxes[at] = std::make_shared<QvValue>(value);
    } else {
        at = quint32(store.boxes.size());
        store.boxes.push_back(std::make_shared<QvValue>(value));
    }
    cell.box = at;
    cell.kind = CellKind::Boxed;
}

void QvValueList::ReadCell(const Cell& cell, QvValue& Retval) const
{
    // As a copy from the value the cell stands for.
    switch (cell.kind) {
    case CellKind::Number:
        Retval.SetAsDouble(cell.number);
        return;
    case CellKind::Nothing:
        Retval.SetNoValue();
        return;
    case CellKind::Boxed:
        Retval.CopyFrom(*storedCells->boxes[cell.box]);
        return;
    }
}

QvValuePtr QvValueList::CellValue(const Cell& cell) const
{
    switch (cell.kind) {
    case CellKind::Number:
        return std::make_shared<QvValue>(cell.number);
    case CellKind::Boxed:
        return storedCells->boxes[cell.box];
    case CellKind::Nothing:
        break;
    }
    return std::make_shared<QvValue>();
}

double QvValueList::CellNumber(const Cell& cell) const
{
    switch (cell.kind) {
    case CellKind::Number:
        return cell.number;
    case CellKind::Boxed:
        return storedCells->boxes[cell.box]->AsDouble();
    case CellKind::Nothing:
        break;
    }
    return kNaN;
}

double QvValueList::NumberOfEntry(qsizetype k)
{
    if (storedCells)
        return storedCells->columns < 0 ? CellNumber(storedCells->cells[size_t(k)]) : kNaN;
    return EntryAsDouble(data()[k]);
}

QvValuePtr QvValueList::EntryAt(qsizetype k)
{
    if (storedCells && storedCells->columns < 0)
        return CellValue(storedCells->cells[size_t(k)]);
    return data()[k];
}

void QvValueList::CopyEntry(qsizetype k, QvValue& Retval)
{
    if (storedCells && storedCells->columns < 0) {
        ReadCell(storedCells->cells[size_t(k)], Retval);
        return;
    }
    const QvValuePtr& entry = data()[k];
    if (entry)
        Retval.CopyFrom(*entry);
    else
        Retval.SetNoValue();
}

QvValueList* QvValueList::ListAt(qsizetype k)
{
    if (storedCells && storedCells->columns < 0) {
        const Cell& cell = storedCells->cells[size_t(k)];
        return cell.kind == CellKind::Boxed ? HeldBy(&storedCells->boxes[cell.box]) : nullptr;
    }
    return HeldBy(&data()[k]);
}

bool QvValueList::PutExisting(int idx1, int idx2, const QvValue& value)
{
    if (storedCells) {
        Cells& store = *storedCells;
        if (store.columns >= 0) {
            if (idx1 < 1 || idx1 > store.rows || idx2 < 1 || idx2 > store.columns)
                return false;
            StoreCell(store.cells[size_t(idx1 - 1) * size_t(store.columns) + size_t(idx2 - 1)], value);
            return true;
        }
        if (idx1 < 1 || idx1 > qsizetype(store.cells.size()))
            return false;
        Cell& cell = store.cells[size_t(idx1 - 1)];
        if (idx2 < 0) {
            StoreCell(cell, value);
            return true;
        }
        if (cell.kind != CellKind::Boxed)
            return false;
        // The list in the cell, held while it takes the write.
        const QvValuePtr holder = store.boxes[cell.box];
        QvValueList* row = HeldBy(&holder);
        return row && row->PutExisting(idx2, -1, value);
    }
    auto& entries = data();
    if (idx1 < 1 || idx1 > entries.size())
        return false;
    // A place nothing else holds takes the value itself, which no one can
    // tell from a new value put there.
    const auto put = [](QvValuePtr& place, const QvValue& value) {
        if (place && place.use_count() == 1)
            *place = value;
        else
            place = std::make_shared<QvValue>(value);
    };
    if (idx2 < 0) {
        put(entries[idx1 - 1], value);
        return true;
    }
    const auto row = entries[idx1 - 1] ? entries[idx1 - 1]->AsArray() : nullptr;
    if (!row)
        return false;
    if (row->storedCells)
        return row->PutExisting(idx2, -1, value);
    auto& cells = row->data();
    if (idx2 < 1 || idx2 > cells.size())
        return false;
    put(cells[idx2 - 1], value);
    return true;
}

void QvValueList::FillCells(const QvValue& value, bool intoRows)
{
    // An error is never copied: nothing changes.
    if (value.CurrentType() == QvValue::ValueType::IsError)
        return;
    if (storedCells && (storedCells->columns >= 0 || !intoRows)) {
        if (storedCells->columns >= 0 && !intoRows) {
            // A table's own entries are its rows: taken as lists first.
            ExpandCells();
            FillCells(value, false);
            return;
        }
        // Every cell, as a value copied from `value` over the one it holds.
        for (size_t k = 0; k < storedCells->cells.size(); ++k) {
            Cell& cell = storedCells->cells[k];
            if (cell.kind == CellKind::Boxed) {
                storedCells->boxes[cell.box]->CopyFrom(value);
                continue;
            }
            QvValue held = cell.kind == CellKind::Number ? QvValue(cell.number) : QvValue();
            held.CopyFrom(value);
            StoreCell(cell, held);
        }
        return;
    }
    if (storedCells) {
        // A plain packed list: a list in a cell has its own cells filled.
        for (size_t k = 0; k < storedCells->cells.size(); ++k) {
            Cell& cell = storedCells->cells[k];
            if (cell.kind == CellKind::Boxed) {
                const QvValuePtr holder = storedCells->boxes[cell.box];
                if (QvValueList* row = HeldBy(&holder)) {
                    const auto keep = holder->AsArray();
                    row->FillCells(value, false);
                } else {
                    holder->CopyFrom(value);
                }
                // Filling a row may have run into this list again.
                if (!storedCells)
                    return;
                continue;
            }
            QvValue held = cell.kind == CellKind::Number ? QvValue(cell.number) : QvValue();
            held.CopyFrom(value);
            StoreCell(cell, held);
        }
        return;
    }
    // Copy the element handles first: a row may be this very list.
    const QList<QvValuePtr> entries = data();
    for (const auto& entry : entries) {
        if (!entry)
            continue;
        if (intoRows)
            if (auto row = entry->AsArray()) {
                row->FillCells(value, false);
                continue;
            }
        entry->CopyFrom(value);
    }
}

QvValueList::QvValueList(const std::vector<double>& input) : QvValueList()
{
    preferredName.clear();
    storedData.reserve(qsizetype(input.size()));
    for (double d : input)
        storedData.append(std::make_shared<QvValue>(d));
    NoteNewEntries(storedData.size());
}

QvValueList::QvValueList(FloatArray input) : QvValueList()
{
    preferredName.clear();
    storedFloatArray = std::move(input);
}

QvValueList::QvValueList(const QString& name, const QStringList& propertyNames) : QvValueList()
{
    preferredName = name;
    for (int i = 0; i < propertyNames.size(); ++i)
        if (!propertyNames[i].isNull())
            RegisterName(propertyNames[i], i);
}

QvValueList::~QvValueList()
{
    {
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        registry.lists.erase(this);
    }
    // A chain of lists in lists is a deep tree: torn down without recursion.
    for (QvValuePtr& entry : storedData) {
        // A value that holds no object ends no deeper tree: dropped here.
        if (entry && !entry->ObjectValue)
            entry.reset();
        else
            Ruvududor::platform::DeferredRelease::Release(entry);
    }
    if (storedCells)
        for (QvValuePtr& box : storedCells->boxes) {
            if (box && !box->ObjectValue)
                box.reset();
            else
                Ruvududor::platform::DeferredRelease::Release(box);
        }
    Ruvududor::platform::DeferredRelease::Drain();
}

QString QvValueList::NestedTooDeeply(const QString& what)
{
    return QStringLiteral("%1: lists nested too deeply (more than %2 levels, or a list that holds itself)")
        .arg(what)
        .arg(MaxNesting);
}

void QvValueList::RegisterName(const QString& name, int index)
{
    if (!PropertyNames.contains(name))
        propertyOrder.append(name);
    PropertyNames.insert(name, index);
}

void QvValueList::CompleteFromFloatArray()
{
    if (!storedFloatArray)
        return;
    const auto& floats = *storedFloatArray;
    for (size_t i = size_t(storedData.size()); i < floats.size(); ++i)
        storedData.append(std::make_shared<QvValue>(double(floats[i])));
}

int QvValueList::Count()
{
    if (storedCells)
        return int(storedCells->columns < 0 ? qsizetype(storedCells->cells.size()) : storedCells->rows);
    if (storedFloatArray)
        return int(storedFloatArray->size());
    return int(storedData.size());
}

QvValueList::FloatArray QvValueList::AsFloatArray()
{
    if (storedFloatArray)
        return storedFloatArray;
    auto result = std::make_shared<std::vector<float>>();
    if (storedCells) {
        // A table's entries are its rows, which read as no number.
        result->reserve(size_t(Count()));
        for (qsizetype k = 0; k < Count(); ++k)
            result->push_back(float(storedCells->columns < 0 ? CellNumber(storedCells->cells[size_t(k)]) : kNaN));
        return result;
    }
    result->reserve(size_t(storedData.size()));
    for (const auto& entry : storedData)
        result->push_back(float(EntryAsDouble(entry)));
    return result;
}

void QvValueList::Append(QvValuePtr stored)
{
    if (!stored)
        stored = std::make_shared<QvValue>();
    auto& entries = data();
    if (qint64(entries.size()) + 1 <= qint64(MaxCount)) {
        RefuseGrowthPast(qint64(entries.size()) + 1);
        entries.append(std::move(stored));
        return;
    }
    switch (CurrRemoveAlgorithm) {
    case RemoveAlgorithm::First:
        // With a capacity below 1 an empty list has nothing to give up: the value is dropped.
        if (entries.isEmpty())
            return;
        entries.removeFirst();
        entries.append(std::move(stored));
        return;
    case RemoveAlgorithm::Last:
        return;
    case RemoveAlgorithm::Random: {
        int i = 0;
        if (TotalAdds > 0)
            i = std::uniform_int_distribution<int>(0, TotalAdds - 1)(r);
        if (i < entries.size()) {
            entries.removeAt(i);
            entries.append(std::move(stored));
        }
        return;
    }
    }
}

void QvValueList::SetProperty(const QString& name, const QvValuePtr& value)
{
    const QvValuePtr stored = value ? value : std::make_shared<QvValue>();
    if (name == u"MaxCount") {
        // Named entries come from parsed text too: a capacity no list can
        // have is refused, not cut to one that drops every value.
        const double count = stored->AsDouble();
        if (!(count >= 0 && count <= double(MaxEntries)) || count != std::trunc(count))
            throw std::length_error(
                QStringLiteral("MaxCount must be a whole number from 0 to %1").arg(MaxEntries).toStdString());
        MaxCount = int(count);
        return;
    }
    if (name == u"RemoveAlgorithm") {
        const QString text = stored->AsString();
        if (text == u"First")
            CurrRemoveAlgorithm = RemoveAlgorithm::First;
        else if (text == u"Last")
            CurrRemoveAlgorithm = RemoveAlgorithm::Last;
        else if (text == u"Random")
            CurrRemoveAlgorithm = RemoveAlgorithm::Random;
        return;
    }
    auto& entries = data();
    auto found = PropertyNames.constFind(name);
    if (found != PropertyNames.constEnd()) {
        const int index = found.value();
        if (index >= 0 && index < entries.size()) {
            entries[index] = stored;
            return;
        }
        // A name registered without an entry (the named constructor): the
        // value goes to the end and the name follows it.
        RefuseGrowthPast(qint64(entries.size()) + 1);
        entries.append(stored);
        PropertyNames.insert(name, int(entries.size()) - 1);
        return;
    }
    RefuseGrowthPast(qint64(entries.size()) + 1);
    entries.append(stored);
    RegisterName(name, int(entries.size()) - 1);
    if (cachedPropertyNames)
        cachedPropertyNames->append(name);
}

void QvValueList::AddPropertyAllowDuplicates(const QString& name, const QvValuePtr& value)
{
    auto& entries = data();
    RefuseGrowthPast(qint64(entries.size()) + 1);
    entries.append(value ? value : std::make_shared<QvValue>());
    if (!PropertyNames.contains(name))
        RegisterName(name, int(entries.size()) - 1);
}

// The first entry wins ties; comparisons with NaN are false, so a NaN
// first entry stays the answer and later NaN entries are passed over.
template <class Better>
double QvValueList::Extreme(Better better)
{
    // Unset entries (and NaN) are skipped wherever they stand; NaN only
    // when no entry holds a number.
    double best = kNaN;
    const auto take = [&](double v) {
        if (!std::isnan(v) && (std::isnan(best) || better(v, best)))
            best = v;
    };
    if (storedFloatArray) {
        for (float v : *storedFloatArray)
            take(double(v));
        return best;
    }
    if (storedCells) {
        // A table's rows read as no number.
        if (storedCells->columns < 0)
            for (const Cell& cell : storedCells->cells)
                take(CellNumber(cell));
        return best;
    }
    for (const auto& entry : storedData)
        take(EntryAsDouble(entry));
    return best;
}

double QvValueList::Max()
{
    return Extreme([](double v, double best) { return v > best; });
}

double QvValueList::Min()
{
    return Extreme([](double v, double best) { return v < best; });
}

double QvValueList::Mean()
{
    if (storedFloatArray) {
        const auto& f = *storedFloatArray;
        if (f.empty())
            return kNaN;
        double sum = 0;
        for (float v : f)
            sum += v;
        return sum / double(f.size());
    }
    if (storedCells) {
        if (Count() == 0 || storedCells->columns >= 0)
            return kNaN;
        double sum = 0;
        for (const Cell& cell : storedCells->cells)
            sum += CellNumber(cell);
        return sum / double(storedCells->cells.size());
    }
    if (storedData.isEmpty())
        return kNaN;
    double sum = 0;
    for (const auto& entry : storedData)
        sum += EntryAsDouble(entry);
    return sum / double(storedData.size());
}

double QvValueList::SumOfSquares()
{
    if (storedFloatArray) {
        const auto& f = *storedFloatArray;
        if (f.empty())
            return kNaN;
        double sum = 0;
        for (float v : f)
            sum += double(v * v);
        return sum;
    }
    if (storedCells) {
        if (Count() == 0 || storedCells->columns >= 0)
            return kNaN;
        double sum = 0;
        for (const Cell& cell : storedCells->cells) {
            const double v = CellNumber(cell);
            sum += v * v;
        }
        return sum;
    }
    if (storedData.isEmpty())
        return kNaN;
    double sum = 0;
    for (const auto& entry : storedData) {
        const double v = EntryAsDouble(entry);
        sum += v * v;
    }
    return sum;
}

std::pair<double, double> QvValueList::GetMinMaxOf(int col)
{
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    bool found = false;
    const bool table = storedCells && storedCells->columns >= 0;
    if (col >= 0) {
        for (qsizetype k = 0; k < Count(); ++k) {
            double v = kNaN;
            if (table) {
                if (col >= storedCells->columns)
                    break;
                v = CellNumber(storedCells->cells[size_t(k) * size_t(storedCells->columns) + size_t(col)]);
            } else {
                QvValueList* row = ListAt(k);
                if (!row || row->Count() <= col)
                    continue;
                v = row->NumberOfEntry(col);
            }
            if (v < minimum) {
                minimum = v;
                found = true;
            }
            if (v > maximum) {
                maximum = v;
                found = true;
            }
        }
    }
    if (!found)
        return {kNaN, kNaN};
    return {minimum, maximum};
}

QString QvValueList::RemoveAlgorithmName(RemoveAlgorithm algorithm)
{
    switch (algorithm) {
    case RemoveAlgorithm::First:
        return QStringLiteral("First");
    case RemoveAlgorithm::Last:
        return QStringLiteral("Last");
    case RemoveAlgorithm::Random:
        return QStringLiteral("Random");
    }
    return QStringLiteral("Random");
}

QvValuePtr QvValueList::GetValue(const QString& name)
{
    if (name == u"Count")
        return std::make_shared<QvValue>(double(Count()));
    if (name == u"Max")
        return std::make_shared<QvValue>(Max());
    if (name == u"Min")
        return std::make_shared<QvValue>(Min());
    if (name == u"Mean")
        return std::make_shared<QvValue>(Mean());
    if (name == u"SumOfSquares")
        return std::make_shared<QvValue>(SumOfSquares());
    if (name == u"MaxCount")
        return std::make_shared<QvValue>(double(MaxCount));
    if (name == u"Methods")
        return std::make_shared<QvValue>(
            Methods().Text([this](const QString& method) { return !(ReadOnly && method == u"Set"); }));
    if (name == u"Type")
        return std::make_shared<QvValue>(QStringLiteral("ARRAY"));
    if (name == u"RemoveAlgorithm")
        return std::make_shared<QvValue>(RemoveAlgorithmName(CurrRemoveAlgorithm));
    auto found = PropertyNames.constFind(name);
    if (found != PropertyNames.constEnd()) {
        auto& entries = data();
        const int index = found.value();
        if (index >= 0 && index < entries.size() && entries[index])
            return entries[index];
    }
    return QvValue::MakeNoSuchProperty(this, name, QvValue::NO_SUCH_PROPERTY);
}

void QvValueList::SetValue(const QString& name, const QvValue& value)
{
    if (name == u"MaxCount") {
        MaxCount = value.AsInt();
    } else if (name == u"RemoveAlgorithm") {
        const QString text = value.AsString();
        if (text == u"First")
            CurrRemoveAlgorithm = RemoveAlgorithm::First;
        else if (text == u"Last")
            CurrRemoveAlgorithm = RemoveAlgorithm::Last;
        else if (text == u"Random")
            CurrRemoveAlgorithm = RemoveAlgorithm::Random;
    }
}

QStringList QvValueList::GetNames()
{
    if (!cachedPropertyNames) {
        QStringList names = {QStringLiteral("Count"),   QStringLiteral("Max"), QStringLiteral("MaxCount"),
                             QStringLiteral("Methods"), QStringLiteral("Min"), QStringLiteral("RemoveAlgorithm")};
        names.append(propertyOrder);
        cachedPropertyNames = names;
    }
    return *cachedPropertyNames;
}

RunStatus QvValueList::RunGet(QvRunContext& context, const QvArgList& ArgList, QvValue& Retval)
{
    // Arguments may run program code that drops the last reference to this list.
    const auto self = weak_from_this().lock();
    static const QString name = QStringLiteral("Get");
    if (!QvObjectUtilities::CheckArgs(1, 2, name, ArgList, Retval))
        return RunStatus::ErrorStop;
    // An index's integer is that of its number, so the number is enough.
    const auto index = [&](int at) {
        return HasArg(ArgList, at) ? QvValue::ToInt32(ArgList[at]->EvalDouble(context)) : QvValue().AsInt();
    };
    const int i = index(0);
    const int j = HasArg(ArgList, 1) ? index(1) : -1;
    return GetAt(i, j, Retval);
}

RunStatus QvValueList::GetAt(int idx1, int idx2, QvValue& Retval)
{
    // A row of a table is read as a list of its own.
    if (storedCells && storedCells->columns >= 0 && idx2 < 0)
        ExpandCells();
    if (!QvObjectUtilities::CheckValueRange(QStringLiteral("Array.GetAt"), idx1, QStringLiteral("index"), 1,
                                            double(Count()), Retval))
        return RunStatus::ErrorStop;
    if (idx2 < 0) {
        CopyEntry(idx1 - 1, Retval);
        return RunStatus::OK;
    }
    if (storedCells && storedCells->columns >= 0) {
        if (!QvObjectUtilities::CheckValueRange(QStringLiteral("Array.GetAt"), idx2, QStringLiteral("index2"), 1,
                                                double(storedCells->columns), Retval))
            return RunStatus::ErrorStop;
        ReadCell(storedCells->cells[size_t(idx1 - 1) * size_t(storedCells->columns) + size_t(idx2 - 1)], Retval);
        return RunStatus::OK;
    }
    // The row stays alive: this list holds it, and nothing here changes it.
    if (QvValueList* row = ListAt(idx1 - 1)) {
        if (!QvObjectUtilities::CheckValueRange(QStringLiteral("Array.GetAt"), idx2, QStringLiteral("index2"), 1,
                                                double(row->Count()), Retval))
            return RunStatus::ErrorStop;
        row->CopyEntry(idx2 - 1, Retval);
        return RunStatus::OK;
    }
    Retval.SetError(1, NumberFormat::FormatComposite(u"Array.GetAt[{0},{1}] is a 1-dimensional array", {idx1, idx2}));
    return RunStatus::ErrorStop;
}

double QvValueList::GetValue(int index, const QString& type)
{
    auto& entries = data();
    if (index < 1 || index > entries.size())
        return kNaN;
    auto byteAt = [&](int position) {
        return quint8(quint32(entries[position - 1] ? entries[position - 1]->AsInt() : 0) & 0xFFu);
    };
    if (type == u"uint8")
        return double(byteAt(index));
    if (type == u"int8")
        return double(qint8(byteAt(index)));
    if (type == u"int16-le") {
        // No second byte after the last entry: nothing to read.
        if (index + 1 > entries.size())
            return kNaN;
        const double low = byteAt(index);
        const double high = qint8(byteAt(index + 1));
        return high * 256 + low;
    }
    return kNaN;
}

QString QvValueList::AsSuperscript(const QString& str)
{
    static const char16_t digits[10] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074, 0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
    QString result = str;
    for (QChar& c : result)
        if (c >= u'0' && c <= u'9')
            c = QChar(digits[c.unicode() - u'0']);
    return result;
}

QString QvValueList::ToString()
{
    // A table's rows are written as lists.
    if (storedCells && storedCells->columns >= 0)
        ExpandCells();
    const auto shortText = [](const QvValuePtr& entry) {
        return QStringLiteral("[") + AsSuperscript(QString::number(entry->AsArray()->Count())) + QStringLiteral("]");
    };
    auto text = [&shortText](const QvValuePtr& entry) {
        if (!entry)
            return QString();
        if (entry->IsArray())
            return shortText(entry);
        return entry->AsString();
    };
    const qsizetype n = Count();
    if (n > 5) {
        // The lists whose text is being made on this thread: a list met
        // again holds itself, and takes the short form, as does a list
        // nested too deep to write out.
        thread_local std::vector<const QvValueList*> writing;
        constexpr std::size_t maxWritten = 32;
        writing.push_back(this);
        struct Pop {
            ~Pop() { writing.pop_back(); }
        } pop;
        auto full = [&](const QvValuePtr& entry) {
            if (!entry || !entry->IsArray())
                return text(entry);
            const auto list = entry->AsArray();
            if (writing.size() >= maxWritten || std::find(writing.begin(), writing.end(), list.get()) != writing.end())
                return shortText(entry);
            return entry->AsString();
        };
        return QStringLiteral("[") + full(EntryAt(0)) + u',' + full(EntryAt(1)) + QStringLiteral(",...,") +
               full(EntryAt(n - 2)) + u',' + full(EntryAt(n - 1)) + u']';
    }
    QStringList parts;
    for (qsizetype k = 0; k < n; ++k)
        parts.append(text(EntryAt(k)));
    return QStringLiteral("[") + parts.join(u',') + u']';
}

const MethodTable<QvValueList>& QvValueList::Methods()
{
    using L = QvValueList;
    static const MethodTable<QvValueList> table{
        {QStringLiteral("Add"),
         [](L& l, QvRunContext& c, const QvArgList& a, QvValue& r) { return l.RunAdd(c, a, r); }},
        {QStringLiteral("AddRow"),
         [](L& l, QvRunContext& c, const QvArgList& a, QvValue& r) {
             auto row = std::make_shared<QvValueList>();
             for (int i = 0; i < int(a.size()); ++i)
                 row->Append(std::make_shared<QvValue>(QvValue::MakeFrom(EvalArg(c, a, i))));
             r.SetAsObject(row);
             RefuseGrowthPast(qint64(l.data().size()) + 1);
             l.data().append(std::make_shared<QvValue>(r));
             return RunStatus::OK;
         }},
        {QStringLiteral("Clear"),
         [](L& l, QvRunContext&, const QvArgList&, QvValue&) {
             l.storedData.clear();
             // A list made from single-precision numbers would otherwise refill itself.
             l.storedFloatArray.reset();
             l.storedCells.reset();
             return RunStatus::OK;
         }},
        {QStringLiteral("Fill"),
         [](L& l, QvRunContext& c, const QvArgList& a, QvValue& r) {
             if (!QvObjectUtilities::CheckArgs(1, 2, QStringLiteral("Fill"), a, r))
                 return RunStatus::ErrorStop;
             return l.RunFill(c, a);
         }},
        {QStringLiteral("Get"),
         [](L& l, QvRunContext& c, const QvArgList& a, QvValue& r) { return l.RunGet(c, a, r); }},
        {QStringLiteral("GetValue"),
         [](L& l, QvRunContext& c, const QvArgList& a, QvValue& r) {
             const QString name = QStringLiteral("GetValue");
             if (!QvObjectUtilities::CheckArgs(2, 2, name, a, r))
                 return RunStatus::ErrorStop;
             if (!QvObjectUtilities::CheckArgValue(0, QStringLiteral("index"), 1, int(l.data().size()), c, name, a, r))
                 return RunStatus::ErrorStop;
             const int index = EvalArg(c, a, 0).AsInt();
             const QString type = EvalArg(c, a, 1).AsString();
             r.SetAsDouble(l.GetValue(index, type));
             return RunStatus::OK;
         }},
        {QStringLiteral("HasKey"),
         [](L& l, QvRunContext& c, const QvArgList& a, QvValue& r) {
             if (!QvObjectUtilities::CheckArgs(1, 1, QStringLiteral("HasKey"), a, r))
                 return RunStatus::ErrorStop;
             const QString key = EvalArg(c, a, 0).AsString();
             r.SetAsDouble(l.PropertyNames.contains(key) ? 1.0 : 0.0);
             return RunStatus::OK;
         }},
        {QStringLiteral("MaxOf"), [](L& l, QvRunContext& c, const QvArgList& a,
                                     QvValue& r) { return l.RunExtremeOf(c, QStringLiteral("MaxOf"), a, r); }},
        {QStringLiteral("MinOf"), [](L& l, QvRunContext& c, const QvArgList& a,
                                     QvValue& r) { return l.RunExtremeOf(c, QStringLiteral("MinOf"), a, r); }},
        {QStringLiteral("RemoveAt"),
         [](L& l, QvRunContext& c, const QvArgList& a, QvValue& r) {
             const QString name = QStringLiteral("RemoveAt");
             if (!QvObjectUtilities::CheckArgs(1, 1, name, a, r))
                 return RunStatus::ErrorStop;
             if (!QvObjectUtilities::CheckArgValue(0, QStringLiteral("index"), 1, int(l.data().size()), c, name, a, r))
                 return RunStatus::ErrorStop;
             const int index = EvalArg(c, a, 0).AsInt();
             const RunStatus status = l.GetAt(index, -1, r);
             if (status == RunStatus::OK)
                 l.data().removeAt(index - 1);
             return status;
         }},
        {QStringLiteral("Set"), [](L& l, QvRunContext& c, const QvArgList& a,
                                   QvValue& r) { return l.RunSet(c, QStringLiteral("Set"), a, r); }},
        {QStringLiteral("SetProperty"),
         [](L& l, QvRunContext& c, const QvArgList& a, QvValue& r) {
             if (!QvObjectUtilities::CheckArgs(2, 2, QStringLiteral("SetProperty"), a, r))
                 return RunStatus::ErrorStop;
             const QString key = EvalArg(c, a, 0).AsString();
             l.SetProperty(key, std::make_shared<QvValue>(EvalArg(c, a, 1)));
             return RunStatus::OK;
         }},
        {QStringLiteral("ToString"),
         [](L& l, QvRunContext&, const QvArgList&, QvValue& r) {
             r.SetAsString(NumberFormat::FormatComposite(u"{0} Length={1}", {l.PreferredName(), l.Count()}));
             return RunStatus::OK;
         }},
    };
    return table;
}

RunStatus QvValueList::RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval)
{
    // Arguments may run program code that drops the last reference to this list.
    const auto self = weak_from_this().lock();
    // The most used method first.
    if (name == u"Get")
        return RunGet(context, ArgList, Retval);
    RunStatus status = RunStatus::OK;
    if (Methods().Run(*this, name, context, ArgList, Retval, status))
        return status;
    QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
    return RunStatus::ErrorContinue;
}

RunStatus QvValueList::RunExtremeOf(QvRunContext& context, const QString& name, const QvArgList& ArgList,
                                    QvValue& Retval)
{
    if (!QvObjectUtilities::CheckArgs(1, 1, name, ArgList, Retval))
        return RunStatus::ErrorStop;
    const int column = EvalArg(context, ArgList, 0).AsInt();
    const auto [minimum, maximum] = GetMinMaxOf(column >= 1 ? column - 1 : -1);
    Retval.SetAsDouble(name == u"MaxOf" ? maximum : minimum);
    return RunStatus::OK;
}

RunStatus QvValueList::RunAdd(QvRunContext& context, const QvArgList& ArgList, QvValue& Retval)
{
    const int nargs = int(ArgList.size());
    if (nargs < 1 || nargs > 9999) {
        static const QString name = QStringLiteral("Add");
        QvObjectUtilities::CheckArgs(1, 9999, name, ArgList, Retval);
        return RunStatus::ErrorStop;
    }
    for (int i = 0; i < nargs; ++i) {
        // A plain number is stored as a new number, with no value copied.
        double number = 0;
        std::optional<QvValue> full;
        QvValuePtr value = !ArgList[i]                                     ? std::make_shared<QvValue>()
                           : ArgList[i]->EvalNumber(context, number, full) ? std::make_shared<QvValue>(number)
                                                                           : std::make_shared<QvValue>(*full);
        if (TotalAdds < 2147483647)
            ++TotalAdds;
        Append(std::move(value));
    }
    return RunStatus::OK;
}

RunStatus QvValueList::RunFill(QvRunContext& context, const QvArgList& ArgList)
{
    const QvValue value = EvalArg(context, ArgList, 0);
    FillCells(value, true);
    return RunStatus::OK;
}

RunStatus QvValueList::RunSet(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval)
{
    if (!QvObjectUtilities::CheckArgs(3, 3, name, ArgList, Retval))
        return RunStatus::ErrorStop;
    if (MaxIndex >= 0 &&
        !QvObjectUtilities::CheckArgValue(0, QStringLiteral("index1"), 1, MaxIndex, context, name, ArgList, Retval))
        return RunStatus::ErrorStop;
    // Every place the array has takes a write, as every place reads; only
    // growing a list by a write is held to the smaller limit.
    const double limit = std::max({double(kMaxSetIndex), double(MaxIndex), double(Count())});
    if (!QvObjectUtilities::CheckArgValue(0, QStringLiteral("index"), 1, limit, context, name, ArgList, Retval))
        return RunStatus::ErrorStop;
    const int i = EvalArg(context, ArgList, 0).AsInt();
    const QvValue value = EvalArg(context, ArgList, 2);
    // A NaN index passes the range tests above; its integer form does not.
    if (!QvObjectUtilities::CheckValueRange(name, i, QStringLiteral("index"), 1, limit, Retval))
        return RunStatus::ErrorStop;

    const bool twoDimensional = HasArg(ArgList, 1);
    // A packed array takes a write to a place it has as it is; the second
    // index is evaluated once, where the general path below would.
    std::optional<int> second;
    if (storedCells && i <= Count()) {
        if (!twoDimensional && storedCells->columns < 0 && PutExisting(i, -1, value))
            return RunStatus::OK;
        if (twoDimensional) {
            second = EvalArg(context, ArgList, 1).AsInt();
            if (*second >= 1 && PutExisting(i, *second, value))
                return RunStatus::OK;
        }
    }
    auto& entries = data();
    // The general path grows the list before it reads the second index;
    // one read above was read when the list already reached `i`.
    while (!second && entries.size() < i) {
        auto element = std::make_shared<QvValue>();
        if (twoDimensional)
            element->SetAsObject(std::make_shared<QvValueList>());
        entries.append(element);
    }
    if (!twoDimensional) {
        entries[i - 1] = std::make_shared<QvValue>(value);
        return RunStatus::OK;
    }

    const int j = second ? *second : EvalArg(context, ArgList, 1).AsInt();
    // The middle argument may have run code that changed this list.
    auto& current = data();
    auto row = i <= current.size() && current[i - 1] ? current[i - 1]->AsArray() : nullptr;
    if (!row) {
        Retval.SetError(25, name + QStringLiteral(" is not a 2D array"));
        return RunStatus::ErrorStop;
    }
    if (j < 1) {
        Retval.SetError(25,
                        NumberFormat::FormatComposite(u"{0}[{1},{2}] second index must be 1 or more", {name, i, j}));
        return RunStatus::ErrorStop;
    }
    auto& cells = row->data();
    if (!QvObjectUtilities::CheckValueRange(name, j, QStringLiteral("index2"), kNaN,
                                            std::max(double(kMaxSetIndex), double(cells.size())), Retval))
        return RunStatus::ErrorStop;
    // Counted as DIM counts a table: its rows and their cells.
    if (cells.size() < j)
        RefuseGrowthPast(qint64(current.size()) * (1 + qint64(j)));
    while (cells.size() < j)
        cells.append(std::make_shared<QvValue>());
    cells[j - 1] = std::make_shared<QvValue>(value);
    return RunStatus::OK;
}

int QvValueList::CollectCycles()
{
    auto& registry = Registry();
    std::vector<QList<QvValuePtr>> released;
    std::vector<std::unique_ptr<Cells>> releasedCells;
    std::vector<std::shared_ptr<QvValueList>> garbageLists;
    // A list's element values: its entries, or the values a packed array
    // keeps aside (its numbers hold no list).
    const auto forEachEntry = [](const QvValueList* list, const auto& visit) {
        for (const auto& entry : list->storedData)
            visit(entry);
        if (list->storedCells)
            for (const auto& box : list->storedCells->boxes)
                visit(box);
    };
    {
        std::lock_guard lock(registry.mutex);
        if (registry.collecting)
            return 0;
        registry.collecting = true;

        // Trial deletion: a list or an element value is reachable from outside
        // the lists when it has more owners than the lists' own references to
        // it. Everything reachable from such a root (or from a list that no
        // shared pointer owns) lives; the rest is held only by cycles.
        std::unordered_map<QvValueList*, long> listOwners;
        for (QvValueList* list : registry.lists)
            listOwners[list] = list->weak_from_this().use_count();

        struct ValueInfo {
            long owners = 0;
            long internal = 0;
        };
        std::unordered_map<const QvValue*, ValueInfo> values;
        for (QvValueList* list : registry.lists) {
            if (listOwners[list] == 0)
                continue;
            forEachEntry(list, [&](const QvValuePtr& entry) {
                if (!entry)
                    return;
                auto& info = values[entry.get()];
                info.owners = entry.use_count();
                ++info.internal;
            });
        }
        std::unordered_map<QvValueList*, long> listInternal;
        for (const auto& [value, info] : values)
            if (QvValueList* target = ListOf(value); target && registry.lists.count(target))
                ++listInternal[target];

        std::unordered_set<QvValueList*> live;
        std::vector<QvValueList*> work;
        for (const auto& [list, owners] : listOwners)
            if (owners == 0 || owners > listInternal[list])
                work.push_back(list);
        for (const auto& [value, info] : values)
            if (info.owners > info.internal)
                if (QvValueList* target = ListOf(value); target && registry.lists.count(target))
                    work.push_back(target);
        while (!work.empty()) {
            QvValueList* list = work.back();
            work.pop_back();
            if (!live.insert(list).second)
                continue;
            forEachEntry(list, [&](const QvValuePtr& entry) {
                if (QvValueList* target = ListOf(entry.get());
                    target && registry.lists.count(target) && !live.count(target))
                    work.push_back(target);
            });
        }

        for (QvValueList* list : registry.lists) {
            if (live.count(list))
                continue;
            auto owner = list->weak_from_this().lock();
            if (!owner)
                continue;
            released.push_back(std::move(list->storedData));
            list->storedData.clear();
            if (list->storedCells)
                releasedCells.push_back(std::move(list->storedCells));
            garbageLists.push_back(std::move(owner));
        }
        const size_t survivors = registry.lists.size() - garbageLists.size();
        registry.threshold = std::max<size_t>(1024, 2 * survivors);
        size_t liveEntries = 0;
        for (QvValueList* list : live)
            liveEntries += size_t(list->storedData.size()) + (list->storedCells ? list->storedCells->cells.size() : 0);
        registry.newEntries = 0;
        registry.entryThreshold = std::max<size_t>(250000, 2 * liveEntries);
    }
    // Dropping the references outside the lock: the lists' destructors take it.
    const int freed = int(garbageLists.size());
    released.clear();
    releasedCells.clear();
    garbageLists.clear();
    {
        std::lock_guard lock(registry.mutex);
        registry.collecting = false;
    }
    return freed;
}

} // namespace DuDuzod
