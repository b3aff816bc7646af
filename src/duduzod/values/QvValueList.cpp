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
    storedCells = std::make_shared<Cells>();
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
    storedCells = std::make_shared<Cells>();
    storedCells->cells.resize(size_t(rows) * size_t(columns));
    storedCells->rows = rows;
    storedCells->columns = columns;
    // Counted as the rows and cells of a list of lists would be.
    NoteNewEntries(qsizetype(rows) * (1 + qsizetype(columns)));
}

QvValueList::Cells::~Cells()
{
    // As a list lets its entries go.
    const auto release = [](QvValuePtr& value) {
        if (value && !value->ObjectValue)
            value.reset();
        else
            Ruvududor::platform::DeferredRelease::Release(value);
    };
    for (QvValuePtr& box : boxes)
        release(box);
    for (QvValuePtr& row : departed)
        release(row);
    Ruvududor::platform::DeferredRelease::Drain();
}

void QvValueList::Cells::FreeBox(Cell& cell, QvValuePtr& old)
{
    if (cell.kind == CellKind::Boxed) {
        old = std::move(boxes[cell.box]);
        freeBoxes.push_back(cell.box);
    }
    cell = Cell{};
}

void QvValueList::ExpandCells()
{
    if (viewStore) {
        // A row asked for its entries becomes the table's row, a list of its own.
        DetachView(true);
        if (!storedCells)
            return;
    }
    // Taken out first, so nothing below finds the list half packed.
    const std::shared_ptr<Cells> store = std::move(storedCells);
    storedData.clear();
    if (store->columns < 0) {
        storedData.reserve(qsizetype(store->cells.size()));
        for (const Cell& cell : store->cells)
            storedData.append(cell.kind == CellKind::Boxed ? std::move(store->boxes[cell.box])
                                                           : CellValue(*store, cell));
        return;
    }
    // Each row becomes a list of its own, which keeps its cells packed; a
    // row taken as a value stays that list.
    const size_t columns = size_t(store->columns);
    storedData.reserve(store->rows);
    for (qsizetype r = 0; r < store->rows; ++r) {
        if (store->Departed(r)) {
            storedData.append(std::move(store->departed[size_t(r)]));
            continue;
        }
        if (const auto found = store->views.find(r); found != store->views.end())
            if (const auto view = found->second.lock()) {
                view->DetachView(false);
                storedData.append(std::make_shared<QvValue>(IObjectValuePtr(view)));
                continue;
            }
        const std::shared_ptr<QvValueList> row(new QvValueList(PackedRow{}));
        row->MaxIndex = store->columns;
        auto cells = std::make_shared<Cells>();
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

std::shared_ptr<QvValueList> QvValueList::RowView(qsizetype k)
{
    std::weak_ptr<QvValueList>& slot = storedCells->views[k];
    if (auto view = slot.lock())
        return view;
    std::shared_ptr<QvValueList> view(new QvValueList(PackedRow{}));
    view->MaxIndex = storedCells->columns;
    view->viewStore = storedCells;
    view->viewRow = k;
    slot = view;
    return view;
}

void QvValueList::DetachView(bool keep)
{
    const std::shared_ptr<Cells> store = std::move(viewStore);
    if (const auto found = store->views.find(viewRow); found != store->views.end()) {
        const auto listed = found->second.lock();
        if (!listed || listed.get() == this)
            store->views.erase(found);
    }
    const size_t columns = size_t(store->columns);
    auto own = std::make_shared<Cells>();
    own->rows = qsizetype(columns);
    own->cells.reserve(columns);
    Cell* first = store->cells.data() + size_t(viewRow) * columns;
    for (size_t c = 0; c < columns; ++c) {
        Cell cell = first[c];
        if (cell.kind == CellKind::Boxed) {
            // The value itself moves: what held it still holds it.
            const auto at = quint32(own->boxes.size());
            own->boxes.push_back(std::move(store->boxes[cell.box]));
            store->freeBoxes.push_back(cell.box);
            cell.box = at;
        }
        own->cells.push_back(cell);
        first[c] = Cell{};
    }
    storedCells = std::move(own);
    if (!keep)
        return;
    if (const auto self = weak_from_this().lock()) {
        if (store->departed.empty())
            store->departed.resize(size_t(store->rows));
        store->departed[size_t(viewRow)] = std::make_shared<QvValue>(IObjectValuePtr(self));
    }
}

void QvValueList::ReleaseViews()
{
    if (!IsTable() || storedCells->views.empty())
        return;
    std::vector<std::shared_ptr<QvValueList>> live;
    for (const auto& [row, view] : storedCells->views)
        if (auto held = view.lock())
            live.push_back(std::move(held));
    for (const auto& view : live)
        view->DetachView(false);
    storedCells->views.clear();
}

void QvValueList::DepartRow(qsizetype k, const QvValue& value)
{
    // Kept whole while the row goes: what it held may let go of this table.
    const std::shared_ptr<Cells> store = storedCells;
    // A view of the row keeps what the row held, as a list of its own.
    if (const auto found = store->views.find(k); found != store->views.end())
        if (const auto view = found->second.lock())
            view->DetachView(false);
    std::vector<QvValuePtr> old;
    Cell* first = store->cells.data() + size_t(k) * size_t(store->columns);
    for (int c = 0; c < store->columns; ++c) {
        QvValuePtr held;
        store->FreeBox(first[c], held);
        if (held)
            old.push_back(std::move(held));
    }
    if (store->departed.empty())
        store->departed.resize(size_t(store->rows));
    QvValuePtr& place = store->departed[size_t(k)];
    // A place nothing else holds takes the value itself, as a list's entry does.
    if (place && place.use_count() == 1)
        *place = value;
    else
        place = std::make_shared<QvValue>(value);
}

QvValueList* QvValueList::OwnRow(qsizetype k)
{
    if (storedCells->Departed(k))
        return HeldBy(&storedCells->departed[size_t(k)]);
    const auto view = RowView(k);
    view->DetachView(true);
    return view.get(); // the table holds it now
}

bool QvValueList::DepartedNumberAt(int idx1, int idx2, double& number)
{
    QvValueList* row = HeldBy(&storedCells->departed[size_t(idx1 - 1)]);
    return row && row->NumberAt(idx2, -1, number);
}

void QvValueList::StoreCell(Cells& store, Cell& cell, const QvValue& value)
{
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

void QvValueList::ReadCell(const Cells& store, const Cell& cell, QvValue& Retval)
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
        Retval.CopyFrom(*store.boxes[cell.box]);
        return;
    }
}

QvValuePtr QvValueList::CellValue(const Cells& store, const Cell& cell)
{
    switch (cell.kind) {
    case CellKind::Number:
        return std::make_shared<QvValue>(cell.number);
    case CellKind::Boxed:
        return store.boxes[cell.box];
    case CellKind::Nothing:
        break;
    }
    return std::make_shared<QvValue>();
}

double QvValueList::CellNumber(const Cells& store, const Cell& cell)
{
    switch (cell.kind) {
    case CellKind::Number:
        return cell.number;
    case CellKind::Boxed:
        return store.boxes[cell.box]->AsDouble();
    case CellKind::Nothing:
        break;
    }
    return kNaN;
}

double QvValueList::NumberOfEntry(qsizetype k)
{
    if (Span span; PlainSpan(span))
        return CellNumber(*span.store, span.first[k]);
    if (IsTable())
        return storedCells->Departed(k) ? EntryAsDouble(storedCells->departed[size_t(k)]) : kNaN;
    return EntryAsDouble(data()[k]);
}

QvValuePtr QvValueList::EntryAt(qsizetype k)
{
    if (Span span; PlainSpan(span))
        return CellValue(*span.store, span.first[k]);
    if (IsTable())
        return storedCells->Departed(k) ? storedCells->departed[size_t(k)]
                                        : std::make_shared<QvValue>(IObjectValuePtr(RowView(k)));
    return data()[k];
}

void QvValueList::CopyEntry(qsizetype k, QvValue& Retval)
{
    if (Span span; PlainSpan(span)) {
        ReadCell(*span.store, span.first[k], Retval);
        return;
    }
    if (IsTable()) {
        // A row still in the cells is given as a view into them.
        if (storedCells->Departed(k))
            Retval.CopyFrom(*storedCells->departed[size_t(k)]);
        else
            Retval.SetAsObject(RowView(k));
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
    if (Span span; PlainSpan(span)) {
        const Cell& cell = span.first[k];
        return cell.kind == CellKind::Boxed ? HeldBy(&span.store->boxes[cell.box]) : nullptr;
    }
    // A table's rows still in its cells are read through the cells, not here.
    if (IsTable())
        return storedCells->Departed(k) ? HeldBy(&storedCells->departed[size_t(k)]) : nullptr;
    return HeldBy(&data()[k]);
}

bool QvValueList::PutExisting(int idx1, int idx2, const QvValue& value)
{
    if (IsTable()) {
        Cells& store = *storedCells;
        if (idx1 < 1 || idx1 > store.rows)
            return false;
        const qsizetype k = idx1 - 1;
        if (idx2 < 0) {
            DepartRow(k, value);
            return true;
        }
        if (store.Departed(k)) {
            // What the row holds now takes the write, held while it does.
            const QvValuePtr holder = store.departed[size_t(k)];
            QvValueList* row = HeldBy(&holder);
            return row && row->PutExisting(idx2, -1, value);
        }
        if (idx2 < 1 || idx2 > store.columns)
            return false;
        StoreCell(store, store.cells[size_t(k) * size_t(store.columns) + size_t(idx2 - 1)], value);
        return true;
    }
    if (Span span; PlainSpan(span)) {
        if (idx1 < 1 || idx1 > span.count)
            return false;
        Cell& cell = span.first[idx1 - 1];
        if (idx2 < 0) {
            StoreCell(*span.store, cell, value);
            return true;
        }
        if (cell.kind != CellKind::Boxed)
            return false;
        // The list in the cell, held while it takes the write.
        const QvValuePtr holder = span.store->boxes[cell.box];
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
    if (row->storedCells || row->viewStore)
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
    if (IsTable()) {
        const auto& departed = storedCells->departed;
        if (!intoRows ||
            std::any_of(departed.begin(), departed.end(), [](const QvValuePtr& row) { return bool(row); })) {
            // A table's own entries are its rows, and a row that left the
            // cells is filled as what it holds: taken as lists first.
            ExpandCells();
            FillCells(value, intoRows);
            return;
        }
        // Every cell, as a value copied from `value` over the one it holds.
        Cells& store = *storedCells;
        for (Cell& cell : store.cells) {
            if (cell.kind == CellKind::Boxed) {
                store.boxes[cell.box]->CopyFrom(value);
                continue;
            }
            QvValue held = cell.kind == CellKind::Number ? QvValue(cell.number) : QvValue();
            held.CopyFrom(value);
            StoreCell(store, cell, held);
        }
        return;
    }
    if (Span span; PlainSpan(span)) {
        // Packed entries; filling rows, a list in a cell has its own cells filled.
        for (qsizetype k = 0;; ++k) {
            // Filling a list below may have made this one a list of its own.
            if (!PlainSpan(span) || k >= span.count)
                return;
            Cell& cell = span.first[k];
            if (cell.kind == CellKind::Boxed) {
                const QvValuePtr holder = span.store->boxes[cell.box];
                if (QvValueList* row = intoRows ? HeldBy(&holder) : nullptr) {
                    const auto keep = holder->AsArray();
                    row->FillCells(value, false);
                } else {
                    holder->CopyFrom(value);
                }
                continue;
            }
            QvValue held = cell.kind == CellKind::Number ? QvValue(cell.number) : QvValue();
            held.CopyFrom(value);
            StoreCell(*span.store, cell, held);
        }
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
    if (viewStore) {
        if (const auto found = viewStore->views.find(viewRow);
            found != viewStore->views.end() && found->second.expired())
            viewStore->views.erase(found);
        viewStore.reset();
    }
    // Views of this table's rows keep their rows, not the whole table.
    ReleaseViews();
    // A chain of lists in lists is a deep tree: torn down without recursion.
    for (QvValuePtr& entry : storedData) {
        // A value that holds no object ends no deeper tree: dropped here.
        if (entry && !entry->ObjectValue)
            entry.reset();
        else
            Ruvududor::platform::DeferredRelease::Release(entry);
    }
    storedCells.reset();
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
    if (viewStore)
        return viewStore->columns;
    if (storedFloatArray)
        return int(storedFloatArray->size());
    return int(storedData.size());
}

QvValueList::FloatArray QvValueList::AsFloatArray()
{
    if (storedFloatArray)
        return storedFloatArray;
    auto result = std::make_shared<std::vector<float>>();
    if (storedCells || viewStore) {
        // A table's entries are its rows, which read as no number.
        result->reserve(size_t(Count()));
        for (qsizetype k = 0; k < Count(); ++k)
            result->push_back(float(NumberOfEntry(k)));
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
    // A row's own settings and names stay with it: a view becomes the table's row.
    if (viewStore)
        DetachView(true);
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
    if (Span span; PlainSpan(span)) {
        for (qsizetype k = 0; k < span.count; ++k)
            take(CellNumber(*span.store, span.first[k]));
        return best;
    }
    if (IsTable()) {
        // A table's rows read as no number; a row replaced may hold one.
        if (!storedCells->departed.empty())
            for (qsizetype k = 0; k < storedCells->rows; ++k)
                take(NumberOfEntry(k));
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
    if (storedCells || viewStore) {
        const qsizetype n = Count();
        if (n == 0 || (IsTable() && storedCells->departed.empty()))
            return kNaN;
        double sum = 0;
        for (qsizetype k = 0; k < n; ++k)
            sum += NumberOfEntry(k);
        return sum / double(n);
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
    if (storedCells || viewStore) {
        const qsizetype n = Count();
        if (n == 0 || (IsTable() && storedCells->departed.empty()))
            return kNaN;
        double sum = 0;
        for (qsizetype k = 0; k < n; ++k) {
            const double v = NumberOfEntry(k);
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
    if (col >= 0) {
        for (qsizetype k = 0; k < Count(); ++k) {
            double v = kNaN;
            if (IsTable() && !storedCells->Departed(k)) {
                if (col >= storedCells->columns)
                    continue;
                v = CellNumber(*storedCells,
                               storedCells->cells[size_t(k) * size_t(storedCells->columns) + size_t(col)]);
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
    if (viewStore && (name == u"MaxCount" || name == u"RemoveAlgorithm"))
        DetachView(true);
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
    if (!QvObjectUtilities::CheckValueRange(QStringLiteral("Array.GetAt"), idx1, QStringLiteral("index"), 1,
                                            double(Count()), Retval))
        return RunStatus::ErrorStop;
    if (idx2 < 0) {
        CopyEntry(idx1 - 1, Retval);
        return RunStatus::OK;
    }
    if (IsTable() && !storedCells->Departed(idx1 - 1)) {
        if (!QvObjectUtilities::CheckValueRange(QStringLiteral("Array.GetAt"), idx2, QStringLiteral("index2"), 1,
                                                double(storedCells->columns), Retval))
            return RunStatus::ErrorStop;
        ReadCell(*storedCells, storedCells->cells[size_t(idx1 - 1) * size_t(storedCells->columns) + size_t(idx2 - 1)],
                 Retval);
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
             // An emptied row stays the table's row; rows taken from an
             // emptied table keep what they held.
             if (l.viewStore)
                 l.DetachView(true);
             l.ReleaseViews();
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
    if ((storedCells || viewStore) && i <= Count()) {
        if (!twoDimensional && PutExisting(i, -1, value))
            return RunStatus::OK;
        if (twoDimensional) {
            second = EvalArg(context, ArgList, 1).AsInt();
            if (*second >= 1 && PutExisting(i, *second, value))
                return RunStatus::OK;
        }
    }
    // Writes a row's place `j`, growing the row to reach it.
    const auto setInRow = [&](QvValueList& row, qsizetype rows, int j) {
        auto& cells = row.data();
        if (!QvObjectUtilities::CheckValueRange(name, j, QStringLiteral("index2"), kNaN,
                                                std::max(double(kMaxSetIndex), double(cells.size())), Retval))
            return RunStatus::ErrorStop;
        // Counted as DIM counts a table: its rows and their cells.
        if (cells.size() < j)
            RefuseGrowthPast(qint64(rows) * (1 + qint64(j)));
        while (cells.size() < j)
            cells.append(std::make_shared<QvValue>());
        cells[j - 1] = std::make_shared<QvValue>(value);
        return RunStatus::OK;
    };
    const auto notTwoDimensional = [&] {
        Retval.SetError(25, name + QStringLiteral(" is not a 2D array"));
        return RunStatus::ErrorStop;
    };
    const auto firstBelowOne = [&](int j) {
        Retval.SetError(25,
                        NumberFormat::FormatComposite(u"{0}[{1},{2}] second index must be 1 or more", {name, i, j}));
        return RunStatus::ErrorStop;
    };
    if (second && IsTable() && i <= storedCells->rows) {
        // Only the row written grows apart from the table, as a list of its own.
        const qsizetype k = i - 1;
        const qsizetype rows = storedCells->rows;
        if (storedCells->Departed(k) && !HeldBy(&storedCells->departed[size_t(k)]))
            return notTwoDimensional();
        if (*second < 1)
            return firstBelowOne(*second);
        QvValueList* row = OwnRow(k);
        // Held while it grows: the table holds it only as long as nothing replaces the row.
        const auto keep = row->weak_from_this().lock();
        return setInRow(*row, rows, *second);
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
    if (!row)
        return notTwoDimensional();
    if (j < 1)
        return firstBelowOne(j);
    return setInRow(*row, current.size(), j);
}

int QvValueList::CollectCycles()
{
    auto& registry = Registry();
    std::vector<QList<QvValuePtr>> released;
    std::vector<std::shared_ptr<Cells>> releasedCells;
    std::vector<std::shared_ptr<QvValueList>> garbageLists;
    // A list's element values: its entries, or the values a packed array
    // keeps aside (its numbers hold no list) and a table's rows that left
    // its cells. A table's store is shared with its rows' views: counted
    // once (`counted`), and each holder keeps all of it alive.
    const auto forEachEntry = [](const QvValueList* list, const auto& visit,
                                 std::unordered_set<const Cells*>* counted = nullptr) {
        for (const auto& entry : list->storedData)
            visit(entry);
        for (const Cells* store : {list->storedCells.get(), list->viewStore.get()}) {
            if (!store || (counted && !counted->insert(store).second))
                continue;
            for (const auto& box : store->boxes)
                visit(box);
            for (const auto& row : store->departed)
                visit(row);
        }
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
        std::unordered_set<const Cells*> counted;
        for (QvValueList* list : registry.lists) {
            if (listOwners[list] == 0)
                continue;
            forEachEntry(
                list,
                [&](const QvValuePtr& entry) {
                    if (!entry)
                        return;
                    auto& info = values[entry.get()];
                    info.owners = entry.use_count();
                    ++info.internal;
                },
                &counted);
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
            if (list->viewStore) {
                auto& views = list->viewStore->views;
                if (const auto found = views.find(list->viewRow);
                    found != views.end() && found->second.lock().get() == list)
                    views.erase(found);
                releasedCells.push_back(std::move(list->viewStore));
            }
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
