// Geometry, finance, electrical and heart-rate solvers: entries in order and what they give.
#include "solvers/ElectricalSolvers.h"
#include "solvers/FinancialSolvers.h"
#include "solvers/GeometrySolvers.h"
#include "solvers/HealthSolvers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Ruvududor;

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
}

TEST(GeometrySolvers, SlopeTheOldestEntryYields)
{
    GeometrySlopeSolver s;
    s.SetM(2);
    s.SetB(1);
    s.SetX(3);
    EXPECT_DOUBLE_EQ(s.Y(), 7);
    EXPECT_DOUBLE_EQ(s.M(), 2);
    EXPECT_DOUBLE_EQ(s.B(), 1);
    // The line is y = m * x + b. M was entered first, so it is the one that yields: (11 - 1) / 3,
    // with B and X kept.
    s.SetY(11);
    EXPECT_DOUBLE_EQ(s.M(), 10.0 / 3);
    EXPECT_DOUBLE_EQ(s.B(), 1);
    EXPECT_DOUBLE_EQ(s.X(), 3);
    EXPECT_DOUBLE_EQ(s.Y(), 11);
}

TEST(GeometrySolvers, SlopeDivisionsByZero)
{
    GeometrySlopeSolver s;
    s.SetY(5);
    s.SetB(1);
    s.SetX(0);
    // (5 - 1) / 0 is infinity under IEEE rules and is passed on as it is.
    EXPECT_EQ(s.M(), Inf);

    GeometrySlopeSolver t;
    t.SetY(1);
    t.SetB(1);
    t.SetX(0);
    // NaN equals nothing, itself included, so only isnan can check it.
    EXPECT_TRUE(std::isnan(t.M())); // 0/0
}

TEST(GeometrySolvers, Circle)
{
    GeometryCircleSolver c;
    c.SetRadius(2);
    EXPECT_DOUBLE_EQ(c.Diameter(), 4);
    // At radius 2 the circumference 2 * pi * 2 and the area pi * 2 * 2 are both 4 * pi.
    EXPECT_DOUBLE_EQ(c.Circumference(), 12.566370614359172);
    EXPECT_DOUBLE_EQ(c.Area(), 12.566370614359172);
    c.SetArea(-1); // a negative area has no radius
    EXPECT_DOUBLE_EQ(c.Radius(), 2);
    c.SetArea(10);
    // The square root of 10 / pi. The refused area before it does not stop a later valid one from
    // being solved.
    EXPECT_DOUBLE_EQ(c.Radius(), 1.7841241161527712);
}

// A 3-4-5 triangle: the area is 3 * 4 / 2 and the bottom angle is atan2(far, bottom), so the two
// angles add up to 90 degrees. Both orders of entry must give the same results.
TEST(GeometrySolvers, RightTriangleInEitherOrder)
{
    for (const bool bottomFirst : {true, false}) {
        SCOPED_TRACE(bottomFirst);
        GeometryRightTriangleSolver t;
        if (bottomFirst) {
            t.SetBottom(3);
            t.SetFar(4);
        } else {
            t.SetFar(4);
            t.SetBottom(3);
        }
        EXPECT_DOUBLE_EQ(t.Hypotenuse(), 5);
        EXPECT_DOUBLE_EQ(t.Area(), 6);
        EXPECT_NEAR(t.BottomAngleDegrees(), 53.1301, 1e-4);
        EXPECT_NEAR(t.FarAngleDegrees(), 36.8699, 1e-4);
        EXPECT_NEAR(t.BottomAngleRadians(), 0.927295, 1e-6);
        EXPECT_NEAR(t.FarAngleRadians(), 0.643501, 1e-6);
    }
    GeometryRightTriangleSolver t;
    t.SetBottom(3);
    t.SetFar(4);
    // A third side makes the oldest entry, Bottom, yield: sqrt(100 - 16) is about 9.165. The area
    // then becomes 9.165 * 4 / 2, about 18.33.
    t.SetHypotenuse(10);
    EXPECT_DOUBLE_EQ(t.Bottom(), std::sqrt(84.0));
    EXPECT_DOUBLE_EQ(t.Far(), 4);
    EXPECT_NEAR(t.Area(), 18.3303, 1e-4);
    EXPECT_NEAR(t.BottomAngleDegrees(), std::atan2(4, std::sqrt(84.0)) * 180 / M_PI, 1e-9);

    t.SetFarAngleDegrees(10); // an output only: nothing follows
    EXPECT_DOUBLE_EQ(t.Far(), 4);
    EXPECT_DOUBLE_EQ(t.Hypotenuse(), 10);
}

