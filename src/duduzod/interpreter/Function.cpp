#include "duduzod/interpreter/Function.h"

#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/values/QvValue.h"

#include <QVarLengthArray>
#include <algorithm>
#include <atomic>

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

bool Function::EvalNumber(QvRunContext& context, const QvArgList& argList, double& number, std::optional<QvValue>& full)
{
    if (context.CallDepth >= QvRunContext::MaxCallDepth)
        throw QvRunError(QStringLiteral("FUNCTION %1: calls are nested too deeply (more than %2 levels)")
                             .arg(Name)
                             .arg(QvRunContext::MaxCallDepth));
    if (!QvRunContext::HasStackToSpare())
        throw QvRunError(
            QStringLiteral("FUNCTION %1: calls are nested too deeply (the stack is used up after %2 levels)")
                .arg(Name)
                .arg(context.CallDepth));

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
    // Empty again before each argument, as a fresh one would be.
    std::optional<QvValue> whole;
    for (qsizetype i = 0; i < count; ++i) {
        IExpression* arg = i < given ? args[i].get() : nullptr;
        if (!arg) {
            parameters.SetParameterNumber(i, std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        double value = 0;
        if (arg->EvalNumber(context, value, whole)) {
            parameters.SetParameterNumber(i, value);
            if (whole) [[unlikely]]
                whole.reset();
        } else {
            parameters.SetParameter(i, std::make_shared<QvValue>(std::move(*whole)));
            whole.reset();
        }
    }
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
