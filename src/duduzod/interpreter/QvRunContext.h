#pragma once

#include "duduzod/core/IExpression.h"
#include "duduzod/core/IFunction.h"
#include "duduzod/interpreter/QvFunctionTable.h"
#include "platform/Cancellation.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace DuDuzod {

class QvValue;
class IObjectValue;
class QvGlobalConnections;
class QvProgramRunContext;
class QvRandom;

using QvValuePtr = std::shared_ptr<QvValue>;

// A context's variables by name. Every change that may move or replace an
// entry steps the epoch, so cached name slots know when to look again.
// A call's parameters are held apart at first: the name slots find them in
// place, and the first look-up by name enters them into the hash.
class QvValueTable : public QHash<QString, QvValuePtr> {
    using Base = QHash<QString, QvValuePtr>;

public:
    QvValueTable() = default;
    QvValueTable(const QvValueTable& other)
        : Base((other.EnterParameters(), other)), added(other.added), unknownKeys(other.unknownKeys)
    {}
    QvValueTable& operator=(const QvValueTable& other)
    {
        if (this == &other)
            return *this;
        other.EnterParameters();
        clear();
        Base::operator=(other);
        added = other.added;
        unknownKeys = other.unknownKeys;
        return *this;
    }

    quint32 Epoch() const { return epoch; }
    // A number no other table of the process has, so a note of an entry
    // (with the epoch) never mistakes a table made later at the same place.
    quint64 Serial() const { return serial; }

    // Starts a call's parameters in an empty table, named by names (the
    // FUNCTION's own list, which outlives the call); each is then given
    // its value by SetParameter or SetParameterNumber. key names the
    // FUNCTION (never 0). True when the table has not changed since the
    // same FUNCTION's parameters began here last: the epoch is the same,
    // and what was noted of the entries then holds again once every
    // parameter has its value.
    bool BeginParameters(const QStringList& names, quint64 key)
    {
        const qsizetype count = names.size();
        // The same list of names as last time: each parameter has its name.
        const bool same = key == paramsKey && epoch == paramsEpoch && names.constData() == paramsNames &&
                          paramCount == 0 && !paramsEntered && params.size() >= count;
        if (!same) {
            Step();
            if (params.size() < count)
                params.resize(count);
            paramsKey = key;
            paramsEpoch = epoch;
            paramsNames = names.constData();
            for (qsizetype i = 0; i < count; ++i)
                params[i].Name = &names.at(i);
        }
        paramCount = count;
        return same;
    }
    void SetParameter(qsizetype i, QvValuePtr&& value) { params[i].Value = std::move(value); }
    // A number: written into the value object an earlier call left here
    // when nothing else holds it. (Defined where calls bind their arguments.)
    inline void SetParameterNumber(qsizetype i, double number);
    // Where parameter i's value is while no look-up by name has entered it.
    const QvValuePtr* ParameterEntry(qsizetype i) const { return &params.at(i).Value; }
    // The entry of a name without entering the parameters, or null; of a
    // name given twice, the last one.
    const QvValuePtr* FindEntry(const QString& name) const
    {
        if (!paramsEntered)
            for (qsizetype i = paramCount - 1; i >= 0; --i)
                if (*params.at(i).Name == name)
                    return params.at(i).Value ? &params.at(i).Value : nullptr;
        const auto it = Base::constFind(name);
        return it != Base::cend() && it.value() ? &it.value() : nullptr;
    }

