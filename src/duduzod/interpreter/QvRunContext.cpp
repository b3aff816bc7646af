/*
 * Resolves variables, objects and functions for a program and its FUNCTION calls. A root context
 * is made with the connections; a call's context comes from ForCall, which takes it from a
 * per-thread stack and links it to the caller through Parent, and EndCall or DropCall gives it up,
 * innermost first. Look-ups use a context's own Values, contexts above it for potential globals,
 * and registered objects. Ended call contexts and number values are cleaned and kept for later
 * calls, so nothing of one call may remain in them.
 */
#include "duduzod/interpreter/QvRunContext.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRandom.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/interpreter/RunTracing.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/values/QvValue.h"
#include "duduzod/values/QvValueList.h"
#include "platform/StackHeadroom.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace DuDuzod {

namespace {
constexpr double Pi = 3.141592653589793;

// One generator serves all contexts of the process. It is made when StaticRnd first needs it or
// when ReplaceStaticRnd puts one in.
std::unique_ptr<QvRandom>& RndHolder()
{
    static std::unique_ptr<QvRandom> rnd;
    return rnd;
}

bool HoldsObject(const QvValuePtr& value)
{
    // An object type with a null ObjectValue does not count, so callers may use ObjectValue after
    // a true answer.
    return value && value->CurrentType() == QvValue::ValueType::IsObject && value->ObjectValue;
}

// Splits "a.b.c" at the first "." into ("a", "b.c").
std::pair<QString, QString> SplitFirst(const QString& name, qsizetype dot)
{
    return {name.left(dot), name.mid(dot + 1)};
}

// Calls "Get" or "Set" on an object with number-constant indexes.
QvValue CallElementMethod(QvRunContext& context, const IObjectValuePtr& object, const QString& method,
                          const QvArgList& args)
{
    QvValue result;
    object->RunAsync(context, method, args, result);
    return result;
}
} // namespace

namespace {
thread_local std::uintptr_t stackBase = 0;
} // namespace

// The caller's depth on the stack: this call's frame, never inlined.
std::uintptr_t QvRunContext::StackHere()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The outermost mark on a thread sets the stack limit for the calls under it. A nested mark finds
// stackBase already set and changes nothing.
QvRunContext::StackMark::StackMark()
{
    if (stackBase == 0) {
        stackBase = StackHere();
        owner = true;
        // The stack is taken to grow downwards, so the limit is a lower address. With a base of
        // 5000 and a cap of 1000 bytes the floor would be 4001. A base no higher than the cap
        // gives 0, because the unsigned subtraction would wrap round.
        std::uintptr_t floor = stackBase > MaxCallStackBytes ? stackBase - MaxCallStackBytes + 1 : 0;
        const std::size_t headroom = Ruvududor::platform::StackHeadroom();
        if (headroom != std::numeric_limits<std::size_t>::max()) {
            // The thread's lowest usable address, seen from this frame.
            const std::uintptr_t low = stackBase > headroom ? stackBase - headroom : 0;
            // The higher floor wins, as it is reached first. With a base of 5000, a headroom of
            // 800 and a reserve of 100, low is 4200 and this floor is 4300, which overrides the
            // 4001 from a cap of 1000.
            floor = std::max(floor, low + MinStackHeadroomBytes);
        }
        stackFloor = floor;
    }
}

QvRunContext::StackMark::~StackMark()
{
    // Only the mark that set the base clears it. If a nested one did, the next mark would measure
    // from a deeper frame and allow the full depth again.
    if (owner) {
        stackBase = 0;
        stackFloor = 0;
    }
}

// Makes a root context with run data and a name table of its own. Members are initialised in
// declaration order and namesSerial reads names->Serial, so names has to stay declared ahead of
// it.
QvRunContext::QvRunContext(std::shared_ptr<QvGlobalConnections> externals)
    : ProgramRunContext(std::make_shared<QvProgramRunContext>()), ExternalConnections(std::move(externals)),
      names(std::make_shared<QvNameTable>()), namesSerial(names->Serial)
{}

namespace {
std::atomic<quint64> nameTableSerial{0};
}

// The first table gets serial 1, so 0 belongs to no table.
QvNameTable::QvNameTable() : Serial(++nameTableSerial) {}

// Ids are dense: three new names get 0, 1 and 2, and asking again for the second gives 1. This
// lets a context use an id as an index into storedSlots.
int QvNameTable::Intern(const QString& name)
{
    const auto it = ids.constFind(name);
    if (it != ids.cend())
        return it.value();
    const int id = static_cast<int>(ids.size());
    ids.insert(name, id);
    return id;
}

