/*
 * Turns an expression tree into a flat list of steps over one array of doubles, so it can be
 * worked out repeatedly without walking the tree. Add writes the steps in postfix order, then Lay
 * gives names, constants and results fixed places in the array. A plan from For is run with Run,
 * which reads the context's variables through cached entries; one from ForParameters is run with
 * RunOn, which copies in the caller's arguments. Both go through RunLaid, which passes plans
 * beyond plain arithmetic and comparison to RunSteps. What cannot be planned gives a null plan,
 * and Run returns false for values it cannot take.
 */
#include "duduzod/interpreter/NumericPlan.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/DuDuzodMathFunctions.h"
#include "duduzod/interpreter/Expressions.h"
#include "duduzod/interpreter/NumericFunction.h"
#include "duduzod/interpreter/QvFunctionList.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvValue.h"
#include "duduzod/values/QvValueList.h"

#include <algorithm>
#include <cmath>

namespace DuDuzod {

namespace {
double Truth(bool t)
{
    return t ? 1.0 : 0.0;
}
} // namespace

// Gives each classic function an address of the type double(double), with its kind fixed as a
// template argument. A step can then hold it in the same field as a built-in's Formula, and both
// run as Code::Unary.
template <int Kind>
double NumericPlan::Classic(double x)
{
    return NumericFunction::ClassicNumber(static_cast<NumericFunction::Classic>(Kind), x);
}

// Builds the plan of an expression assigned to target, or null when some part of it has no step. A
// bare name or number gives no steps and so no plan here, unlike in ForParameters. A failed Add or
// Lay leaves the plan half filled, which is harmless because it is dropped with the return.
std::unique_ptr<NumericPlan> NumericPlan::For(IExpression* expression, const QString& target)
{
    auto plan = std::make_unique<NumericPlan>();
    Operand result;
    if (!expression || !plan->Add(expression, result) || plan->steps.empty())
        return nullptr;
    // The outermost operation is the last step.
    if (!plan->Lay())
        return nullptr;
    // The laid steps hold what a run needs, so the first form is released.
    plan->steps = {};
    // The target last, even when it is read too.
    plan->names.push_back(Name{target, {}});
    // The target was pushed without NameIndex, so it has an entry of its own: for x = x + 1, names
    // holds x at 0 for the read and x again at 1 for the target. The entry tables are sized after
    // that push, because FindEntries writes them by index.
    plan->names.shrink_to_fit();
    plan->entries.assign(plan->names.size(), nullptr);
    plan->numberEntries.assign(plan->numberNames.size(), nullptr);
    return plan;
}

// Builds a plan whose names are all parameters, given by position at each run. It returns null
// when a name is not among the parameters or an element of a list is read.
std::unique_ptr<NumericPlan> NumericPlan::ForParameters(IExpression* expression, const QStringList& parameters)
{
    auto plan = std::make_unique<NumericPlan>();
    Operand result;
    if (!expression || !plan->Add(expression, result))
        return nullptr;
    if (plan->steps.empty()) {
        // A single name or number: its place is the result.
        if (result.Kind == From::Name)
            plan->numberNames.push_back(result.Name);
        // With no steps, RunLaid's loop does nothing and the result is read straight from place 0.
        // A constant stays there from now on; a name's 0 is overwritten by RunOn, since the name
        // was added to numberNames and BindParameters gives it an argument.
        plan->storedPlaces.assign(1, result.Kind == From::Constant ? result.Value : 0.0);
        plan->resultAt = 0;
        plan->inLine = true;
    } else if (!plan->Lay()) {
        return nullptr;
    }
    plan->steps = {};
    if (!plan->BindParameters(parameters))
        return nullptr;
    return plan;
}

// Finds or adds a name by exact text. Callers keep the index rather than a pointer, as names may
// move when it grows.
int NumericPlan::NameIndex(const QString& text)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].Text == text)
            return static_cast<int>(i);
    names.push_back(Name{text, {}});
    return static_cast<int>(names.size()) - 1;
}