    iterator insert(const QString& key, const QvValuePtr& value)
    {
        EnterParametersFor(key);
        NoteKey(key);
        return Base::insert(key, value);
    }
    iterator insert(const QString& key, QvValuePtr&& value)
    {
        EnterParametersFor(key);
        NoteKey(key);
        return Base::emplace(key, std::move(value));
    }
    bool remove(const QString& key)
    {
        EnterParameters();
        Step();
        return Base::remove(key);
    }
    QvValuePtr take(const QString& key)
    {
        EnterParameters();
        Step();
        return Base::take(key);
    }
    // A table of a few names keeps its room (a FUNCTION call's context is
    // used again): the names it was given are taken out one by one.
    void clear()
    {
        // Nothing to take out: the slots' view of the table still holds.
        if (!unknownKeys && added.isEmpty() && Base::isEmpty() && paramCount == 0)
            return;
        Step();
        DropParameters();
        if (!unknownKeys)
            for (const QString& key : added)
                Base::remove(key);
        if (!Base::isEmpty())
            Base::clear();
        while (!added.isEmpty())
            added.removeLast();
        unknownKeys = false;
    }
    // The same as clear(), handing each value nothing else holds to keep.
    template <class Keep>
    void ClearKeeping(Keep&& keep)
    {
        ReleaseParameters();
        // Only parameters held apart: the table is empty already, and what
        // was noted of it stays true.
        if (!unknownKeys && added.isEmpty() && Base::isEmpty())
            return;
        if (unknownKeys || added.size() != Base::size()) {
            clear();
            return;
        }
        Step();
        for (const QString& key : added)
            if (QvValuePtr value = Base::take(key); value && value.use_count() == 1)
                keep(std::move(value));
        while (!added.isEmpty())
            added.removeLast();
    }
    QvValuePtr& operator[](const QString& key)
    {
        EnterParameters();
        Step();
        unknownKeys = true;
        return Base::operator[](key);
    }
    const QvValuePtr operator[](const QString& key) const
    {
        EnterParameters();
        return Base::operator[](key);
    }
    iterator find(const QString& key)
    {
        EnterParameters();
        Step();
        return Base::find(key);
    }
    const_iterator find(const QString& key) const
    {
        EnterParameters();
        return Base::find(key);
    }
    const_iterator constFind(const QString& key) const
    {
        EnterParameters();
        return Base::constFind(key);
    }
    bool contains(const QString& key) const
    {
        EnterParameters();
        return Base::contains(key);
    }
    QvValuePtr value(const QString& key) const
    {
        EnterParameters();
        return Base::value(key);
    }
    QList<QString> keys() const
    {
        EnterParameters();
        return Base::keys();
    }
    qsizetype size() const
    {
        EnterParameters();
        return Base::size();
    }
    qsizetype count() const { return size(); }
    bool isEmpty() const
    {
        EnterParameters();
        return Base::isEmpty();
    }
    bool empty() const { return isEmpty(); }
    iterator begin()
    {
        EnterParameters();
        Step();
        return Base::begin();
    }
    const_iterator begin() const
    {
        EnterParameters();
        return Base::begin();
    }
    const_iterator cbegin() const { return begin(); }
    const_iterator constBegin() const { return begin(); }
    iterator end()
    {
        Step();
        return Base::end();
    }
    const_iterator end() const { return Base::end(); }

private:
    static constexpr qsizetype MaxNotedKeys = 8;
    void NoteKey(const QString& key)
    {
        Step();
        if (!unknownKeys) {
            if (added.size() < MaxNotedKeys)
                added.append(key);
            else
                unknownKeys = true;
        }
    }
    void Step() { epoch = epoch == 0xFFFFFFFFu ? 1u : epoch + 1u; }
    static quint64 NextSerial();

    // Puts the held-apart parameters into the hash. Their own entries keep
    // their values, so an entry pointer handed out before stays readable.
    void EnterParameters() const
    {
        if (paramCount != 0 && !paramsEntered) [[unlikely]]
            const_cast<QvValueTable*>(this)->EnterNow();
    }
    void EnterParametersFor(const QString& key)
    {
        if (paramCount != 0 && !paramsEntered) [[unlikely]]
            for (qsizetype i = 0; i < paramCount; ++i)
                if (*params.at(i).Name == key) {
                    EnterNow();
                    return;
                }
    }
    void EnterNow()
    {
        paramsEntered = true;
        for (qsizetype i = 0; i < paramCount; ++i) {
            const Parameter& p = params.at(i);
            NoteKey(*p.Name);
            Base::insert(*p.Name, p.Value);
        }
    }
    // Ends the call's parameters: a plain number value only the table holds
    // stays for the next call's parameter, anything else goes now.
    void ReleaseParameters();
    [[gnu::noinline]] void ReleaseChangedParameters();
    void DropParameters()
    {
        for (qsizetype i = 0; i < paramCount; ++i)
            params[i].Value.reset();
        paramCount = 0;
        paramsEntered = false;
    }

    quint32 epoch = 1;
    quint64 serial = NextSerial();
    QVarLengthArray<QString, MaxNotedKeys> added;
    bool unknownKeys = false;
    struct Parameter {
        const QString* Name = nullptr;
        QvValuePtr Value;
    };
    // The first paramCount are the call's; those after hold only number
    // values kept for later calls.
    QVarLengthArray<Parameter, 4> params;
    qsizetype paramCount = 0;
    bool paramsEntered = false;
    // Whose parameters began here last, the epoch they began at, and where
    // their names were.
    quint64 paramsKey = 0;
    quint32 paramsEpoch = 0;
    const QString* paramsNames = nullptr;
};

