/*
 * Declares two solvers whose variables are generated by macros and whose equations are set up in
 * their constructors. The BMI solver also owns a percentile table, which its child lookup loads on
 * demand and keeps; the heart-rate solver needs nothing beyond its fields.
 */
#pragma once
// Body-mass index (adult and child percentile bands) and heart-rate zones.
#include "numbrook/Conversions.h"
#include "solvers/CsvTable.h"
#include "solvers/SolverDeclaration.h"

#include <memory>

namespace Ruvududor {

class HealthBMISolver : public EquationSolver::SolverINPC {
public:
    // The child table's file; empty: the installed one.
    explicit HealthBMISolver(const QString& childTablePath = QString());
    ~HealthBMISolver() override;

    RVD_SOLVER_DOUBLE(WeightKilograms)
    RVD_SOLVER_DOUBLE(WeightPounds)
    RVD_SOLVER_DOUBLE(HeightMeters)
    RVD_SOLVER_DOUBLE(HeightFeet)
    RVD_SOLVER_DOUBLE(HeightInches)
    RVD_SOLVER_DOUBLE(HeightJustInches)
    RVD_SOLVER_DOUBLE(BMI)
    RVD_SOLVER_DOUBLE(AgeMonths)
    RVD_SOLVER_DOUBLE(AgeMonthPart)
    RVD_SOLVER_DOUBLE(AgeYearPart)
    RVD_SOLVER_DOUBLE(Gender) // 2 searches the Sex-2 rows; anything else the whole table
    RVD_SOLVER_DOUBLE(BMIChildUpperPercent)
    RVD_SOLVER_TEXT(BMIChildBand)
    RVD_SOLVER_TEXT(BMIChildInterpretation)

    static constexpr double KILOGRAMS_PER_OUNCE = Numbrook::Conversions::GRAMS_PER_OUNCE / 1000;
    // Chained from the ounce constant, so both weight rows use one factor and undo each other.
    static constexpr double KILOGRAMS_PER_POUND = Numbrook::Conversions::OUNCES_PER_POUND * KILOGRAMS_PER_OUNCE;
    static constexpr double METERS_PER_INCH = Numbrook::Conversions::CENTIMETERS_PER_INCH / 100;

private:
    void InitBmiChildTable();
    double ChildLookup();
    // These overloads share their names with the generated text setters; they build the text from
    // a percentile range and then call the setter.
    void SetBMIChildBand(double low, double high, double positionRatio);
    void SetBMIChildInterpretation(double low, double high, double positionRatio);

    QString childTablePath;
    // Null until the first child lookup, then kept for the solver's lifetime.
    std::unique_ptr<CsvTable> childTable;
};

class HealthIdealHeartRateSolver : public EquationSolver::SolverINPC {
public:
    HealthIdealHeartRateSolver();
    RVD_SOLVER_DOUBLE(Age)
    RVD_SOLVER_DOUBLE(MaxHeartRate)
    RVD_SOLVER_DOUBLE(ModerateLowHeartRate)
    RVD_SOLVER_DOUBLE(ModerateHighHeartRate)
    RVD_SOLVER_DOUBLE(VigorousLowHeartRate)
    RVD_SOLVER_DOUBLE(VigorousHighHeartRate)
};

} // namespace Ruvududor
