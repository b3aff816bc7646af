#pragma once

#include "duduzod/values/MethodTable.h"
#include "duduzod/values/QvValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DuDuzod {

// The language's one collection: array, growing list, bounded buffer,
// two-dimensional array (a list of lists) and keyed list. Indices are
// 0-based inside the class, 1-based in the program-facing methods.
class QvValueList : public IObjectValue, public std::enable_shared_from_this<QvValueList> {
public:
    QvValueList* AsValueList() override { return this; }
    enum class RemoveAlgorithm { First = 0, Last = 1, Random = 2 };
    using FloatArray = std::shared_ptr<std::vector<float>>;

    QvValueList();                      // "QvValueList", empty
    explicit QvValueList(int maxIndex); // maxIndex nothing-values
    // A table of `rows` lists of `columns` nothing-values each, as DIM makes it.
    QvValueList(int rows, int columns);
    explicit QvValueList(const std::vector<double>& input);
    explicit QvValueList(FloatArray input); // kept itself; entries made lazily
    QvValueList(const QString& name, const QStringList& propertyNames);
    ~QvValueList() override;

    QvValueList(const QvValueList&) = delete;
    QvValueList& operator=(const QvValueList&) = delete;

    qint32 MaxCount = 2147483647;
    RemoveAlgorithm CurrRemoveAlgorithm = RemoveAlgorithm::Random;
    qint32 TotalAdds = 0;
    // Small on purpose: a program may make a list per row of a large table.
    std::minstd_rand r;
    qint32 MaxIndex = -1;
    bool ReadOnly = true;
    // Entry name -> index into data().
    QHash<QString, int> PropertyNames;

    // The entries (a list made from single-precision numbers first appends
    // the elements not yet present).
    // A list DIM made keeps its cells packed until something asks for the
    // entries: from then on it holds them as values. A row of a table taken
    // as a value is a view into the table's cells until then; asked for its
    // entries, it becomes a list of its own, which the table keeps as that row.
    QList<QvValuePtr>& data()
    {
        if (storedFloatArray)
            CompleteFromFloatArray();
        if (storedCells || viewStore) [[unlikely]]
            ExpandCells();
        return storedData;
    }
    FloatArray floatArray() const { return storedFloatArray; }

    QString PreferredName() const override { return preferredName; }

    // Number of entries; for a single-precision list the array's length.
    int Count();
    FloatArray AsFloatArray();
    // Appends under MaxCount and the removal rule.
    void Append(QvValuePtr value);
    void SetProperty(const QString& name, const QvValuePtr& value);
    void AddPropertyAllowDuplicates(const QString& name, const QvValuePtr& value);

