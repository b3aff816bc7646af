/*
 * Propagates a changed variable through the equations and searches for a variable's value by
 * bisection. Solve repeats SolveOnePass until Unsolved finds no numeric equation in conflict,
 * dropping an old user entry from RecentlySet between passes. Within a pass, the equivalence
 * groups and RecentlySet decide which targets are computed first. Writes go through the declared
 * setters, which can call back into Solve, so inSolve stays true during passes and trials.
 * Variables, equations and equivalence lists must be in place before the first solve.
 */
#include "solvers/Solver.h"

#include "utilities/CalculatorLog.h"

#include <cmath>
#include <deque>
#include <limits>

namespace EquationSolver {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Clears a flag on every way out of a pass.
class FlagGuard {
public:
    // The value to restore is passed in because SolveFor must put back the flag it found, while a
    // pass ends with false.
    FlagGuard(bool& flag, bool restoreTo) : flag(flag), restoreTo(restoreTo) {}
    ~FlagGuard() { flag = restoreTo; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag;
    bool restoreTo;
};

} // namespace

// The return type of a row's lambda picks between the numeric and the text constructors, so just
// one of the two functions is set.
Solver::Equation::Equation(const QString& variable, const QString& rhsName, EquationFunctionDouble function)
    : Variable(variable), RHSNames{rhsName}, FunctionDouble(std::move(function))
{}

Solver::Equation::Equation(const QString& variable, const QStringList& rhsNames, EquationFunctionDouble function)
    : Variable(variable), RHSNames(rhsNames), FunctionDouble(std::move(function))
{}

Solver::Equation::Equation(const QString& variable, const QString& rhsName, EquationFunctionString function)
    : Variable(variable), RHSNames{rhsName}, FunctionString(std::move(function))
{}

Solver::Equation::Equation(const QString& variable, const QStringList& rhsNames, EquationFunctionString function)
    : Variable(variable), RHSNames(rhsNames), FunctionString(std::move(function))
{}

// Takes a label already looked up, so a loop over equations fetches it once. The -1 test keeps two
// names without a group from matching each other.
bool Solver::EquivLists::AreEquiv(int CachedEquiv, const QString& VariableB) const
{
    return CachedEquiv != -1 && GetCachedEquiv(VariableB) == CachedEquiv;
}

void Solver::EquivLists::Add(const QString& VariableA, const QString& VariableB)
{
    const bool hasA = Map.contains(VariableA);
    const bool hasB = Map.contains(VariableB);
    if (hasA && hasB) {
        const int a = Map.value(VariableA);
        const int b = Map.value(VariableB);
        if (a == b)
            return;
        // Joining two groups relabels the whole second one. If A and B hold 0 and C and D hold 1,
        // adding B and C leaves all four at 0.
        for (auto it = Map.begin(); it != Map.end(); ++it)
            if (it.value() == b)
                it.value() = a;
    } else if (hasA) {
        Map.insert(VariableB, Map.value(VariableA));
    } else if (hasB) {
        Map.insert(VariableA, Map.value(VariableB));
    } else {
        Map.insert(VariableA, MaxValue);
        Map.insert(VariableB, MaxValue);
        // The next unused label, not the number of groups: merging never gives a label back.
        ++MaxValue;
    }
}

// Only single-source equations link names, since one value then fixes the other. It reads
// Equations, so the rows must be appended first.
void Solver::InitEquivLists()
{
    for (const Equation& eq : Equations)
        if (eq.RHSNames.size() == 1)
            VariableEquivLists.Add(eq.Variable, eq.RHSNames.front());
}

void Solver::DeclareVariable(const QString& name, const VariableAccess& access)
{
    variables.insert(name, access);
}

void Solver::ReportUnknownVariable(const QString& name) const
{
    if (reportedUnknown.contains(name))
        return;
    reportedUnknown.insert(name);
    Ruvududor::CalculatorLog().Write(QStringLiteral("Solver: no variable named \"{0}\"\r\n"), {name});
}

// The pointer leads into the hash, so it must not be kept across a DeclareVariable call.
const Solver::VariableAccess* Solver::Find(const QString& name) const
{
    auto it = variables.constFind(name);
    if (it == variables.constEnd()) {
        ReportUnknownVariable(name);
        return nullptr;
    }
    return &it.value();
}

double Solver::GetByNameDouble(const QString& Changed) const
{
    const VariableAccess* v = Find(Changed);
    if (!v || !v->GetDouble)
        return kNaN;
    return v->GetDouble();
}

void Solver::SetByName(const QString& Changed, double NewVal)
{
    const VariableAccess* v = Find(Changed);
    if (v && v->SetDouble) {
        // A copy: the setter's notification runs any handler.
        const auto setter = v->SetDouble;
        setter(NewVal);
    }
}

QString Solver::GetByNameString(const QString& Changed) const
{
    const VariableAccess* v = Find(Changed);
    if (!v || !v->GetString)
        return QString();
    return v->GetString();
}

void Solver::SetByName(const QString& Changed, const QString& NewVal)
{
    const VariableAccess* v = Find(Changed);
    if (v && v->SetString) {
        const auto setter = v->SetString;
        setter(NewVal);
    }
}

// The equation that computes the name decides; a name that is only an input counts as a number if
// some numeric equation uses it. A name found in no equation gives false.
bool Solver::NameIsDouble(const QString& Name) const
{
    for (const Equation& eq : Equations)
        if (eq.Variable == Name)
            return bool(eq.FunctionDouble);
    for (const Equation& eq : Equations)
        if (eq.FunctionDouble && eq.RHSNames.contains(Name))
            return true;
    return false;
}

// Keeps each name once, oldest first; setting a name again moves it to the end.
void Solver::SetRecent(const QString& Changed)
{
    RecentlySet.removeOne(Changed);
    RecentlySet.append(Changed);
}

// Position of the latest entry for this name or any name in its group, or -1 if there is none.
// With WeightPounds at 0 and HeightMeters at 1, WeightKilograms gets 0, HeightFeet 1 and BMI -1.
int Solver::Priority(const QString& a) const
{
    int idx = int(RecentlySet.indexOf(a));
    const int label = VariableEquivLists.GetCachedEquiv(a);
    for (int i = idx + 1; i < RecentlySet.size(); ++i)
        if (label != -1 && VariableEquivLists.GetCachedEquiv(RecentlySet[i]) == label)
            idx = i;
    return idx;
}

// Returns how many equations the last pass evaluated, or -1 when called from inside a pass.
int Solver::Solve(const QString& Changed)
{
    if (inSolve)
        return -1;
    int result = 0;
    for (int pass = 0; pass < MaxSolvePasses; ++pass) {
        // Each pass puts Changed back at the end of RecentlySet, even if the previous round
        // removed it.
        const int n = SolveOnePass(Changed);
        const QStringList u = Unsolved();
        if (u.isEmpty())
            return n;
        // The oldest user entry caught in the conflict stops being protected.
        int minPriority = -1;
        for (const QString& name : u) {
            const int p = Priority(name);
            if (p >= 0 && (minPriority < 0 || p < minPriority))
                minPriority = p;
        }
        // The position may belong to another name of the same group. Once it is gone, that group
        // can be computed earlier in the next pass.
        if (minPriority >= 0 && minPriority < RecentlySet.size())
            RecentlySet.removeAt(minPriority);
        result = n;
    }
    return result;
}

int Solver::SolveOnePass(const QString& Changed)
{
    if (inSolve)
        return -1;
    inSolve = true;
    FlagGuard guard(inSolve, false);

    int count = 0;
    SetRecent(Changed);
    // Holds the targets that already have their value in this pass, beginning with the user's own.
    // A name is queued only when it is also added here, so the queue must run empty.
    QStringList changed{Changed};
    std::deque<QString> queue{Changed};
    while (!queue.empty()) {
        const QString cur = queue.front();
        queue.pop_front();
        // Round -1 takes the targets no user entry covers; later rounds go from the oldest entry
        // to the newest, so recent input is overwritten last. An entry without a group has label
        // -1 and selects nothing in its round.
        for (int r = -1; r < RecentlySet.size(); ++r) {
            const int label = r >= 0 ? VariableEquivLists.GetCachedEquiv(RecentlySet[r]) : -1;
            for (int i = 0; i < Equations.size(); ++i) {
                const Equation& eq = Equations[i];
                const bool selected =
                    r < 0 ? Priority(eq.Variable) == -1 : VariableEquivLists.AreEquiv(label, eq.Variable);
                if (!selected || !eq.RHSNames.contains(cur) || changed.contains(eq.Variable))
                    continue;
                ++count;
                bool gaveNumber = false;
                const bool ok = SolveEquation(eq, &gaveNumber);
                // An equation that gave no number leaves its target open for
                // the next equation that computes it.
                if (gaveNumber)
                    changed.append(eq.Variable);
                // Only a value that was really written can affect other equations.
                if (ok)
                    queue.push_back(eq.Variable);
            }
        }
    }
    return count;
}

// Returns true only when it wrote a new value. A NaN result, as from an input not yet entered,
// writes nothing, while a result equal to the held value still sets gaveNumber.
bool Solver::SolveEquation(const Equation& eq, bool* gaveNumber)
{
    if (gaveNumber)
        *gaveNumber = false;
    if (eq.FunctionDouble) {
        const double v = eq.FunctionDouble();
        if (std::isnan(v))
            return false;
        if (gaveNumber)
            *gaveNumber = true;
        const double cur = GetByNameDouble(eq.Variable);
        if (!OutsideDelta(v, cur))
            return false;
        SetByName(eq.Variable, v);
        return true;
    }
    if (!eq.FunctionString)
        return false;
    const QString s = eq.FunctionString();
    if (gaveNumber)
        *gaveNumber = true;
    if (s == GetByNameString(eq.Variable))
        return false;
    SetByName(eq.Variable, s);
    return true;
}

// Evaluates every numeric equation again against the stored values. Results of NaN are no
// conflict, and a name appears twice if two of its equations disagree with it.
QStringList Solver::Unsolved()
{
    QStringList result;
    for (int i = 0; i < Equations.size(); ++i) {
        const Equation& eq = Equations[i];
        if (!eq.FunctionDouble)
            continue;
        const double v = eq.FunctionDouble();
        if (std::isnan(v))
            continue;
        if (OutsideDelta(v, GetByNameDouble(eq.Variable)))
            result.append(eq.Variable);
    }
    return result;
}

// With 100 held, a new value 1e-11 higher differs by 1e-13 and is dropped; one 1e-9 higher differs
// by 1e-11 and is written.
bool Solver::OutsideDelta(double NewVal, double OldVal)
{
    // Any change a box could show is written; what stays is the last few
    // bits of rounding, so equations that agree in value do not fight.
    if (NewVal == OldVal)
        return false;
    if (NewVal == 0.0)
        return true; // relative to 0, any other value is far
    const double d = std::fabs((OldVal - NewVal) / NewVal);
    // An unset variable holds NaN, which makes d NaN; counting that as a change lets the first
    // value in.
    return std::isnan(d) || d > RelativeTolerance;
}

// Looks for the Modify value at which the first numeric equation for Match gives Match's present
// value. The result is only returned: Modify gets its old value back.
double Solver::SolveFor(const QString& Modify, const QString& Match, double MinStart, double MaxStart)
{
    const double saved = GetByNameDouble(Modify);
    const Equation* eq = nullptr;
    for (const Equation& e : Equations) {
        if (e.Variable == Match && e.FunctionDouble) {
            eq = &e;
            break;
        }
    }
    if (!eq)
        return saved;
    const EquationFunctionDouble function = eq->FunctionDouble;

    const double target = GetByNameDouble(Match);
    if (!std::isfinite(target))
        return saved;
    double lo = kNaN;
    double hi = kNaN;
    const bool savedFlag = inSolve;
    // Keeps the trial writes from propagating, so the equation sees Modify change while its other
    // inputs stay fixed.
    inSolve = true;
    FlagGuard guard(inSolve, savedFlag);

    // A value that already gives the target stays: the search would only
    // move it within its rounding.
    if (std::isfinite(saved) && !OutsideDelta(function(), target))
        return saved;
    bool finiteEnds = true;
    for (const double start : {MinStart, MaxStart}) {
        SetByName(Modify, start);
        const double v = function();
        // A bracket end with no defined value says nothing about a crossing.
        if (!std::isfinite(v))
            finiteEnds = false;
        // The ends are sorted by result, not by size, so falling functions work too. For 220 - x
        // with target 180 and starts 0 and 100, hi becomes 0 and lo 100, and the halvings close in
        // on 40.
        if (target > v)
            lo = start;
        else
            hi = start;
    }
    // If both ends fall on the same side of the target, lo or hi is still NaN and there is no
    // crossing to search for.
    if (!finiteEnds || std::isnan(lo) || std::isnan(hi)) {
        SetByName(Modify, saved);
        return saved;
    }
    double result = saved;
    for (int i = 0; i < SolveForHalvings; ++i) {
        const double mid = (hi + lo) * 0.5;
        result = mid;
        SetByName(Modify, mid);
        const double v = function();
        if (target > v)
            lo = mid;
        else
            hi = mid;
    }
    SetByName(Modify, saved);
    return result;
}

} // namespace EquationSolver
