// The body-mass-index solver and its comma table: the adult conversions,
// the child bands on the real table and on small fixtures.
#include "platform/NumberFormat.h"
#include "solvers/CsvTable.h"
#include "solvers/HealthSolvers.h"
#include "utilities/CalculatorLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace Ruvududor;
using platform::Culture;

namespace {

// Flushes first, so that lines still waiting to be written are in the file when it is read. A log
// that cannot be opened reads as empty text, which counts as no matches.
QString LogText()
{
    CalculatorLog::FlushNow();
    QFile file(CalculatorLog::LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Runs each test once per culture name. The current culture outlives a test, so TearDown resets
// it; gtest calls TearDown even when an assertion in the test has failed.
class CultureTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { Culture::SetCurrent(Culture::FromName(GetParam())); }
    void TearDown() override { Culture::ResetCurrent(); }
};

// gtest makes a new fixture object for each test, so each one gets an empty directory of its own,
// removed together with the object. TearDown puts back what would otherwise carry over into the
// next test: the culture and the log.
class Fixture : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& text)
    {
        // The QFile closes when it goes out of scope, so the text is on disk before the caller
        // opens the returned path.
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    void TearDown() override
    {
        Culture::ResetCurrent();
        CalculatorLog::Restart();
    }
    QTemporaryDir dir;
};

// A few rows per sex, the header repeated between them, a blank line and a short row.
const QByteArray kSmallTable = "Sex,Agemos,P3,P5\n"
                               "1,24,14,15\n"
                               "1,30,13,16\n"
                               "1,30,99,99\n"
                               "Sex,Agemos,P3,P5\n"
                               "\n"
                               "2,24,14.5,15.5\n"
                               "2,36,15\n";

// Flat percentiles 8, 9, 10, 15, 20, 25, 30, 35, 40, 45 at every age.
const QByteArray kBandTable = "Sex,Agemos,P3,P5,P10,P25,P50,P75,P85,P90,P95,P97\n"
                              "2,24,8,9,10,15,20,25,30,35,40,45\n"
                              "2,36,8,9,10,15,20,25,30,35,40,45\n";

// gender is 1 or 2, as in the Sex column of the tables.
struct Child {
    double gender, months, bmi;
};

// The BMI goes in last, so the solve it starts already has sex and age.
void Enter(HealthBMISolver& s, const Child& c)
{
    s.SetGender(c.gender);
    s.SetAgeMonths(c.months);
    s.SetBMI(c.bmi);
}

} // namespace

TEST(HealthBMI, AdultConversions)
{
    HealthBMISolver s;
    s.SetWeightKilograms(70);
    s.SetHeightMeters(1.75);
    // 70 / (1.75 * 1.75). The height is split as 68.8976 in = 5 * 12 + 8.8976, and the checks
    // below cover both the split and the way back from 5 ft 10 in to 70 in.
    EXPECT_NEAR(s.BMI(), 22.857142857142858, 1e-12);
    EXPECT_NEAR(s.WeightPounds(), 154.3235836655, 1e-9);
    EXPECT_NEAR(s.HeightJustInches(), 68.897637795, 1e-9);
    EXPECT_DOUBLE_EQ(s.HeightFeet(), 5);
    EXPECT_NEAR(s.HeightInches(), 8.897637795, 1e-9);
    const Culture en = Culture::EnUS();
    EXPECT_EQ(platform::NumberFormat::FormatComposite(en, u"{0:F2}", {s.BMI()}), "22.86");
    EXPECT_EQ(platform::NumberFormat::FormatComposite(en, u"{0:F2}", {s.HeightInches()}), "8.90");

    HealthBMISolver h;
    h.SetHeightFeet(5);
    h.SetHeightInches(10);
    EXPECT_DOUBLE_EQ(h.HeightJustInches(), 70);
    EXPECT_NEAR(h.HeightMeters(), 1.778, 1e-12);
    EXPECT_DOUBLE_EQ(HealthBMISolver::KILOGRAMS_PER_POUND, 0.4535923696);
}

