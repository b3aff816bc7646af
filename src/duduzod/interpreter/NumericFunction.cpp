#include "duduzod/interpreter/NumericFunction.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/Expressions.h"
#include "duduzod/interpreter/Function.h"
#include "duduzod/interpreter/QvFunctionList.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/values/QvValueList.h"
#include "platform/DeferredRelease.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DuDuzod {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

const QString NumericFunction::ValVariable = QStringLiteral("RETVAL_EVAL_FUNCTION___45463____");

NumericFunction::~NumericFunction()
{
    // Calls nested in arguments are deep trees: torn down without recursion.
    for (IExpressionPtr& arg : ArgList)
        Ruvududor::platform::DeferredRelease::Release(arg);
    Ruvududor::platform::DeferredRelease::Drain();
}

NumericFunction::Classic NumericFunction::Resolve()
{
    static const QHash<QString, Classic> names{
        {QStringLiteral("SQR"), Classic::Sqr},  {QStringLiteral("SQRT"), Classic::Sqr},
        {QStringLiteral("VAL"), Classic::Val},  {QStringLiteral("COS"), Classic::Cos},
        {QStringLiteral("SIN"), Classic::Sin},  {QStringLiteral("TAN"), Classic::Tan},
        {QStringLiteral("ACS"), Classic::Acs},  {QStringLiteral("ASN"), Classic::Asn},
        {QStringLiteral("ATN"), Classic::Atn},  {QStringLiteral("SGN"), Classic::Sgn},
        {QStringLiteral("LN"), Classic::Ln},    {QStringLiteral("EXP"), Classic::Exp},
        {QStringLiteral("ABS"), Classic::Abs},  {QStringLiteral("INT"), Classic::Int},
        {QStringLiteral("STR$"), Classic::Str}, {QStringLiteral("LEN"), Classic::Len},
    };
    resolvedFor = Function;
    ref = {};
    foundGeneration = 0;
    foundUser = nullptr;
    foundFrom = nullptr;
    dottedNone = false;
    // Indexes that are names or constants run no program code.
    plainIndexes = true;
    for (const auto& arg : ArgList)
        if (!dynamic_cast<const VariableValue*>(arg.get()) && !dynamic_cast<const NumericConstant*>(arg.get()))
            plainIndexes = false;
    elementShape = (ArgList.size() == 1 || ArgList.size() == 2) &&
                   std::all_of(ArgList.cbegin(), ArgList.cend(), [](const auto& arg) { return arg != nullptr; });
    for (qsizetype at = 0; at < 2; ++at)
        indexNames[at] = at < ArgList.size() ? dynamic_cast<VariableValue*>(ArgList.at(at).get()) : nullptr;
    foundNone = false;
    classic = names.value(Function, Classic::None);
    dotted = Function.contains(QLatin1Char('.'));
    // The table never loses entries, so a found record stays valid.
    record = classic == Classic::None ? QvFunctionList::Find(Function) : nullptr;
    known = classic == Classic::None ? record && (record->Number || record->Formula)
                                     : classic != Classic::Val && classic != Classic::Str;
    elementRead = classic == Classic::None && !record && !dotted && elementShape;
    return classic;
}

inline bool NumericFunction::DottedNoneKept(const QvRunContext& context) const
{
    if (!dottedNone || &context != foundFrom || context.Parent || foundGeneration != QvFunctionTable::Generation())
        return false;
    const auto& connections = context.ExternalConnections;
    // The same connections: the same control block, which a weak reference
    // keeps from serving another object.
    return !connections || (!objectsFor.owner_before(connections) && !connections.owner_before(objectsFor) &&
                            connections->Externals.size() == objectsCount);
}

QvValue NumericFunction::Arg(QvRunContext& context, qsizetype index)
{
    if (index >= 0 && index < ArgList.size() && ArgList.at(index))
        return ArgList.at(index)->EvalAsync(context);
    return QvValue(NaN);
}

