/*
 * Each constructor sets up one solver by handing Declare its variables and a list of equations. An
 * equation names its target, then its inputs, then a function that computes the target from the
 * stored fields. The names are plain strings, so renaming a variable means changing them in the
 * equations too.
 */
#include "solvers/ElectricalSolvers.h"

#include <cmath>
#include <limits>

namespace Ruvududor {

using EquationSolver::Declare;
using Names = QStringList;
// Its reciprocal is about 5.6e-309: too small to alter an ordinary sum, yet not zero, so three
// untouched parts still give a finite total.
constexpr double Largest = std::numeric_limits<double>::max();

ElectricalEngineeringVIRSolver::ElectricalEngineeringVIRSolver()
{
    // MilliAmps is tied to Amps alone and reaches the other quantities through it. With 12 volts
    // and 4 ohms the equations give 3 amps, 3000 milliamps and 36 watts.
    Declare(*this, {RVD_VAR(Volts), RVD_VAR(Amps), RVD_VAR(MilliAmps), RVD_VAR(Ohms), RVD_VAR(Watts)},
            {
                {"Volts", Names{"Amps", "Ohms"}, [this] { return storedOhms * storedAmps; }},
                {"Amps", Names{"Volts", "Ohms"}, [this] { return storedVolts / storedOhms; }},
                {"Ohms", Names{"Volts", "Amps"}, [this] { return storedVolts / storedAmps; }},
                {"Watts", Names{"Volts", "Amps"}, [this] { return storedAmps * storedVolts; }},
                {"Amps", Names{"Watts", "Volts"}, [this] { return storedWatts / storedVolts; }},
                {"Volts", Names{"Watts", "Amps"}, [this] { return storedWatts / storedAmps; }},
                // From resistance and power: V = sqrt(P R), I = sqrt(P / R).
                {"Volts", Names{"Watts", "Ohms"}, [this] { return std::sqrt(storedWatts * storedOhms); }},
                {"Amps", Names{"Watts", "Ohms"}, [this] { return std::sqrt(storedWatts / storedOhms); }},
                {"Amps", "MilliAmps", [this] { return storedMilliAmps / 1000; }},
                {"MilliAmps", "Amps", [this] { return storedAmps * 1000; }},
            });
}

ElectricalEngineeringResistorSolver::ElectricalEngineeringResistorSolver()
{
    storedS1 = storedS2 = storedS3 = storedSeries = 0;
    storedP1 = storedP2 = storedP3 = storedParallel = Largest;
    // Both totals are results only: no equation works back from Series or Parallel to a part. For
    // P1 = P2 = 10 and P3 untouched, Parallel is 1 / (0.1 + 0.1) = 5. A part of 0 makes its
    // reciprocal infinite and Parallel 0, as a short circuit should.
    Declare(
        *this,
        {RVD_VAR(S1), RVD_VAR(S2), RVD_VAR(S3), RVD_VAR(Series), RVD_VAR(P1), RVD_VAR(P2), RVD_VAR(P3),
         RVD_VAR(Parallel)},
        {
            {"Series", Names{"S1", "S2", "S3"}, [this] { return storedS2 + storedS1 + storedS3; }},
            {"Parallel", Names{"P1", "P2", "P3"}, [this] { return 1 / (1 / storedP2 + 1 / storedP1 + 1 / storedP3); }},
        });
}

ElectricalEngineeringCapacitorSolver::ElectricalEngineeringCapacitorSolver()
{
    // The neutral values swap places against the resistors, because capacitors add up in parallel
    // and combine by reciprocals in series.
    storedS1 = storedS2 = storedS3 = Largest;
    storedSeries = 0;
    storedP1 = storedP2 = storedP3 = 0;
    storedParallel = Largest;
    Declare(
        *this,
        {RVD_VAR(S1), RVD_VAR(S2), RVD_VAR(S3), RVD_VAR(Series), RVD_VAR(P1), RVD_VAR(P2), RVD_VAR(P3),
         RVD_VAR(Parallel)},
        {
            {"Series", Names{"S1", "S2", "S3"}, [this] { return 1 / (1 / storedS2 + 1 / storedS1 + 1 / storedS3); }},
            {"Parallel", Names{"P1", "P2", "P3"}, [this] { return storedP2 + storedP1 + storedP3; }},
        });
}

} // namespace Ruvududor