    double Max();
    double Min();
    double Mean();
    double SumOfSquares();
    // Over rows (entries holding lists), column `col` 0-based: (min, max),
    // (NaN, NaN) when nothing counted.
    std::pair<double, double> GetMinMaxOf(int col);

    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;
    void InitializeForRun() override {}
    void RunComplete() override {}
    void Dispose() override {}
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval) override;
    // Every method a program may call on a list; "Methods" reads its names.
    static const MethodTable<QvValueList>& Methods();

    // 1-based; idx2 < 0 reads a plain element.
    RunStatus GetAt(int idx1, int idx2, QvValue& Retval);
    // The list a value holds (a variable's slot may be empty), else null.
    static QvValueList* HeldBy(const QvValue* holder)
    {
        if (!holder || holder->CurrentType() != QvValue::ValueType::IsObject || !holder->ObjectValue)
            return nullptr;
        return holder->ObjectValue->AsValueList();
    }
    static QvValueList* HeldBy(const QvValuePtr* entry) { return entry ? HeldBy(entry->get()) : nullptr; }
    // The number GetAt would give, when both indexes are in range and the
    // element there holds a number; false otherwise (GetAt then gives the
    // value, the error or no value). With `ahead` > 0 a table of lists
    // fetches the cell that many rows further down the column early.
    [[gnu::always_inline]] bool NumberAt(int idx1, int idx2, double& number, int ahead = 0)
    {
        if (storedCells) {
            const Cells& store = *storedCells;
            const Cell* cell = nullptr;
            if (store.columns < 0) {
                if (idx2 >= 0 || idx1 < 1 || idx1 > qsizetype(store.cells.size())) [[unlikely]]
                    return false;
                cell = &store.cells[size_t(idx1 - 1)];
            } else {
                if (idx1 < 1 || idx1 > store.rows || idx2 < 1) [[unlikely]]
                    return false;
                if (!store.departed.empty() && store.departed[size_t(idx1 - 1)]) [[unlikely]]
                    return DepartedNumberAt(idx1, idx2, number);
                if (idx2 > store.columns) [[unlikely]]
                    return false;
                cell = &store.cells[size_t(idx1 - 1) * size_t(store.columns) + size_t(idx2 - 1)];
            }
            if (cell->kind != CellKind::Number)
                return false;
            number = cell->number;
            return true;
        }
        if (viewStore) [[unlikely]] {
            const Cells& store = *viewStore;
            if (idx2 >= 0 || idx1 < 1 || idx1 > store.columns) [[unlikely]]
                return false;
            const Cell& cell = store.cells[size_t(viewRow) * size_t(store.columns) + size_t(idx1 - 1)];
            if (cell.kind != CellKind::Number)
                return false;
            number = cell.number;
            return true;
        }
        QvValueList* packedRow = nullptr;
        const QvValue* cell = CellAt(idx1, idx2, ahead, packedRow);
        if (packedRow)
            return packedRow->NumberAt(idx2, -1, number);
        if (!cell || cell->CurrentType() != QvValue::ValueType::IsDouble || cell->ObjectValue)
            return false;
        number = cell->DoubleValue;
        return true;
    }
    // Writes an element that is already there, as a new value put there
    // would be seen; false when there is no such place (growing and
    // refusals stay with Set).
    bool PutExisting(int idx1, int idx2, const QvValue& value);
    // The program's Get method (what RunAsync does for "Get").
    RunStatus RunGet(QvRunContext& context, const QvArgList& ArgList, QvValue& Retval);
    // The program's Add method; the caller holds the list while it runs.
    RunStatus RunAdd(QvRunContext& context, const QvArgList& ArgList, QvValue& Retval);
    // Typed byte read ("uint8", "int8", "int16-le"); NaN for anything unreadable.
    double GetValue(int index, const QString& type);

    // Nested lists always print in their short form, so a list holding
    // itself prints without recursion.
    QString ToString() override;
    static QString AsSuperscript(const QString& str);
    static QString RemoveAlgorithmName(RemoveAlgorithm algorithm);

    // Frees lists kept alive only by reference cycles among lists (a list
    // added to itself). Runs on its own as lists are made; answers the
    // number of lists it emptied.
    static int CollectCycles();
    // Entries one list may hold, as DIM allows; growing past it fails.
    static constexpr qint64 MaxEntries = 10000000;
    // Counts entries a constructor made; enough of them start a collection.
    static void NoteNewEntries(qsizetype count);
    // Walks through lists in lists (text forms, escapes) go this deep at
    // most; a list met again on its own path is refused the same way.
    static constexpr int MaxNesting = 512;
    // "<what>: lists nested too deeply (...)", the one text of both refusals.
    static QString NestedTooDeeply(const QString& what);

