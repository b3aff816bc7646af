#include "solvers/ElectricalSolvers.h"

#include <cmath>
#include <limits>

namespace Ruvududor {

using EquationSolver::Declare;
using Names = QStringList;
constexpr double Largest = std::numeric_limits<double>::max();

ElectricalEngineeringVIRSolver::ElectricalEngineeringVIRSolver()
{
    Declare(*this, {RVD_VAR(Volts), RVD_VAR(Amps), RVD_VAR(MilliAmps), RVD_VAR(Ohms), RVD_VAR(Watts)},
            {
                {"Volts", Names{"Amps", "Ohms"}, [this] { return _Ohms * _Amps; }},
                {"Amps", Names{"Volts", "Ohms"}, [this] { return _Volts / _Ohms; }},
                {"Ohms", Names{"Volts", "Amps"}, [this] { return _Volts / _Amps; }},
                {"Watts", Names{"Volts", "Amps"}, [this] { return _Amps * _Volts; }},
                {"Amps", Names{"Watts", "Volts"}, [this] { return _Watts / _Volts; }},
                {"Volts", Names{"Watts", "Amps"}, [this] { return _Watts / _Amps; }},
                // From resistance and power: V = sqrt(P R), I = sqrt(P / R).
                {"Volts", Names{"Watts", "Ohms"}, [this] { return std::sqrt(_Watts * _Ohms); }},
                {"Amps", Names{"Watts", "Ohms"}, [this] { return std::sqrt(_Watts / _Ohms); }},
                {"Amps", "MilliAmps", [this] { return _MilliAmps / 1000; }},
                {"MilliAmps", "Amps", [this] { return _Amps * 1000; }},
            });
}

ElectricalEngineeringResistorSolver::ElectricalEngineeringResistorSolver()
{
    _S1 = _S2 = _S3 = _Series = 0;
    _P1 = _P2 = _P3 = _Parallel = Largest;
    Declare(*this,
            {RVD_VAR(S1), RVD_VAR(S2), RVD_VAR(S3), RVD_VAR(Series), RVD_VAR(P1), RVD_VAR(P2), RVD_VAR(P3),
             RVD_VAR(Parallel)},
            {
                {"Series", Names{"S1", "S2", "S3"}, [this] { return _S2 + _S1 + _S3; }},
                {"Parallel", Names{"P1", "P2", "P3"}, [this] { return 1 / (1 / _P2 + 1 / _P1 + 1 / _P3); }},
            });
}

ElectricalEngineeringCapacitorSolver::ElectricalEngineeringCapacitorSolver()
{
    _S1 = _S2 = _S3 = Largest;
    _Series = 0;
    _P1 = _P2 = _P3 = 0;
    _Parallel = Largest;
    Declare(*this,
            {RVD_VAR(S1), RVD_VAR(S2), RVD_VAR(S3), RVD_VAR(Series), RVD_VAR(P1), RVD_VAR(P2), RVD_VAR(P3),
             RVD_VAR(Parallel)},
            {
                {"Series", Names{"S1", "S2", "S3"}, [this] { return 1 / (1 / _S2 + 1 / _S1 + 1 / _S3); }},
                {"Parallel", Names{"P1", "P2", "P3"}, [this] { return _P2 + _P1 + _P3; }},
            });
}

} // namespace Ruvududor