// Looks up each name again and notes the Serial and Epoch of the variables it was done for, which
// Run compares before using the entries. An empty name gets a null entry.
void NumericPlan::FindEntries(QvRunContext& context)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        entries[i] = names[i].Text.isEmpty() ? nullptr : context.LocalEntry(names[i].Ref, names[i].Text);
    // Copies of the entries of names read as numbers, in the order of their places, so Run can
    // fill the first places in one pass. List names are absent here: Element takes them from
    // entries.
    for (std::size_t k = 0; k < numberNames.size(); ++k)
        numberEntries[k] = entries[size_t(numberNames[k])];
    entriesTable = context.Values.Serial();
    entriesEpoch = context.Values.Epoch();
}

// Adds the steps for one subtree and tells in operand where its value will be: a constant, a name,
// or the top of the stack. Children are added before their parent's step, so the steps come out in
// postfix order. On false the steps already added stay behind, and the whole plan must be given
// up.
bool NumericPlan::Add(IExpression* expression, Operand& operand)
{
    // Bounds the recursion over a deep tree too.
    if (!expression || ++parts > MaxParts)
        return false;
    // A step takes its operands off the stack and leaves its result there.
    const auto placeStep = [this, &operand](const Step& step) {
        // Net change of the stack: one result on, each stacked operand off. For a * b + c * d the
        // depth goes 1, 2, then back to 1, since the sum takes two and leaves one. B is not
        // counted for a unary step, where it is left at its default.
        depth += 1 - (step.A.Kind == From::Stack) - (step.Op != Code::Unary && step.B.Kind == From::Stack);
        if (depth > MaxDepth)
            return false;
        steps.push_back(step);
        // A default Operand stands for a value on the stack, so the parent will take this step's
        // result from there.
        operand = Operand();
        return true;
    };
    if (auto* constant = dynamic_cast<NumericConstant*>(expression)) {
        const QvValue* value = constant->Value.get();
        // Text or an object in a constant makes the whole expression unplannable, as places hold
        // doubles alone.
        if (!value || value->CurrentType() != QvValue::ValueType::IsDouble || value->ObjectValue)
            return false;
        operand.Kind = From::Constant;
        operand.Value = value->DoubleValue;
        return true;
    }
    if (auto* variable = dynamic_cast<VariableValue*>(expression)) {
        if (!variable->IsPlain())
            return false;
        operand.Kind = From::Name;
        operand.Name = NameIndex(variable->VariableName);
        return true;
    }
    Step step;
    if (auto* infix = dynamic_cast<InfixExpression*>(expression)) {
        using Kind = InfixExpression::Kind;
        static constexpr struct {
            Kind kind;
            Code op;
        } codes[] = {
            {Kind::Add, Code::Add},
            {Kind::Sub, Code::Sub},
            {Kind::Mul, Code::Mul},
            {Kind::Div, Code::Div},
            {Kind::Pow, Code::Pow},
            {Kind::Eq, Code::Eq},
            {Kind::Ne, Code::Ne},
            {Kind::Lt, Code::Lt},
            {Kind::Gt, Code::Gt},
            {Kind::Le, Code::Le},
            {Kind::Ge, Code::Ge},
            {Kind::Approx, Code::Approx},
            {Kind::NotApprox, Code::NotApprox},
            {Kind::And, Code::And},
            {Kind::Or, Code::Or},
        };
        if (infix->KeepOperands)
            return false;
        for (const auto& entry : codes) {
            if (entry.kind != infix->kind)
                continue;
            step.Op = entry.op;
            // The order matters: the left side's steps, the right side's, then this one. Lay
            // relies on it when it takes the right operand off the stack first.
            return Add(infix->Left.get(), step.A) && Add(infix->Right.get(), step.B) && placeStep(step);
        }
        return false;
    }
    auto* call = dynamic_cast<NumericFunction*>(expression);
    if (!call)
        return false;
    using C = NumericFunction::Classic;
    const C classic = call->ClassicKind();
    const QvArgList& args = call->ArgList;
    if (classic != C::None) {
        static constexpr struct {
            C kind;
            double (*f)(double);
        } classics[] = {
            {C::Sqr, &Classic<int(C::Sqr)>}, {C::Cos, &Classic<int(C::Cos)>}, {C::Sin, &Classic<int(C::Sin)>},
            {C::Tan, &Classic<int(C::Tan)>}, {C::Acs, &Classic<int(C::Acs)>}, {C::Asn, &Classic<int(C::Asn)>},
            {C::Atn, &Classic<int(C::Atn)>}, {C::Sgn, &Classic<int(C::Sgn)>}, {C::Ln, &Classic<int(C::Ln)>},
            {C::Exp, &Classic<int(C::Exp)>}, {C::Abs, &Classic<int(C::Abs)>}, {C::Int, &Classic<int(C::Int)>},
        };
        // Only the first argument is ever read.
        if (args.isEmpty())
            return false;
        // Val, Str and Len are classic kinds too but have no entry in the table, so a call of one
        // of them ends the plan.
        for (const auto& entry : classics) {
            if (entry.kind != classic)
                continue;
            step.Op = Code::Unary;
            step.Unary = entry.f;
            return Add(args.at(0).get(), step.A) && placeStep(step);
        }
        return false;
    }
    if (call->elementRead) {
        // An element of a list variable: the indexes first, then the read
        // takes them off the stack.
        step.Op = Code::Element;
        // The step points to the call in the tree instead of copying it, so the expression must
        // outlive the plan. Element also uses the call's look-up state and its lastRow.
        step.Call = call;
        step.List = NameIndex(call->Function);
        step.Two = args.size() == 2;
        if (!Add(args.at(0).get(), step.A))
            return false;
        if (!step.Two) {
            // Marks the missing second index as a constant, so that neither the depth count nor
            // Lay takes a value off the stack for it. Element ignores it because Two is false.
            step.B.Kind = From::Constant;
            return placeStep(step);
        }
        return Add(args.at(1).get(), step.B) && placeStep(step);
    }
    const QvFunctionRecord* record = call->record;
    if (!record)
        return false;
    // A call with the wrong count writes its message on the usual path.
    if (args.size() < record->MinArgs || args.size() > record->MaxArgs)
        return false;
    // The count check admits a range, but Binary takes exactly two numbers, so a call with another
    // count goes on to the next test.
    if (record->Binary && args.size() == 2) {
        step.Op = Code::Binary;
        step.Binary = record->Binary;
        return Add(args.at(0).get(), step.A) && Add(args.at(1).get(), step.B) && placeStep(step);
    }
    if (record->Formula && !record->Number && args.size() == 1) {
        step.Op = Code::Unary;
        step.Unary = record->Formula;
        return Add(args.at(0).get(), step.A) && placeStep(step);
    }
    return false;
}

