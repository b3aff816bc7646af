#include "solvers/HealthSolvers.h"

#include "platform/NumberFormat.h"

#include <cmath>

namespace Ruvududor {

using EquationSolver::Declare;
using Numbrook::Conversions;
using Names = QStringList;

HealthBMISolver::HealthBMISolver(const QString& childTablePath) : childTablePath(childTablePath)
{
    _AgeMonthPart = 0;
    _Gender = 2;
    constexpr double F = Conversions::INCHES_PER_FOOT;
    Declare(
        *this,
        {RVD_VAR(WeightKilograms), RVD_VAR(WeightPounds), RVD_VAR(HeightMeters), RVD_VAR(HeightFeet),
         RVD_VAR(HeightInches), RVD_VAR(HeightJustInches), RVD_VAR(BMI), RVD_VAR(AgeMonths), RVD_VAR(AgeMonthPart),
         RVD_VAR(AgeYearPart), RVD_VAR(Gender), RVD_VAR(BMIChildUpperPercent), RVD_TEXT_VAR(BMIChildBand),
         RVD_TEXT_VAR(BMIChildInterpretation)},
        {
            {"BMI", Names{"WeightKilograms", "HeightMeters"},
             [this] { return _WeightKilograms / (_HeightMeters * _HeightMeters); }},
            {"WeightKilograms", Names{"BMI", "HeightMeters"}, [this] { return _HeightMeters * _HeightMeters * _BMI; }},
            {"HeightMeters", Names{"BMI", "WeightKilograms"}, [this] { return std::sqrt(_WeightKilograms / _BMI); }},
            {"WeightPounds", "WeightKilograms", [this] { return _WeightKilograms / KILOGRAMS_PER_POUND; }},
            {"WeightKilograms", "WeightPounds", [this] { return _WeightPounds * KILOGRAMS_PER_POUND; }},
            {"HeightJustInches", "HeightMeters", [this] { return _HeightMeters / METERS_PER_INCH; }},
            {"HeightMeters", "HeightJustInches", [this] { return _HeightJustInches * METERS_PER_INCH; }},
            {"HeightInches", "HeightJustInches", [this] { return std::fmod(_HeightJustInches, F); }},
            {"HeightFeet", "HeightJustInches", [this] { return std::floor(_HeightJustInches / F); }},
            {"HeightJustInches", Names{"HeightInches", "HeightFeet"},
             [this] { return F * _HeightFeet + _HeightInches; }},
            {"AgeMonths", Names{"AgeMonthPart", "AgeYearPart"}, [this] { return _AgeYearPart * 12 + _AgeMonthPart; }},
            {"BMIChildUpperPercent", Names{"BMI", "AgeMonths", "Gender"}, [this] { return ChildLookup(); }},
        });
}

HealthBMISolver::~HealthBMISolver() = default;

void HealthBMISolver::InitBmiChildTable()
{
    if (childTable)
        return;
    // Read at once, on first use; a missing file leaves the table empty
    // and every lookup fails.
    childTable = std::make_unique<CsvTable>(childTablePath.isEmpty() ? CsvTable::DefaultPath() : childTablePath);
    childTable->Read();
}

// Sets the two text variables as it goes, also when the engine only checks
// the equation; their setters compare, so the solve this starts ends.
double HealthBMISolver::ChildLookup()
{
    InitBmiChildTable();
    CsvTable& table = *childTable;
    int startRow = 0;
    if (_Gender == 2)
        startRow = table.FindRowMatch(QStringLiteral("Sex"), 2, 0, 0);
    const QString agemos = QStringLiteral("Agemos");
    const int rowBelow = table.FindRowLTE(agemos, _AgeMonths, -1, startRow);
    const int rowAbove = table.FindRowGTE(agemos, _AgeMonths, -1, startRow);
    if (rowBelow == -1 || rowAbove == -1 || std::isnan(_BMI)) {
        SetBMIChildInterpretation(0, 100, -1);
        SetBMIChildBand(0, 100, -1);
        return -1;
    }
    const double ageRatio = CsvTable::CalculateInterpolateRatio(table.GetDouble(agemos, rowBelow, 0), _AgeMonths,
                                                                table.GetDouble(agemos, rowAbove, 0));
    double previous = 0;
    double previousValue = 0;
    for (const int p : {3, 5, 10, 25, 50, 75, 85, 90, 95, 97}) {
        const double value = table.GetDoubleInterpolate(QStringLiteral("P%1").arg(p), rowBelow, ageRatio, rowAbove, 0);
        if (value > _BMI) {
            const double position =
                previousValue == 0 ? -1 : CsvTable::CalculateInterpolateRatio(previousValue, _BMI, value);
            SetBMIChildInterpretation(previous, p, position);
            SetBMIChildBand(previous, p, position);
            return p;
        }
        previous = p;
        previousValue = value;
    }
    SetBMIChildBand(97, 100, -1);
    SetBMIChildInterpretation(97, 100, -1);
    return 100;
}

void HealthBMISolver::SetBMIChildBand(double low, double high, double positionRatio)
{
    if (low == 0 && high == 100) {
        SetBMIChildBand(QStringLiteral("Invalid"));
        return;
    }
    QString text = platform::NumberFormat::FormatComposite(platform::Culture::Current(), u"{0}%-{1}%", {low, high});
    if (positionRatio >= 0 && positionRatio <= 1) {
        if (positionRatio < 0.2)
            text += QStringLiteral(" (low part of band)");
        else if (positionRatio > 0.8)
            text += QStringLiteral(" (high part of band)");
        else
            text += QStringLiteral(" (middle of band)");
    }
    SetBMIChildBand(text);
}

void HealthBMISolver::SetBMIChildInterpretation(double low, double high, double /*positionRatio*/)
{
    QString text;
    if (low == 0 && high == 100)
        text = QStringLiteral("Invalid");
    else if (high <= 5)
        text = QStringLiteral("Underweight");
    else if (high <= 85)
        text = QStringLiteral("Normal");
    else if (high <= 95)
        text = QStringLiteral("Overweight");
    else if (high <= 100)
        text = QStringLiteral("Obese");
    else
        text = QStringLiteral("Unknown");
    SetBMIChildInterpretation(text);
}

HealthIdealHeartRateSolver::HealthIdealHeartRateSolver()
{
    _Age = _MaxHeartRate = _ModerateLowHeartRate = _ModerateHighHeartRate = 0;
    _VigorousLowHeartRate = _VigorousHighHeartRate = 0;
    Declare(
        *this,
        {RVD_VAR(Age), RVD_VAR(MaxHeartRate), RVD_VAR(ModerateLowHeartRate), RVD_VAR(ModerateHighHeartRate),
         RVD_VAR(VigorousLowHeartRate), RVD_VAR(VigorousHighHeartRate)},
        {
            {"MaxHeartRate", "Age", [this] { return 220 - _Age; }},
            {"Age", "MaxHeartRate", [this] { return 220 - _MaxHeartRate; }},
            {"ModerateLowHeartRate", "MaxHeartRate", [this] { return _MaxHeartRate * 0.5; }},
            {"ModerateHighHeartRate", "MaxHeartRate", [this] { return _MaxHeartRate * 0.7; }},
            {"VigorousLowHeartRate", "MaxHeartRate", [this] { return _MaxHeartRate * 0.7; }},
            {"VigorousHighHeartRate", "MaxHeartRate", [this] { return _MaxHeartRate * 0.85; }},
            {"MaxHeartRate", "ModerateLowHeartRate", [this] { return _ModerateLowHeartRate + _ModerateLowHeartRate; }},
            {"MaxHeartRate", "ModerateHighHeartRate", [this] { return _ModerateHighHeartRate / 0.7; }},
            {"MaxHeartRate", "VigorousLowHeartRate", [this] { return _VigorousLowHeartRate / 0.7; }},
            {"MaxHeartRate", "VigorousHighHeartRate", [this] { return _VigorousHighHeartRate / 0.85; }},
        });
}

} // namespace Ruvududor
