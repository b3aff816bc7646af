#include "duduzod/statements/DataStatements.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/ErrorLogger.h"
#include "duduzod/interpreter/Expressions.h"
#include "duduzod/interpreter/Function.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/values/QvValueList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DuDuzod {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The highest index an element write can name; the list holds it to its own size.
constexpr double MaxElementIndex = MaxArrayElements;
static_assert(QvValueList::MaxEntries == MaxArrayElements, "lists grow as far as DIM makes them");
} // namespace

// ---- LET ----

Let::Let(const std::shared_ptr<VariableArrayValue>& variable, IExpressionPtr expression)
    : Expression(std::move(expression))
{
    if (variable) {
        Variable = SharedNames::Share(variable->VariableName);
        Index1 = variable->Index1;
        Index2 = variable->Index2;
    }
}

bool Let::TryAppend(QvRunContext& context)
{
    if (!appendChecked) {
        appendChecked = true;
        // The chain of "+" down the left operands must start at the target.
        std::vector<InfixExpression*> chain;
        IExpression* node = Expression.get();
        while (auto* sum = dynamic_cast<InfixExpression*>(node)) {
            if (sum->Op != QStringLiteral("+"))
                break;
            chain.push_back(sum);
            node = sum->Left.get();
        }
        auto* left = dynamic_cast<VariableValue*>(node);
        if (!Index1 && !chain.empty() && left && left->VariableName == Variable && !Variable.contains(QLatin1Char('.')))
            appendParts.assign(chain.rbegin(), chain.rend());
    }
    if (appendParts.empty())
        return false;
    const auto find = [&](QvValuePtr& found) {
        if (context.HasGlobals())
            return context.GetValue(Variable, NaN, found);
        // The same look-up as GetValue for a plain name, through the slot.
        const QvValuePtr* entry = context.LocalEntry(ref, Variable);
        if (entry)
            found = *entry;
        return entry != nullptr;
    };
    // Only a text grows in place: a number target costs no copy of its holder.
    if (!context.HasGlobals()) {
        const QvValuePtr* entry = context.LocalEntry(ref, Variable);
        if (!entry || !*entry || (*entry)->CurrentType() != QvValue::ValueType::IsString)
            return false;
    }
    QvValuePtr target;
    if (!find(target) || !target || target->CurrentType() != QvValue::ValueType::IsString)
        return false;
    // Held by the variable (and the last assignment) only, besides here.
    const long uses = target.use_count() - 1;
    if (uses != 1 && !(uses == 2 && context.LastAssignment == target))
        return false;
    for (const InfixExpression* part : appendParts)
        if (part->KeepOperands)
            return false;
    // The text as the left operand read it; the operands may run code that
    // changes the variable, which the check below sees.
    QvValue before = *target;
    const QString& text = before.StringValue;
    QString tail;
    for (InfixExpression* part : appendParts) {
        const QString piece = part->Right->EvalAsync(context).AsString();
        if (qint64(text.size()) + qint64(tail.size()) + qint64(piece.size()) > MaxTextLength)
            throw QvRunError(QStringLiteral("a text may hold at most %1 characters").arg(MaxTextLength));
        tail.append(piece);
    }
    QvValuePtr now;
    if (find(now) && now == target && target->CurrentType() == QvValue::ValueType::IsString &&
        target->StringValue.constData() == text.constData() && target->StringValue.size() == text.size()) {
        before = QvValue(); // the text's only holder is the variable again
        target->StringValue.append(tail);
        context.LastAssignment = target;
        return true;
    }
    before.SetAsString(text + tail);
    StoreWhole(context, std::move(before));
    return true;
}

void Let::StoreWhole(QvRunContext& context, QvValue value)
{
    if (plain && !context.HasGlobals()) {
        // The value object is written in place when nothing else holds it,
        // which no one can tell from storing a new one.
        const QvValuePtr* entry = context.LocalEntry(ref, Variable);
        if (entry && context.MayWriteInPlace(*entry)) {
            **entry = std::move(value);
            if (context.LastAssignment.get() != entry->get())
                context.LastAssignment = *entry;
            return;
        }
        auto right = std::make_shared<QvValue>(std::move(value));
        context.Set(Variable, false, right);
        context.LastAssignment = right;
        return;
    }
    auto right = std::make_shared<QvValue>(std::move(value));
    context.Set(Variable, right);
    context.LastAssignment = right;
}

namespace {
// A number over a plain number is a plain write; else the whole value.
[[gnu::always_inline]] inline void WriteNumber(QvValue& target, double number)
{
    if (target.CurrentType() == QvValue::ValueType::IsDouble && target.StringValue.isNull() && !target.ObjectValue)
        target.SetAsDouble(number);
    else
        target = QvValue(number);
}
} // namespace