// A leg longer than the hypotenuse gives 25 - 36 = -11 under the root. The NaN spreads from the
// missing side to the area and the angle instead of stale values staying behind.
TEST(GeometrySolvers, RightTriangleImpossibleSides)
{
    GeometryRightTriangleSolver t;
    t.SetHypotenuse(5);
    t.SetFar(6);
    EXPECT_TRUE(std::isnan(t.Bottom()));
    EXPECT_TRUE(std::isnan(t.Area()));
    EXPECT_TRUE(std::isnan(t.BottomAngleDegrees()));
}

namespace {
// As a freshly loaded page: the binder forgets the constructor's entry.
struct FreshMortgage : FinancialMortgageSolver {
    // Runs after the base constructor has solved, so the 100000 principal and 360 payments remain
    // and only the order of entries is forgotten. What yields next then depends on the test's own
    // entries alone.
    FreshMortgage() { RecentlySet.clear(); }
};
} // namespace

// Interest is a fraction per monthly payment, InterestPerYear a yearly percentage: 0.05 * 12 * 100
// = 60. At that rate the payment is hardly more than the interest on 100000, which is 5000.
TEST(FinanceSolvers, MortgageConstructorSolves)
{
    FinancialMortgageSolver m;
    EXPECT_DOUBLE_EQ(m.Interest(), 0.05);
    EXPECT_NEAR(m.Payment(), 5000.0001, 1e-4);
    EXPECT_DOUBLE_EQ(m.InterestPerYear(), 60);
    EXPECT_DOUBLE_EQ(m.NPayments(), 360);
    EXPECT_DOUBLE_EQ(m.Principle(), 100000);
    EXPECT_DOUBLE_EQ(m.YearsOfPayments(), 30);
}

// The annuity formula divides by the rate and would end in 0/0 at zero. Rates from -0.00001 to
// 0.00001, the ends included, and NaN therefore use principal / payments, 277.78 here; 0.000011 is
// already past the limit.
TEST(FinanceSolvers, MortgagePaymentFormula)
{
    EXPECT_DOUBLE_EQ(FinancialMortgageSolver::PaymentFor(0.00001, 360, 100000), 100000.0 / 360);
    EXPECT_DOUBLE_EQ(FinancialMortgageSolver::PaymentFor(-0.00001, 360, 100000), 100000.0 / 360);
    EXPECT_DOUBLE_EQ(FinancialMortgageSolver::PaymentFor(std::nan(""), 360, 100000), 100000.0 / 360);
    const double closed = 100000 / ((1 - std::pow(1.000011, -360)) / 0.000011);
    EXPECT_DOUBLE_EQ(FinancialMortgageSolver::PaymentFor(0.000011, 360, 100000), closed);
    // Makes sure the two formulas differ at this rate; otherwise the check before it could not
    // tell which one was used.
    EXPECT_NE(closed, 100000.0 / 360);

    FreshMortgage m;
    m.SetInterest(0);
    EXPECT_NEAR(m.Payment(), 277.78, 0.005);
    FreshMortgage y;
    y.SetInterestPerYear(0);
    EXPECT_NEAR(y.Payment(), 277.78, 0.005);
}

TEST(FinanceSolvers, MortgageRateThenTerm)
{
    FreshMortgage m;
    // 6 percent a year is 6 / 100 / 12 = 0.005 a month. Changing the term afterwards moves only
    // the number of payments and the payment; rate and principal stay.
    m.SetInterestPerYear(6);
    EXPECT_DOUBLE_EQ(m.Interest(), 0.005);
    EXPECT_NEAR(m.Payment(), 599.55, 0.005);
    m.SetYearsOfPayments(15);
    EXPECT_DOUBLE_EQ(m.NPayments(), 180);
    EXPECT_NEAR(m.Payment(), 843.86, 0.005);
    EXPECT_DOUBLE_EQ(m.Interest(), 0.005);
    EXPECT_DOUBLE_EQ(m.Principle(), 100000);
}