// Replaces the stack by fixed places: names first, then constants, then one new place for each
// step's result. For a * a + 2, a is at 0, the 2 at 1, the product at 2 and the sum at 3, so the
// steps become 0 * 0 into 2 and 2 + 1 into 3.
bool NumericPlan::Lay()
{
    // A name read as a number has one place, however often it is read.
    std::vector<int> nameAt(names.size(), -1);
    // Places follow the order of the steps, not of names. In a - b * 2 the product comes first, so
    // b gets place 0 and a place 1, although a has the lower index in names. A list's own name
    // gets no place, since it is not an operand.
    for (const Step& step : steps)
        for (const Operand* operand : {&step.A, &step.B})
            if (operand->Kind == From::Name && nameAt[size_t(operand->Name)] < 0) {
                nameAt[size_t(operand->Name)] = int(numberNames.size());
                numberNames.push_back(operand->Name);
            }
    const auto constantsAt = int(numberNames.size());
    std::vector<double> constants;
    const auto constantPlace = [&](double value) {
        constants.push_back(value);
        return quint8(constantsAt + int(constants.size()) - 1);
    };
    // Constants first, so the results' places follow them all.
    std::vector<std::pair<int, int>> constantPlaces(steps.size(), {-1, -1});
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Step& step = steps[k];
        if (step.A.Kind == From::Constant)
            constantPlaces[k].first = constantPlace(step.A.Value);
        if (step.B.Kind == From::Constant && step.Op != Code::Unary)
            constantPlaces[k].second = constantPlace(step.B.Value);
    }
    int next = constantsAt + int(constants.size());
    std::vector<quint8> stack;
    laid.reserve(steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Step& step = steps[k];
        Laid out;
        out.Op = step.Op;
        out.Two = step.Two;
        out.List = step.List;
        if (step.Op == Code::Element)
            out.Call = step.Call;
        else if (step.Op == Code::Binary)
            out.Binary = step.Binary;
        else
            out.Unary = step.Unary;
        // The right operand is above the left one on the stack.
        const auto place = [&](const Operand& operand, int constant) -> quint8 {
            if (operand.Kind == From::Stack) {
                const quint8 at = stack.back();
                stack.pop_back();
                return at;
            }
            if (operand.Kind == From::Constant)
                return quint8(constant);
            return quint8(nameAt[size_t(operand.Name)]);
        };
        // B must be placed before A: when both are on the stack, the right one was pushed last.
        // Swapping these would turn a / b into b / a for stacked operands.
        if (step.Op != Code::Unary)
            out.B = place(step.B, constantPlaces[k].second);
        out.A = place(step.A, constantPlaces[k].first);
        // The run loops load both operands before looking at the operation, so B needs a valid
        // place even when it is unused.
        if (step.Op == Code::Unary)
            out.B = out.A;
        out.Out = quint8(next++);
        stack.push_back(out.Out);
        laid.push_back(out);
    }
    // Places were narrowed to quint8 before the total was known, so a plan with too many must be
    // refused here, before its numbers are used.
    if (next > MaxPlaces)
        return false;
    // The constants stay in their places; names and results are written at
    // every run.
    storedPlaces.assign(size_t(next), 0.0);
    std::copy(constants.cbegin(), constants.cend(), storedPlaces.begin() + constantsAt);
    resultAt = laid.back().Out;
    // This test depends on the order of the values in Code, and RunLaid treats anything without a
    // case as >=. A new operation ordered up to Ge therefore needs a case in RunLaid or an
    // exclusion here, as Pow has.
    inLine = std::all_of(laid.cbegin(), laid.cend(),
                         [](const Laid& step) { return step.Op <= Code::Ge && step.Op != Code::Pow; });
    laid.shrink_to_fit();
    numberNames.shrink_to_fit();
    return true;
}