bool NumericFunction::EvalKnown(QvRunContext& context, double& number)
{
    const Classic classic = ClassicKind();
    const auto first = [&]() { return !ArgList.isEmpty() && ArgList.at(0) ? ArgList.at(0)->EvalDouble(context) : NaN; };
    switch (classic) {
    case Classic::None: {
        const qsizetype count = ArgList.size();
        if (count < record->MinArgs || count > record->MaxArgs)
            return false; // the full call writes the message
        number = record->Number ? record->Number(context, ArgList) : record->Formula(first());
        return true;
    }
    case Classic::Val:
    case Classic::Str:
        return false;
    case Classic::Len:
        number = static_cast<double>(Arg(context, 0).AsString().size());
        return true;
    default:
        number = ClassicNumber(classic, first());
        return true;
    }
}

QvValue NumericFunction::EvalAsync(QvRunContext& context)
{
    QvValue Retval(NaN);
    const Classic classic = ClassicKind();
    if (classic != Classic::None) {
        const QvValue arg = Arg(context, 0);
        switch (classic) {
        case Classic::Val:
            Retval.SetAsDouble(EvalAsync(context, arg.AsString()).AsDouble());
            break;
        case Classic::Str:
            Retval.SetAsString(arg.AsString());
            break;
        case Classic::Len:
            Retval.SetAsDouble(static_cast<double>(arg.AsString().size()));
            break;
        default:
            Retval.SetAsDouble(ClassicNumber(classic, arg.AsDouble()));
            break;
        }
        return Retval;
    }

    if (record) {
        QvFunctionList::RunRecord(context, Function, *record, ArgList, Retval);
        return Retval;
    }

    if (!(dotted && DottedNoneKept(context)))
        if (IFunctionPtr function = FindFunction(context))
            return function->EvalAsync(context, ArgList);

    if (dotted) {
        if (CallMethod(context, Retval))
            return Retval;
    } else {
        QvValuePtr value;
        const QvValue* holder = nullptr;
        if (!context.HasGlobals()) {
            // The same look-up as GetValue for a plain name, through the slot.
            const QvValuePtr* entry = context.LocalEntry(ref, Function);
            holder = entry ? entry->get() : nullptr;
        } else if (context.GetValue(Function, 0, value)) {
            holder = value.get();
        }
        if (QvValueList* list = QvValueList::HeldBy(holder)) {
            list->RunGet(context, ArgList, Retval);
            return Retval;
        }
    }

    context.WriteEvalError(QStringLiteral("Unable to find function ") + Function);
    return QvValue(NaN);
}

inline QvValueList* NumericFunction::ElementList(QvRunContext& context, IObjectValuePtr& keep, IFunctionPtr& function)
{
    if (!elementRead) {
        if (ClassicKind() == Classic::None && !record && !dotted)
            function = FindFunction(context);
        return nullptr;
    }
    if (!FoundNone(context)) {
        function = FindFunction(context);
        if (function)
            return nullptr;
    }
    if (context.HasGlobals())
        return nullptr;
    const QvValuePtr* entry = context.LocalEntry(ref, Function);
    QvValueList* list = QvValueList::HeldBy(entry);
    if (list && !plainIndexes)
        keep = (*entry)->ObjectValue; // the indexes may run code that drops the variable
    return list;
}

inline double NumericFunction::IndexDouble(QvRunContext& context, int at)
{
    double number = 0;
    if (VariableValue* name = indexNames[at]; name && name->LocalNumber(context, number, false))
        return number;
    return ArgList.at(at)->EvalDouble(context);
}