TEST(FinanceSolvers, MortgagePaymentFindsTheRate)
{
    FreshMortgage m;
    // With no earlier entry to respect, the rate is what yields. It is checked by putting it back
    // into PaymentFor, which must return 1000.
    m.SetPayment(1000);
    EXPECT_NEAR(m.Interest(), 0.00969, 5e-6);
    EXPECT_NEAR(m.InterestPerYear(), 11.63, 0.005);
    EXPECT_DOUBLE_EQ(m.NPayments(), 360);
    EXPECT_DOUBLE_EQ(m.Principle(), 100000);
    EXPECT_NEAR(FinancialMortgageSolver::PaymentFor(m.Interest(), 360, 100000), 1000, 1e-6);
}

TEST(FinanceSolvers, MortgageLargePrincipalIsFound)
{
    // With a bracket that ended at a million the principal stayed 100000
    // and the rate went to 115.97 %/yr.
    FreshMortgage m;
    // Rate and term are entered before the payment, so the principal is left to move: 9664.56 * (1
    // - 1.005^-300) / 0.005 is about 1500006.
    m.SetInterestPerYear(6);
    m.SetYearsOfPayments(25);
    m.SetPayment(9664.56);
    EXPECT_NEAR(m.Principle(), 1500006, 5);
    EXPECT_NEAR(m.InterestPerYear(), 6, 1e-9);
    EXPECT_DOUBLE_EQ(m.NPayments(), 300);
}

TEST(FinanceSolvers, CAGR)
{
    FinancialCAGRSolver c;
    c.SetStartingValue(100);
    c.SetEndingValue(200);
    c.SetNYears(10);
    EXPECT_DOUBLE_EQ(c.ValueRatio(), 2);
    EXPECT_NEAR(c.CAGR(), 0.0718, 1e-4);
    EXPECT_NEAR(c.CAGRPercent(), 7.18, 0.005);
    // Doubling in 10 years: the tenth root of 2, less 1, as a percentage.
    EXPECT_NEAR(c.CAGRPercent(), 100 * (std::pow(2, 0.1) - 1), 1e-9);
}

TEST(FinanceSolvers, WACC)
{
    FinancialWACCSolver w;
    w.SetEquityValue(600);
    w.SetDebtValue(400);
    w.SetCostOfEquity(10);
    w.SetCostOfDebt(5);
    w.SetTaxRate(25);
    // 0.6 * 10 + 0.4 * 5 * (1 - 0.25) = 6 + 1.5. The tax rate lowers the cost of debt only, so
    // without debt the result is the cost of equity.
    EXPECT_DOUBLE_EQ(w.WACC(), 7.5);
    w.SetDebtValue(0);
    EXPECT_DOUBLE_EQ(w.WACC(), 10);
    w.SetEquityValue(0); // 0/0: NaN keeps the last result
    EXPECT_DOUBLE_EQ(w.WACC(), 10);
}

TEST(ElectricalSolvers, OhmsLaw)
{
    ElectricalEngineeringVIRSolver v;
    v.SetVolts(12);
    v.SetOhms(4);
    EXPECT_DOUBLE_EQ(v.Amps(), 3);
    EXPECT_DOUBLE_EQ(v.MilliAmps(), 3000);
    EXPECT_DOUBLE_EQ(v.Watts(), 36);

    ElectricalEngineeringVIRSolver m;
    m.SetMilliAmps(500);
    EXPECT_DOUBLE_EQ(m.Amps(), 0.5);
    // A current alone fixes only its own two units; the others stay NaN, meaning not known, until
    // a second quantity is entered.
    EXPECT_TRUE(std::isnan(m.Volts()));
    EXPECT_TRUE(std::isnan(m.Ohms()));
    EXPECT_TRUE(std::isnan(m.Watts()));

    ElectricalEngineeringVIRSolver z;
    z.SetVolts(12);
    z.SetOhms(0);
    EXPECT_EQ(z.Amps(), Inf);
}