// The plain names a run has met, each with a small number: a context keeps
// one slot per number, so a name is hashed once, not at every read.
class QvNameTable {
public:
    QvNameTable();
    const quint64 Serial;
    int Intern(const QString& name);
    int Size() const { return static_cast<int>(ids.size()); }

private:
    QHash<QString, int> ids;
};

// A read or write node's note of its name's number in a name table.
struct QvNameRef {
    quint64 Table = 0;
    int Id = -1;
};

// The state of one program run or of one user FUNCTION call. Variables are
// shared value objects, so a FOR loop can change its variable in place and
// every holder sees it.
class QvRunContext : public std::enable_shared_from_this<QvRunContext> {
public:
    enum class ContextType { Program = 0, Function = 1 };

    explicit QvRunContext(std::shared_ptr<QvGlobalConnections> externals = nullptr);
    ~QvRunContext();
    QvRunContext(const QvRunContext&) = delete;
    QvRunContext& operator=(const QvRunContext&) = delete;

    // Variables by name: exact, case-sensitive.
    QvValueTable Values;
    QStringList Globals;
    QvFunctionTable Functions;
    QList<int> PCStack;
    QHash<QString, int> LineNumbers;
    QHash<int, int> NextToFor;
    std::shared_ptr<QvProgramRunContext> ProgramRunContext;
    QvRunContext* Parent = nullptr;
    std::shared_ptr<QvGlobalConnections> ExternalConnections;
    ContextType CurrContextType = ContextType::Program;
    QvValuePtr ReturnValue;
    // A RETURN of a plain number that ends a FUNCTION call leaves it here,
    // not in ReturnValue: the call's end is all that reads it.
    bool NumberReturned = false;
    double ReturnedNumber = 0;
    QvValuePtr LastAssignment;
    bool IsSilent = false;
    int PC = 0;
    int PCDelta = 0;
    bool PCIsChanged = false;
    // The FOR statements of this context whose loop is running. The state
    // belongs to the context, not the statement, so a FUNCTION that recurses
    // from inside its own loop keeps one loop per call.
    QSet<const void*> StartedLoops;
    // Changes with every change of StartedLoops (call LoopsChanged after
    // one), so a FOR can trust what it last found there.
    quint64 StartedLoopsStamp = 0;
    void LoopsChanged();

    // The generator behind RND, RAND and the RND built-in; one per process.
    static QvRandom& StaticRnd();
    static void ReplaceStaticRnd(); // platform default seed
    static void ReplaceStaticRnd(std::int32_t seed);

    // Start of a run (or of a call): return value reset, variables cleared
    // unless kept, GOSUB stack emptied, PC 0.
    void Init(bool keepVariables);
    // Empties the variables; a run's root context also sets up the registered
    // objects (once per run, not at every FUNCTION call).
    void ClearValues();
    void Finish();
    void CopyParentData(QvRunContext& context);

    // The run's token: this context's, else the parent's, else never cancelled.
    Ruvududor::platform::CancellationToken ct() const;
    void SetCt(const Ruvududor::platform::CancellationToken& token)
    {
        storedCt = token;
        cancelled = storedCt->CancelledFlag();
    }
    bool IsCancellationRequested() const
    {
        // The token's own flag, read in place: the run loop asks at every statement.
        if (storedCt)
            return cancelled && cancelled->load(std::memory_order_acquire);
        // A call's context: the holder it noted when the call began.
        if (ctHolder && ctHolder->storedCt) [[likely]]
            return ctHolder->cancelled && ctHolder->cancelled->load(std::memory_order_acquire);
        return CancelledAbove();
    }

    // Name reads. A missing name answers a new number holding defaultValue.
    QvValuePtr GetValue(const QString& name, double defaultValue);
    bool GetValue(const QString& name, double defaultValue, QvValuePtr& Retval);
    bool GetValue(const QString& name, bool isPotentialGlobal, double defaultValue, QvValuePtr& Retval);
    // Element reads name(index1[, index2]); index2 is "" for one index.
    QvValue GetValue(const QString& name, const QString& index1, const QString& index2, double defaultValue);
    QvValue GetValue(const QString& name, const QString& index1, const QString& index2, bool isPotentialGlobal,
                     double defaultValue);
    // A variable-read expression's full algorithm: PI, RND, INKEY$, plain
    // names, dotted walks through objects.
    QvValuePtr ReadName(const QString& name);
    // The same for a name with a ".", split at every "." beforehand
    // (parts) and after its first one (member).
    QvValuePtr ReadDottedName(const QString& name, const QStringList& parts, const QString& member, QvNameRef& first);
    // The same for a name known to be plain (no ".", not PI, RND or INKEY$).
    QvValuePtr ReadPlainName(const QString& name);