quint64 QvValueTable::NextSerial()
{
    static std::atomic<quint64> next{1};
    // Only uniqueness matters, not the order other threads see, so relaxed ordering is enough.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Binds a reference to this context's name table. An id has meaning only together with its table's
// serial, so both are stored, and a new table empties the slots that were indexed by old ids.
void QvRunContext::ResolveName(QvNameRef& ref, const QString& name)
{
    if (!names) {
        names = std::make_shared<QvNameTable>();
        namesSerial = names->Serial;
        storedSlots.clear();
    }
    ref.Table = names->Serial;
    ref.Id = names->Intern(name);
}

// Finds one of this context's own variables without a look-up by name each time. The reference
// remembers the id and the slot remembers the entry; each is renewed only when its serial or epoch
// no longer matches.
const QvValuePtr* QvRunContext::FindLocalEntry(QvNameRef& ref, const QString& name)
{
    if (!names || ref.Table != names->Serial)
        ResolveName(ref, name);
    // Contexts of nested calls share the name table, which may have grown since this context last
    // used it, so the slots are extended to its present size.
    if (static_cast<std::size_t>(ref.Id) >= storedSlots.size())
        storedSlots.resize(static_cast<std::size_t>(names->Size()));
    NameSlot& slot = storedSlots[static_cast<std::size_t>(ref.Id)];
    if (slot.Epoch != Values.Epoch())
        FillSlot(slot, name);
    return slot.Entry;
}

void QvRunContext::FillSlot(NameSlot& slot, const QString& name)
{
    // The entry pointer is good only for the epoch noted beside it; once Values moves to another
    // epoch, FindLocalEntry fills the slot again.
    slot.Entry = Values.FindEntry(name);
    slot.Epoch = Values.Epoch();
}

QvRunContext::~QvRunContext() = default;

namespace {
// The contexts of the calls under way on an interpreter thread, innermost
// last, and after them those ready for another call at that level.
constexpr std::size_t MaxSpareContexts = 64;
struct CallContexts {
    // Entries 0 to used - 1 belong to running calls. An entry at or past used may be null when its
    // context was let go, and ForCall then makes a new one.
    std::vector<std::shared_ptr<QvRunContext>> held;
    std::size_t used = 0;
    // The entry of the innermost call, which is context's.
    std::shared_ptr<QvRunContext>* Innermost(const QvRunContext& context)
    {
        // A match also takes the call off the stack by lowering used, so ask only when the call is
        // ending. Without a match nothing changes.
        if (used != 0 && held[used - 1].get() == &context) [[likely]]
            return &held[--used];
        return nullptr;
    }
};
// Being per thread, the stack needs no lock, but a call has to end on the thread where ForCall
// began it.
thread_local CallContexts callContexts;
// Value objects of ended calls' variables, for the next call's arguments.
constexpr std::size_t MaxSpareValues = 256;
thread_local std::vector<QvValuePtr> spareValues;
} // namespace

namespace {
// Whether a value is as QvValue() makes it.
bool IsFreshValue(const QvValue& value)
{
    // NaN does not equal itself, so the doubles are compared byte by byte. The text must be empty
    // yet not null, since a null text is what a plain number has.
    const double fresh = std::numeric_limits<double>::quiet_NaN();
    return value.CurrentType() == QvValue::ValueType::IsNoValue && !value.StringValue.isNull() &&
           value.StringValue.isEmpty() && !value.ObjectValue &&
           std::memcmp(&value.DoubleValue, &fresh, sizeof fresh) == 0;
}
} // namespace

// Ends the use of the parameters but leaves plain number objects in their slots. With the values
// 1, 2 and a text, the scan stops at the text, and the slower pass then drops that one and leaves
// the two numbers.
void QvValueTable::ReleaseParameters()
{
    // Mostly every value stays, a plain number nothing else holds with no
    // text read from it: a scan without a change first.
    if (!paramsEntered) [[likely]] {
        const Parameter* p = params.constData();
        const Parameter* const end = p + paramCount;
        for (; p != end; ++p) {
            // An empty slot needs no work. A use count above 1 means that the value is held
            // elsewhere too, so the object cannot stay here for another number without changing
            // what that holder sees.
            const QvValue* const held = p->Value.get();
            if (held && (held->CurrentType() != QvValue::ValueType::IsDouble || held->ObjectValue ||
                         !held->StringValue.isNull() || p->Value.use_count() != 1))
                break;
        }
        if (p == end) [[likely]] {
            paramCount = 0;
            return;
        }
    }
    // Both resets have to come after this call, which loops up to paramCount and reads
    // paramsEntered.
    ReleaseChangedParameters();
    paramCount = 0;
    paramsEntered = false;
}

void QvValueTable::ReleaseChangedParameters()
{
    const bool entered = paramsEntered;
    Parameter* const first = params.data();
    for (qsizetype i = 0; i < paramCount; ++i) {
        QvValuePtr& value = first[i].Value;
        QvValue* const held = value.get();
        if (!held)
            continue;
        // With paramsEntered set no value stays, not even a plain number.
        if (!entered && held->CurrentType() == QvValue::ValueType::IsDouble && !held->ObjectValue &&
            value.use_count() == 1) {
            // The text a number was read as belongs to that number.
            if (!held->StringValue.isNull())
                held->StringValue = QString();
        } else {
            value.reset();
        }
    }
}

// Takes a value object from spareValues when one is there. ResetForReuse stores only numbers
// there, without an object or text, so setting the double is enough to make one as good as new.
QvValuePtr QvRunContext::NumberValue(double number)
{
    if (spareValues.empty())
        return std::make_shared<QvValue>(number);
    QvValuePtr value = std::move(spareValues.back());
    spareValues.pop_back();
    value->SetAsDouble(number);
    return value;
}

void QvRunContext::CopyParentData(QvRunContext& context)
{
    // A kept call context mostly has these already: no count changes then.
    if (ProgramRunContext != context.ProgramRunContext)
        ProgramRunContext = context.ProgramRunContext;
    if (ExternalConnections != context.ExternalConnections)
        ExternalConnections = context.ExternalConnections;
    // A plain pointer, so the caller's context must outlive this one. Nested calls see to that by
    // themselves; for a context kept longer, KeepAliveForRun keeps the callers too.
    Parent = &context;
    if (names != context.names) {
        names = context.names;
        // All ones stands for having no table, as serials count up from 1. The slots are dropped
        // as well because their positions are ids of the old table.
        namesSerial = names ? names->Serial : ~quint64(0);
        storedSlots.clear();
    }
}

// Puts a context on this thread's stack for a call made from caller. The reference stays good
// until EndCall or DropCall, even if held grows, because the entries are pointers to the contexts.
QvRunContext& QvRunContext::ForCall(QvRunContext& caller)
{
    CallContexts& calls = callContexts;
    if (calls.used == calls.held.size()) [[unlikely]]
        calls.held.emplace_back();
    std::shared_ptr<QvRunContext>& entry = calls.held[calls.used];
    if (!entry) [[unlikely]]
        entry.reset(new QvRunContext(CallTag{}));
    ++calls.used;
    // A kept context is as ResetForReuse left it, a new one as made: as
    // Init(false) leaves a context, with no return value object yet.
    entry->BeginCall(caller);
    return *entry;
}

inline void QvRunContext::BeginCall(QvRunContext& caller)
{
    CopyParentData(caller);
    CallDepth = caller.CallDepth + 1;
    // Notes the nearest context above that has a cancellation token. If A has one and calls B,
    // which calls C, then B and C both point to A, and CancelledAbove can ask A without a walk.
    ctHolder = caller.storedCt ? &caller : caller.ctHolder;
}

// Takes the call off the stack and cleans its context for the next call at that level. A context
// that is not the innermost one of this thread is left alone.
void QvRunContext::EndCall(QvRunContext& context)
{
    CallContexts& calls = callContexts;
    std::shared_ptr<QvRunContext>* entry = calls.Innermost(context);
    if (!entry) [[unlikely]]
        return;
    // Still held elsewhere (kept for the run), or past the kept levels: let go.
    if (entry->use_count() != 1 || calls.used >= MaxSpareContexts) [[unlikely]] {
        // Here used is already the index of this entry, so levels 0 to 63 are kept and the context
        // of the 65th nested call is let go. A context with another holder must not be cleaned,
        // because that holder still needs its variables.
        entry->reset();
        return;
    }
    context.ResetForReuse();
}

// Ends a call as EndCall does, but gives the context up without cleaning it, so the next call at
// this level makes a new one.
void QvRunContext::DropCall(QvRunContext& context)
{
    if (std::shared_ptr<QvRunContext>* entry = callContexts.Innermost(context))
        entry->reset();
}

// Without this, spare contexts would keep a finished run's data and connections alive. It reaches
// only the calling thread's spares; contexts of running calls lie below used and stay as they are.
void QvRunContext::ReleaseSpareContexts()
{
    CallContexts& calls = callContexts;
    for (std::size_t i = calls.used; i < calls.held.size(); ++i) {
        if (const auto& spare = calls.held[i]) {
            spare->ProgramRunContext.reset();
            spare->ExternalConnections.reset();
        }
    }
}

// Brings a call context back to the state of a new one. A new member that carries call state has
// to be reset here as well, or the next call at this level starts with the old value.
void QvRunContext::ResetForReuse()
{
    // A call context starts with no return value, which reads as a value
    // holding nothing; a number returned never made one.
    ReturnValue.reset();
    NumberReturned = false;
    LastAssignment.reset();
    // Only plain numbers are kept: an object or a text goes now, as before.
    Values.ClearKeeping([](QvValuePtr&& value) {
        // With 256 numbers stored on this thread, a further one is refused here and not moved
        // from.
        if (spareValues.size() >= MaxSpareValues || value->CurrentType() != QvValue::ValueType::IsDouble ||
            value->ObjectValue)
            return;
        // The text a number was read as belongs to that number.
        if (!value->StringValue.isNull())
            value->StringValue = QString();
        spareValues.push_back(std::move(value));
    });
    if (!Globals.isEmpty())
        Globals.clear();
    if (!Functions.isEmpty())
        Functions.clear();
    if (!PCStack.isEmpty())
        PCStack.clear();
    if (!LineNumbers.isEmpty())
        LineNumbers.clear();
    if (!NextToFor.isEmpty())
        NextToFor.clear();
    // The run's shared data and connections stay for the next call, which
    // mostly has the same ones; ReleaseSpareContexts lets go of them.
    Parent = nullptr;
    functionsAboveGeneration = 0;
    CurrContextType = ContextType::Program;
    IsSilent = false;
    PC = 0;
    PCDelta = 0;
    PCIsChanged = false;
    if (!StartedLoops.isEmpty()) {
        StartedLoops.clear();
        LoopsChanged();
    }
    CallDepth = 0;
    storedCt.reset();
    cancelled = nullptr;
    ctHolder = nullptr;
}

// Parent is a plain pointer, so keeping one call context means keeping the call contexts above it
// too. The loop stops before the root, which has no Parent. EndCall later sees the extra holder
// and leaves the variables untouched.
void QvRunContext::KeepAliveForRun()
{
    if (!ProgramRunContext)
        return;
    for (QvRunContext* c = this; c && c->Parent; c = c->Parent) {
        if (auto self = c->weak_from_this().lock())
            ProgramRunContext->KeepAlive(std::move(self));
    }
}

// The reference ends with the generator, so do not hold on to it across a ReplaceStaticRnd.
QvRandom& QvRunContext::StaticRnd()
{
    auto& rnd = RndHolder();
    if (!rnd)
        rnd = std::make_unique<QvRandom>();
    return *rnd;
}

void QvRunContext::ReplaceStaticRnd()
{
    RndHolder() = std::make_unique<QvRandom>();
}

void QvRunContext::ReplaceStaticRnd(std::int32_t seed)
{
    RndHolder() = std::make_unique<QvRandom>(seed);
}

namespace {
std::atomic<quint64> loopsStamps{0};
}

void QvRunContext::LoopsChanged()
{
    // One counter serves all contexts, so two sets of started loops do not share a stamp, and a
    // note taken under an earlier stamp can be recognised as stale.
    StartedLoopsStamp = ++loopsStamps;
}

// Prepares the context to run from PC 0. With keepVariables, registered objects are not
// initialised again either, because ClearValues does both jobs.
void QvRunContext::Init(bool keepVariables)
{
    FreshReturnValue();
    if (!keepVariables)
        ClearValues();
    PCStack.clear();
    // An empty set stays as it is: what a FOR noted of it is already stale.
    if (!StartedLoops.isEmpty()) {
        StartedLoops.clear();
        LoopsChanged();
    }
    PC = 0;
    PCIsChanged = false;
}

void QvRunContext::FreshReturnValue()
{
    // A fresh empty value; the old object serves when nothing else holds it.
    if (ReturnValue && ReturnValue.use_count() == 1) {
        QvValue& kept = *ReturnValue;
        if (kept.CurrentType() == QvValue::ValueType::IsDouble && !kept.ObjectValue && kept.StringValue.isNull()) {
            // A number an ended call returned: made as QvValue() makes it.
            kept.SetNoValue();
            // QvValue() makes an empty text that is not null, and IsFreshValue tests for just
            // that, so a null text left here would not pass as fresh.
            kept.StringValue = QStringLiteral("");
        } else if (!IsFreshValue(kept)) {
            kept = QvValue();
        }
    } else
        ReturnValue = std::make_shared<QvValue>();
}

void QvRunContext::ClearValues()
{
    Values.clear();
    // The registered objects are set up once per run, by the run's own
    // context; a FUNCTION call's context (which has a parent) leaves them be.
    if (Parent || !ExternalConnections)
        return;
    // Works on a copy because InitializeForRun is the object's own code and may register another
    // object during the loop.
    const QList<QvExternals::Entry> objects(ExternalConnections->Externals.begin(),
                                            ExternalConnections->Externals.end());
    for (const auto& entry : objects)
        if (entry.second)
            entry.second->InitializeForRun();
}

// Tells the registered objects that the run is over. A std::exception from one of them becomes an
// error message instead of leaving this method.
void QvRunContext::Finish()
{
    if (!ExternalConnections)
        return;
    const QList<QvExternals::Entry> objects(ExternalConnections->Externals.begin(),
                                            ExternalConnections->Externals.end());
    try {
        for (const auto& entry : objects)
            if (entry.second)
                entry.second->RunComplete();
    } catch (const std::exception& e) {
        AddError(QStringLiteral("Exception while finishing is ") + FailureMessage(e));
    }
}

// The nearest token wins: this context's own, then those of the callers from the inside out. With
// none set, the answer is a default token.
Ruvududor::platform::CancellationToken QvRunContext::ct() const
{
    if (storedCt)
        return *storedCt;
    if (Parent)
        return Parent->ct();
    return {};
}

// Asks the holder noted by BeginCall first and walks up only when there is none or it has no token
// any more. Without a token anywhere, nothing counts as cancelled.
bool QvRunContext::CancelledAbove() const
{
    if (ctHolder && ctHolder->storedCt)
        return ctHolder->storedCt->IsCancellationRequested();
    for (const QvRunContext* c = this; c; c = c->Parent)
        if (c->storedCt)
            return c->storedCt->IsCancellationRequested();
    return false;
}

QvRunContext& QvRunContext::Root()
{
    QvRunContext* c = this;
    while (c->Parent)
        c = c->Parent;
    return *c;
}

// ---- plain-name reads ----

QvValuePtr QvRunContext::GetValue(const QString& name, double defaultValue)
{
    QvValuePtr value;
    GetValue(name, defaultValue, value);
    return value;
}

bool QvRunContext::GetValue(const QString& name, double defaultValue, QvValuePtr& Retval)
{
    return GetValue(name, IsPotentialGlobal(name), defaultValue, Retval);
}

// A plain name is looked up in exactly one table: the root's for a potential global, otherwise
// this context's own. False means that Retval is a new value made from the default, which is not
// stored as a variable.
bool QvRunContext::GetValue(const QString& name, bool isPotentialGlobal, double defaultValue, QvValuePtr& Retval)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        QvRunContext& where = isPotentialGlobal ? Root() : *this;
        const auto it = where.Values.constFind(name);
        if (it != where.Values.cend() && it.value()) {
            Retval = it.value();
            return true;
        }
        Retval = std::make_shared<QvValue>(defaultValue);
        return false;
    }
    // For "a.b.c" the object is "a" and the member is "b.c". Only registered objects are asked,
    // here and then upwards; ReadName goes on to variables that hold objects.
    const auto [objectName, member] = SplitFirst(name, dot);
    if (ExternalConnections) {
        if (auto object = ExternalConnections->Externals.value(objectName)) {
            // The answer is true even when the object returns null, so callers have to check
            // Retval; ReadName turns such a null into an error value.
            Retval = object->GetValue(member);
            return true;
        }
    }
    if (Parent)
        return Parent->GetValue(name, defaultValue, Retval);
    Retval = std::make_shared<QvValue>(defaultValue);
    return false;
}