TEST(HealthBMI, AgeParts)
{
    HealthBMISolver s;
    s.SetAgeYearPart(10);
    // A year part alone is enough, the missing months counting as none. A month part without years
    // leaves the age unknown.
    EXPECT_DOUBLE_EQ(s.AgeMonths(), 120);
    HealthBMISolver m;
    m.SetAgeMonthPart(5);
    EXPECT_TRUE(std::isnan(m.AgeMonths()));
}

// Runs under en-US and de-DE because German writes decimals with a comma, while bands and table
// lookups must come out the same under both.
TEST_P(CultureTest, ChildBandsOnTheRealTable)
{
    struct Case {
        Child child;
        double upper; // NaN: not checked
        const char* band;
        const char* interpretation; // nullptr: not checked
    };
    // NaN marks an upper percentile that is not compared. It has to be recognized with isnan,
    // since comparing with NaN is never true.
    const double any = std::nan("");
    const Case cases[] = {
        {{2, 120, 18}, 75, "50%-75% (middle of band)", "Normal"},
        {{1, 120, 18}, any, "50%-75% (high part of band)", nullptr},
        {{2, 120, 14}, any, "3%-5% (high part of band)", "Underweight"},
        {{2, 60, 17}, any, "85%-90% (middle of band)", "Overweight"},
        {{2, 120, 25}, 100, "97%-100%", "Obese"},
        {{1, 12, 17}, -1, "Invalid", "Invalid"}, // the repeated header is no age-0 row
        {{2, 241, 17}, any, "Invalid", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gender " << c.child.gender << " months " << c.child.months << " bmi "
                                        << c.child.bmi);
        HealthBMISolver s;
        Enter(s, c.child);
        if (!std::isnan(c.upper)) {
            EXPECT_EQ(s.BMIChildUpperPercent(), c.upper);
        }
        EXPECT_EQ(s.BMIChildBand(), c.band);
        if (c.interpretation) {
            EXPECT_EQ(s.BMIChildInterpretation(), c.interpretation);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cultures, CultureTest, testing::Values("en-US", "de-DE"));

TEST(HealthBMI, RealTableIsReadWhole)
{
    CsvTable table;
    ASSERT_TRUE(table.Read());
    EXPECT_EQ(table.Headers.size(), 15);
    EXPECT_EQ(table.Data.size(), 438);
    // The first row of Sex 2 lies exactly halfway through the 438 rows, so a header counted as
    // data or a lost row in the first half would shift it.
    EXPECT_EQ(table.FindRowMatch("Sex", 2, 0, 0), 219);
}

TEST_F(Fixture, BandEdges)
{
    // 30 months falls between the rows for 24 and 36. Both hold the same percentiles, so
    // interpolating by age cannot move the band edges.
    const QString path = Write("bands.csv", kBandTable);
    struct Case {
        double bmi, upper;
        const char* band;
        const char* interpretation;
    };
    // The position in a band is (bmi - low) / (high - low): 10.5 between 10 and 15 is 0.1 and
    // counts as low, 14.5 is 0.9 and counts as high, and 0.2 and 0.8 themselves are still the
    // middle. A value equal to an edge belongs to the band above it, so 45 is already 97%-100%.
    // upper is the percentile at the band's top end.
    const Case cases[] = {
        {7, 3, "0%-3%", "Underweight"},                   // below the first: no position
        {10, 25, "10%-25% (low part of band)", "Normal"}, // equal to P10 goes up
        {10.5, 25, "10%-25% (low part of band)", "Normal"},
        {11, 25, "10%-25% (middle of band)", "Normal"}, // position 0.2
        {14, 25, "10%-25% (middle of band)", "Normal"}, // position 0.8
        {14.5, 25, "10%-25% (high part of band)", "Normal"},
        {33, 90, "85%-90% (middle of band)", "Overweight"},
        {40.5, 97, "95%-97% (low part of band)", "Obese"},
        {45, 100, "97%-100%", "Obese"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bmi);
        HealthBMISolver s(path);
        Enter(s, {2, 30, c.bmi});
        EXPECT_EQ(s.BMIChildUpperPercent(), c.upper);
        EXPECT_EQ(s.BMIChildBand(), c.band);
        EXPECT_EQ(s.BMIChildInterpretation(), c.interpretation);
    }
}

TEST_F(Fixture, TextsSetWhileCheckingEndTheirSolve)
{
    HealthBMISolver s(Write("bands.csv", kBandTable));
    Enter(s, {2, 30, 15.5});
    EXPECT_EQ(s.BMIChildBand(), "25%-50% (low part of band)");
    // A change the engine has not seen: checking the equations runs the
    // lookup, which writes both texts; each write solves once and ends.
    s.blockSignals(true);
    s.SetBMI(44.5);
    s.blockSignals(false);
    // More than a query: checking the equations runs the lookup and updates both texts. The upper
    // percentile is listed because it still holds 50 from the first entry, while 44.5 belongs
    // under 97.
    const QStringList unsolved = s.Unsolved();
    EXPECT_TRUE(unsolved.contains("BMIChildUpperPercent"));
    EXPECT_EQ(s.BMIChildBand(), "95%-97% (high part of band)");
    EXPECT_EQ(s.BMIChildInterpretation(), "Obese");
    // Two separate members that differ only in case. Both must be back at rest, which shows that
    // the nested solves have all ended.
    EXPECT_EQ(s.InSolve, 0);
    EXPECT_FALSE(s.inSolve);
}

TEST_F(Fixture, MissingTableLogsOnceAndEveryLookupFails)
{
    // Restarted before the solver is made, so the count at the end concerns this solver's table
    // only.
    CalculatorLog::Restart();
    HealthBMISolver s(dir.filePath("absent.csv"));
    Enter(s, {2, 120, 18});
    EXPECT_EQ(s.BMIChildUpperPercent(), -1);
    EXPECT_EQ(s.BMIChildBand(), "Invalid");
    EXPECT_EQ(s.BMIChildInterpretation(), "Invalid");
    s.SetBMI(19);
    EXPECT_EQ(s.BMIChildUpperPercent(), -1);
    // The second BMI makes another lookup that fails, yet the file is named only once in the log.
    EXPECT_EQ(LogText().count("absent.csv"), 1);
}

TEST_F(Fixture, CsvTableReadsSkippingRepeatedHeadersAndBlankLines)
{
    CsvTable t(Write("small.csv", kSmallTable));
    ASSERT_TRUE(t.Read());
    EXPECT_EQ(t.Headers, (QStringList{"Sex", "Agemos", "P3", "P5"}));
    // Eight lines, less two headers and one blank, leave five rows. The short one is kept, and its
    // missing cell is handled on access.
    ASSERT_EQ(t.Data.size(), 5);
    EXPECT_EQ(t.Col("Agemos"), 1);
    // Column names are matched with their case, and an unknown one gives -1.
    EXPECT_EQ(t.Col("agemos"), -1);
    EXPECT_EQ(t.Get("P3", 3, "d"), "14.5");
    EXPECT_EQ(t.Get("P5", 4, "d"), "d"); // the short row
    EXPECT_EQ(t.Get("P3", -1, "d"), "d");
    // Row 5 is one past the end. Like a negative row, a missing cell or an unknown column, it
    // gives the caller's default.
    EXPECT_EQ(t.Get("P3", 5, "d"), "d");
    EXPECT_EQ(t.Get("None", 0, "d"), "d");
    EXPECT_EQ(t.GetDouble("P5", 4, 7), 7);
    Culture::SetCurrent(Culture::DeDE()); // the table's numbers are never the user's
    EXPECT_EQ(t.GetDouble("P3", 3, 0), 14.5);
    t.InitColumnDoubleValue("P5", 0);
    // One number per row, in row order, with the given default standing in for the cell the short
    // row lacks. An unknown column adds no entry.
    EXPECT_EQ(t.ColumnDoubleValues.value("P5"), (QList<double>{15, 16, 99, 15.5, 0}));
    t.InitColumnDoubleValue("None", 0);
    EXPECT_FALSE(t.ColumnDoubleValues.contains("None"));
}

TEST_F(Fixture, CsvTableRowSearches)
{
    CsvTable t(Write("small.csv", kSmallTable));
    ASSERT_TRUE(t.Read());
    struct Case {
        const char* what;
        int found, expected;
    };
    const double nan = std::nan("");
    // The arguments are column, value, default and first row. LTE finds the largest cell not above
    // the value, GTE the smallest not below it, and ties go to the earliest row. The start row is
    // the only limit: the P5 search from row 0 reaches row 4, which belongs to the other sex.
    // Varied defaults such as -7 and -9 show that the caller's own value comes back and not a
    // fixed -1.
    const Case cases[] = {
        {"match Sex 2", t.FindRowMatch("Sex", 2, 0, 0), 3},
        {"match none", t.FindRowMatch("Sex", 3, -7, 0), -7},
        {"LTE tie: earliest", t.FindRowLTE("Agemos", 30, -1, 0), 1},
        {"LTE between", t.FindRowLTE("Agemos", 29, -1, 0), 0},
        {"LTE below all", t.FindRowLTE("Agemos", 23, -1, 0), -1},
        {"LTE NaN", t.FindRowLTE("Agemos", nan, -1, 0), -1},
        {"LTE from Sex 2", t.FindRowLTE("Agemos", 30, -1, 3), 3},
        {"LTE negative start", t.FindRowLTE("Agemos", 30, -5, -1), -5},
        {"GTE between", t.FindRowGTE("Agemos", 25, -1, 0), 1},
        {"GTE tie: earliest", t.FindRowGTE("Agemos", 30, -1, 0), 1},
        {"GTE above all", t.FindRowGTE("Agemos", 37, -1, 0), -1},
        {"GTE from Sex 2", t.FindRowGTE("Agemos", 25, -1, 3), 4},
        {"GTE NaN", t.FindRowGTE("Agemos", nan, -1, 0), -1},
        {"short row counts as 0", t.FindRowLTE("P5", 1, -1, 0), 4},
        {"absent column", t.FindRowGTE("None", 1, -9, 0), -9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;

    // Searching before Read finds no rows and gives the default, which is 0 in the first call.
    CsvTable unread(Write("small2.csv", kSmallTable));
    EXPECT_EQ(unread.FindRowMatch("Sex", 2, 0, 0), 0);
    EXPECT_EQ(unread.FindRowLTE("Agemos", 30, -1, 0), -1);
}

TEST(CsvTableInterpolation, RatioAndValue)
{
    struct Ratio {
        double low, value, high, expected;
    };
    // The ratio is (value - low) / (high - low), held within 0 and 1: 3 between 2 and 6 gives
    // 0.25. When low equals high the result is 0.5 instead of a division by zero.
    const Ratio ratios[] = {
        {0, 5, 10, 0.5}, {10, 5, 20, 0}, {0, 30, 20, 1}, {5, 5, 5, 0.5}, {4, 4, 8, 0}, {4, 8, 8, 1}, {2, 3, 6, 0.25},
    };
    for (const Ratio& r : ratios)
        EXPECT_EQ(CsvTable::CalculateInterpolateRatio(r.low, r.value, r.high), r.expected)
            << r.low << " " << r.value << " " << r.high;
    struct Value {
        double low, ratio, high, expected;
    };
    // The reverse step: 10 + 0.25 * (20 - 10) = 12.5. A ratio outside 0 to 1 gives the nearer end,
    // so nothing is extrapolated.
    const Value values[] = {
        {10, -0.1, 20, 10}, {10, 1.1, 20, 20}, {7, 0.3, 7, 7}, {10, 0.25, 20, 12.5}, {10, 0, 20, 10}, {10, 1, 20, 20},
    };
    for (const Value& v : values)
        EXPECT_EQ(CsvTable::Interpolate(v.low, v.ratio, v.high), v.expected)
            << v.low << " " << v.ratio << " " << v.high;
}