    // The entry of a plain name (no ".", not PI, RND or INKEY$) in this
    // context's own variables, or null when it holds no value. Only for a
    // context without GLOBAL names (see HasGlobals); the entry stays valid
    // until Values next changes.
    [[gnu::always_inline]] const QvValuePtr* LocalEntry(QvNameRef& ref, const QString& name)
    {
        // Every read of a name comes here: the slot's own check in line,
        // the rest apart.
        const auto id = static_cast<std::size_t>(ref.Id);
        if (ref.Table == namesSerial && id < storedSlots.size()) [[likely]] {
            const NameSlot& slot = storedSlots[id];
            if (slot.Epoch == Values.Epoch()) [[likely]]
                return slot.Entry;
        }
        return FindLocalEntry(ref, name);
    }
    bool HasGlobals() const { return !Globals.isEmpty(); }
    // Tells the name slots where a plain name's entry in Values is, when
    // the caller has it at hand; valid until Values next changes.
    void NoteEntry(QvNameRef& ref, const QString& name, const QvValuePtr* entry)
    {
        if (!names || ref.Table != names->Serial)
            ResolveName(ref, name);
        if (static_cast<std::size_t>(ref.Id) >= storedSlots.size())
            storedSlots.resize(static_cast<std::size_t>(names->Size()));
        storedSlots[static_cast<std::size_t>(ref.Id)] = {Values.Epoch(), *entry ? entry : nullptr};
    }
    // Whether a numeric value object may be written in place: nothing but
    // this context's variable (and its last assignment) holds it.
    bool MayWriteInPlace(const QvValuePtr& entry) const
    {
        const long uses = entry.use_count();
        return uses == 1 || (uses == 2 && LastAssignment.get() == entry.get());
    }

    // Writes of a value object (stored itself) and of a number (changed in place).
    void Set(const QString& name, const QvValuePtr& value);
    void Set(const QString& name, bool isPotentialGlobal, const QvValuePtr& value);
    void Set(const QString& name, double value);
    void Set(const QString& name, bool isPotentialGlobal, double value);
    // Element write name(index1[, index2]) = value; index2 absent for one index.
    void Set(const QString& name, const QString& index1, const std::optional<QString>& index2, const QvValuePtr& value);
    void Set(const QString& name, const QString& index1, const std::optional<QString>& index2, bool isPotentialGlobal,
             const QvValuePtr& value);

    std::shared_ptr<IObjectValue> GetObject(const QString& name, QvValuePtr& realParent);
    std::shared_ptr<IObjectValue> GetObject(const QString& name, bool potentialGlobal, QvValuePtr& realParent);
    // The same for a plain name, through its name slot.
    std::shared_ptr<IObjectValue> GetObject(QvNameRef& ref, const QString& name, QvValuePtr& realParent);

    void Remove(const QString& name) { Values.remove(name); }
    QStringList ListVariables() const;

    IFunctionPtr GetFunction(const QString& name) { return GetFunction(this, name); }
    // The first context from this one up with functions of its own: where
    // the look-up of a name without a "." can first find one.
    QvRunContext* FunctionHolder() { return Functions.isEmpty() ? FunctionsAbove() : this; }
    static IFunctionPtr GetFunction(QvRunContext* context, const QString& name);
    // The same, told whether the name has a ".".
    static IFunctionPtr GetFunction(QvRunContext* context, const QString& name, bool dotted);

    // Adds a text to the run-time error list of the System object.
    static void AddError(const QString& str);
    // "Warning: " + str on the run's console.
    void WriteEvalError(const QString& str);
    // "Create Error: " + str on the run's console.
    void WriteCreateError(const QString& str);
    // A plain line on the run's console (nothing without one).
    void WriteLine(const QString& str);

    // A number value object nothing else holds, made again from one an
    // ended call let go of where there is one.
    static QvValuePtr NumberValue(double number);
    // The return value object for RETURN to write in place: the one held,
    // when nothing else holds it; else null.
    QvValue* ReturnValueToFill() { return ReturnValue && ReturnValue.use_count() == 1 ? ReturnValue.get() : nullptr; }

