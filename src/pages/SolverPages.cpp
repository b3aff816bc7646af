/*
 * Builds one static table that ties each solver page's name and rows description to a function
 * creating its solver. Make turns a solver class into a plain function, so building the table
 * constructs no solver; one comes into being when an entry's makeSolver is called. Each call
 * yields a new object, so two entries naming the same class, as the two BMI pages do, still get
 * separate instances.
 */
#include "pages/SolverPages.h"

#include "solvers/ConversionSolvers.h"
#include "solvers/ElectricalSolvers.h"
#include "solvers/FinancialSolvers.h"
#include "solvers/GeometrySolvers.h"
#include "solvers/HealthSolvers.h"

namespace Ruvududor {

namespace {

// Solver must derive from SolverINPC and be default constructible, or the table does not compile.
// The table keeps no pointer to the result, so ownership passes to the caller.
template <class Solver>
EquationSolver::SolverINPC* Make()
{
    return new Solver();
}

} // namespace

const QList<SolverPage>& SolverPageTable()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<SolverPage> pages = {
        {"uiConversionsWeight", "ConversionsWeightControl", Make<Numbrook::WeightSolver>},
        {"uiConversionsUSFarmVolume", "ConversionsUSFarmVolumeControl", Make<Numbrook::VolumeSolver>},
        {"uiConversionsTemperature", "ConversionsTemperatureControl", Make<Numbrook::TemperatureSolver>},
        {"uiConversionsArea", "ConversionsAreaControl", Make<Numbrook::AreaSolver>},
        {"uiConversionsLength", "ConversionsLengthControl", Make<Numbrook::LengthSolver>},
        {"uiConversionsEnergy", "ConversionsEnergyControl", Make<Numbrook::EnergySolver>},
        {"uiElectricalEngineeringResistor", "ElectricalEngineeringResistorControl",
         Make<ElectricalEngineeringResistorSolver>},
        {"uiElectricalEngineeringVIR", "ElectricalEngineeringVIRControl", Make<ElectricalEngineeringVIRSolver>},
        {"uiElectricalEngineeringCapacitor", "ElectricalEngineeringCapacitorControl",
         Make<ElectricalEngineeringCapacitorSolver>},
        {"uiFinancialCAGR", "FinancialCAGRControl", Make<FinancialCAGRSolver>},
        {"uiFinancialMortgage", "FinancialMortgageControl", Make<FinancialMortgageSolver>},
        {"uiFinancialWACC", "FinancialWACCControl", Make<FinancialWACCSolver>},
        {"uiGeometrySlope", "GeometrySlopeControl", Make<GeometrySlopeSolver>},
        {"uiGeometryRightTriangle", "GeometryRightTriangleControl", Make<GeometryRightTriangleSolver>},
        {"uiGeometryCircle", "GeometryCircleControl", Make<GeometryCircleSolver>},
        {"uiHealthBMIChildren", "HealthBMIChildrenControl", Make<HealthBMISolver>},
        {"uiHealthIdealHeartRate", "HealthIdealHeartRateControl", Make<HealthIdealHeartRateSolver>},
        {"uiHealthBMIAdult", "HealthBMIAdultControl", Make<HealthBMISolver>},
    };
    return pages;
}

} // namespace Ruvududor