// PI, RND and INKEY$ are tested first, so a variable of that name cannot hide them, and each read
// of RND draws a new number. An unknown plain name reads as 0.
QvValuePtr QvRunContext::ReadName(const QString& name)
{
    if (name == QStringLiteral("PI"))
        return std::make_shared<QvValue>(Pi);
    if (name == QStringLiteral("RND"))
        return std::make_shared<QvValue>(StaticRnd().NextDouble());
    if (name == QStringLiteral("INKEY$"))
        return std::make_shared<QvValue>(ExternalConnections ? ExternalConnections->Inkeys() : QString(""));

    QvValuePtr value;
    const bool found = GetValue(name, 0, value);
    const auto noSuchVariable = [&name]() {
        return std::make_shared<QvValue>(
            QvValue::MakeError(1, QStringLiteral("No such variable ") + name + QStringLiteral(" exists")));
    };
    if (found)
        return value ? value : noSuchVariable();
    if (!name.contains(QLatin1Char('.')))
        return value;

    const QStringList parts = name.split(QLatin1Char('.'));
    QvValuePtr realParent;
    // From here the path goes through variables. For "p.x.y", GetObject finds p, the loop fetches
    // x, and y is read from what x holds. If the path breaks off, the result is the default 0 that
    // GetValue made.
    IObjectValuePtr current = GetObject(parts.first(), realParent);
    if (!current)
        return value;
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        QvValuePtr property = current->GetValue(parts.at(i));
        if (!property)
            return value;
        if (HoldsObject(property))
            current = property->ObjectValue;
        else
            current = property;
    }
    QvValuePtr result = current->GetValue(parts.last());
    if (result && result->CurrentType() == QvValue::ValueType::IsError &&
        result->DoubleValue == QvValue::NO_SUCH_PROPERTY && realParent &&
        static_cast<IObjectValue*>(realParent.get()) != current.get()) {
        // The holding value's own properties (IsError, Type, ...) answer
        // too; when it has none either, the object's message stands.
        QvValuePtr held = realParent->GetValue(parts.last());
        if (held &&
            !(held->CurrentType() == QvValue::ValueType::IsError && held->DoubleValue == QvValue::NO_SUCH_PROPERTY))
            result = std::move(held);
    }
    return result ? result : noSuchVariable();
}