[[gnu::always_inline]] inline bool Let::PlannedWrite(QvRunContext& context, NumericPlan& made)
{
    double number = 0;
    if (!made.Run(context, number)) [[unlikely]]
        return false;
    plan.Ran(true);
    const QvValuePtr* entry = made.Target();
    if (!entry || !context.MayWriteInPlace(*entry))
        return false;
    QvValue& target = **entry;
    if (target.CurrentType() != QvValue::ValueType::IsDouble || !target.StringValue.isNull() || target.ObjectValue)
        return false;
    target.SetAsDouble(number);
    if (context.LastAssignment.get() != entry->get())
        context.LastAssignment = *entry;
    return true;
}

void Let::RunAsync(QvRunContext& context)
{
    // The common numeric line, as the general path below does it: the plan
    // only reads names, so when it cannot finish the line that path starts
    // over. A plan is made only on that path's plain-name branch and is
    // dropped when the name changes. A line that appends to a text never
    // runs its plan to the end: the plan reads the target, a text.
    NumericPlan* const made = plan.Made(Expression.get());
    if (made && classifiedFor == Variable.constData() && !Index1 && !context.HasGlobals() &&
        PlannedWrite(context, *made)) [[likely]]
        return;
    if (classifiedFor != Variable.constData()) {
        classifiedFor = Variable.constData();
        plain = !Variable.isEmpty() && !Variable.contains(QLatin1Char('.'));
        ref = {};
        plan.Forget(); // the plan looks up the name too
    }
    if (AppendInPlace(context))
        return;
    if (plain && !Index1 && !context.HasGlobals()) {
        double number = 0;
        std::optional<QvValue> full;
        if (Expression && ((!plan.NoneFor(Expression.get()) && PlannedNumber(context, number)) ||
                           Expression->EvalNumber(context, number, full))) {
            const QvValuePtr* entry = context.LocalEntry(ref, Variable);
            if (entry && context.MayWriteInPlace(*entry)) {
                WriteNumber(**entry, number);
                if (context.LastAssignment.get() != entry->get())
                    context.LastAssignment = *entry;
                return;
            }
            full.emplace(number);
        }
        StoreWhole(context, full ? std::move(*full) : Expression ? Expression->EvalAsync(context) : QvValue());
        return;
    }
    if (Index1 && !Variable.isEmpty()) {
        double number = 0;
        std::optional<QvValue> full;
        if (Expression && (PlannedNumber(context, number) || Expression->EvalNumber(context, number, full)))
            [[likely]] {
            NumberToElement(context, number);
            return;
        }
        QvValue value = full ? std::move(*full) : QvValue();
        const QvValue first = Index1->EvalAsync(context);
        std::optional<QvValue> second;
        if (Index2)
            second.emplace(Index2->EvalAsync(context));
        if (WriteElement(context, first, second ? &*second : nullptr, value)) {
            // The result is a value of its own, as a new one would be; one
            // nothing else holds is reused.
            if (context.LastAssignment && context.LastAssignment.use_count() == 1)
                *context.LastAssignment = std::move(value);
            else
                context.LastAssignment = std::make_shared<QvValue>(std::move(value));
            return;
        }
        auto right = std::make_shared<QvValue>(std::move(value));
        const QString index1 = first.AsString();
        std::optional<QString> index2;
        if (second)
            index2 = second->AsString();
        context.Set(Variable, index1, index2, right);
        context.LastAssignment = right;
        return;
    }
    auto right = std::make_shared<QvValue>(Expression ? Expression->EvalAsync(context) : QvValue());
    if (!Variable.isEmpty()) {
        if (Index1) {
            const QvValue first = Index1->EvalAsync(context);
            std::optional<QvValue> second;
            if (Index2)
                second.emplace(Index2->EvalAsync(context));
            if (!WriteElement(context, first, second ? &*second : nullptr, *right)) {
                const QString index1 = first.AsString();
                std::optional<QString> index2;
                if (second)
                    index2 = second->AsString();
                context.Set(Variable, index1, index2, right);
            }
        } else {
            context.Set(Variable, right);
        }
    }
    context.LastAssignment = right;
}

bool Let::PlannedNumber(QvRunContext& context, double& number)
{
    // The target's name is read only when the plan is made.
    NumericPlan* const made = plain ? plan.For(Expression.get(), Variable) : plan.For(Expression.get());
    return made && plan.Ran(made->Run(context, number));
}

namespace {
// A whole-number index the list's Set takes as it is; its index text would
// read back as the same number.
bool ElementPlace(double number, int& out)
{
    if (!(number >= 1 && number <= MaxElementIndex) || number != std::trunc(number))
        return false;
    out = static_cast<int>(number);
    return true;
}

bool ElementPlace(const QvValue& index, int& out)
{
    return index.CurrentType() == QvValue::ValueType::IsDouble && !index.ObjectValue &&
           ElementPlace(index.DoubleValue, out);
}
} // namespace