    // A fresh context for one FUNCTION call made from caller, as Init(false)
    // leaves a context. This thread's calls hold it, one per level of calls
    // under way, until the call ends with EndCall or DropCall.
    static QvRunContext& ForCall(QvRunContext& caller);
    // The end of the innermost call begun with ForCall: a context nothing
    // else holds any more serves a later call instead of being freed.
    static void EndCall(QvRunContext& context);
    // The same for a call that failed: its context is let go of.
    static void DropCall(QvRunContext& context);
    // Lets the ended call contexts of this thread go of the run data and
    // connections they kept (at the end of a run).
    static void ReleaseSpareContexts();

    // A FUNCTION call's context ends with the call. Code that keeps a context
    // pointer for later (an event source, the note player) calls this first:
    // the context and its callers then live until the program runs again.
    void KeepAliveForRun();

    // The context without a parent at the top of this one's chain.
    QvRunContext& Root();

    // How deep FUNCTION calls nest; deeper calls fail instead of exhausting the stack.
    int CallDepth = 0;
    static constexpr int MaxCallDepth = 1000;
    // Stack the calls of the outermost run on this thread may use: room for
    // the full call depth through nested expressions; the headroom below
    // still guards a thread with a smaller stack.
#if defined(RVD_CHECKED_BUILD)
    // Checked builds have frames up to four times as large: the same
    // programs reach the same depth on a stack that has the room.
    static constexpr std::size_t MaxCallStackBytes = 16 * 1024 * 1024;
#else
    static constexpr std::size_t MaxCallStackBytes = 4 * 1024 * 1024;
#endif
    // Stack a call leaves unused on any thread.
    static constexpr std::size_t MinStackHeadroomBytes = 512 * 1024;
    // True while the calls of the current run still have stack to spare.
    [[gnu::always_inline]] static bool HasStackToSpare()
    {
        // The stack grows downwards on every platform this runs on; the
        // frame is the caller's, as this is always in line.
        return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) >= stackFloor;
    }

    // Marks the start of a run's stack use for HasStackToSpare (the outermost run on a thread).
    class StackMark {
    public:
        StackMark();
        ~StackMark();
        StackMark(const StackMark&) = delete;
        StackMark& operator=(const StackMark&) = delete;

    private:
        bool owner = false;
    };

private:
    [[gnu::noinline]] static std::uintptr_t StackHere();
    // The lowest frame address a call may start at in the marked run (0
    // without a mark): the stricter of the run's own allowance and the
    // headroom left on the thread.
    static inline thread_local std::uintptr_t stackFloor = 0;

    struct CallTag {};
    explicit QvRunContext(CallTag) {}
    bool IsPotentialGlobal(const QString& name) const
    {
        return !Globals.isEmpty() && Globals.contains(name);
    }
    void SetDotted(const QString& name, bool isPotentialGlobal, const QvValuePtr& value);

    // Back to the state of a new call context (every field), keeping only
    // the room of Values and of the name slots.
    void ResetForReuse();
    // Sets up a call context for a call made from caller.
    void BeginCall(QvRunContext& caller);
    // The return value as Init sets it: a fresh empty value.
    void FreshReturnValue();

    struct NameSlot {
        quint32 Epoch = 0;
        const QvValuePtr* Entry = nullptr;
    };
    void ResolveName(QvNameRef& ref, const QString& name);
    void FillSlot(NameSlot& slot, const QString& name);
    [[gnu::noinline]] const QvValuePtr* FindLocalEntry(QvNameRef& ref, const QString& name);

    bool CancelledAbove() const;
    std::optional<Ruvududor::platform::CancellationToken> storedCt;
    const std::atomic<bool>* cancelled = nullptr; // the flag of storedCt
    // The nearest context up the chain with a token of its own when this
    // call began (only a program's own context is given one).
    const QvRunContext* ctHolder = nullptr;
    std::shared_ptr<QvNameTable> names;
    // The Serial of names; a value no table has while there is none.
    quint64 namesSerial = ~quint64(0);
    std::vector<NameSlot> storedSlots;

    // The nearest context up the chain with functions of its own, kept
    // while no function table changes, so a call made deep in a recursion
    // does not visit every caller.
    QvRunContext* FunctionsAbove()
    {
        if (functionsAboveGeneration == QvFunctionTable::Generation() && functionsAboveParent == Parent) [[likely]]
            return functionsAbove;
        return FindFunctionsAbove();
    }
    QvRunContext* FindFunctionsAbove();
    QvRunContext* functionsAbove = nullptr;
    const QvRunContext* functionsAboveParent = nullptr;
    quint64 functionsAboveGeneration = 0;
};

} // namespace DuDuzod