// Looks things up in ReadName's order, but gets the name already split and finds the first part
// through a cached reference. For "a.b.c" the parts are a, b and c, and member is "b.c".
QvValuePtr QvRunContext::ReadDottedName(const QString& name, const QStringList& parts, const QString& member,
                                        QvNameRef& first)
{
    const auto noSuchVariable = [&name]() {
        return std::make_shared<QvValue>(
            QvValue::MakeError(1, QStringLiteral("No such variable ") + name + QStringLiteral(" exists")));
    };
    // A registered object of this context or a caller's first.
    const QString& objectName = parts.first();
    for (QvRunContext* where = this; where; where = where->Parent) {
        if (!where->ExternalConnections)
            continue;
        if (auto object = where->ExternalConnections->Externals.value(objectName)) {
            QvValuePtr value = object->GetValue(member);
            return value ? value : noSuchVariable();
        }
    }
    QvValuePtr realParent;
    IObjectValuePtr current = GetObject(first, objectName, realParent);
    if (!current)
        return std::make_shared<QvValue>(0.0);
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        QvValuePtr property = current->GetValue(parts.at(i));
        if (!property)
            return std::make_shared<QvValue>(0.0);
        // A value is itself an IObjectValue, so a property that holds no object can still answer
        // for members of its own.
        if (HoldsObject(property))
            current = property->ObjectValue;
        else
            current = property;
    }
    QvValuePtr result = current->GetValue(parts.last());
    if (result && result->CurrentType() == QvValue::ValueType::IsError &&
        result->DoubleValue == QvValue::NO_SUCH_PROPERTY && realParent &&
        static_cast<IObjectValue*>(realParent.get()) != current.get()) {
        // The holding value's own properties (IsError, Type, ...) answer
        // too; when it has none either, the object's message stands.
        QvValuePtr held = realParent->GetValue(parts.last());
        if (held &&
            !(held->CurrentType() == QvValue::ValueType::IsError && held->DoubleValue == QvValue::NO_SUCH_PROPERTY))
            result = std::move(held);
    }
    return result ? result : noSuchVariable();
}