TEST(ElectricalSolvers, ResistorAndCapacitorSums)
{
    ElectricalEngineeringResistorSolver r;
    EXPECT_DOUBLE_EQ(r.Series(), 0);
    // With no resistor entered, the parallel value is the largest double rather than infinity. Two
    // of 100 then give 1 / (1/100 + 1/100) = 50, and a 0 takes the whole to 0.
    EXPECT_EQ(r.Parallel(), std::numeric_limits<double>::max());
    r.SetS1(100);
    EXPECT_DOUBLE_EQ(r.Series(), 100);
    r.SetS3(20);
    EXPECT_DOUBLE_EQ(r.Series(), 120);
    r.SetP1(100);
    EXPECT_DOUBLE_EQ(r.Parallel(), 100);
    r.SetP2(100);
    EXPECT_DOUBLE_EQ(r.Parallel(), 50);
    r.SetP3(0);
    EXPECT_DOUBLE_EQ(r.Parallel(), 0);

    // Capacitors mirror resistors: parallel ones add up and series ones combine by reciprocals. An
    // unset series value is the largest double, so its reciprocal adds next to nothing.
    ElectricalEngineeringCapacitorSolver c;
    EXPECT_EQ(c.S1(), std::numeric_limits<double>::max());
    c.SetP1(10);
    c.SetP2(22);
    EXPECT_DOUBLE_EQ(c.Parallel(), 32);
    c.SetS1(10);
    EXPECT_DOUBLE_EQ(c.Series(), 10);
    c.SetS2(10);
    EXPECT_DOUBLE_EQ(c.Series(), 5);
    c.SetS3(0);
    EXPECT_DOUBLE_EQ(c.Series(), 0);
}

// The maximum is 220 minus the age, and the zones are 50, 70 and 85 percent of it: 90, 126 and 153
// for 180. The 70 percent edge is shared by both zones, so two variables must match.
TEST(HealthSolvers, HeartRateZones)
{
    HealthIdealHeartRateSolver h;
    h.SetAge(40);
    EXPECT_DOUBLE_EQ(h.MaxHeartRate(), 180);
    EXPECT_DOUBLE_EQ(h.ModerateLowHeartRate(), 90);
    EXPECT_DOUBLE_EQ(h.ModerateHighHeartRate(), 126);
    EXPECT_DOUBLE_EQ(h.VigorousLowHeartRate(), 126);
    EXPECT_DOUBLE_EQ(h.VigorousHighHeartRate(), 153);
    // Any zone edge solves backwards: 100 / 0.5 = 200, hence age 20, and the other edges follow.
    h.SetModerateLowHeartRate(100);
    EXPECT_DOUBLE_EQ(h.MaxHeartRate(), 200);
    EXPECT_DOUBLE_EQ(h.Age(), 20);
    EXPECT_DOUBLE_EQ(h.ModerateHighHeartRate(), 140);
    EXPECT_DOUBLE_EQ(h.VigorousLowHeartRate(), 140);
    EXPECT_DOUBLE_EQ(h.VigorousHighHeartRate(), 170);
    EXPECT_DOUBLE_EQ(h.ModerateLowHeartRate(), 100);

    HealthIdealHeartRateSolver v;
    v.SetVigorousHighHeartRate(170);
    EXPECT_DOUBLE_EQ(v.MaxHeartRate(), 200);
    EXPECT_DOUBLE_EQ(v.Age(), 20);
    EXPECT_DOUBLE_EQ(v.ModerateLowHeartRate(), 100);
    EXPECT_DOUBLE_EQ(v.ModerateHighHeartRate(), 140);
    EXPECT_DOUBLE_EQ(v.VigorousLowHeartRate(), 140);
    EXPECT_DOUBLE_EQ(v.VigorousHighHeartRate(), 170);

    HealthIdealHeartRateSolver old;
    old.SetAge(230);
    // Nothing is clamped: 220 - 230 = -10, and 85 percent of that is -8.5.
    EXPECT_DOUBLE_EQ(old.MaxHeartRate(), -10);
    EXPECT_DOUBLE_EQ(old.VigorousHighHeartRate(), -8.5);
}
