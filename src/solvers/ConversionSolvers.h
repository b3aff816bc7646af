/*
 * Each class stands for one quantity seen in several units at once, with one double variable per
 * unit. The classes declare nothing but a constructor and these variables, so there is no
 * conversion method to call: setting one unit and reading another is the whole interface. Every
 * solver object holds its own values, and no class here refers to another.
 */
#pragma once
// The six unit-conversion solvers: nothing but variables and one-input
// equations between them, all factors named in Conversions.
#include "solvers/SolverDeclaration.h"

namespace Numbrook {

// The scales differ in zero point as well as degree size, so a factor alone can't link Fahrenheit
// to Celsius: 212 F is 100 C, 373.15 K and 671.67 R.
class TemperatureSolver : public EquationSolver::SolverINPC {
public:
    TemperatureSolver();
    RVD_SOLVER_DOUBLE(DegreesF)
    RVD_SOLVER_DOUBLE(DegreesC)
    RVD_SOLVER_DOUBLE(DegreesKelvin)
    RVD_SOLVER_DOUBLE(DegreesRankine)
};

// Troy and ordinary units must not share factors: an ordinary pound is 16 ounces or 7000 grains, a
// troy pound 12 troy ounces or 5760 grains.
class WeightSolver : public EquationSolver::SolverINPC {
public:
    WeightSolver();
    RVD_SOLVER_DOUBLE(Ounces)
    RVD_SOLVER_DOUBLE(OuncesRemainder)
    RVD_SOLVER_DOUBLE(PoundsRemainder)
    RVD_SOLVER_DOUBLE(Pounds)
    RVD_SOLVER_DOUBLE(ShortTons)
    RVD_SOLVER_DOUBLE(LongTons)
    RVD_SOLVER_DOUBLE(Grams)
    RVD_SOLVER_DOUBLE(Kilograms)
    RVD_SOLVER_DOUBLE(Tonnes)
    RVD_SOLVER_DOUBLE(MMTs)
    RVD_SOLVER_DOUBLE(Grains)
    RVD_SOLVER_DOUBLE(TroyOunces)
    RVD_SOLVER_DOUBLE(TroyPounds)
    RVD_SOLVER_DOUBLE(Tola)
    RVD_SOLVER_DOUBLE(Ser)
    RVD_SOLVER_DOUBLE(Maund)
};

// US dry measure differs from liquid measure, so liquid factors don't fit; one bushel is 4 pecks,
// 8 gallons, 32 quarts or 64 pints.
class VolumeSolver : public EquationSolver::SolverINPC {
public:
    VolumeSolver();
    RVD_SOLVER_DOUBLE(CupsDryUSA)
    RVD_SOLVER_DOUBLE(PintsDryUSA)
    RVD_SOLVER_DOUBLE(QuartsDryUSA)
    RVD_SOLVER_DOUBLE(GallonsDryUSA)
    RVD_SOLVER_DOUBLE(PecksDryUSA)
    RVD_SOLVER_DOUBLE(BushelsDryUSA)
    RVD_SOLVER_DOUBLE(Liters)
    RVD_SOLVER_DOUBLE(PoundsPerBushelDryUSA)
    RVD_SOLVER_DOUBLE(Pounds)
};

// The names are those of lengths; the quantities are their squares.
class AreaSolver : public EquationSolver::SolverINPC {
public:
    AreaSolver();
    // A factor between squares is the length factor squared: 12 inches to the foot becomes 144.
    RVD_SOLVER_DOUBLE(Inches)
    RVD_SOLVER_DOUBLE(Feet)
    RVD_SOLVER_DOUBLE(Yards)
    RVD_SOLVER_DOUBLE(Miles)
    RVD_SOLVER_DOUBLE(Hectares)
    RVD_SOLVER_DOUBLE(Acres)
    RVD_SOLVER_DOUBLE(Centimeters)
    RVD_SOLVER_DOUBLE(Meters)
    RVD_SOLVER_DOUBLE(Kilometers)
};

class LengthSolver : public EquationSolver::SolverINPC {
public:
    LengthSolver();
    RVD_SOLVER_DOUBLE(Inches)
    RVD_SOLVER_DOUBLE(InchesRemainder)
    RVD_SOLVER_DOUBLE(FeetRemainder)
    RVD_SOLVER_DOUBLE(Feet)
    RVD_SOLVER_DOUBLE(Yards)
    RVD_SOLVER_DOUBLE(Miles)
    RVD_SOLVER_DOUBLE(Centimeters)
    RVD_SOLVER_DOUBLE(Meters)
    RVD_SOLVER_DOUBLE(Kilometers)
};

class EnergySolver : public EquationSolver::SolverINPC {
public:
    EnergySolver();
    RVD_SOLVER_DOUBLE(Joules)
    RVD_SOLVER_DOUBLE(Ergs)
    RVD_SOLVER_DOUBLE(KilowattHours)
    RVD_SOLVER_DOUBLE(BTUs)
    RVD_SOLVER_DOUBLE(Therms)
    RVD_SOLVER_DOUBLE(Calories)
    RVD_SOLVER_DOUBLE(KCals)
    RVD_SOLVER_DOUBLE(Donuts)
};

} // namespace Numbrook