// Reads a list element into number, or returns false so that the whole run is given up. With one
// index, the column passed on is -1.
inline bool NumericPlan::Element(QvRunContext& context, const Laid& step, double i, double j, double& number) const
{
    NumericFunction& call = *step.Call;
    // A FUNCTION of the name is called instead, on the usual path.
    if (!call.FoundNone(context) && call.FindFunction(context))
        return false;
    // As NumericFunction reads an element: the list variable of this context.
    const QvValuePtr* entry = entries[static_cast<std::size_t>(step.List)];
    QvValueList* list = QvValueList::HeldBy(entry);
    if (!list)
        return false;
    const int row = QvValue::ToInt32(i);
    const int column = step.Two ? QvValue::ToInt32(j) : -1;
    // A row one past the latest one counts as a walk down a column: after row 6, row 7 asks for
    // ColumnAhead rows ahead. The sum is done in 64 bits because lastRow + 1 would overflow at the
    // largest int.
    const bool down = qint64(row) == qint64(call.lastRow) + 1;
    call.lastRow = row;
    return list->NumberAt(row, column, number, down ? NumericFunction::ColumnAhead : 0);
}

inline bool NumericPlan::RunLaid(QvRunContext* context, double* places) const
{
    // The operations of most lines, without the rest's calls. RunSteps has
    // these cases too: sharing one switch costs loops a second dispatch.
    if (!inLine) [[unlikely]]
        return RunSteps(context, places);
    for (const Laid& step : laid) {
        const double a = places[step.A];
        const double b = places[step.B];
        double r;
        switch (step.Op) {
        case Code::Add:
            r = a + b;
            break;
        case Code::Sub:
            r = a - b;
            break;
        case Code::Mul:
            r = a * b;
            break;
        case Code::Div:
            r = a / b;
            break;
        case Code::Eq:
            r = Truth(a == b);
            break;
        case Code::Ne:
            r = Truth(!(a == b));
            break;
        case Code::Lt:
            r = Truth(a < b);
            break;
        case Code::Gt:
            r = Truth(a > b);
            break;
        case Code::Le:
            r = Truth(a <= b);
            break;
        default:
            r = Truth(a >= b);
            break;
        }
        places[step.Out] = r;
    }
    return true;
}

