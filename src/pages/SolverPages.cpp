#include "pages/SolverPages.h"

#include "solvers/ConversionSolvers.h"
#include "solvers/ElectricalSolvers.h"
#include "solvers/FinancialSolvers.h"
#include "solvers/GeometrySolvers.h"
#include "solvers/HealthSolvers.h"

namespace Ruvududor {

ConversionsTemperatureControl::ConversionsTemperatureControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ConversionsTemperatureControl"), [] { return new Numbrook::TemperatureSolver(); }, parent)
{}

ConversionsWeightControl::ConversionsWeightControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ConversionsWeightControl"), [] { return new Numbrook::WeightSolver(); }, parent)
{}

ConversionsUSFarmVolumeControl::ConversionsUSFarmVolumeControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ConversionsUSFarmVolumeControl"), [] { return new Numbrook::VolumeSolver(); }, parent)
{}

ConversionsAreaControl::ConversionsAreaControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ConversionsAreaControl"), [] { return new Numbrook::AreaSolver(); }, parent)
{}

ConversionsLengthControl::ConversionsLengthControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ConversionsLengthControl"), [] { return new Numbrook::LengthSolver(); }, parent)
{}

ConversionsEnergyControl::ConversionsEnergyControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ConversionsEnergyControl"), [] { return new Numbrook::EnergySolver(); }, parent)
{}

GeometrySlopeControl::GeometrySlopeControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("GeometrySlopeControl"), [] { return new GeometrySlopeSolver(); }, parent)
{}

GeometryCircleControl::GeometryCircleControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("GeometryCircleControl"), [] { return new GeometryCircleSolver(); }, parent)
{}

GeometryRightTriangleControl::GeometryRightTriangleControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("GeometryRightTriangleControl"), [] { return new GeometryRightTriangleSolver(); }, parent)
{}

FinancialMortgageControl::FinancialMortgageControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("FinancialMortgageControl"), [] { return new FinancialMortgageSolver(); }, parent)
{}

FinancialCAGRControl::FinancialCAGRControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("FinancialCAGRControl"), [] { return new FinancialCAGRSolver(); }, parent)
{}

FinancialWACCControl::FinancialWACCControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("FinancialWACCControl"), [] { return new FinancialWACCSolver(); }, parent)
{}

ElectricalEngineeringVIRControl::ElectricalEngineeringVIRControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ElectricalEngineeringVIRControl"), [] { return new ElectricalEngineeringVIRSolver(); },
          parent)
{}

ElectricalEngineeringResistorControl::ElectricalEngineeringResistorControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ElectricalEngineeringResistorControl"),
          [] { return new ElectricalEngineeringResistorSolver(); }, parent)
{}

ElectricalEngineeringCapacitorControl::ElectricalEngineeringCapacitorControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("ElectricalEngineeringCapacitorControl"),
          [] { return new ElectricalEngineeringCapacitorSolver(); }, parent)
{}

HealthBMIAdultControl::HealthBMIAdultControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("HealthBMIAdultControl"), [] { return new HealthBMISolver(); }, parent)
{}

HealthBMIChildrenControl::HealthBMIChildrenControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("HealthBMIChildrenControl"), [] { return new HealthBMISolver(); }, parent)
{}

HealthIdealHeartRateControl::HealthIdealHeartRateControl(QWidget* parent)
    : SolverPageControl(
          QStringLiteral("HealthIdealHeartRateControl"), [] { return new HealthIdealHeartRateSolver(); }, parent)
{}

} // namespace Ruvududor
