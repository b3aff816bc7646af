#pragma once
// Loan payments, compound annual growth and the weighted cost of capital.
#include "solvers/SolverDeclaration.h"

namespace Ruvududor {

class FinancialMortgageSolver : public EquationSolver::SolverINPC {
public:
    FinancialMortgageSolver();
    RVD_SOLVER_DOUBLE(Interest)        // per payment period, as a fraction
    RVD_SOLVER_DOUBLE(InterestPerYear) // per cent, twelve periods a year
    RVD_SOLVER_DOUBLE(Payment)
    RVD_SOLVER_DOUBLE(NPayments)
    RVD_SOLVER_DOUBLE(YearsOfPayments)
    RVD_SOLVER_DOUBLE(Principle) // the loan amount; the name is spelled so on the pages

    static double PaymentFor(double interest, double nPayments, double principle);

    // The bisection brackets of the three inverse equations.
    static constexpr double InterestMin = -10000, InterestMax = 10000;
    static constexpr double NPaymentsMin = 1, NPaymentsMax = 1188;
    static constexpr double PrincipleMin = 0, PrincipleMax = 1e12;
};

class FinancialCAGRSolver : public EquationSolver::SolverINPC {
public:
    FinancialCAGRSolver();
    RVD_SOLVER_DOUBLE(StartingValue)
    RVD_SOLVER_DOUBLE(EndingValue)
    RVD_SOLVER_DOUBLE(ValueRatio)
    RVD_SOLVER_DOUBLE(NYears)
    RVD_SOLVER_DOUBLE(CAGR)
    RVD_SOLVER_DOUBLE(CAGRPercent)
};

class FinancialWACCSolver : public EquationSolver::SolverINPC {
public:
    FinancialWACCSolver();
    RVD_SOLVER_DOUBLE(EquityValue)
    RVD_SOLVER_DOUBLE(DebtValue)
    RVD_SOLVER_DOUBLE(CostOfEquity)
    RVD_SOLVER_DOUBLE(CostOfDebt)
    RVD_SOLVER_DOUBLE(TaxRate)
    RVD_SOLVER_DOUBLE(WACC)
};

} // namespace Ruvududor
