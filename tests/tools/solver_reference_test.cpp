// Reference values worked out by hand from the closed formulas: Ohm's law
// and power, level-payment loans, compound growth, the weighted cost of
// capital. Each case types its entries in order into a fresh solver, as a
// freshly loaded page would.
#include "solvers/ElectricalSolvers.h"
#include "solvers/FinancialSolvers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace Ruvududor;

namespace {

using Entries = std::vector<std::pair<const char*, double>>;

// One page session: typed is applied front to back, and expected is read only after the last
// entry, so intermediate results are not checked. The order of typed matters, because the engine
// lets the oldest entry yield when entries conflict.
struct ReferenceCase {
    const char* what;
    Entries typed;
    Entries expected;
};

// Builds a new SolverType for each case, so no value or recency leaks from one case to the next.
// Variables are reached by name, which lets one runner serve solvers with different members.
template <typename SolverType>
void RunCases(const std::vector<ReferenceCase>& cases, bool freshPage)
{
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        SolverType s;
        // Drops any names recorded during construction, so that a default does not count as a
        // recent entry and compete with the ones the case types.
        if (freshPage)
            s.RecentlySet.clear();
        for (const auto& [name, value] : c.typed) {
            // An entry equal to the present value is skipped entirely and does not become recent
            // either. An unset variable holds NaN, which differs from every number, so its first
            // entry is written.
            if (s.GetByNameDouble(name) != value) {
                s.SetByName(name, value);
                s.SetRecent(name);
            }
        }
        for (const auto& [name, value] : c.expected) {
            const double got = s.GetByNameDouble(name);
            // NaN as an expected value means the variable must have no value; it needs its own
            // branch because a comparison with NaN fails even when both sides are NaN. Numbers get
            // a relative tolerance of 1e-9, with 1e-12 added so that an expected 0 still has some
            // room: 100000 may be off by about 1e-4.
            if (std::isnan(value))
                EXPECT_TRUE(std::isnan(got)) << name << " = " << got;
            else
                EXPECT_NEAR(got, value, std::fabs(value) * 1e-9 + 1e-12) << name;
        }
    }
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The same pair is typed in both orders for watts and volts, and must give the same result: 60 /
// 120 = 0.5 A and 120 / 0.5 = 240 Ω. With 100 W and 4 Ω the roots are √400 = 20 V and √25 = 5 A.
// Milliamps alone fix only the amps, so the rest stay NaN.
TEST(SolverReference, OhmsLawAndPower)
{
    // V = I R, P = V I; from P and R: V = √(P R), I = √(P / R).
    RunCases<ElectricalEngineeringVIRSolver>(
        {
            {"V then R", {{"Volts", 12}, {"Ohms", 4}}, {{"Amps", 3}, {"MilliAmps", 3000}, {"Watts", 36}}},
            {"P then V", {{"Watts", 60}, {"Volts", 120}}, {{"Amps", 0.5}, {"MilliAmps", 500}, {"Ohms", 240}}},
            {"V then P", {{"Volts", 120}, {"Watts", 60}}, {{"Amps", 0.5}, {"MilliAmps", 500}, {"Ohms", 240}}},
            {"P then I", {{"Watts", 60}, {"Amps", 0.5}}, {{"Volts", 120}, {"Ohms", 240}, {"MilliAmps", 500}}},
            {"P then mA", {{"Watts", 60}, {"MilliAmps", 500}}, {{"Volts", 120}, {"Ohms", 240}}},
            {"R then P", {{"Ohms", 240}, {"Watts", 60}}, {{"Volts", 120}, {"Amps", 0.5}, {"MilliAmps", 500}}},
            {"P then R", {{"Watts", 100}, {"Ohms", 4}}, {{"Volts", 20}, {"Amps", 5}, {"MilliAmps", 5000}}},
            {"mA alone", {{"MilliAmps", 500}}, {{"Amps", 0.5}, {"Volts", NaN}, {"Watts", NaN}, {"Ohms", NaN}}},
            {"I then R", {{"Amps", 2}, {"Ohms", 50}}, {{"Volts", 100}, {"Watts", 200}}},
        },
        true);
}

// Several cases lean on the solver's starting values: the case without interest expects 100000 /
// 360, though neither number is typed. The yearly percentage becomes a monthly fraction, 6 / 100 /
// 12 = 0.005, and 15 years become 180 payments.
TEST(SolverReference, Mortgage)
{
    // Payment = P i / (1 − (1 + i)^−n); with no interest P / n.
    RunCases<FinancialMortgageSolver>(
        {
            {"6 % a year", {{"InterestPerYear", 6}}, {{"Interest", 0.005}, {"Payment", 599.5505251527569}}},
            {"6 % over 15 years",
             {{"InterestPerYear", 6}, {"YearsOfPayments", 15}},
             {{"NPayments", 180}, {"Payment", 843.8568280484624}, {"Principle", 100000}, {"Interest", 0.005}}},
            {"no interest", {{"Interest", 0}}, {{"Payment", 100000.0 / 360}}},
            {"4.8 % over 10 years",
             {{"InterestPerYear", 4.8}, {"YearsOfPayments", 10}},
             {{"Interest", 0.004}, {"Payment", 1050.9062349014878}}},
            // A term of 0 has no payment: the typed rate stays, the payment
            // is not made infinite.
            {"term of 0",
             {{"InterestPerYear", 6}, {"YearsOfPayments", 0}},
             {{"InterestPerYear", 6}, {"Interest", 0.005}, {"YearsOfPayments", 0}, {"NPayments", 0}}},
        },
        true);

    // Repeats the term of 0 by hand, because the table can express a number or NaN but not "any
    // finite value". With n = 0 the divisor 1 − (1 + i)^0 is 0, and without interest P / n divides
    // by 0 as well. PaymentFor answers NaN in both cases, while the solver's own Payment must
    // remain finite.
    FinancialMortgageSolver m;
    m.RecentlySet.clear();
    m.SetInterestPerYear(6);
    m.SetRecent("InterestPerYear");
    m.SetYearsOfPayments(0);
    m.SetRecent("YearsOfPayments");
    EXPECT_TRUE(std::isfinite(m.Payment()));
    EXPECT_TRUE(std::isnan(FinancialMortgageSolver::PaymentFor(0.005, 0, 100000)));
    EXPECT_TRUE(std::isnan(FinancialMortgageSolver::PaymentFor(0, 0, 100000)));
}

// For the first case the ratio is 200 / 100 = 2 and its tenth root less 1 gives 0.0718. The loss
// goes 200 to 50 in two years: √0.25 = 0.5, hence −50 %. Years alone leave the rest NaN, so this
// solver starts without usable amounts.
TEST(SolverReference, GrowthRate)
{
    // End = Start (1 + r)^n.
    RunCases<FinancialCAGRSolver>(
        {
            {"100 to 200 in 10 years",
             {{"StartingValue", 100}, {"EndingValue", 200}, {"NYears", 10}},
             {{"ValueRatio", 2}, {"CAGR", 0.07177346253629313}, {"CAGRPercent", 7.177346253629313}}},
            {"10 years at 5 % from 1000",
             {{"NYears", 10}, {"CAGRPercent", 5}, {"StartingValue", 1000}},
             {{"CAGR", 0.05},
              {"CAGRPercent", 5},
              {"ValueRatio", 1.628894626777442},
              {"EndingValue", 1628.894626777442}}},
            {"start first",
             {{"StartingValue", 1000}, {"NYears", 10}, {"CAGRPercent", 5}},
             {{"EndingValue", 1628.894626777442}}},
            {"years alone", {{"NYears", 10}}, {{"CAGRPercent", NaN}, {"CAGR", NaN}, {"EndingValue", NaN}}},
            {"a loss", {{"StartingValue", 200}, {"EndingValue", 50}, {"NYears", 2}}, {{"CAGRPercent", -50}}},
        },
        true);
}

// For 600/400 the shares are 0.6 and 0.4: 0.6 · 10 + 0.4 · 5 · 0.75 = 6 + 1.5 = 7.5. Rates are
// typed and returned as percentages, not fractions. A debt of 0 is a real entry and gives 12,
// whereas rates that were never typed leave the result NaN.
TEST(SolverReference, WeightedCostOfCapital)
{
    // WACC = E/V Re + D/V Rd (1 − t).
    RunCases<FinancialWACCSolver>(
        {
            {"600/400",
             {{"EquityValue", 600}, {"DebtValue", 400}, {"CostOfEquity", 10}, {"CostOfDebt", 5}, {"TaxRate", 25}},
             {{"WACC", 7.5}}},
            {"no debt",
             {{"EquityValue", 1000}, {"DebtValue", 0}, {"CostOfEquity", 12}, {"CostOfDebt", 6}, {"TaxRate", 30}},
             {{"WACC", 12}}},
            {"half and half",
             {{"EquityValue", 50}, {"DebtValue", 50}, {"CostOfEquity", 8}, {"CostOfDebt", 4}, {"TaxRate", 50}},
             {{"WACC", 5}}},
            {"not all typed", {{"EquityValue", 600}, {"DebtValue", 400}}, {{"WACC", NaN}}},
        },
        true);
}
