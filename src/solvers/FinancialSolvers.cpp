/*
 * Sets up three independent solvers from equations over their stored fields. The mortgage solver
 * has one closed formula, PaymentFor, and finds rate, number of payments or loan amount by
 * searching for the value at which that formula yields the stored payment. The growth solver works
 * through the ratio of end to start value, and the capital cost solver computes a single result
 * from five inputs.
 */
#include "solvers/FinancialSolvers.h"

#include <cmath>
#include <limits>

namespace Ruvududor {

using EquationSolver::Declare;
using Names = QStringList;

// Level payment that pays off P in n periods at rate i per period, i being a fraction. For i =
// 0.01, n = 12 and P = 1000 the divisor is (1 - 0.8874) / 0.01 = 11.255 and the payment 88.85.
double FinancialMortgageSolver::PaymentFor(double i, double n, double P)
{
    // No payments have no payment: the infinities of P / 0 would look like
    // a bracket end to the searches.
    if (n == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // Near a zero rate the annuity formula tends to 0/0, so the loan is simply split evenly:
    // 100000 over 360 payments is 277.78. A NaN rate is treated as zero.
    const double payment = std::fabs(i) <= 0.00001 || std::isnan(i) ? P / n : P / ((1 - std::pow(1 + i, -n)) / i);
    // The search brackets reach rates far below -1, where pow can give NaN or overflow; such
    // results become NaN as well.
    return std::isfinite(payment) ? payment : std::numeric_limits<double>::quiet_NaN();
}

FinancialMortgageSolver::FinancialMortgageSolver()
{
    // These go straight into the fields without any equation running, so related values must agree
    // by hand: 360 payments are 30 years of 12.
    storedInterest = 0;
    storedInterestPerYear = 0;
    storedPayment = 0;
    storedNPayments = 360;
    storedYearsOfPayments = 30;
    storedPrinciple = 100000;
    // Years and yearly rate are only other views of NPayments and Interest: 6 % a year is 6 / 100
    // / 12 = 0.005 a period. Not every payment has a solution: at that rate a loan of 100000 bears
    // 500 of interest a period, so a payment of 500 never pays it off and no NPayments fits.
    Declare(*this,
            {RVD_VAR(Interest), RVD_VAR(InterestPerYear), RVD_VAR(Payment), RVD_VAR(NPayments),
             RVD_VAR(YearsOfPayments), RVD_VAR(Principle)},
            {
                {"Payment", Names{"Interest", "NPayments", "Principle"},
                 [this] { return PaymentFor(storedInterest, storedNPayments, storedPrinciple); }},
                {"Interest", Names{"Payment", "NPayments", "Principle"},
                 [this] { return SolveFor("Interest", "Payment", InterestMin, InterestMax); }},
                {"NPayments", Names{"Payment", "Interest", "Principle"},
                 [this] { return SolveFor("NPayments", "Payment", NPaymentsMin, NPaymentsMax); }},
                // A bracket up to 1e12: with one up to a million, a payment for a larger
                // loan drove the rate instead (the principal found no crossing).
                {"Principle", Names{"Payment", "Interest", "NPayments"},
                 [this] { return SolveFor("Principle", "Payment", PrincipleMin, PrincipleMax); }},
                {"Interest", "InterestPerYear", [this] { return storedInterestPerYear / 100 / 12; }},
                {"InterestPerYear", "Interest", [this] { return storedInterest * 12 * 100; }},
                {"NPayments", "YearsOfPayments", [this] { return storedYearsOfPayments * 12; }},
                {"YearsOfPayments", "NPayments", [this] { return storedNPayments / 12; }},
            });
    // Solves at once: the payment and yearly rate for 5 % a period.
    SetInterest(0.05);
}

FinancialCAGRSolver::FinancialCAGRSolver()
{
    // No value until typed: a 0 would count as an entry.
    storedStartingValue = storedEndingValue = storedValueRatio = storedNYears = storedCAGR = storedCAGRPercent =
        std::numeric_limits<double>::quiet_NaN();
    // ValueRatio links the two values to the growth rate. From 100 to 200 in 10 years the ratio is
    // 2, CAGR is 2^(1/10) - 1 = 0.0718 and CAGRPercent 7.18. NYears is input only, as no equation
    // has it as target.
    Declare(*this,
            {RVD_VAR(StartingValue), RVD_VAR(EndingValue), RVD_VAR(ValueRatio), RVD_VAR(NYears), RVD_VAR(CAGR),
             RVD_VAR(CAGRPercent)},
            {
                {"CAGR", Names{"ValueRatio", "NYears"},
                 [this] { return std::pow(storedValueRatio, 1 / storedNYears) - 1; }},
                {"ValueRatio", Names{"CAGR", "NYears"}, [this] { return std::pow(1 + storedCAGR, storedNYears); }},
                {"ValueRatio", Names{"StartingValue", "EndingValue"},
                 [this] { return storedEndingValue / storedStartingValue; }},
                {"StartingValue", Names{"ValueRatio", "EndingValue"},
                 [this] { return storedEndingValue / storedValueRatio; }},
                {"EndingValue", Names{"ValueRatio", "StartingValue"},
                 [this] { return storedValueRatio * storedStartingValue; }},
                {"CAGRPercent", "CAGR", [this] { return storedCAGR * 100; }},
                {"CAGR", "CAGRPercent", [this] { return storedCAGRPercent / 100; }},
            });
}

FinancialWACCSolver::FinancialWACCSolver()
{
    // A NaN carries through the arithmetic, so the formula has no number to give until all five
    // inputs do.
    storedEquityValue = storedDebtValue = storedCostOfEquity = storedCostOfDebt = storedTaxRate = storedWACC =
        std::numeric_limits<double>::quiet_NaN();
    Declare(*this,
            {RVD_VAR(EquityValue), RVD_VAR(DebtValue), RVD_VAR(CostOfEquity), RVD_VAR(CostOfDebt), RVD_VAR(TaxRate),
             RVD_VAR(WACC)},
            {
                {"WACC", Names{"EquityValue", "DebtValue", "CostOfEquity", "CostOfDebt", "TaxRate"},
                 [this] {
                     const double v = storedDebtValue + storedEquityValue;
                     // Rates go in and come out in per cent, and the tax rate reduces the debt
                     // share only. Equity 600 at 10 and debt 400 at 5 with tax 20 give 100 * (0.05
                     // * 0.4 * 0.8 + 0.1 * 0.6) = 7.6.
                     return 100 * ((storedCostOfDebt / 100) * (storedDebtValue / v) * (1 - storedTaxRate / 100) +
                                   (storedCostOfEquity / 100) * (storedEquityValue / v));
                 }},
            });
}

} // namespace Ruvududor
