/*
 * Runs the statements that steer control by changing the context's PC, the index of the current
 * statement. A statement that leaves PC alone is stepped over by the list runner, one that jumps
 * sets PC itself, and a negative PC ends the run of the list. PCIsChanged tells an IF branch,
 * which borrows the same PC as its own index, that control has left the branch. PCDelta tells a
 * FOR whether it was reached from above (1) or from its NEXT. GOSUB and RETURN share PCStack,
 * while FOR and NEXT share the context's StartedLoops.
 */
#include "duduzod/statements/FlowStatements.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "platform/DeferredRelease.h"
#include "duduzod/statements/Callbacks.h"
#include "platform/Wait.h"

#include <cmath>
#include <limits>

namespace DuDuzod {

namespace {
// Stands in for an absent FROM, TO or STEP. Every ordered comparison with it is false, so a loop
// without a limit ends at its first NEXT.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

// ---- IF ----

If::If(IExpressionPtr expression, IStatementPtr ifstatement, IStatementPtr elsestatement)
    : Expression(std::move(expression))
{
    if (ifstatement)
        Statements.append(ifstatement);
    if (elsestatement)
        ElseStatements.append(elsestatement);
    // A THEN statement given here makes the IF complete at once; without one, AddStatement
    // collects the block up to END IF.
    CurrParseState = ifstatement ? ParseState::Complete : ParseState::AddingIf;
}

If::~If()
{
    // Nested blocks are a deep tree: torn down without recursion.
    for (IStatementPtr& statement : Statements)
        Ruvududor::platform::DeferredRelease::Release(statement);
    for (IStatementPtr& statement : ElseStatements)
        Ruvududor::platform::DeferredRelease::Release(statement);
    Ruvududor::platform::DeferredRelease::Drain();
}

// The answer 0 is ambiguous: it is the index of a branch's first statement, but also what the
// markers and a completed IF give.
int If::AddStatement(const IStatementPtr& statement)
{
    const bool isElse = dynamic_cast<const Else*>(statement.get()) != nullptr;
    const bool isEndIf = dynamic_cast<const EndIf*>(statement.get()) != nullptr;
    if (CurrParseState == ParseState::AddingIf) {
        if (isElse) {
            CurrParseState = ParseState::AddingElse;
            return 0;
        }
        if (isEndIf) {
            CurrParseState = ParseState::Complete;
            return 0;
        }
        Statements.append(statement);
        return static_cast<int>(Statements.size()) - 1;
    }
    // Only END IF is a marker in this state. A further ELSE is appended like any other statement,
    // and running it does nothing.
    if (CurrParseState == ParseState::AddingElse) {
        if (isEndIf) {
            CurrParseState = ParseState::Complete;
            return 0;
        }
        ElseStatements.append(statement);
        return static_cast<int>(ElseStatements.size()) - 1;
    }
    return 0;
}

// While the plan is stale, only the 1st, 65th, 129th and so on of consecutive runs go through it.
// The others answer false, and RunAsync evaluates the condition in the general way. One run with a
// plan that isn't stale sets the count back to 0.
[[gnu::always_inline]] inline bool If::PlannedTruth(QvRunContext& context, bool& truth)
{
    NumericPlan* const made = plan.For(Expression.get());
    if (!made)
        return false;
    // A condition met once per FUNCTION call finds its names afresh each
    // time, which costs more than it saves: only now and then is the plan
    // tried then, so a loop in the body still gets it.
    if (!made->Stale(context))
        staleRuns = 0;
    else if (++staleRuns % 64 != 1)
        return false;
    double number = 0;
    if (!plan.Ran(made->Run(context, number))) [[unlikely]]
        return false;
    truth = std::isnan(number) || number != 0.0;
    return true;
}

void If::RunAsync(QvRunContext& context)
{
    // NaN counts as true, as for any value.
    bool truth = true;
    // An IF without a condition keeps truth at true and runs its THEN branch.
    if (Expression && !PlannedTruth(context, truth)) {
        double number = 0;
        std::optional<QvValue> full;
        // EvalNumber answers true when the result is in number; otherwise full holds the value, so
        // it is read only in that case.
        truth = Expression->EvalNumber(context, number, full) ? std::isnan(number) || number != 0.0
                                                              : full->AsDoubleToBoolean();
    }
    const QList<IStatementPtr>& statements = truth ? Statements : ElseStatements;
    // This must leave the context as DoStatementsAsync would. That method sets PC to 0 before its
    // loop and puts the old PC back only while the jump flag is down, hence the 0 below when the
    // flag is up.
    if (statements.isEmpty()) {
        // What the block runner does with an empty list.
        context.PCDelta = 1;
        if (context.PCIsChanged)
            context.PC = 0;
        return;
    }
    DoStatementsAsync(context, statements);
}

// Matches only an IF without ELSE statements whose single statement is an unconditional RETURN of
// a value. A nested IF fills in then.Condition and is refused, as the shape has room for one
// condition. The pointers handed out belong to this IF and hold only while its expression and list
// stay unchanged.
bool If::IsReturnShape(ReturnShape& shape) const
{
    ReturnShape then;
    if (!Expression || !ElseStatements.isEmpty() || Statements.size() != 1 || !Statements.first() ||
        !Statements.first()->IsReturnShape(then) || then.Condition)
        return false;
    shape.Condition = Expression.get();
    shape.Value = then.Value;
    shape.Then = &Statements.first();
    return true;
}

void If::DoStatementsAsync(QvRunContext& context, const QList<IStatementPtr>& statements)
{
    // The IF's own place in the enclosing list, needed to go on after it once PC has served as the
    // branch index.
    const int startingPC = context.PC;
    context.PC = 0;
    context.PCDelta = 1;
    auto& shared = *context.ProgramRunContext;
    while (context.PC >= 0 && context.PC < statements.size() && !context.PCIsChanged &&
           !context.IsCancellationRequested()) {
        // The list does not change while it runs; no copy of the pointer.
        const IStatementPtr& item = statements.at(context.PC);
        // PC and the stack depth before the statement are what show afterwards whether it jumped,
        // and whether it pushed a return point.
        const int oldPC = context.PC;
        const qsizetype stackBefore = context.PCStack.size();
        if (item)
            item->RunAsync(context);
        shared.IncrementStatementTracingCount(item);
        if (context.PC == oldPC && !context.PCIsChanged) {
            context.PC = oldPC + 1;
            context.PCDelta = 1;
            continue;
        }
        // A GOSUB (here or in a nested IF) returns after this IF; the
        // outermost IF replaces the return point last.
        if (context.PCIsChanged && context.PCStack.size() == stackBefore + 1 &&
            (dynamic_cast<const Gosub*>(item.get()) || dynamic_cast<const If*>(item.get()))) {
            // The GOSUB pushed an index of this branch, which means nothing outside it. With the
            // IF at 7 and the GOSUB at 2 in the branch, the pushed 3 becomes 8. In nested IFs each
            // level overwrites the entry in turn, so the outermost one's value stays.
            context.PCStack.last() = startingPC + 1;
        }
        // A NEXT at 3 that goes back to its FOR at 1 in the same list gives -2, by which the FOR
        // knows that it is not being entered afresh.
        context.PCDelta = context.PC - oldPC;
    }
    // RETURN and STOP end the run with -1. Putting startingPC back here would lose that and let
    // the enclosing list run on.
    if (context.PC < 0)
        return;
    if (context.PCIsChanged)
        return; // control left the list: the enclosing loop takes PC as it is
    // With PC back at the IF and no flag raised, the enclosing list sees an ordinary statement and
    // steps to the one after it.
    context.PC = startingPC;
}

// ---- GOTO, GOSUB ----

void Goto::RunAsync(QvRunContext& context)
{
    // The flag is needed besides PC: inside an IF branch the new PC belongs to another list, and
    // it may even equal the GOTO's own index.
    if (const int* pc = target.Find(context.LineNumbers, LineNumber)) {
        context.PC = *pc;
        context.PCIsChanged = true;
        return;
    }
    // An unknown label does not stop the run: the message is written and the next statement
    // follows.
    context.WriteLine(QStringLiteral("ERROR: was asked to GOTO %1, but that line isn't known.").arg(LineNumber));
    context.PC += 1;
}

void Gosub::RunAsync(QvRunContext& context)
{
    if (const int* pc = target.Find(context.LineNumbers, LineNumber)) {
        // A subroutine that calls itself without end would fill the memory.
        if (context.PCStack.size() >= MaxGosubDepth)
            throw QvRunError(QStringLiteral("GOSUB %1: subroutines are nested too deeply (more than %2 levels)")
                                 .arg(LineNumber)
                                 .arg(MaxGosubDepth));
        context.PCStack.append(context.PC + 1);
        context.PC = *pc;
        // The flag lets an IF list see the jump, also to the GOSUB's own line.
        context.PCIsChanged = true;
        return;
    }
    context.WriteLine(QStringLiteral("ERROR: was asked to GOSUB %1, but that line isn't known.").arg(LineNumber));
    context.PC += 1;
}

// ---- FOR, NEXT ----

For::For(const QString& variable, IExpressionPtr from, IExpressionPtr to, IExpressionPtr step)
    : Variable(SharedNames::Share(variable)), From(std::move(from)), To(std::move(to)), Step(std::move(step)),
      CurrValue(NaN)
{
    // A loop without STEP counts up by 1, and as a constant this step also qualifies for the quick
    // path of UpdateVariableAsync.
    if (!Step)
        Step = std::make_shared<NumericConstant>(1.0);
}

// The slower half of IsStarted. Only a yes is remembered, together with the context's stamp; a no
// is looked up again each time.
bool For::FindStarted(const QvRunContext& context) const
{
    if (!context.StartedLoops.contains(this))
        return false;
    startedIn = &context;
    startedStamp = context.StartedLoopsStamp;
    return true;
}

void For::ResetIsStarted(QvRunContext& context)
{
    context.StartedLoops.remove(this);
    context.LoopsChanged();
}

void For::Enter(QvRunContext& context)
{
    // Coming from above starts the loop over even if it is still listed as running, as after a
    // GOTO out of its body.
    if (context.PCDelta == 1)
        ResetIsStarted(context);
    if (IsStarted(context))
        return;
    context.StartedLoops.insert(this);
    context.LoopsChanged();
    // FROM is evaluated once per start, and the limit is not tested here, so the body runs at
    // least once. FOR I = 5 TO 1 runs with 5; its NEXT makes 6 and ends the loop.
    const double from = From ? From->EvalAsync(context).AsDouble() : NaN;
    CurrValue = QvValue(from);
    context.Set(Variable, from);
}

const QvValuePtr* For::PlainEntry(QvRunContext& context)
{
    // The name is classified again only when its text pointer changes. UpdateVariableAsync reads
    // classifiedFor and plain but does not set them, so the first NEXT of a loop takes the path
    // through UpdateVariableOther.
    if (classifiedFor != Variable.constData()) {
        classifiedFor = Variable.constData();
        plain = !Variable.isEmpty() && !Variable.contains(QLatin1Char('.'));
        ref = {};
    }
    if (!plain || context.HasGlobals())
        return nullptr;
    const QvValuePtr* entry = context.LocalEntry(ref, Variable);
    return entry && (*entry)->CurrentType() != QvValue::ValueType::IsObject ? entry : nullptr;
}

void For::ClassifyBounds()
{
    // NumberStep compares these pointers to decide whether to classify again. Replacing an
    // expression is therefore noticed, but changing the value inside the same constant is not.
    boundsStep = Step.get();
    boundsTo = To.get();
    const auto* step = dynamic_cast<const NumericConstant*>(boundsStep);
    const auto* to = dynamic_cast<const NumericConstant*>(boundsTo);
    // As EvalDouble and EvalNumber read them.
    stepKnown = step && step->Value && step->Value->CurrentType() == QvValue::ValueType::IsDouble;
    limitKnown = to && to->Value && to->Value->CurrentType() == QvValue::ValueType::IsDouble && !to->Value->ObjectValue;
    stepNumber = stepKnown ? step->Value->DoubleValue : 0;
    limitNumber = limitKnown ? to->Value->DoubleValue : NaN;
}

// A missing TO leaves NaN and still answers true; the comparison with NaN then ends the loop.
bool For::Limit(QvRunContext& context, double& limit)
{
    limit = NaN;
    if (!To)
        return true;
    std::optional<QvValue> full;
    if (To->EvalNumber(context, limit, full))
        return true;
    if (full->CurrentType() == QvValue::ValueType::IsError)
        return false;
    limit = full->AsDouble();
    return true;
}

bool For::UpdateVariableOther(QvRunContext& context)
{
    if (const QvValuePtr* entry = PlainEntry(context)) {
        // The common case without a look-up by name: a number variable of
        // this context, stepped in place.
        double current = (*entry)->AsDouble();
        CurrValue.SetAsDouble(current);
        // The entry pointer may be written through after the step ran only if the table's epoch is
        // the same. Otherwise the entry is looked up again, or the variable set by name.
        const quint32 epoch = context.Values.Epoch();
        const double step = Step ? Step->EvalDouble(context) : NaN;
        current = step + current;
        CurrValue.SetAsDouble(current);
        // The step may have run code that changed the variables.
        if (epoch == context.Values.Epoch() && !context.HasGlobals())
            (*entry)->SetAsDouble(current);
        else if (const QvValuePtr* again = PlainEntry(context))
            (*again)->SetAsDouble(current);
        else
            context.Set(Variable, current);
        double limit = NaN;
        if (To) {
            std::optional<QvValue> full;
            if (!To->EvalNumber(context, limit, full)) {
                if (full->CurrentType() == QvValue::ValueType::IsError)
                    return false;
                limit = full->AsDouble();
            }
        }
        if (step > 0)
            return limit >= current;
        if (step < 0)
            return current >= limit;
        return false;
    }
    // Names with a dot, contexts with GLOBAL names, unset variables and objects come here. The
    // order is the same: read, step, write, then evaluate the limit, which may use the new value.
    const QvValuePtr currentValue = context.GetValue(Variable, NaN);
    double current = currentValue ? currentValue->AsDouble() : NaN;
    CurrValue.SetAsDouble(current);
    const double step = Step ? Step->EvalAsync(context).AsDouble() : NaN;
    current = step + current;
    CurrValue.SetAsDouble(current);
    context.Set(Variable, current);
    const QvValue limitValue = To ? To->EvalAsync(context) : QvValue(NaN);
    if (limitValue.CurrentType() == QvValue::ValueType::IsError)
        return false;
    const double limit = limitValue.AsDouble();
    if (step > 0)
        return limit >= current;
    if (step < 0)
        return current >= limit;
    return false;
}

void Next::RunAsync(QvRunContext& context)
{
    if (!ForData || !ForData->ForStatement)
        return;
    if (ForData->ForStatement->UpdateVariableAsync(context)) {
        // PC goes to the FOR itself, not to the statement after it; the FOR finds itself started
        // and lets the list move on.
        context.PC = ForData->ForPC;
        // A NEXT in an IF list whose FOR stands outside the list leaves it.
        if (Owner != ForData->Owner)
            context.PCIsChanged = true;
    } else {
        // PC is left alone, so the statement after NEXT follows. Were the loop still listed as
        // started, a later jump to its FOR would be taken for a return from NEXT and would not set
        // the variable again.
        ForData->ForStatement->ResetIsStarted(context);
    }
}

// ---- FOREVER ----

void Forever::RunAsync(QvRunContext& context)
{
    QvProgramRunContext* run = context.ProgramRunContext.get();
    if (CommandType == ForeverType::Stop) {
        run->ForeverStopRequested = true;
        return;
    }
    auto& counts = run->Tracing->CurrCount;
    counts.NForever.DoStart();
    // The stop request is tested before the first pause, so one made earlier in the run ends this
    // wait at once.
    while (!context.IsCancellationRequested() && !run->ForeverStopRequested) {
        try {
            Ruvududor::platform::Wait(20, context.ct());
            if (context.ExternalConnections)
                context.ExternalConnections->RunOnAll(context, QStringLiteral("Update"));
            if (run->HaveCallbackToCall())
                Callbacks::CallAllCallbacksAsync(*run);
        } catch (...) {
            // A cycle's failure never ends the wait.
        }
    }
    counts.NForever.DoEnd();
    // Lowered after use, so that a later FOREVER WAIT in the same run waits again.
    run->ForeverStopRequested = false;
}

// ---- CALL, RETURN, STOP ----

void Call::RunAsync(QvRunContext& context)
{
    if (!Expression)
        return;
    // The value is dropped unless it is an error, which is reported without ending the run.
    const QvValue value = Expression->EvalAsync(context);
    if (value.CurrentType() == QvValue::ValueType::IsError)
        context.WriteEvalError(QStringLiteral("CALL ") + Expression->ToString() + QLatin1Char(' ') + value.AsString());
}

Return::~Return() = default;

// END and a RETURN without a value don't match. The null Condition marks the return as
// unconditional, which If::IsReturnShape relies on.
bool Return::IsReturnShape(ReturnShape& shape) const
{
    if (IsEnd || !ReturnValue)
        return false;
    shape.Condition = nullptr;
    shape.Value = ReturnValue.get();
    shape.Then = nullptr;
    return true;
}

inline void Return::SetNumber(QvRunContext& context, double number)
{
    // A number that ends a FUNCTION call: the call reads it where it is.
    if (context.PCStack.isEmpty() && context.CurrContextType == QvRunContext::ContextType::Function) [[likely]] {
        // This path creates no value object. It requires an empty PCStack, because with a GOSUB
        // pending the RETURN ends only the subroutine, and its number goes to ReturnValue below.
        context.NumberReturned = true;
        context.ReturnedNumber = number;
        return;
    }
    // Nothing else holds the old value object: it takes the new value.
    QvValue* kept = context.ReturnValueToFill();
    if (kept && kept->CurrentType() != QvValue::ValueType::IsObject && !kept->ObjectValue) {
        // A plain number, as QvValue(number) would hold it.
        if (!kept->StringValue.isNull()) [[unlikely]]
            kept->StringValue = QString();
        kept->SetAsDouble(number);
    } else {
        context.ReturnValue = std::make_shared<QvValue>(number);
    }
}

void Return::RunAsync(QvRunContext& context)
{
    // The value is evaluated and stored before the statement decides where to go, so a RETURN from
    // a GOSUB leaves its value in the context too.
    if (ReturnValue) {
        double number = 0;
        if (valuePlan.Number(context, ReturnValue.get(), number)) [[likely]] {
            SetNumber(context, number);
        } else {
            std::optional<QvValue> full;
            if (ReturnValue->EvalNumber(context, number, full))
                SetNumber(context, number);
            else if (QvValue* kept = context.ReturnValueToFill())
                *kept = *full;
            else
                context.ReturnValue = std::make_shared<QvValue>(std::move(*full));
        }
    }
    // A pending GOSUB comes first, in a FUNCTION as well as in the main program, and END obeys
    // this too: inside a subroutine it returns to the caller.
    if (!context.PCStack.isEmpty()) {
        context.PC = context.PCStack.takeLast();
        context.PCIsChanged = true; // an IF list this RETURN stands in ends here
        return;
    }
    if (context.CurrContextType == QvRunContext::ContextType::Function) {
        context.PC = -1;
        return;
    }
    if (IsEnd) {
        // An END without a value replaces whatever an earlier RETURN left behind with an empty
        // value.
        if (!ReturnValue)
            context.ReturnValue = std::make_shared<QvValue>();
        context.PC = -1;
        return;
    }
    context.WriteLine(QStringLiteral("ERROR: was asked to RETURN, but the GOSUB return stack is empty"));
    context.PC += 1;
}

void Stop::RunAsync(QvRunContext& context)
{
    // STOP ignores PCStack: unlike RETURN, it ends the run even inside a subroutine. The return
    // value is always replaced, by an empty one if no expression is given.
    context.IsSilent = IsSilent;
    context.ReturnValue =
        ReturnValue ? std::make_shared<QvValue>(ReturnValue->EvalAsync(context)) : std::make_shared<QvValue>();
    context.PC = -1;
}

// FunctionValue is created here and never null afterwards unless reassigned; Name() dereferences
// it without a check.
FunctionStatement::FunctionStatement(const QString& name, const FunctionArglistDefine& arglist)
    : FunctionValue(std::make_shared<Function>(name))
{
    FunctionValue->Args = arglist;
}

} // namespace DuDuzod