QvValueList* Let::ElementTarget(QvRunContext& context, int i)
{
    if (!plain || context.HasGlobals())
        return nullptr;
    // The program's own array first, as reads find it; a registered object
    // of that name takes the write only when there is none.
    QvValueList* list = QvValueList::HeldBy(context.LocalEntry(ref, Variable));
    if (!list || (list->MaxIndex >= 0 && i > list->MaxIndex))
        return nullptr;
    return list;
}

bool Let::WriteElement(QvRunContext& context, const QvValue& first, const QvValue* second, const QvValue& value)
{
    int i = 0;
    int j = 0;
    if (!plain || context.HasGlobals() || !ElementPlace(first, i) || (second && !ElementPlace(*second, j)))
        return false;
    QvValueList* list = ElementTarget(context, i);
    // Only places that exist: growing and refusals stay with the list.
    return list && list->PutExisting(i, second ? j : -1, value);
}

void Let::NumberToElement(QvRunContext& context, double number)
{
    double index1 = 0;
    double index2 = 0;
    std::optional<QvValue> first;
    std::optional<QvValue> second;
    const bool firstNumber =
        index1Plan.Number(context, Index1.get(), index1) || Index1->EvalNumber(context, index1, first);
    const bool secondNumber =
        Index2 && (index2Plan.Number(context, Index2.get(), index2) || Index2->EvalNumber(context, index2, second));
    int i = 0;
    int j = -1;
    if (firstNumber && (!Index2 || secondNumber) && ElementPlace(index1, i) && (!Index2 || ElementPlace(index2, j)))
        [[likely]] {
        if (QvValueList* list = ElementTarget(context, i)) [[likely]] {
            // The line's own value object takes the number, when nothing but
            // the line and the last assignment holds it; the result is a
            // value of its own, as a new one would be.
            if (context.MayWriteInPlace(spare))
                WriteNumber(*spare, number);
            else
                spare = std::make_shared<QvValue>(number);
            if (list->PutExisting(i, j, *spare)) [[likely]] {
                if (context.LastAssignment.get() != spare.get())
                    context.LastAssignment = spare;
                return;
            }
        }
    }
    auto right = std::make_shared<QvValue>(number);
    const QString text1 = first ? first->AsString() : QvValue(index1).AsString();
    std::optional<QString> text2;
    if (Index2)
        text2 = second ? second->AsString() : QvValue(index2).AsString();
    context.Set(Variable, text1, text2, right);
    context.LastAssignment = right;
}

QString Let::ToString() const
{
    QString target = Variable;
    if (Index1) {
        target += QLatin1Char('(') + Index1->ToString();
        if (Index2)
            target += QLatin1Char(',') + Index2->ToString();
        target += QLatin1Char(')');
    }
    return QStringLiteral("LET ") + target + QLatin1Char('=') + (Expression ? Expression->ToString() : QString());
}

// ---- READ, RESTORE, RAND ----

void Read::RunAsync(QvRunContext& context)
{
    for (const auto& variable : Variables) {
        if (!variable)
            continue;
        const IExpressionPtr item = context.ProgramRunContext->ReadData();
        const QvValue value = item ? item->EvalAsync(context) : QvValue(NaN);
        context.Set(variable->VariableName, std::make_shared<QvValue>(value));
    }
}

void Restore::RunAsync(QvRunContext& context)
{
    context.ProgramRunContext->ResetReadIndex();
}

void Rand::RunAsync(QvRunContext& context)
{
    if (Value) {
        const double x = Value->EvalAsync(context).AsDouble();
        if (x != 0.0) { // NaN counts as different from 0
            const double t = std::trunc(x);
            std::int32_t seed = std::numeric_limits<std::int32_t>::min();
            if (!std::isnan(t) && t >= std::numeric_limits<std::int32_t>::min() &&
                t <= std::numeric_limits<std::int32_t>::max())
                seed = static_cast<std::int32_t>(t);
            QvRunContext::ReplaceStaticRnd(seed);
            return;
        }
    }
    QvRunContext::ReplaceStaticRnd();
}

// ---- IMPORT ----

