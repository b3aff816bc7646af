// The equation engine on small solvers built here.
#include "solvers/SolverDeclaration.h"
#include "platform/NumberFormat.h"
#include "utilities/CalculatorLog.h"

#include <QFile>
#include <cmath>
#include <iomanip>
#include <gtest/gtest.h>
#include <limits>

using EquationSolver::Solver;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// C = A + B, A = C - B, B = C - A: no one-input equation, so no equivalence.
class AbcSolver : public EquationSolver::SolverINPC {
    RVD_SOLVER_DOUBLE(A)
    RVD_SOLVER_DOUBLE(B)
    RVD_SOLVER_DOUBLE(C)

public:
    AbcSolver()
    {
        Declare(*this, {RVD_VAR(A), RVD_VAR(B), RVD_VAR(C)},
                {{"C", QStringList{"A", "B"}, [this] { return storedA + storedB; }},
                 {"A", QStringList{"C", "B"}, [this] { return storedC - storedB; }},
                 {"B", QStringList{"C", "A"}, [this] { return storedC - storedA; }}});
    }
};

// Y = 2 X (decreasing: Z = 10 - X), one text variable fed by nothing.
class BisectSolver : public EquationSolver::SolverINPC {
    RVD_SOLVER_DOUBLE(X)
    RVD_SOLVER_DOUBLE(Y)
    RVD_SOLVER_DOUBLE(Z)
    RVD_SOLVER_TEXT(Label)

public:
    BisectSolver()
    {
        Declare(*this, {RVD_VAR(X), RVD_VAR(Y), RVD_VAR(Z), RVD_TEXT_VAR(Label)},
                {{"Y", QStringList{"X"}, [this] { return 2 * storedX; }},
                 {"Z", QStringList{"X"}, [this] { return 10 - storedX; }},
                 {"Label", QStringList{"Y"}, [this] { return QStringLiteral("y=%1").arg(storedY); }}});
    }
};

// Two equations for T: T = A / B first, T = A · C second; W = 1 / A.
class TwoWaysSolver : public EquationSolver::SolverINPC {
    RVD_SOLVER_DOUBLE(A)
    RVD_SOLVER_DOUBLE(B)
    RVD_SOLVER_DOUBLE(C)
    RVD_SOLVER_DOUBLE(T)
    RVD_SOLVER_DOUBLE(W)

public:
    TwoWaysSolver()
    {
        storedA = storedB = storedC = storedT = storedW = NaN;
        Declare(*this, {RVD_VAR(A), RVD_VAR(B), RVD_VAR(C), RVD_VAR(T), RVD_VAR(W)},
                {{"T", QStringList{"A", "B"}, [this] { return storedA / storedB; }},
                 {"T", QStringList{"A", "C"}, [this] { return storedA * storedC; }},
                 {"W", QStringList{"A"}, [this] { return 1 / storedA; }}});
    }
};