// Meant for names without a dot that are not PI, RND or INKEY$, since none of this is tested here.
// The 0 for an unset variable is a new value and does not create the variable.
QvValuePtr QvRunContext::ReadPlainName(const QString& name)
{
    QvRunContext& where = IsPotentialGlobal(name) ? Root() : *this;
    const auto it = where.Values.constFind(name);
    if (it != where.Values.cend() && it.value())
        return it.value();
    return std::make_shared<QvValue>(0.0);
}

// ---- element reads ----

QvValue QvRunContext::GetValue(const QString& name, const QString& index1, const QString& index2, double defaultValue)
{
    return GetValue(name, index1, index2, IsPotentialGlobal(name), defaultValue);
}

// Tries this context's variable, a global above it, a registered object and last a variable seen
// from the caller. A variable of its own ends the search even if it cannot be indexed; the default
// is then returned.
QvValue QvRunContext::GetValue(const QString& name, const QString& index1, const QString& index2,
                               bool isPotentialGlobal, double defaultValue)
{
    // An empty second index is left out: as a number it would be NaN, which
    // lists read as index 0 and so as a two-index read of a one-index list.
    const auto bothIndexes = [&]() {
        QvArgList args{std::make_shared<NumericConstant>(index1)};
        if (!index2.isEmpty())
            args.append(std::make_shared<NumericConstant>(index2));
        return args;
    };

    const auto own = Values.constFind(name);
    if (own != Values.cend() && own.value()) {
        const QvValuePtr& value = own.value();
        if (HoldsObject(value))
            return CallElementMethod(*this, value->ObjectValue, QStringLiteral("Get"), bothIndexes());
        if (value->CurrentType() == QvValue::ValueType::IsString) {
            const double number = QvValue::TextToDouble(index1);
            const QString text = value->StringValue;
            if (!std::isnan(number)) {
                // Positions count from 1 and fractions are cut off. In "HELLO", index 2 gives
                // trunc(2 - 1) = 1 and so "E", and 2.7 gives the same. Index 0 gives -1 and 6
                // gives 5, both out of range, so the default is returned.
                const double position = std::trunc(number - 1);
                if (position >= 0 && position < static_cast<double>(text.size()))
                    return QvValue(QString(text.at(static_cast<qsizetype>(position))));
            }
        }
        return QvValue(defaultValue);
    }

    if (isPotentialGlobal && Parent) {
        QvValuePtr global;
        // A global that holds no object does not end the search; registered objects are tried
        // next.
        if (Parent->GetValue(name, true, defaultValue, global) && HoldsObject(global))
            return CallElementMethod(*this, global->ObjectValue, QStringLiteral("Get"), bothIndexes());
    }

    if (ExternalConnections) {
        if (auto object = ExternalConnections->Externals.value(name)) {
            // For a registered object the first index is the name of the property to read.
            QvValuePtr property = object->GetValue(index1);
            return property ? *property : QvValue(defaultValue);
        }
    }

    if (Parent) {
        QvValuePtr inParent;
        Parent->GetValue(name, defaultValue, inParent);
        if (HoldsObject(inParent))
            return CallElementMethod(*this, inParent->ObjectValue, QStringLiteral("Get"), bothIndexes());
    }
    return QvValue(defaultValue);
}

