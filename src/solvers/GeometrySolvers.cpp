/*
 * Sets up solvers for a straight line, a circle and a right triangle, each as a list of equations
 * that compute one stored field from others. The line can be solved for any of its four variables
 * and the circle from any one of its measures. The triangle works from two sides, and its area and
 * angles are results only.
 */
#include "solvers/GeometrySolvers.h"

#include "numbrook/Conversions.h"

#include <cmath>
#include <numbers>

namespace Ruvududor {

using EquationSolver::Declare;
using Numbrook::Conversions;
using Names = QStringList;
constexpr double Pi = std::numbers::pi;

// No guards: 1/0 is an infinity, 0/0 and a negative root NaN, which leaves the target alone.
GeometrySlopeSolver::GeometrySlopeSolver()
{
    // One equation per variable, each needing the other three. Y = 7, X = 3 and B = 1 give M = (7
    // - 1) / 3 = 2.
    Declare(*this, {RVD_VAR(Y), RVD_VAR(M), RVD_VAR(X), RVD_VAR(B)},
            {
                {"Y", Names{"M", "X", "B"}, [this] { return storedX * storedM + storedB; }},
                {"M", Names{"Y", "X", "B"}, [this] { return (storedY - storedB) / storedX; }},
                {"X", Names{"Y", "M", "B"}, [this] { return (storedY - storedB) / storedM; }},
                {"B", Names{"Y", "M", "X"}, [this] { return storedY - storedX * storedM; }},
            });
}

GeometryCircleSolver::GeometryCircleSolver()
{
    // The equations form a chain, Circumference to Diameter to Radius to Area, and run both ways.
    // Circumference and Area have no direct link: an area of 78.54 gives radius 5, then diameter
    // 10, then circumference 31.42.
    Declare(*this, {RVD_VAR(Radius), RVD_VAR(Diameter), RVD_VAR(Circumference), RVD_VAR(Area)},
            {
                {"Diameter", "Radius", [this] { return storedRadius + storedRadius; }},
                {"Radius", "Diameter", [this] { return storedDiameter * 0.5; }},
                {"Diameter", "Circumference", [this] { return storedCircumference / Pi; }},
                {"Circumference", "Diameter", [this] { return storedDiameter * Pi; }},
                {"Radius", "Area", [this] { return std::sqrt(storedArea / Pi); }},
                {"Area", "Radius", [this] { return storedRadius * storedRadius * Pi; }},
            });
    // Radius from Area takes the positive root, so a radius of -5 would give an area that leads
    // back to 5.
    NonNegative = {"Radius", "Diameter", "Circumference", "Area"};
}

GeometryRightTriangleSolver::GeometryRightTriangleSolver()
{
    // Bottom and Far are the sides that meet at the right angle, and the angles are computed from
    // them. Bottom 4 and Far 3 give Hypotenuse 5, Area 6, and angles of 36.87 and 53.13 degrees.
    // Using atan2 rather than a quotient keeps a zero side from dividing: Bottom 0 with a positive
    // Far gives 90 degrees.
    Declare(*this,
            {RVD_VAR(Hypotenuse), RVD_VAR(Bottom), RVD_VAR(Far), RVD_VAR(Area), RVD_VAR(BottomAngleDegrees),
             RVD_VAR(FarAngleDegrees), RVD_VAR(BottomAngleRadians), RVD_VAR(FarAngleRadians)},
            {
                {"Hypotenuse", Names{"Bottom", "Far"},
                 [this] { return std::sqrt(storedFar * storedFar + storedBottom * storedBottom); }},
                {"Bottom", Names{"Hypotenuse", "Far"},
                 [this] { return std::sqrt(storedHypotenuse * storedHypotenuse - storedFar * storedFar); }},
                {"Far", Names{"Hypotenuse", "Bottom"},
                 [this] { return std::sqrt(storedHypotenuse * storedHypotenuse - storedBottom * storedBottom); }},
                {"Area", Names{"Far", "Bottom"}, [this] { return storedFar * storedBottom * 0.5; }},
                {"BottomAngleDegrees", Names{"Far", "Bottom"},
                 [this] { return std::atan2(storedFar, storedBottom) * Conversions::DEGREES_PER_RADIAN; }},
                {"FarAngleDegrees", Names{"Far", "Bottom"},
                 [this] { return std::atan2(storedBottom, storedFar) * Conversions::DEGREES_PER_RADIAN; }},
                {"BottomAngleRadians", Names{"Far", "Bottom"}, [this] { return std::atan2(storedFar, storedBottom); }},
                {"FarAngleRadians", Names{"Far", "Bottom"}, [this] { return std::atan2(storedBottom, storedFar); }},
            });
    // The angles need no entry: with neither side negative, atan2 stays between 0 and 90 degrees.
    NonNegative = {"Hypotenuse", "Bottom", "Far", "Area"};
}

} // namespace Ruvududor