inline bool NumericFunction::ElementNumber(QvRunContext& context, QvValueList& list, double& number,
                                           std::optional<QvValue>& full)
{
    // As the list's Get does it: an index's integer is that of its number.
    const int i = QvValue::ToInt32(IndexDouble(context, 0));
    const int j = ArgList.size() == 2 ? QvValue::ToInt32(IndexDouble(context, 1)) : -1;
    // A read of the row below this node's last one walks down a column: the
    // cells further down are fetched ahead.
    const bool down = qint64(i) == qint64(lastRow) + 1;
    lastRow = i;
    if (list.NumberAt(i, j, number, down ? ColumnAhead : 0)) [[likely]]
        return true;
    QvValue Retval(NaN);
    list.GetAt(i, j, Retval);
    full.emplace(std::move(Retval));
    if (full->CurrentType() != QvValue::ValueType::IsDouble || full->ObjectValue)
        return false;
    number = full->DoubleValue;
    return true;
}

inline IFunctionPtr NumericFunction::KnownUserFunction(QvRunContext& context)
{
    // Only a plain name that found a user FUNCTION last sets foundUser;
    // it is that FUNCTION while no function table has changed.
    if (foundFrom != context.FunctionHolder() || foundGeneration != QvFunctionTable::Generation()) [[unlikely]]
        return nullptr;
    // A strong reference for the call: an IMPORT under way may replace the
    // table entry that holds the FUNCTION.
    return found.lock();
}

bool NumericFunction::EvalNumber(QvRunContext& context, double& number, std::optional<QvValue>& full)
{
    ClassicKind();
    if (foundUser)
        return UserNumber(context, number, full);
    return OtherNumber(context, number, full);
}

bool NumericFunction::UserNumber(QvRunContext& context, double& number, std::optional<QvValue>& full)
{
    if (const IFunctionPtr user = KnownUserFunction(context)) [[likely]]
        return static_cast<DuDuzod::Function*>(user.get())->EvalNumber(context, ArgList, number, full);
    return OtherNumber(context, number, full);
}

bool NumericFunction::OtherNumber(QvRunContext& context, double& number, std::optional<QvValue>& full)
{
    if (KnownNumber(context, number))
        return true;
    IObjectValuePtr keep;
    IFunctionPtr function;
    if (QvValueList* list = dotted ? MethodList(context, keep) : ElementList(context, keep, function))
        return ElementNumber(context, *list, number, full);
    if (!function)
        return IExpression::EvalNumber(context, number, full);
    if (function.get() == foundUser)
        return foundUser->EvalNumber(context, ArgList, number, full);
    full.emplace(function->EvalAsync(context, ArgList));
    if (full->CurrentType() != QvValue::ValueType::IsDouble || full->ObjectValue)
        return false;
    number = full->DoubleValue;
    return true;
}

double NumericFunction::UserDouble(QvRunContext& context)
{
    if (const IFunctionPtr user = KnownUserFunction(context)) [[likely]] {
        double number = 0;
        std::optional<QvValue> full;
        if (static_cast<DuDuzod::Function*>(user.get())->EvalNumber(context, ArgList, number, full))
            return number;
        return full->AsDouble();
    }
    return OtherDouble(context);
}

double NumericFunction::OtherDouble(QvRunContext& context)
{
    if (double number = 0; KnownNumber(context, number))
        return number;
    IObjectValuePtr keep;
    IFunctionPtr function;
    if (QvValueList* list = dotted ? MethodList(context, keep) : ElementList(context, keep, function)) {
        double number = 0;
        std::optional<QvValue> full;
        if (ElementNumber(context, *list, number, full))
            return number;
        return full->AsDouble();
    }
    if (function && function.get() == foundUser) {
        double number = 0;
        std::optional<QvValue> full;
        if (foundUser->EvalNumber(context, ArgList, number, full))
            return number;
        return full->AsDouble();
    }
    if (function)
        return function->EvalAsync(context, ArgList).AsDouble();
    return IExpression::EvalDouble(context);
}

bool NumericFunction::NoObjectFunctions(const std::shared_ptr<QvGlobalConnections>& connections)
{
    const int count = connections->Externals.size();
    if (count == objectsCount && !objectsFor.owner_before(connections) && !connections.owner_before(objectsFor))
        return true;
    for (const auto& entry : connections->Externals) {
        const QString& objectName = entry.first;
        if (Function.size() > objectName.size() && Function.at(objectName.size()) == QLatin1Char('.') &&
            Function.startsWith(objectName))
            return false;
    }
    objectsFor = connections;
    objectsCount = count;
    return true;
}