private:
    enum class CellKind : quint32 { Nothing = 0, Number = 1, Boxed = 2 };
    // A packed element: a number itself, or a value object kept aside
    // (a text, a list, an object, an error).
    struct Cell {
        double number = std::numeric_limits<double>::quiet_NaN();
        CellKind kind = CellKind::Nothing;
        quint32 box = 0;
    };
    static_assert(sizeof(Cell) == 16);
    // A DIM array's elements in one store: a plain list's entries, or a
    // table's rows of `columns` cells each (columns < 0 for a plain list).
    // A table's store is shared with the views of its rows.
    struct Cells {
        std::vector<Cell> cells;
        std::vector<QvValuePtr> boxes;
        std::vector<quint32> freeBoxes;
        qsizetype rows = 0;
        int columns = -1;
        // What a row that left the cells holds now (a row replaced, or one
        // grown apart as a list of its own): empty, or one place per row.
        std::vector<QvValuePtr> departed;
        // The row of each live view: taking a row again gives the same list.
        std::unordered_map<qsizetype, std::weak_ptr<QvValueList>> views;
        Cells() = default;
        Cells(const Cells&) = delete;
        Cells& operator=(const Cells&) = delete;
        ~Cells(); // a deep tree of lists in cells goes without recursion
        bool Departed(qsizetype row) const { return !departed.empty() && departed[size_t(row)]; }
        void FreeBox(Cell& cell, QvValuePtr& old);
    };
    // A run of packed cells read as a plain list's entries: a plain
    // array's own, or the row a view shows.
    struct Span {
        Cells* store = nullptr;
        Cell* first = nullptr;
        qsizetype count = 0;
    };
    bool PlainSpan(Span& span) const
    {
        if (storedCells && storedCells->columns < 0) {
            span = {storedCells.get(), storedCells->cells.data(), qsizetype(storedCells->cells.size())};
            return true;
        }
        if (viewStore) {
            const qsizetype columns = viewStore->columns;
            span = {viewStore.get(), viewStore->cells.data() + size_t(viewRow) * size_t(columns), columns};
            return true;
        }
        return false;
    }
    bool IsTable() const { return storedCells && storedCells->columns >= 0; }
    struct PackedRow {};
    explicit QvValueList(PackedRow); // registered, never starts a collection
    void ExpandCells();
    // The view of a table's row `k` (0-based), made when none is alive.
    std::shared_ptr<QvValueList> RowView(qsizetype k);
    // A view takes its row's cells as a list of its own; `keep` makes it
    // the table's row from then on.
    void DetachView(bool keep);
    // Live views of this table's rows take their cells with them.
    void ReleaseViews();
    // Row `k` of a table replaced by `value`.
    void DepartRow(qsizetype k, const QvValue& value);
    // Row `k` of a table as a list of its own, the table's row from then on;
    // null when the row holds no list.
    QvValueList* OwnRow(qsizetype k);
    bool DepartedNumberAt(int idx1, int idx2, double& number);
    static void StoreCell(Cells& store, Cell& cell, const QvValue& value);
    static void ReadCell(const Cells& store, const Cell& cell, QvValue& Retval);
    static QvValuePtr CellValue(const Cells& store, const Cell& cell);
    static double CellNumber(const Cells& store, const Cell& cell);
    // The entry at 0-based `k` (a new value for a packed number, a view for
    // a table's row).
    QvValuePtr EntryAt(qsizetype k);
    double NumberOfEntry(qsizetype k);
    void CopyEntry(qsizetype k, QvValue& Retval);
    QvValueList* ListAt(qsizetype k);
    void FillCells(const QvValue& value, bool intoRows);
    // The element of a list of values; a row that keeps its cells packed
    // is given in `packedRow` instead.
    [[gnu::always_inline]] const QvValue* CellAt(int idx1, int idx2, int ahead, QvValueList*& packedRow)
    {
        const auto& entries = std::as_const(data());
        if (idx1 < 1 || idx1 > entries.size()) [[unlikely]]
            return nullptr;
        const QvValue* entry = entries[idx1 - 1].get();
        if (idx2 < 0 || !entry) {
            // A list is mostly read in order.
            if (idx1 < entries.size() && entries[idx1])
                Prefetch(entries[idx1].get());
            return entry;
        }
        if (entry->CurrentType() != QvValue::ValueType::IsObject || !entry->ObjectValue) [[unlikely]]
            return nullptr;
        QvValueList* row = entry->ObjectValue->AsValueList();
        if (!row) [[unlikely]]
            return nullptr;
        if (row->storedCells || row->viewStore) {
            packedRow = row;
            return nullptr;
        }
        const auto& cells = std::as_const(row->data());
        if (idx2 < 1 || idx2 > cells.size()) [[unlikely]]
            return nullptr;
        if (idx2 < cells.size())
            Prefetch(cells[idx2].get());
        if (ahead > 0 && idx1 - 1 + ahead < entries.size())
            if (const QvValue* below = entries[idx1 - 1 + ahead].get();
                below && below->CurrentType() == QvValue::ValueType::IsObject && below->ObjectValue)
                if (const QvValueList* next = below->ObjectValue->AsValueList();
                    next && !next->storedFloatArray && !next->storedCells && idx2 <= next->storedData.size())
                    Prefetch(next->storedData[idx2 - 1].get());
        return cells[idx2 - 1].get();
    }
    static void Prefetch(const QvValue* value)
    {
        // A value may straddle two cache lines.
        const char* at = reinterpret_cast<const char*>(value);
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(QvValue) - 1);
    }
    template <class Better>
    double Extreme(Better better);
    void CompleteFromFloatArray();
    void RegisterName(const QString& name, int index);
    RunStatus RunSet(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval);
    RunStatus RunFill(QvRunContext& context, const QvArgList& ArgList);
    RunStatus RunExtremeOf(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval);

    QList<QvValuePtr> storedData;
    FloatArray storedFloatArray;
    std::shared_ptr<Cells> storedCells;
    // A view's table store and row (0-based).
    std::shared_ptr<Cells> viewStore;
    qsizetype viewRow = 0;
    // Entry names in the order they were first registered.
    QStringList propertyOrder;
    QString preferredName;
    std::optional<QStringList> cachedPropertyNames;
};

} // namespace DuDuzod
