#pragma once
// Ohm's law and power; three resistors or capacitors in series and in parallel.
#include "solvers/SolverDeclaration.h"

namespace Ruvududor {

class ElectricalEngineeringVIRSolver : public EquationSolver::SolverINPC {
public:
    ElectricalEngineeringVIRSolver();
    RVD_SOLVER_DOUBLE(Volts)
    RVD_SOLVER_DOUBLE(Amps)
    RVD_SOLVER_DOUBLE(MilliAmps)
    RVD_SOLVER_DOUBLE(Ohms)
    RVD_SOLVER_DOUBLE(Watts)
};

// An untouched part counts as absent: 0 in a plain sum, the largest double
// in a sum of reciprocals.
class ElectricalEngineeringResistorSolver : public EquationSolver::SolverINPC {
public:
    ElectricalEngineeringResistorSolver();
    RVD_SOLVER_DOUBLE(S1)
    RVD_SOLVER_DOUBLE(S2)
    RVD_SOLVER_DOUBLE(S3)
    RVD_SOLVER_DOUBLE(Series)
    RVD_SOLVER_DOUBLE(P1)
    RVD_SOLVER_DOUBLE(P2)
    RVD_SOLVER_DOUBLE(P3)
    RVD_SOLVER_DOUBLE(Parallel)
};

class ElectricalEngineeringCapacitorSolver : public EquationSolver::SolverINPC {
public:
    ElectricalEngineeringCapacitorSolver();
    RVD_SOLVER_DOUBLE(S1)
    RVD_SOLVER_DOUBLE(S2)
    RVD_SOLVER_DOUBLE(S3)
    RVD_SOLVER_DOUBLE(Series)
    RVD_SOLVER_DOUBLE(P1)
    RVD_SOLVER_DOUBLE(P2)
    RVD_SOLVER_DOUBLE(P3)
    RVD_SOLVER_DOUBLE(Parallel)
};

} // namespace Ruvududor