// ---- writes ----

void QvRunContext::Set(const QString& name, const QvValuePtr& value)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // The part before the first dot decides whether the target may be global: for "P.x" that is P.
    const QString head = dot < 0 ? name : name.left(dot);
    Set(name, IsPotentialGlobal(head) && Parent != nullptr, value);
}

// A null value is stored as a value holding nothing. A potential global climbs one context per
// call until some context has the name; if none has, the topmost one gets the new variable.
void QvRunContext::Set(const QString& name, bool isPotentialGlobal, const QvValuePtr& value)
{
    const QvValuePtr stored = value ? value : std::make_shared<QvValue>();
    if (!name.contains(QLatin1Char('.'))) {
        if (isPotentialGlobal && !Values.contains(name) && Parent)
            Parent->Set(name, true, stored);
        else
            Values.insert(name, stored);
        return;
    }
    SetDotted(name, isPotentialGlobal, stored);
}

// Needs a name with a dot and a value that is not null, and Set provides both. A registered object
// takes the write ahead of a variable with the same name.
void QvRunContext::SetDotted(const QString& name, bool isPotentialGlobal, const QvValuePtr& value)
{
    const auto [objectName, member] = SplitFirst(name, name.indexOf(QLatin1Char('.')));
    if (ExternalConnections) {
        if (auto object = ExternalConnections->Externals.value(objectName)) {
            object->SetValue(member, *value);
            return;
        }
    }
    QvValuePtr realParent;
    IObjectValuePtr object = GetObject(objectName, realParent);
    if (isPotentialGlobal && !Values.contains(name) && Parent) {
        Parent->Set(name, true, value);
        return;
    }
    if (object)
        object->SetValue(member, *value);
}

