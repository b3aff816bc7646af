#pragma once
// Line, circle and right-triangle solvers; plain numbers in whatever unit
// the user works in.
#include "solvers/SolverDeclaration.h"

namespace Ruvududor {

class GeometrySlopeSolver : public EquationSolver::SolverINPC {
public:
    GeometrySlopeSolver();
    RVD_SOLVER_DOUBLE(Y)
    RVD_SOLVER_DOUBLE(M)
    RVD_SOLVER_DOUBLE(X)
    RVD_SOLVER_DOUBLE(B)
};

class GeometryCircleSolver : public EquationSolver::SolverINPC {
public:
    GeometryCircleSolver();
    RVD_SOLVER_DOUBLE(Radius)
    RVD_SOLVER_DOUBLE(Diameter)
    RVD_SOLVER_DOUBLE(Circumference)
    RVD_SOLVER_DOUBLE(Area)
};

// Stands on Bottom with the right angle at one end; each angle is at the
// vertex where its side meets the hypotenuse.
class GeometryRightTriangleSolver : public EquationSolver::SolverINPC {
public:
    GeometryRightTriangleSolver();
    RVD_SOLVER_DOUBLE(Hypotenuse)
    RVD_SOLVER_DOUBLE(Bottom)
    RVD_SOLVER_DOUBLE(Far)
    RVD_SOLVER_DOUBLE(Area)
    RVD_SOLVER_DOUBLE(BottomAngleDegrees)
    RVD_SOLVER_DOUBLE(FarAngleDegrees)
    RVD_SOLVER_DOUBLE(BottomAngleRadians)
    RVD_SOLVER_DOUBLE(FarAngleRadians)
};

} // namespace Ruvududor