QString LogText()
{
    Ruvududor::CalculatorLog::FlushNow();
    QFile file(Ruvududor::CalculatorLog::LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(SolverEngine, ConflictFreesTheOldestEntry)
{
    AbcSolver s;
    s.SetA(1);
    EXPECT_TRUE(std::isnan(s.C()));
    s.SetB(2);
    EXPECT_DOUBLE_EQ(s.C(), 3);
    EXPECT_EQ(s.RecentlySet, (QStringList{"A", "B"}));

    // C: the first pass may touch neither protected entry; A, the oldest,
    // yields and the second pass computes it.
    s.SetC(10);
    EXPECT_DOUBLE_EQ(s.A(), 8);
    EXPECT_DOUBLE_EQ(s.B(), 2);
    EXPECT_DOUBLE_EQ(s.C(), 10);
    EXPECT_EQ(s.RecentlySet, (QStringList{"B", "C"}));
    EXPECT_TRUE(s.Unsolved().isEmpty());
}

TEST(SolverEngine, FirstPassOfTheConflictComputesNothing)
{
    AbcSolver s;
    s.SetA(1);
    s.SetB(2);
    // Bypass the notification to look at the passes one at a time.
    s.blockSignals(true);
    s.SetC(10);
    s.blockSignals(false);
    EXPECT_EQ(s.SolveOnePass("C"), 0); // A and B are protected, C is not recomputed
    EXPECT_DOUBLE_EQ(s.A(), 1);
    EXPECT_EQ(s.Unsolved(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(s.Solve("C"), 1); // the count of the second pass, which writes A
    EXPECT_DOUBLE_EQ(s.A(), 8);
    EXPECT_EQ(s.RecentlySet, (QStringList{"B", "C"}));
}

TEST(SolverEngine, OutsideDelta)
{
    struct Case {
        double newVal, oldVal;
        bool outside;
    };
    const Case cases[] = {
        // Any change a box could show counts; the last bits of rounding do not.
        {1.0, 1.00005, true},
        {1.0, 1 + 1e-9, true},
        {1.0, 1 + 4e-16, false},
        {100.0, 100.01, true},
        {212.0, 212.0 * (1 + 1e-13), false},
        {0.0, 0.00005, true},
        {0.0, 1e-300, true},
        {0.0, 0.0, false},
        {1.0, NaN, true},
        {0.0, NaN, true},
        {5.0, 5.0, false},
        {-2.0, -2.0001, true},
        {Inf, Inf, false},
        {1e7, 1e7 + 1e-4, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Solver::OutsideDelta(c.newVal, c.oldVal), c.outside)
            << std::setprecision(17) << c.newVal << " vs " << c.oldVal;
}

TEST(SolverEngine, SmallChangeLeavesDependantsAloneButNaNIsAlwaysWritten)
{
    BisectSolver s;
    int yWrites = 0;
    QObject::connect(&s, &EquationSolver::SolverINPC::PropertyChanged, [&](const QString& n) {
        if (n == "Y")
            ++yWrites;
    });
    s.SetX(1000);
    EXPECT_EQ(yWrites, 1);
    EXPECT_DOUBLE_EQ(s.Y(), 2000);
    s.SetX(1000.01); // a change a box shows is written
    EXPECT_EQ(yWrites, 2);
    EXPECT_DOUBLE_EQ(s.Y(), 2000.02);
    s.SetX(1000.01 * (1 + 1e-15)); // within the last bits: Y stays
    EXPECT_EQ(yWrites, 2);
    EXPECT_DOUBLE_EQ(s.Y(), 2000.02);
    s.SetX(NaN); // a NaN input leaves the targets alone and is not unsolved
    EXPECT_DOUBLE_EQ(s.Y(), 2000.02);
    EXPECT_TRUE(s.Unsolved().isEmpty());
}

TEST(SolverEngine, SolveInsideAPassReturnsMinusOne)
{
    AbcSolver s;
    int nested = 0;
    QObject::connect(&s, &EquationSolver::SolverINPC::PropertyChanged, [&](const QString&) {
        if (s.inSolve)
            nested = s.Solve("A");
    });
    s.SetA(1);
    s.SetB(2); // writes C inside a pass
    EXPECT_EQ(nested, -1);
    EXPECT_GE(s.SolveOnePass("A"), 0);
    EXPECT_FALSE(s.inSolve);
}

TEST(SolverEngine, SolveFor)
{
    BisectSolver s;
    s.blockSignals(true);
    s.SetX(3);
    s.SetY(8);
    s.SetZ(4);

    // Increasing and decreasing functions both converge.
    s.inSolve = false;
    EXPECT_NEAR(s.SolveFor("X", "Y", -100, 100), 4, 1e-9);
    EXPECT_DOUBLE_EQ(s.X(), 3); // restored
    EXPECT_FALSE(s.inSolve);
    EXPECT_NEAR(s.SolveFor("X", "Z", -100, 100), 6, 1e-9);
    s.inSolve = true;
    EXPECT_NEAR(s.SolveFor("X", "Z", -100, 100), 6, 1e-9);
    EXPECT_TRUE(s.inSolve); // left as found
    s.inSolve = false;

    // No bracket: the value comes back unchanged and the flag as found.
    EXPECT_DOUBLE_EQ(s.SolveFor("X", "Y", 10, 100), 3);
    EXPECT_DOUBLE_EQ(s.X(), 3);
    EXPECT_FALSE(s.inSolve);
    // A NaN target finds no bracket.
    s.SetY(NaN);
    EXPECT_DOUBLE_EQ(s.SolveFor("X", "Y", -100, 100), 3);
    // No numeric equation for the match.
    EXPECT_DOUBLE_EQ(s.SolveFor("X", "Label", -100, 100), 3);
    EXPECT_DOUBLE_EQ(s.SolveFor("X", "X", -100, 100), 3);
}

TEST(SolverEngine, AnEquationWithNoValueLeavesItsTargetToTheNext)
{
    for (const bool cFirst : {true, false}) {
        SCOPED_TRACE(cFirst);
        TwoWaysSolver s;
        if (cFirst) {
            s.SetC(2);
            s.SetA(3);
        } else {
            s.SetA(3);
            s.SetC(2);
        }
        EXPECT_DOUBLE_EQ(s.T(), 6); // A / B has no value: A · C computes T
        EXPECT_TRUE(s.Unsolved().isEmpty());
    }
}

TEST(SolverEngine, SolveForRefusesABracketEndWithNoValue)
{
    TwoWaysSolver s;
    s.blockSignals(true);
    s.SetA(2);
    s.SetW(0.25);
    // 1 / A is infinite at A = 0: no bracket, A stays.
    EXPECT_DOUBLE_EQ(s.SolveFor("A", "W", 0, 10), 2);
    EXPECT_FALSE(s.inSolve);
    EXPECT_NEAR(s.SolveFor("A", "W", 1, 10), 4, 1e-9);
    // A value that already gives the match stays exactly.
    s.SetA(4);
    EXPECT_EQ(s.SolveFor("A", "W", 1, 10), 4);
    // An infinite match is no target.
    s.SetW(Inf);
    EXPECT_DOUBLE_EQ(s.SolveFor("A", "W", -1, 10), 4);
}

TEST(SolverEngine, TrialWritesStartNoSolve)
{
    BisectSolver s;
    s.SetX(3); // Y 6, Z 7
    s.blockSignals(false);
    const double zBefore = s.Z();
    s.SolveFor("X", "Y", -100, 100);
    EXPECT_DOUBLE_EQ(s.Z(), zBefore);
    EXPECT_DOUBLE_EQ(s.X(), 3);
}

TEST(SolverEngine, PriorityAndRecency)
{
    BisectSolver s; // X, Y, Z in one list
    AbcSolver abc;  // no lists
    EXPECT_EQ(abc.Priority("A"), -1);
    abc.SetRecent("A");
    abc.SetRecent("B");
    abc.SetRecent("A");
    EXPECT_EQ(abc.RecentlySet, (QStringList{"B", "A"}));
    EXPECT_EQ(abc.Priority("B"), 0);
    EXPECT_EQ(abc.Priority("C"), -1);

    s.RecentlySet = {"Q", "Y", "R"};
    EXPECT_EQ(s.Priority("X"), 1); // only an equivalent was set
    EXPECT_EQ(s.Priority("Z"), 1);
    EXPECT_EQ(s.Priority("Q"), 0); // in no list
    s.RecentlySet = {"X", "Q", "Z"};
    EXPECT_EQ(s.Priority("Y"), 2); // the newest equivalent
    EXPECT_EQ(s.Priority("X"), 2);
}

TEST(SolverEngine, EquivListsAdd)
{
    Solver::EquivLists lists;
    lists.Add("a", "b"); // new list 0
    lists.Add("c", "d"); // new list 1
    lists.Add("e", "a"); // joins a's
    EXPECT_EQ(lists.GetCachedEquiv("e"), 0);
    EXPECT_EQ(lists.MaxValue, 2);
    EXPECT_FALSE(lists.AreEquiv(lists.GetCachedEquiv("a"), "c"));
    lists.Add("d", "b"); // merge: b's list takes d's label
    for (const char* n : {"a", "b", "c", "d", "e"})
        EXPECT_EQ(lists.GetCachedEquiv(n), 1) << n;
    const auto before = lists.Map;
    lists.Add("a", "c"); // already one list
    EXPECT_EQ(lists.Map, before);
    EXPECT_EQ(lists.GetCachedEquiv("zz"), -1);
    EXPECT_FALSE(lists.AreEquiv(-1, "zz"));
}

TEST(SolverEngine, NameIsDoubleRules)
{
    BisectSolver s;
    EXPECT_TRUE(s.NameIsDouble("Y"));      // a numeric equation targets it
    EXPECT_TRUE(s.NameIsDouble("X"));      // only an input of numeric equations
    EXPECT_FALSE(s.NameIsDouble("Label")); // a text equation targets it
    EXPECT_FALSE(s.NameIsDouble("Nowhere"));
    // An equation's first target decides.
    s.Equations.prepend(Solver::Equation("Y", "X", EquationSolver::EquationFunctionString([] { return QString(); })));
    EXPECT_FALSE(s.NameIsDouble("Y"));
}

TEST(SolverEngine, TextEquationsWriteOnADifference)
{
    BisectSolver s;
    int labelWrites = 0;
    QObject::connect(&s, &EquationSolver::SolverINPC::PropertyChanged, [&](const QString& n) {
        if (n == "Label")
            ++labelWrites;
    });
    s.SetX(2);
    EXPECT_EQ(s.Label(), "y=4");
    EXPECT_EQ(labelWrites, 1);
    EXPECT_FALSE(s.SolveEquation(s.Equations[2]));
    EXPECT_EQ(labelWrites, 1);
}

TEST(SolverEngine, UnknownNameLogsOnceReadsNaNIgnoresWrites)
{
    Ruvududor::CalculatorLog::Restart();
    AbcSolver s;
    s.SetA(1);
    EXPECT_TRUE(std::isnan(s.GetByNameDouble("Nope")));
    EXPECT_TRUE(s.GetByNameString("Nope").isEmpty());
    s.SetByName("Nope", 5.0);
    s.SetByName("Nope", QStringLiteral("x"));
    s.SetByName("Other", 1.0);
    EXPECT_DOUBLE_EQ(s.A(), 1);
    const QString log = LogText();
    EXPECT_EQ(log.count("\"Nope\""), 1) << log.toStdString();
    EXPECT_EQ(log.count("\"Other\""), 1);

    // An equation whose target is no variable: read NaN, the write is lost.
    s.Equations.append(Solver::Equation("Ghost", "A", [] { return 4.0; }));
    EXPECT_TRUE(s.SolveEquation(s.Equations.back()));
    EXPECT_NO_FATAL_FAILURE(s.Solve("A"));
    Ruvududor::CalculatorLog::Restart();
}

TEST(SolverEngine, BoxTextKeepsTheFirstThreeDigits)
{
    using Ruvududor::platform::Culture;
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.50"},
        {212, "212.00"},
        {5000.0001, "5000.00"},
        {12345.678, "12345.68"},
        {0.1, "0.10"},
        {0.25, "0.25"},
        {0.005, "0.005"},
        {-0.005, "-0.005"},
        {0.001, "0.001"},
        {0.123456, "0.123"},
        {0.07177346, "0.0718"},
        {0.0001234, "0.000123"},
        {0.009999, "0.01"},
        {1e-10, "0.0000000001"},
        {1.5e-12, "1.5E-12"},
        {1e308, "1E+308"},
        {1e15, "1E+15"},
        {999999999999999, "999999999999999.00"},
        {0, "0.00"},
        {NaN, "NaN"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(EquationSolver::SolverINPC::BoxText(value, Culture::EnUS()).toStdString(), text) << value;
    EXPECT_EQ(EquationSolver::SolverINPC::BoxText(Inf, Culture::EnUS()),
              Ruvududor::platform::NumberFormat::Format(Inf, u"F2", Culture::EnUS()));
    EXPECT_EQ(EquationSolver::SolverINPC::BoxText(0.005, Culture::DeDE()).toStdString(), "0,005");
    EXPECT_EQ(EquationSolver::SolverINPC::BoxText(98.6, Culture::DeDE()).toStdString(), "98,60");
}