void QvRunContext::Set(const QString& name, double value)
{
    Set(name, IsPotentialGlobal(name), value);
}

void QvRunContext::Set(const QString& name, bool isPotentialGlobal, double value)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        QvRunContext* where = this;
        // Climbs for a potential global until a context has the variable, and creates it in the
        // topmost one when none has. For other names only this context is looked at.
        for (;;) {
            const auto it = where->Values.constFind(name);
            if (it != where->Values.cend() && it.value()) {
                // In place: every holder of this value object sees the change.
                if (it.value()->CurrentType() != QvValue::ValueType::IsObject)
                    it.value()->SetAsDouble(value);
                return;
            }
            if (isPotentialGlobal && where->Parent) {
                where = where->Parent;
                continue;
            }
            where->Values.insert(name, std::make_shared<QvValue>(value));
            return;
        }
    }
    const auto [objectName, member] = SplitFirst(name, dot);
    if (ExternalConnections) {
        if (auto object = ExternalConnections->Externals.value(objectName))
            object->SetValue(member, QvValue(value));
    }
}

void QvRunContext::Set(const QString& name, const QString& index1, const std::optional<QString>& index2,
                       const QvValuePtr& value)
{
    Set(name, index1, index2, IsPotentialGlobal(name) && Parent != nullptr, value);
}

void QvRunContext::Set(const QString& name, const QString& index1, const std::optional<QString>& index2,
                       bool isPotentialGlobal, const QvValuePtr& value)
{
    const QvValuePtr written = value ? value : std::make_shared<QvValue>();
    QvRunContext* where = this;
    // The program's own variables first, as reads look: an array named like
    // a registered object hides the object.
    while (!where->Values.contains(name) && isPotentialGlobal && where->Parent)
        where = where->Parent;
    if (!where->Values.contains(name)) {
        // No variable was found, so for a potential global where is now the topmost context. Its
        // registered objects are tried after those of this context.
        for (QvRunContext* at : {this, where}) {
            if (!at->ExternalConnections)
                continue;
            if (auto object = at->ExternalConnections->Externals.value(name)) {
                object->SetValue(index1, *written);
                return;
            }
        }
    }

    // Only a message needs the element's text.
    const auto shown = [&]() {
        // Gives "A[7]" for one index and "A[2,3]" for two.
        return name + QLatin1Char('[') + index1 + (index2 ? QLatin1Char(',') + *index2 : QString()) + QLatin1Char(']');
    };
    const auto it = where->Values.constFind(name);
    if (it != where->Values.cend() && it.value()) {
        if (HoldsObject(it.value())) {
            // The object's Set gets three arguments each time. A missing second index goes in as a
            // null expression, so that the value stays in third place.
            QvArgList args{std::make_shared<NumericConstant>(index1),
                           index2 ? IExpressionPtr(std::make_shared<NumericConstant>(*index2)) : IExpressionPtr(),
                           std::make_shared<ObjectConstant>(written)};
            QvValue result;
            const auto status = it.value()->ObjectValue->RunAsync(*where, QStringLiteral("Set"), args, result);
            // A write the object refused (an index out of range, a NaN index)
            // is not lost without a word.
            if (status != RunStatus::OK && result.CurrentType() == QvValue::ValueType::IsError) {
                const QString message =
                    QStringLiteral("Can't set ") + shown() + QStringLiteral(" because ") + result.AsString();
                WriteEvalError(message);
                AddError(message);
            }
            return;
        }
        const QString message =
            QStringLiteral("ERROR: Can't set ") + shown() + QStringLiteral(" because it's not an object or array");
        WriteLine(message);
        AddError(message);
        return;
    }
    // Reached when neither a variable nor a registered object took the write, so setting an
    // element does not create an array.
    const QString message = QStringLiteral("Can't set ") + shown() + QStringLiteral(" because it's not a variable");
    WriteLine(message);
    AddError(message);
}

// ---- objects and functions ----

IObjectValuePtr QvRunContext::GetObject(const QString& name, QvValuePtr& realParent)
{
    return GetObject(name, IsPotentialGlobal(name), realParent);
}

