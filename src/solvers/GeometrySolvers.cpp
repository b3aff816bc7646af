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
    Declare(*this, {RVD_VAR(Y), RVD_VAR(M), RVD_VAR(X), RVD_VAR(B)},
            {
                {"Y", Names{"M", "X", "B"}, [this] { return _X * _M + _B; }},
                {"M", Names{"Y", "X", "B"}, [this] { return (_Y - _B) / _X; }},
                {"X", Names{"Y", "M", "B"}, [this] { return (_Y - _B) / _M; }},
                {"B", Names{"Y", "M", "X"}, [this] { return _Y - _X * _M; }},
            });
}

GeometryCircleSolver::GeometryCircleSolver()
{
    Declare(*this, {RVD_VAR(Radius), RVD_VAR(Diameter), RVD_VAR(Circumference), RVD_VAR(Area)},
            {
                {"Diameter", "Radius", [this] { return _Radius + _Radius; }},
                {"Radius", "Diameter", [this] { return _Diameter * 0.5; }},
                {"Diameter", "Circumference", [this] { return _Circumference / Pi; }},
                {"Circumference", "Diameter", [this] { return _Diameter * Pi; }},
                {"Radius", "Area", [this] { return std::sqrt(_Area / Pi); }},
                {"Area", "Radius", [this] { return _Radius * _Radius * Pi; }},
            });
    NonNegative = {"Radius", "Diameter", "Circumference", "Area"};
}

GeometryRightTriangleSolver::GeometryRightTriangleSolver()
{
    Declare(*this,
            {RVD_VAR(Hypotenuse), RVD_VAR(Bottom), RVD_VAR(Far), RVD_VAR(Area), RVD_VAR(BottomAngleDegrees),
             RVD_VAR(FarAngleDegrees), RVD_VAR(BottomAngleRadians), RVD_VAR(FarAngleRadians)},
            {
                {"Hypotenuse", Names{"Bottom", "Far"}, [this] { return std::sqrt(_Far * _Far + _Bottom * _Bottom); }},
                {"Bottom", Names{"Hypotenuse", "Far"},
                 [this] { return std::sqrt(_Hypotenuse * _Hypotenuse - _Far * _Far); }},
                {"Far", Names{"Hypotenuse", "Bottom"},
                 [this] { return std::sqrt(_Hypotenuse * _Hypotenuse - _Bottom * _Bottom); }},
                {"Area", Names{"Far", "Bottom"}, [this] { return _Far * _Bottom * 0.5; }},
                {"BottomAngleDegrees", Names{"Far", "Bottom"},
                 [this] { return std::atan2(_Far, _Bottom) * Conversions::DEGREES_PER_RADIAN; }},
                {"FarAngleDegrees", Names{"Far", "Bottom"},
                 [this] { return std::atan2(_Bottom, _Far) * Conversions::DEGREES_PER_RADIAN; }},
                {"BottomAngleRadians", Names{"Far", "Bottom"}, [this] { return std::atan2(_Far, _Bottom); }},
                {"FarAngleRadians", Names{"Far", "Bottom"}, [this] { return std::atan2(_Bottom, _Far); }},
            });
    NonNegative = {"Hypotenuse", "Bottom", "Far", "Area"};
}

} // namespace Ruvududor