IFunctionPtr NumericFunction::FindDottedFunction(QvRunContext& context)
{
    // The same order as QvRunContext::GetFunction; a chain with more than one
    // set of connections, or an object that may offer the function, takes it.
    const QvGlobalConnections* seen = nullptr;
    for (QvRunContext* where = &context; where; where = where->Parent) {
        if (!where->Functions.isEmpty())
            if (IFunctionPtr own = where->Functions.value(Function))
                return own;
        const auto& connections = where->ExternalConnections;
        if (!connections || connections.get() == seen)
            continue;
        if (seen || !NoObjectFunctions(connections))
            return QvRunContext::GetFunction(&context, Function, true);
        seen = connections.get();
    }
    if (!context.Parent) {
        dottedNone = true;
        foundFrom = &context;
        foundGeneration = QvFunctionTable::Generation();
    }
    return nullptr;
}

IFunctionPtr NumericFunction::FindFunction(QvRunContext& context)
{
    if (dotted) {
        foundUser = nullptr;
        return DottedNoneKept(context) ? nullptr : FindDottedFunction(context);
    }
    QvRunContext* from = context.FunctionHolder();
    const quint64 generation = QvFunctionTable::Generation();
    if (from != foundFrom || generation != foundGeneration) {
        // The tables hold what is found, so it lives while none changes.
        IFunctionPtr function = from ? QvRunContext::GetFunction(from, Function, false) : nullptr;
        found = function;
        foundNone = !function;
        foundUser = dynamic_cast<DuDuzod::Function*>(function.get());
        foundFrom = from;
        foundGeneration = generation;
        return function;
    }
    return found.lock();
}

void NumericFunction::ResplitParts()
{
    partsFor = Function;
    storedParts = Function.split(QLatin1Char('.'));
    firstRef = {};
    method = Method::Other;
    if (storedParts.size() == 2) {
        if (storedParts.last() == u"Get")
            method = Method::Get;
        else if (storedParts.last() == u"Add")
            method = Method::Add;
    }
}

QvValueList* NumericFunction::MethodList(QvRunContext& context, IObjectValuePtr& keep)
{
    if (ClassicKind() != Classic::None || record || !dotted || context.HasGlobals())
        return nullptr;
    SplitParts();
    if (method != Method::Get || ArgList.isEmpty() || ArgList.size() > 2 || !ArgList.at(0) ||
        (ArgList.size() == 2 && !ArgList.at(1)))
        return nullptr;
    if (!DottedNoneKept(context) && FindFunction(context))
        return nullptr;
    // As CallMethod finds the object: the variable of this context.
    const QvValuePtr* entry = context.LocalEntry(firstRef, storedParts.first());
    QvValueList* list = QvValueList::HeldBy(entry);
    if (list && !plainIndexes)
        keep = (*entry)->ObjectValue; // the indexes may run code that drops the variable
    return list;
}

