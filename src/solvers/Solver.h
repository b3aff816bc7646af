#pragma once
// The equation engine behind every solver page: named variables, equations
// that compute one variable from others, and propagation of a change in the
// order the user set the variables. It knows nothing of widgets.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace EquationSolver {

using EquationFunctionDouble = std::function<double()>;
using EquationFunctionString = std::function<QString()>;

class Solver {
public:
    class Equation {
    public:
        Equation(const QString& variable, const QString& rhsName, EquationFunctionDouble function);
        Equation(const QString& variable, const QStringList& rhsNames, EquationFunctionDouble function);
        Equation(const QString& variable, const QString& rhsName, EquationFunctionString function);
        Equation(const QString& variable, const QStringList& rhsNames, EquationFunctionString function);

        QString Variable;
        QStringList RHSNames;
        EquationFunctionDouble FunctionDouble; // set for numeric equations
        EquationFunctionString FunctionString; // set for text equations
    };

    class EquivLists {
    public:
        QHash<QString, int> Map;
        int MaxValue = 0;

        int GetCachedEquiv(const QString& Name) const { return Map.value(Name, -1); }
        bool AreEquiv(int CachedEquiv, const QString& VariableB) const;
        void Add(const QString& VariableA, const QString& VariableB);
    };

    // How the engine reaches one variable of a concrete solver: number or text.
    struct VariableAccess {
        std::function<double()> GetDouble;
        std::function<void(double)> SetDouble; // the property's notifying setter
        std::function<QString()> GetString;
        std::function<void(const QString&)> SetString;
    };

    Solver() = default;
    virtual ~Solver() = default;
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    QList<Equation> Equations;
    EquivLists VariableEquivLists;
    QStringList RecentlySet;
    // Sizes that have no negative value (lengths, radii, sides, areas): a
    // box refuses a negative entry for them.
    QSet<QString> NonNegative;
    // The engine's own guard: true while a pass (or SolveFor's trials) runs,
    // so nested solves return at once. Not SolverINPC::InSolve, a depth count.
    bool inSolve = false;

    void InitEquivLists();

    // The variable table, filled by the concrete solver's declaration.
    void DeclareVariable(const QString& name, const VariableAccess& access);
    bool HasVariable(const QString& name) const { return variables.contains(name); }
    // Logs a name that is no variable of this solver, once per name.
    void ReportUnknownVariable(const QString& name) const;

    // An unknown name logs, reads NaN or "" and ignores writes.
    double GetByNameDouble(const QString& Changed) const;
    void SetByName(const QString& Changed, double NewVal);
    QString GetByNameString(const QString& Changed) const;
    void SetByName(const QString& Changed, const QString& NewVal);
    bool NameIsDouble(const QString& Name) const;

    void SetRecent(const QString& Changed);
    int Priority(const QString& a) const;

    int Solve(const QString& Changed);
    int SolveOnePass(const QString& Changed);
    // gaveNumber, when given, tells whether the equation produced a value.
    bool SolveEquation(const Equation& eq, bool* gaveNumber = nullptr);
    QStringList Unsolved();
    static bool OutsideDelta(double NewVal, double OldVal);
    double SolveFor(const QString& Modify, const QString& Match, double MinStart, double MaxStart);

    static constexpr int MaxSolvePasses = 5;
    // Relative change below which a new value counts as the held one.
    static constexpr double RelativeTolerance = 1e-12;
    static constexpr int SolveForHalvings = 70;

private:
    const VariableAccess* Find(const QString& name) const;

    QHash<QString, VariableAccess> variables;
    mutable QSet<QString> reportedUnknown;
};

} // namespace EquationSolver