// Works out the expression with the context's current variables. On false, number is left as it
// was; places may be partly written, but the next run fills names and results anew.
bool NumericPlan::Run(QvRunContext& context, double& number)
{
    if (context.HasGlobals())
        return false;
    // Entries stay valid while the variables do not change (see LocalEntry).
    if (entriesTable != context.Values.Serial() || entriesEpoch != context.Values.Epoch()) [[unlikely]]
        FindEntries(context);
    // The plan's own places: a run reads names and calls no program code,
    // so no other run of this plan can start before it ends.
    double* const places = storedPlaces.data();
    // As a plain name's read: unset is 0, a plain number is itself. Reading
    // them all first is the same: the steps read names and nothing else.
    double* place = places;
    for (const QvValuePtr* entry : numberEntries) {
        if (!entry) {
            *place++ = 0;
            continue;
        }
        // The entry leads to the variable's current value, so a newly assigned number is seen
        // without another look-up. The type is checked at each run because the same variable may
        // now hold text or an object.
        const QvValue& value = **entry;
        if (value.CurrentType() != QvValue::ValueType::IsDouble || value.ObjectValue)
            return false;
        *place++ = value.DoubleValue;
    }
    if (!RunLaid(&context, places))
        return false;
    number = places[resultAt];
    return true;
}

// The full set of operations, for plans that are not inLine. False comes from Element alone, which
// is also the one step that uses context.
bool NumericPlan::RunSteps(QvRunContext* context, double* places) const
{
    // NaN counts as true, so And of NaN and 1 gives 1. Both sides have already been worked out
    // when And or Or runs; there is no short cut past the right one.
    const auto isTrue = [](double d) { return std::isnan(d) || d != 0.0; };
    for (const Laid& step : laid) {
        const double a = places[step.A];
        const double b = places[step.B];
        double r = 0;
        switch (step.Op) {
        case Code::Add:
            r = a + b;
            break;
        case Code::Sub:
            r = a - b;
            break;
        case Code::Mul:
            r = a * b;
            break;
        case Code::Div:
            r = a / b;
            break;
        case Code::Pow:
            r = std::pow(a, b);
            break;
        case Code::Eq:
            r = Truth(a == b);
            break;
        case Code::Ne:
            r = Truth(!(a == b));
            break;
        case Code::Lt:
            r = Truth(a < b);
            break;
        case Code::Gt:
            r = Truth(a > b);
            break;
        case Code::Le:
            r = Truth(a <= b);
            break;
        case Code::Ge:
            r = Truth(a >= b);
            break;
        case Code::Approx:
        case Code::NotApprox: {
            const bool approx = DuDuzodMathFunctions::ApproxEqual(a, b, 5);
            r = Truth(step.Op == Code::Approx ? approx : !approx);
            break;
        }
        case Code::And:
            r = Truth(isTrue(a) && isTrue(b));
            break;
        case Code::Or:
            r = Truth(isTrue(a) || isTrue(b));
            break;
        case Code::Unary:
            r = step.Unary(a);
            break;
        case Code::Binary:
            r = step.Binary(a, b);
            break;
        case Code::Element:
            if (!Element(*context, step, a, b, r))
                return false;
            break;
        }
        places[step.Out] = r;
    }
    return true;
}

// Ties each name's place to a parameter's position. Element steps are refused because RunOn has no
// context to give them.
bool NumericPlan::BindParameters(const QStringList& parameters)
{
    // Only numbers, operations and built-ins of numbers: nothing to look up at run time.
    for (const Laid& step : laid)
        if (step.Op == Code::Element)
            return false;
    parameterOf.assign(numberNames.size(), -1);
    // With parameters a, b, a, a read of a is bound to position 2. A name that is no parameter
    // fails the plan.
    for (std::size_t k = 0; k < numberNames.size(); ++k) {
        // A name given twice is the last one, as the call's table finds it.
        const qsizetype at = parameters.lastIndexOf(names[size_t(numberNames[k])].Text);
        if (at < 0)
            return false;
        parameterOf[k] = int(at);
    }
    return true;
}

// The caller must supply a number for every parameter position the plan uses, as no count is
// checked here. Names have the first places, so parameterOf's index is also the place.
double NumericPlan::RunOn(const double* arguments)
{
    double* const places = storedPlaces.data();
    for (std::size_t k = 0; k < parameterOf.size(); ++k)
        places[k] = arguments[parameterOf[k]];
    // The null context and the unused answer both rest on BindParameters having refused Element
    // steps.
    RunLaid(nullptr, places);
    return places[resultAt];
}

} // namespace DuDuzod
