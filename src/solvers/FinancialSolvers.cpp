#include "solvers/FinancialSolvers.h"

#include <cmath>
#include <limits>

namespace Ruvududor {

using EquationSolver::Declare;
using Names = QStringList;

double FinancialMortgageSolver::PaymentFor(double i, double n, double P)
{
    // No payments have no payment: the infinities of P / 0 would look like
    // a bracket end to the searches.
    if (n == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double payment = std::fabs(i) <= 0.00001 || std::isnan(i) ? P / n : P / ((1 - std::pow(1 + i, -n)) / i);
    return std::isfinite(payment) ? payment : std::numeric_limits<double>::quiet_NaN();
}

FinancialMortgageSolver::FinancialMortgageSolver()
{
    _Interest = 0;
    _InterestPerYear = 0;
    _Payment = 0;
    _NPayments = 360;
    _YearsOfPayments = 30;
    _Principle = 100000;
    Declare(*this,
            {RVD_VAR(Interest), RVD_VAR(InterestPerYear), RVD_VAR(Payment), RVD_VAR(NPayments),
             RVD_VAR(YearsOfPayments), RVD_VAR(Principle)},
            {
                {"Payment", Names{"Interest", "NPayments", "Principle"},
                 [this] { return PaymentFor(_Interest, _NPayments, _Principle); }},
                {"Interest", Names{"Payment", "NPayments", "Principle"},
                 [this] { return SolveFor("Interest", "Payment", InterestMin, InterestMax); }},
                {"NPayments", Names{"Payment", "Interest", "Principle"},
                 [this] { return SolveFor("NPayments", "Payment", NPaymentsMin, NPaymentsMax); }},
                // A bracket up to 1e12: with one up to a million, a payment for a larger
                // loan drove the rate instead (the principal found no crossing).
                {"Principle", Names{"Payment", "Interest", "NPayments"},
                 [this] { return SolveFor("Principle", "Payment", PrincipleMin, PrincipleMax); }},
                {"Interest", "InterestPerYear", [this] { return _InterestPerYear / 100 / 12; }},
                {"InterestPerYear", "Interest", [this] { return _Interest * 12 * 100; }},
                {"NPayments", "YearsOfPayments", [this] { return _YearsOfPayments * 12; }},
                {"YearsOfPayments", "NPayments", [this] { return _NPayments / 12; }},
            });
    // Solves at once: the payment and yearly rate for 5 % a period.
    SetInterest(0.05);
}

FinancialCAGRSolver::FinancialCAGRSolver()
{
    // No value until typed: a 0 would count as an entry.
    _StartingValue = _EndingValue = _ValueRatio = _NYears = _CAGR = _CAGRPercent =
        std::numeric_limits<double>::quiet_NaN();
    Declare(*this,
            {RVD_VAR(StartingValue), RVD_VAR(EndingValue), RVD_VAR(ValueRatio), RVD_VAR(NYears), RVD_VAR(CAGR),
             RVD_VAR(CAGRPercent)},
            {
                {"CAGR", Names{"ValueRatio", "NYears"}, [this] { return std::pow(_ValueRatio, 1 / _NYears) - 1; }},
                {"ValueRatio", Names{"CAGR", "NYears"}, [this] { return std::pow(1 + _CAGR, _NYears); }},
                {"ValueRatio", Names{"StartingValue", "EndingValue"}, [this] { return _EndingValue / _StartingValue; }},
                {"StartingValue", Names{"ValueRatio", "EndingValue"}, [this] { return _EndingValue / _ValueRatio; }},
                {"EndingValue", Names{"ValueRatio", "StartingValue"}, [this] { return _ValueRatio * _StartingValue; }},
                {"CAGRPercent", "CAGR", [this] { return _CAGR * 100; }},
                {"CAGR", "CAGRPercent", [this] { return _CAGRPercent / 100; }},
            });
}

FinancialWACCSolver::FinancialWACCSolver()
{
    _EquityValue = _DebtValue = _CostOfEquity = _CostOfDebt = _TaxRate = _WACC =
        std::numeric_limits<double>::quiet_NaN();
    Declare(*this,
            {RVD_VAR(EquityValue), RVD_VAR(DebtValue), RVD_VAR(CostOfEquity), RVD_VAR(CostOfDebt), RVD_VAR(TaxRate),
             RVD_VAR(WACC)},
            {
                {"WACC", Names{"EquityValue", "DebtValue", "CostOfEquity", "CostOfDebt", "TaxRate"},
                 [this] {
                     const double v = _DebtValue + _EquityValue;
                     return 100 * ((_CostOfDebt / 100) * (_DebtValue / v) * (1 - _TaxRate / 100) +
                                   (_CostOfEquity / 100) * (_EquityValue / v));
                 }},
            });
}

} // namespace Ruvududor