void Import::RunAsync(QvRunContext& context)
{
    if (WhatToImport != QLatin1String("FUNCTIONS")) {
        // Reported at run time, so on the run's own console.
        CompileLog log;
        log.Connections = context.ExternalConnections.get();
        const ErrorLogger::Scope scope(log);
        ErrorLogger::WriteCreateError(QStringLiteral("IMPORT can only import FUNCTIONS, not ") + WhatToImport);
        return;
    }
    const auto connections = context.ExternalConnections;
    if (!connections || !connections->Package)
        return;
    const ProgramContextPtr& programContext = context.ProgramRunContext->Context;
    std::optional<QString> code;
    if (programContext && programContext->FindProgram)
        code = programContext->FindProgram(*connections->Package, ImportLocation);
    if (!code)
        throw QvRunError(QStringLiteral("the package has no program named \"%1\"").arg(ImportLocation));
    if (!programContext->Compile)
        throw QvRunError(QStringLiteral("IMPORT cannot compile here"));
    const std::shared_ptr<DuDuzodProgram> program =
        programContext->Compile(programContext, connections, connections->DoConsole, *code);
    if (!program)
        return;
    const auto& functions = program->QvContext().Functions;
    for (auto it = functions.cbegin(); it != functions.cend(); ++it)
        context.Functions.insert(it.key(), it.value());
}

// ---- DIM, GLOBAL, DUMP ----

void Dim::RunAsync(QvRunContext& context)
{
    QvValuePtr value;
    if (!Size1) {
        value = std::make_shared<QvValue>(IObjectValuePtr(std::make_shared<QvValueList>()));
    } else {
        const auto refuse = [] {
            throw QvRunError(QStringLiteral("an array may hold at most %1 elements").arg(MaxArrayElements));
        };
        // A size is a whole number within the cap: NaN, a negative size, a
        // fraction or a huge number is refused, never cut to something else.
        const auto size = [&](const IExpressionPtr& expression) {
            const double d = expression->EvalAsync(context).AsDouble();
            if (!(d >= 0 && d <= double(MaxArrayElements)) || d != std::trunc(d))
                refuse();
            return int(d);
        };
        const int count1 = size(Size1);
        const int count2 = Size2 ? size(Size2) : 0;
        // Every cell of every dimension counts, and a row with no cells
        // still takes the room of one.
        const qint64 rows = count1;
        const qint64 entries = Size2 ? rows + rows * std::max(count2, 1) : rows;
        if (entries > MaxArrayElements)
            refuse();
        auto list = Size2 ? std::make_shared<QvValueList>(count1, count2) : std::make_shared<QvValueList>(count1);
        value = std::make_shared<QvValue>(IObjectValuePtr(list));
    }
    context.Set(Variable, value);
    context.LastAssignment = value;
}

void Global::RunAsync(QvRunContext& context)
{
    for (const auto& name : variableNames)
        if (!context.Globals.contains(name))
            context.Globals.append(name);
}

void Dump::RunAsync(QvRunContext& context)
{
    // Sorted, so the listing is the same every time.
    QStringList names = context.Values.keys();
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const QvValuePtr value = context.GetValue(name, 0);
        context.WriteLine(QStringLiteral("%1\t%2").arg(name, value ? value->AsString() : QString()));
    }
    if (!context.ExternalConnections)
        return;
    for (const auto& [objectName, object] : context.ExternalConnections->Externals) {
        if (!object)
            continue;
        for (const auto& property : object->GetNames()) {
            const QvValuePtr value = object->GetValue(property);
            context.WriteLine(
                QStringLiteral("%1.%2\t%3").arg(objectName, property, value ? value->AsString() : QString()));
        }
    }
}

// ---- expression statement, ASSERT ----

void ExpressionEval::RunAsync(QvRunContext& context)
{
    Result = std::make_shared<QvValue>(Expression ? Expression->EvalAsync(context) : QvValue());
    context.LastAssignment = Result;
}

void AssertExpression::RunAsync(QvRunContext& context)
{
    if (!Expression)
        throw QvRunError(QStringLiteral("ASSERT needs a comparison to test"));
    TestRunner* runner = context.ProgramRunContext->CurrTestRunner;
    const ProgramContext& hooks = *context.ProgramRunContext->Context;
    // The failure text shows both operands.
    Expression->KeepOperands = true;
    const double v = Expression->EvalAsync(context).AsDouble();
    QString where;
    if (runner && hooks.RunnerName)
        where = hooks.RunnerName(*runner);
    if (where.isEmpty())
        where = QStringLiteral("(unknown context)");
    if (v == 1.0) {
        if (runner && hooks.AddTestPass)
            hooks.AddTestPass(*runner, QStringLiteral("✔: ") + Expression->ToString() + QStringLiteral(" in ") + where +
                                           QLatin1Char('\n'));
        return;
    }
    const QString right = Expression->CalculatedRight ? Expression->CalculatedRight->AsString() : QString();
    const QString left = Expression->CalculatedLeft ? Expression->CalculatedLeft->AsString() : QString();
    const QString text = QStringLiteral("✘: ERROR with %1\n    expected %2 actual value %3\n    in %4\n")
                             .arg(Expression->ToString(), right, left, where);
    if (runner && hooks.AddTestError)
        hooks.AddTestError(*runner, text);
    else
        context.WriteLine(text);
}

} // namespace DuDuzod