// Returns whatever can answer for the name's properties: the object a variable holds, a plain
// value itself, or a registered object. realParent is set only in the first case, which lets
// ReadName fall back on the value around the object.
IObjectValuePtr QvRunContext::GetObject(const QString& name, bool potentialGlobal, QvValuePtr& realParent)
{
    QvRunContext* where = this;
    for (;;) {
        const auto it = where->Values.constFind(name);
        if (it != where->Values.cend() && it.value()) {
            if (it.value()->CurrentType() == QvValue::ValueType::IsObject) {
                realParent = it.value();
                return it.value()->ObjectValue;
            }
            realParent = nullptr;
            return it.value();
        }
        if (potentialGlobal && where->Parent) {
            where = where->Parent;
            continue;
        }
        realParent = nullptr;
        return where->ExternalConnections ? where->ExternalConnections->Externals.value(name) : nullptr;
    }
}

IObjectValuePtr QvRunContext::GetObject(QvNameRef& ref, const QString& name, QvValuePtr& realParent)
{
    // The slot behind ref covers only this context's own variables, so with globals the look-up
    // goes by name, which can climb to the callers.
    if (HasGlobals())
        return GetObject(name, realParent);
    if (const QvValuePtr* entry = LocalEntry(ref, name)) {
        const QvValuePtr& value = *entry;
        if (value->CurrentType() == QvValue::ValueType::IsObject) {
            realParent = value;
            return value->ObjectValue;
        }
        realParent = nullptr;
        return value;
    }
    realParent = nullptr;
    return ExternalConnections ? ExternalConnections->Externals.value(name) : nullptr;
}

QStringList QvRunContext::ListVariables() const
{
    return Values.keys();
}

// Finds the nearest caller that has functions of its own. For calls nested three deep under a root
// that alone has functions, this is the root; with no functions above, it is null. The parent and
// generation it was worked out from are noted beside it.
QvRunContext* QvRunContext::FindFunctionsAbove()
{
    const quint64 generation = QvFunctionTable::Generation();
    QvRunContext* above = Parent;
    if (above && above->Functions.isEmpty())
        above = above->FunctionsAbove();
    functionsAbove = above;
    functionsAboveParent = Parent;
    functionsAboveGeneration = generation;
    return functionsAbove;
}

IFunctionPtr QvRunContext::GetFunction(QvRunContext* context, const QString& name)
{
    return GetFunction(context, name, name.contains(QLatin1Char('.')));
}

IFunctionPtr QvRunContext::GetFunction(QvRunContext* context, const QString& name, bool dotted)
{
    // A call's context mostly has no functions of its own and the same
    // connections as its caller: those levels cost no look-up.
    // An object's functions are "Object.Name": a name without a dot has none.
    const QvGlobalConnections* scanned = nullptr;
    // A plain name can be found only in a Functions table, so the walk jumps to the next context
    // that has one. A dotted name may belong to a registered object at any level, so it visits
    // each parent.
    for (QvRunContext* where = context; where; where = dotted ? where->Parent : where->FunctionsAbove()) {
        if (!where->Functions.isEmpty())
            if (IFunctionPtr own = where->Functions.value(name))
                return own;
        if (!dotted || !where->ExternalConnections || where->ExternalConnections.get() == scanned)
            continue;
        scanned = where->ExternalConnections.get();
        for (const auto& entry : where->ExternalConnections->Externals) {
            const QString& objectName = entry.first;
            // The length is tested first so that at() stays in range. For "Http.Get" and an object
            // "Http", the character at 4 is the dot and the name matches; an object "Ht" fails at
            // position 2. Cutting off the five characters of "Http." then leaves "Get".
            if (name.size() <= objectName.size() || name.at(objectName.size()) != QLatin1Char('.') ||
                !name.startsWith(objectName))
                continue;
            // Null both for an empty entry and for an object that offers no functions.
            auto* provider = dynamic_cast<IHaveFunctions*>(entry.second.get());
            if (!provider)
                continue;
            const QString prefix = objectName + QLatin1Char('.');
            const auto functions = provider->GetFunctions();
            const auto found = functions.constFind(name.mid(prefix.size()));
            if (found != functions.cend() && found.value())
                return found.value();
        }
    }
    return nullptr;
}

// ---- messages ----

void QvRunContext::AddError(const QString& str)
{
    RunTracing::AddError(str);
}

// Writes to the console only. Where a failure also has to be recorded, as in the element form of
// Set, the caller uses AddError as well.
void QvRunContext::WriteEvalError(const QString& str)
{
    if (ExternalConnections && ExternalConnections->DoConsole)
        ExternalConnections->DoConsole->Console(QStringLiteral("Warning: ") + str);
}

void QvRunContext::WriteCreateError(const QString& str)
{
    if (ExternalConnections && ExternalConnections->DoConsole)
        ExternalConnections->DoConsole->Console(QStringLiteral("Create Error: ") + str);
}

void QvRunContext::WriteLine(const QString& str)
{
    // QvGlobalConnections::WriteLine tests for the console itself, so only the connections are
    // checked here.
    if (ExternalConnections)
        ExternalConnections->WriteLine(str);
}

} // namespace DuDuzod