bool NumericFunction::CallMethod(QvRunContext& context, QvValue& Retval)
{
    SplitParts();
    const auto runListMethod = [&](QvValueList& list) {
        const RunStatus status =
            method == Method::Get ? list.RunGet(context, ArgList, Retval) : list.RunAdd(context, ArgList, Retval);
        return status == RunStatus::OK || status == RunStatus::ErrorStop;
    };
    // A list's most used methods without the look-up by method name: first
    // a list variable of this context, as GetObject finds it.
    if (method != Method::Other && !context.HasGlobals()) {
        const QvValuePtr* entry = context.LocalEntry(firstRef, storedParts.first());
        if (QvValueList* list = QvValueList::HeldBy(entry)) {
            // Arguments other than names and constants may run code
            // that drops the variable.
            IObjectValuePtr keep;
            if (!plainIndexes)
                keep = (*entry)->ObjectValue;
            return runListMethod(*list);
        }
    }
    QvValuePtr realParent;
    IObjectValuePtr current = context.GetObject(firstRef, storedParts.first(), realParent);
    // current holds the list while the method runs.
    if (method != Method::Other && current)
        if (QvValueList* list = current->AsValueList())
            return runListMethod(*list);
    // A copy: the method may run code that splits a changed name again.
    const QStringList parts = storedParts;
    for (qsizetype i = 1; current && i + 1 < parts.size(); ++i) {
        const QvValuePtr property = current->GetValue(parts.at(i));
        if (property && property->CurrentType() == QvValue::ValueType::IsObject && property->ObjectValue)
            current = property->ObjectValue;
        else
            current = nullptr;
    }
    if (!current)
        return false;
    const bool list = current->AsValueList() != nullptr;
    const RunStatus status = current->RunAsync(context, parts.last(), ArgList, Retval);
    // A list's methods answer with their error as a value, as its element
    // reads do.
    if (list && status == RunStatus::ErrorStop)
        return true;
    return Handled(status, Retval);
}

bool NumericFunction::Handled(RunStatus status, const QvValue& Retval)
{
    // A method that stops ends the run here, with its own text, as a failed
    // statement does; one that goes on with an error gives that error as
    // its value. Only a method the object lacks is looked for elsewhere.
    if (status == RunStatus::ErrorStop)
        throw QvRunError(Retval.AsString());
    if (status == RunStatus::ErrorContinue)
        return !(Retval.CurrentType() == QvValue::ValueType::IsError && Retval.DoubleValue == QvValue::NO_SUCH_METHOD);
    return true;
}

QvValue NumericFunction::EvalAsync(QvRunContext& context, const QString& code)
{
    try {
        // The text compiles under the run's own context, never another's.
        const ProgramContextPtr& programContext = context.ProgramRunContext->Context;
        if (!programContext || !programContext->Compile)
            throw QvRunError(QStringLiteral("no compiler is available"));
        // One expression only: a line break would make the rest of the text
        // statements of their own, run in the caller's context.
        for (const QChar c : code) {
            if (c == u'\n' || c == u'\r' || c == QChar(0x0B)) {
                context.WriteEvalError(QStringLiteral("VAL error  the text holds a line break"));
                return QvValue(NaN);
            }
        }
        const QString text = ValVariable + QLatin1Char('=') + code + QStringLiteral("\r\n");
        std::shared_ptr<DuDuzodProgram> program =
            programContext->Compile(programContext, context.ExternalConnections, nullptr, text);
        if (!program)
            throw QvRunError(QStringLiteral("the text could not be compiled"));
        if (!program->ErrorStatements.isEmpty()) {
            const auto& bad = program->ErrorStatements.first();
            context.WriteEvalError(QStringLiteral("VAL error  ") + (bad ? bad->StatementError : QString()));
            return QvValue(NaN);
        }
        DuDuzodProgram::EvalInteractiveAsync(context, program->Statements);
        QvValuePtr value = context.GetValue(ValVariable, NaN);
        context.Remove(ValVariable);
        return QvValue(value ? value->AsDouble() : NaN);
    } catch (const QvRunEnded&) {
        // A FUNCTION called from the text failed: that ends the run.
        context.Remove(ValVariable);
        throw;
    } catch (const std::exception& e) {
        context.Remove(ValVariable);
        const QString message = QStringLiteral("VAL failed with ") + FailureMessage(e);
        context.WriteEvalError(message);
        QvRunContext::AddError(message);
        return QvValue(NaN);
    }
}

QString NumericFunction::ToString() const
{
    QStringList texts;
    for (const auto& arg : ArgList) {
        const QString text = arg ? arg->ToString() : QString();
        if (!text.isEmpty())
            texts.append(text);
    }
    return Function + QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace DuDuzod
