/*
 * Sets up the equation rows of two solvers, body-mass index and heart-rate zones, and looks a
 * child's BMI up in a percentile table. Each constructor hands its variables and rows to Declare;
 * from then on the engine calls the lambdas, which read the stored fields directly. ChildLookup is
 * the row with side effects: it loads the table on first use, brackets the age between two rows,
 * walks the percentile columns upward and sets the band and interpretation texts before it returns
 * the upper percentile.
 */
#include "solvers/HealthSolvers.h"

#include "platform/NumberFormat.h"

#include <cmath>

namespace Ruvududor {

using EquationSolver::Declare;
using Numbrook::Conversions;
using Names = QStringList;

HealthBMISolver::HealthBMISolver(const QString& childTablePath) : childTablePath(childTablePath)
{
    // Written to the fields, not through the setters, so nothing is notified or solved yet. With
    // the month part at 0, entering 10 years alone gives AgeMonths = 10 * 12 + 0 = 120; a NaN
    // month part would keep it NaN.
    storedAgeMonthPart = 0;
    storedGender = 2;
    constexpr double F = Conversions::INCHES_PER_FOOT;
    // A row with a single source links its two names, so the weights form one group and the four
    // heights another; BMI needs two sources and stays outside both. After 70 kg and 1.75 m,
    // entering BMI 25 recomputes the older entry, the weight, to 1.75 * 1.75 * 25 = 76.56 kg. A
    // height of 70 inches splits into 5 feet and 10 inches and joins again as 12 * 5 + 10. The two
    // text variables have no row because ChildLookup writes them.
    Declare(*this,
            {RVD_VAR(WeightKilograms), RVD_VAR(WeightPounds), RVD_VAR(HeightMeters), RVD_VAR(HeightFeet),
             RVD_VAR(HeightInches), RVD_VAR(HeightJustInches), RVD_VAR(BMI), RVD_VAR(AgeMonths), RVD_VAR(AgeMonthPart),
             RVD_VAR(AgeYearPart), RVD_VAR(Gender), RVD_VAR(BMIChildUpperPercent), RVD_TEXT_VAR(BMIChildBand),
             RVD_TEXT_VAR(BMIChildInterpretation)},
            {
                {"BMI", Names{"WeightKilograms", "HeightMeters"},
                 [this] { return storedWeightKilograms / (storedHeightMeters * storedHeightMeters); }},
                {"WeightKilograms", Names{"BMI", "HeightMeters"},
                 [this] { return storedHeightMeters * storedHeightMeters * storedBMI; }},
                {"HeightMeters", Names{"BMI", "WeightKilograms"},
                 [this] { return std::sqrt(storedWeightKilograms / storedBMI); }},
                {"WeightPounds", "WeightKilograms", [this] { return storedWeightKilograms / KILOGRAMS_PER_POUND; }},
                {"WeightKilograms", "WeightPounds", [this] { return storedWeightPounds * KILOGRAMS_PER_POUND; }},
                {"HeightJustInches", "HeightMeters", [this] { return storedHeightMeters / METERS_PER_INCH; }},
                {"HeightMeters", "HeightJustInches", [this] { return storedHeightJustInches * METERS_PER_INCH; }},
                {"HeightInches", "HeightJustInches", [this] { return std::fmod(storedHeightJustInches, F); }},
                {"HeightFeet", "HeightJustInches", [this] { return std::floor(storedHeightJustInches / F); }},
                {"HeightJustInches", Names{"HeightInches", "HeightFeet"},
                 [this] { return F * storedHeightFeet + storedHeightInches; }},
                {"AgeMonths", Names{"AgeMonthPart", "AgeYearPart"},
                 [this] { return storedAgeYearPart * 12 + storedAgeMonthPart; }},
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
    // The pointer is already set here, so a file that could not be read is not tried again by
    // later lookups.
    childTable->Read();
}

// Sets the two text variables as it goes, also when the engine only checks
// the equation; their setters compare, so the solve this starts ends.
double HealthBMISolver::ChildLookup()
{
    InitBmiChildTable();
    CsvTable& table = *childTable;
    int startRow = 0;
    if (storedGender == 2)
        startRow = table.FindRowMatch(QStringLiteral("Sex"), 2, 0, 0);
    const QString agemos = QStringLiteral("Agemos");
    const int rowBelow = table.FindRowLTE(agemos, storedAgeMonths, -1, startRow);
    const int rowAbove = table.FindRowGTE(agemos, storedAgeMonths, -1, startRow);
    // An age without a row on both sides cannot be interpolated, and a NaN BMI would fail every
    // comparison below and end up in the top band.
    if (rowBelow == -1 || rowAbove == -1 || std::isnan(storedBMI)) {
        SetBMIChildInterpretation(0, 100, -1);
        SetBMIChildBand(0, 100, -1);
        // A number rather than NaN: the engine skips NaN results, which would leave the percentile
        // of an earlier lookup standing.
        return -1;
    }
    // How far the age lies between the two rows; the same ratio then serves every percentile
    // column.
    const double ageRatio = CsvTable::CalculateInterpolateRatio(table.GetDouble(agemos, rowBelow, 0), storedAgeMonths,
                                                                table.GetDouble(agemos, rowAbove, 0));
    double previous = 0;
    double previousValue = 0;
    for (const int p : {3, 5, 10, 25, 50, 75, 85, 90, 95, 97}) {
        const double value = table.GetDoubleInterpolate(QStringLiteral("P%1").arg(p), rowBelow, ageRatio, rowAbove, 0);
        // Strictly greater, so a BMI equal to the P85 value belongs to the 85-90 band. A BMI
        // between the P50 and P75 values returns 75 with previous at 50.
        if (value > storedBMI) {
            // Below the P3 value there is no lower curve to measure from, so -1 leaves out the
            // wording about the part of the band.
            const double position =
                previousValue == 0 ? -1 : CsvTable::CalculateInterpolateRatio(previousValue, storedBMI, value);
            SetBMIChildInterpretation(previous, p, position);
            SetBMIChildBand(previous, p, position);
            return p;
        }
        previous = p;
        previousValue = value;
    }
    // At or above the P97 value the band is open at the top, so it has no position either.
    SetBMIChildBand(97, 100, -1);
    SetBMIChildInterpretation(97, 100, -1);
    return 100;
}

// Formats the band and passes it to the one-argument setter that notifies. A ratio outside 0 to 1
// adds no suffix; exactly 0.2 or 0.8 counts as the middle.
void HealthBMISolver::SetBMIChildBand(double low, double high, double positionRatio)
{
    // The pair 0 and 100 marks a failed lookup. No real band has it: the lowest is 0-3 and the
    // highest 97-100.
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

// Only the upper edge decides: 3-5 is Underweight, 75-85 Normal, 90-95 Overweight and 95-97 Obese.
// The tests run from low to high, so their order matters.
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
    // These start at 0 instead of the NaN the macro gives; the rows are first evaluated when a
    // variable is set.
    storedAge = storedMaxHeartRate = storedModerateLowHeartRate = storedModerateHighHeartRate = 0;
    storedVigorousLowHeartRate = storedVigorousHighHeartRate = 0;
    // All rows pass through MaxHeartRate and each has its inverse, so any one entry yields the
    // other five. Age 40 gives 180, then zones of 90 to 126 and 126 to 153; entering 126 as
    // VigorousLowHeartRate leads back through 126 / 0.7 = 180 to age 40.
    Declare(*this,
            {RVD_VAR(Age), RVD_VAR(MaxHeartRate), RVD_VAR(ModerateLowHeartRate), RVD_VAR(ModerateHighHeartRate),
             RVD_VAR(VigorousLowHeartRate), RVD_VAR(VigorousHighHeartRate)},
            {
                {"MaxHeartRate", "Age", [this] { return 220 - storedAge; }},
                {"Age", "MaxHeartRate", [this] { return 220 - storedMaxHeartRate; }},
                {"ModerateLowHeartRate", "MaxHeartRate", [this] { return storedMaxHeartRate * 0.5; }},
                {"ModerateHighHeartRate", "MaxHeartRate", [this] { return storedMaxHeartRate * 0.7; }},
                {"VigorousLowHeartRate", "MaxHeartRate", [this] { return storedMaxHeartRate * 0.7; }},
                {"VigorousHighHeartRate", "MaxHeartRate", [this] { return storedMaxHeartRate * 0.85; }},
                {"MaxHeartRate", "ModerateLowHeartRate",
                 [this] { return storedModerateLowHeartRate + storedModerateLowHeartRate; }},
                {"MaxHeartRate", "ModerateHighHeartRate", [this] { return storedModerateHighHeartRate / 0.7; }},
                {"MaxHeartRate", "VigorousLowHeartRate", [this] { return storedVigorousLowHeartRate / 0.7; }},
                {"MaxHeartRate", "VigorousHighHeartRate", [this] { return storedVigorousHighHeartRate / 0.85; }},
            });
}

} // namespace Ruvududor
