#include "duduzod/interpreter/Function.h"

#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/NumericPlan.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/values/QvValue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace DuDuzod {

inline void QvValueTable::SetParameterNumber(qsizetype i, double number)
{
    QvValuePtr& value = params[i].Value;
    if (value)
        value->SetAsDouble(number);
    else
        value = QvRunContext::NumberValue(number);
}

quint64 Function::NextKey()
{
    static std::atomic<quint64> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

QvValue Function::EvalAsync(QvRunContext& context, const QvArgList& argList)
{
    double number = 0;
    std::optional<QvValue> full;
    if (EvalNumber(context, argList, number, full))
        return QvValue(number);
    return std::move(*full);
}

Function::Function(const QString& name) : Name(name) {}

void Function::NestedTooDeeply(int depth) const
{
    if (depth >= QvRunContext::MaxCallDepth)
        throw QvRunError(QStringLiteral("FUNCTION %1: calls are nested too deeply (more than %2 levels)")
                             .arg(Name)
                             .arg(QvRunContext::MaxCallDepth));
    throw QvRunError(QStringLiteral("FUNCTION %1: calls are nested too deeply (the stack is used up after %2 levels)")
                         .arg(Name)
                         .arg(depth));
}

Function::~Function() = default;

[[gnu::always_inline]] inline void Function::CheckDepth(const QvRunContext& context) const
{
    if (context.CallDepth >= QvRunContext::MaxCallDepth || !QvRunContext::HasStackToSpare()) [[unlikely]]
        NestedTooDeeply(context.CallDepth);
}

void Function::FindShape()
{
    shape = BodyShape::Other;
    std::vector<FormulaLine> lines;
    for (const FullStatementPtr& st : Statements) {
        ReturnShape parts;
        if (!st || !st->Statement || !st->Statement->IsReturnShape(parts))
            return;
        FormulaLine line;
        line.Line = &st;
        line.Then = parts.Then;
        line.Value = NumericPlan::ForParameters(parts.Value, Args.ArgNames);
        if (parts.Condition)
            line.Condition = NumericPlan::ForParameters(parts.Condition, Args.ArgNames);
        if (!line.Value || (parts.Condition && !line.Condition))
            return;
        lines.push_back(std::move(line));
    }
    formulas = std::move(lines);
    shape = BodyShape::Formulas;
}

bool Function::RunFormulas(QvRunContext& context, const double* arguments, double& number, std::optional<QvValue>& full)
{
    QvProgramRunContext& shared = *context.ProgramRunContext;
    // The checks and counts of the run loop and of an IF's list, in their
    // order; a call's context would ask the caller's token.
    bool returned = false;
    for (const FormulaLine& line : formulas) {
        if (context.IsCancellationRequested())
            break;
        if (line.Condition) {
            const double truth = line.Condition->RunOn(arguments);
            // NaN counts as true, as for any value.
            if ((std::isnan(truth) || truth != 0.0) && !context.IsCancellationRequested()) {
                number = line.Value->RunOn(arguments);
                returned = true;
                shared.IncrementStatementTracingCount(*line.Then);
            }
        } else {
            number = line.Value->RunOn(arguments);
            returned = true;
        }
        shared.IncrementStatementTracingCount(*line.Line);
        if (returned || !shared.RunError.isEmpty())
            break;
    }
    // A failure elsewhere (a callback's, while the events ran) ends the run here.
    if (!shared.RunError.isEmpty())
        throw QvRunEnded(shared.RunError);
    if (!returned)
        full.emplace();
    return returned;
}

bool Function::EvalNumber(QvRunContext& context, const QvArgList& argList, double& number, std::optional<QvValue>& full)
{
    if (shape == BodyShape::Formulas && context.ProgramRunContext) [[likely]]
        return CallFormulas(context, argList, number, full);
    if (shape == BodyShape::Unknown) [[unlikely]]
        return FirstCall(context, argList, number, full);
    return CallInContext(context, argList, number, full, nullptr);
}

bool Function::FirstCall(QvRunContext& context, const QvArgList& argList, double& number, std::optional<QvValue>& full)
{
    FindShape();
    return EvalNumber(context, argList, number, full);
}

bool Function::CallFormulas(QvRunContext& context, const QvArgList& argList, double& number,
                            std::optional<QvValue>& full)
{
    CheckDepth(context);
    // Arguments are evaluated in the caller's context, left to right, before
    // the body runs; a missing one is a NaN. One that is no plain number
    // takes the call to a context of its own.
    const qsizetype count = Args.ArgNames.size();
    const qsizetype given = std::min(count, argList.size());
    const IExpressionPtr* args = argList.constData();
    // Most FUNCTIONs have a few parameters: their numbers on the stack.
    constexpr qsizetype InPlace = 8;
    double inPlace[InPlace];
    std::vector<double> apart;
    if (count > InPlace) [[unlikely]]
        apart.resize(static_cast<std::size_t>(count));
    double* const arguments = count > InPlace ? apart.data() : inPlace;
    std::optional<QvValue> whole;
    for (qsizetype i = 0; i < given; ++i) {
        IExpression* const arg = args[i].get();
        if (!arg) {
            arguments[i] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        if (!arg->EvalNumber(context, arguments[i], whole)) [[unlikely]] {
            Evaluated evaluated{arguments, i, &whole};
            return CallInContext(context, argList, number, full, &evaluated);
        }
        if (whole) [[unlikely]]
            whole.reset();
    }
    for (qsizetype i = given; i < count; ++i)
        arguments[i] = std::numeric_limits<double>::quiet_NaN();
    return RunFormulas(context, arguments, number, full);
}

bool Function::CallInContext(QvRunContext& context, const QvArgList& argList, double& number,
                             std::optional<QvValue>& full, Evaluated* evaluated)
{
    if (!evaluated)
        CheckDepth(context);
    // Every call has a context of its own: recursion keeps its variables.
    QvRunContext& call = QvRunContext::ForCall(context);
    // A failure anywhere in the call lets go of its context.
    struct Ending {
        QvRunContext& call;
        bool done = false;
        ~Ending()
        {
            if (!done)
                QvRunContext::DropCall(call);
        }
    } ending{call};
    QvRunContext* const body = &call;
    body->LineNumbers = LineNumbers;
    body->Functions = Functions;
    body->CurrContextType = QvRunContext::ContextType::Function;

    // Arguments are evaluated in the caller's context, left to right, before
    // the body runs, so a call nested in an argument is complete. The
    // parameters are found through their name slots; a look-up by name
    // (VAL, DUMP, GLOBAL names) enters them into the table.
    QvValueTable& parameters = body->Values;
    const bool noted = parameters.BeginParameters(Args.ArgNames, key);
    const qsizetype count = Args.ArgNames.size();
    const qsizetype given = std::min(count, argList.size());
    const IExpressionPtr* args = argList.constData();
    qsizetype first = 0;
    if (evaluated) {
        for (; first < evaluated->Count; ++first)
            parameters.SetParameterNumber(first, evaluated->Numbers[first]);
        parameters.SetParameter(first++, std::make_shared<QvValue>(std::move(**evaluated->Whole)));
        evaluated->Whole->reset();
    }
    // Empty again before each argument, as a fresh one would be.
    std::optional<QvValue> whole;
    for (qsizetype i = first; i < given; ++i) {
        IExpression* const arg = args[i].get();
        if (!arg) {
            parameters.SetParameterNumber(i, std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        double value = 0;
        if (arg->EvalNumber(context, value, whole)) [[likely]] {
            parameters.SetParameterNumber(i, value);
            if (whole) [[unlikely]]
                whole.reset();
        } else {
            parameters.SetParameter(i, std::make_shared<QvValue>(std::move(*whole)));
            whole.reset();
        }
    }
    // A missing argument is a NaN.
    for (qsizetype i = given; i < count; ++i)
        parameters.SetParameterNumber(i, std::numeric_limits<double>::quiet_NaN());
    // The context noted where the parameters are when this FUNCTION's call
    // last began in it, and nothing has changed since.
    if (!noted || argRefs.size() != static_cast<std::size_t>(count)) {
        if (argRefs.size() != static_cast<std::size_t>(count))
            argRefs.resize(static_cast<std::size_t>(count));
        for (qsizetype i = 0; i < count; ++i)
            body->NoteEntry(argRefs[static_cast<std::size_t>(i)], Args.ArgNames.at(i), parameters.ParameterEntry(i));
    }

    // Functions an IMPORT in the body brought in stay with the FUNCTION for
    // later calls, also when the body fails after importing. While no
    // table has changed, the call's table is still the FUNCTION's own.
    struct KeepImports {
        QvFunctionTable& kept;
        const QvRunContext& call;
        const quint64 generation = QvFunctionTable::Generation();
        ~KeepImports()
        {
            if (generation != QvFunctionTable::Generation()) [[unlikely]]
                Keep(kept, call);
        }
        [[gnu::noinline]] static void Keep(QvFunctionTable& kept, const QvRunContext& call)
        {
            for (auto it = call.Functions.cbegin(); it != call.Functions.cend(); ++it)
                kept.insert(it.key(), it.value());
        }
    };
    bool isNumber = false;
    {
        const KeepImports keepImports{Functions, *body};
        DuDuzodProgram::RunLoop(*body, Statements);
        // A failure in the body (or deeper) ends the run there: no statement
        // that waits for this value completes.
        if (body->ProgramRunContext && !body->ProgramRunContext->RunError.isEmpty())
            throw QvRunEnded(body->ProgramRunContext->RunError);
        if (body->NumberReturned) [[likely]] {
            number = body->ReturnedNumber;
            isNumber = true;
        } else if (const QvValue* returned = body->ReturnValue.get()) {
            if (returned->CurrentType() == QvValue::ValueType::IsDouble && !returned->ObjectValue) {
                number = returned->DoubleValue;
                isNumber = true;
            } else {
                full.emplace(*returned);
            }
        } else {
            full.emplace();
        }
    }
    ending.done = true;
    QvRunContext::EndCall(call);
    return isNumber;
}

} // namespace DuDuzod
