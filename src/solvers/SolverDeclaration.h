/*
 * Turns a short list of variables and equation rows into a working solver. The field macros
 * generate storage, a getter and a setter that passes the variable's name along; the table macros
 * wrap that getter and setter in lambdas under the same name. Declare then copies both lists into
 * the engine, which from there on reaches the fields by name alone. Nothing is evaluated while
 * declaring, so starting values need not satisfy the equations.
 */
#pragma once
// A compact way to declare a concrete solver: one line per variable in the
// class (a getter, a notifying setter and its field), then in the
// constructor the variable table and the equation rows:
//
//   class CircleSolver : public EquationSolver::SolverINPC {
//       RVD_SOLVER_DOUBLE(Radius)
//       RVD_SOLVER_DOUBLE(Diameter)
//   };
//   CircleSolver::CircleSolver() {
//       Declare({RVD_VAR(Radius), RVD_VAR(Diameter)},
//               {{"Diameter", "Radius", [this] { return storedRadius + storedRadius; }},
//                {"Radius", "Diameter", [this] { return storedDiameter * 0.5; }}});
//   }
//
// Declare registers the variables, appends the rows in order (the engine's
// tie-break) and builds the equivalence lists last.
#include "solvers/SolverINPC.h"

#include <initializer_list>
#include <limits>

namespace EquationSolver {

// Pairs a name with the functions that reach its field. It only carries them from the table macros
// to Declare, which stores the access in the solver's own table.
struct SolverVariable {
    // Must match the spelling in the equation rows. Those are plain strings the compiler does not
    // check: a misspelled target is logged and ignored, and a misspelled source never triggers its
    // row.
    QString Name;
    Solver::VariableAccess Access;
};

// Meant for the constructor of the concrete solver, where the lambdas can capture this. They keep
// that raw pointer, which stays valid because the solver owns them and cannot be copied. A second
// call on the same solver would add to its rows, not replace them.
inline void Declare(Solver& solver, std::initializer_list<SolverVariable> variables,
                    std::initializer_list<Solver::Equation> equations)
{
    for (const SolverVariable& v : variables)
        solver.DeclareVariable(v.Name, v.Access);
    // When several rows compute the same target within a pass, the first one that gives a number
    // wins and the rest are skipped. SolveFor likewise uses the first numeric row for its target.
    for (const Solver::Equation& eq : equations)
        solver.Equations.append(eq);
    // Reads the rows just appended; called earlier it would link nothing, and a user entry would
    // no longer cover the other units of the same quantity.
    solver.InitEquivLists();
}

} // namespace EquationSolver

// A numeric variable; its field starts as NaN (the constructor may set
// another starting value on the field directly).
#define RVD_SOLVER_DOUBLE(Name)                                                                                        \
public:                                                                                                                \
    double Name() const                                                                                                \
    {                                                                                                                  \
        return stored##Name;                                                                                           \
    }                                                                                                                  \
    void Set##Name(double value)                                                                                       \
    {                                                                                                                  \
        SetDoubleField(stored##Name, value, QStringLiteral(#Name));                                                    \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    double stored##Name = std::numeric_limits<double>::quiet_NaN();                                                    \
                                                                                                                       \
public:

// Text starts as an empty string, so unlike a number it has no separate mark for "not set yet".
// The expansion ends in a public section, so private members that follow need their own access
// label.
#define RVD_SOLVER_TEXT(Name)                                                                                          \
public:                                                                                                                \
    QString Name() const                                                                                               \
    {                                                                                                                  \
        return stored##Name;                                                                                           \
    }                                                                                                                  \
    void Set##Name(const QString& value)                                                                               \
    {                                                                                                                  \
        SetStringField(stored##Name, value, QStringLiteral(#Name));                                                    \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    QString stored##Name;                                                                                              \
                                                                                                                       \
public:

// Table entries for Declare: the getter and the notifying setter by name.
#define RVD_VAR(Name)                                                                                                  \
    ::EquationSolver::SolverVariable                                                                                   \
    {                                                                                                                  \
        QStringLiteral(#Name),                                                                                         \
        {                                                                                                              \
            [this] { return Name(); }, [this](double v) { Set##Name(v); }, {}, {}                                      \
        }                                                                                                              \
    }
// The four places follow the order of VariableAccess: number getter, number setter, text getter,
// text setter. Here the first two stay empty, which makes a numeric read of this variable give NaN
// and a numeric write do nothing. A name without a matching getter and setter in the class does
// not compile.
#define RVD_TEXT_VAR(Name)                                                                                             \
    ::EquationSolver::SolverVariable                                                                                   \
    {                                                                                                                  \
        QStringLiteral(#Name),                                                                                         \
        {                                                                                                              \
            {}, {}, [this] { return Name(); }, [this](const QString& v) { Set##Name(v); }                              \
        }                                                                                                              \
    }
