/*
 * Checks the statistics code from raw column text through sums, quartiles, regression and t-tests
 * to axis ranges and canvas positions, and ends with a tap counter. Expected numbers are small
 * enough to work out by hand, or chosen where double arithmetic loses digits or overflows. Parsing
 * and number formatting depend on a process-wide current culture, so tests that touch them set it
 * through a scope object. The tap counter gets its clock from the test, which makes its timings
 * exact.
 */
#include "calculator/D2S.h"
#include "platform/NumberFormat.h"
#include "statistics/ColumnValues.h"
#include "statistics/GraphGeometry.h"
#include "statistics/StatisticsClassical.h"
#include "statistics/StatisticsIQR.h"
#include "statistics/StatisticsRegression.h"
#include "statistics/TimeCounter.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <cmath>

using namespace Statistics;
using Ruvududor::platform::Culture;

namespace {
// Sets the shared culture for one block and resets it even when an ASSERT returns early. The
// destructor does not hand back the culture that was current before, so do not rely on an outer
// scope once an inner one has ended.
class CultureScope {
public:
    explicit CultureScope(const Culture& c) { Culture::SetCurrent(c); }
    ~CultureScope() { Culture::ResetCurrent(); }
};
} // namespace

TEST(StatisticsSelfTests, AllPass)
{
    // The self tests return an int, with 0 for success. The axis test runs under both cultures
    // because German swaps the roles of point and comma, which would upset any step that goes
    // through number text.
    EXPECT_EQ(StatisticsClassical::TestA(), 0);
    EXPECT_EQ(StatisticsIQR::Test_Interpolate(), 0);
    EXPECT_EQ(StatisticsIQR::Test_IQR(), 0);
    for (const Culture& c : {Culture::EnUS(), Culture::DeDE()}) {
        CultureScope scope(c);
        EXPECT_EQ(DrawRange::Test(), 0) << c.Name.toStdString();
    }
}

TEST(StatisticsClassical, SumsAndNotices)
{
    // The squares add up to 16 + 49 + 169 + 256 = 490, so the population variance is 490 / 4 − 10²
    // = 22.5. RSD uses the sample deviation instead: √(90 / 3) / 10 = 0.5477.
    StatisticsClassical s(QList<double>{4, 7, 13, 16});
    EXPECT_EQ(s.N(), 4);
    EXPECT_EQ(s.Total(), 40);
    EXPECT_EQ(s.TotalXSquared(), 490);
    EXPECT_EQ(s.VariancePopulation(), 22.5);
    EXPECT_NEAR(s.RSD(), 0.5477, 1e-4);

    QStringList notices;
    QObject::connect(&s, &StatisticsClassical::PropertyChanged, [&](const QString& n) { notices << n; });
    // Adding 0 raises the count but leaves both sums as they were, and a property is announced
    // only when its value changes.
    s.SetX(0);
    EXPECT_TRUE(notices.contains("N"));
    EXPECT_FALSE(notices.contains("Total"));
    EXPECT_FALSE(notices.contains("TotalSquared"));

    // With one value the sample variance would divide by n − 1 = 0, so it is NaN.
    StatisticsClassical five;
    five.SetX(5);
    EXPECT_TRUE(std::isnan(five.VarianceEstimate()));
    QStringList cleared;
    QObject::connect(&five, &StatisticsClassical::PropertyChanged, [&](const QString& n) { cleared << n; });
    five.Clear();
    // The comparison covers the order of the notices as well as their names. A second Clear
    // changes nothing and must stay silent.
    EXPECT_EQ(cleared,
              QStringList({"N", "Mean", "Total", "TotalSquared", "VarianceEstimate", "StandardDeviationEstimate"}));
    cleared.clear();
    five.Clear();
    EXPECT_TRUE(cleared.isEmpty());
}

TEST(StatisticsIQR, FencesAndSingleValue)
{
    // The quartiles 2 and 4 are 2 apart, so the high fence is 4 + 1.5 · 2 = 7. The value 100 lies
    // beyond it, which makes 4 the largest value inside.
    StatisticsIQR outlier(QList<double>{1, 2, 3, 4, 100});
    EXPECT_EQ(outlier.Q1, 2);
    EXPECT_EQ(outlier.Q3, 4);
    EXPECT_EQ(outlier.HighFence(), 7);
    EXPECT_EQ(outlier.MaxValueInsideFence, 4);
    EXPECT_EQ(outlier.MinValueInsideFence, 1);

    StatisticsIQR one(QList<double>{3});
    for (double v : {one.P90, one.Q3, one.Median, one.Q1, one.P10, one.LowFence(), one.HighFence(),
                     one.MinValueInsideFence, one.MaxValueInsideFence})
        EXPECT_EQ(v, 3);

    // An empty list gives 0 rather than NaN, and Interpolate must not index into it.
    StatisticsIQR empty(QList<double>{});
    EXPECT_EQ(empty.Median, 0);
    EXPECT_EQ(empty.Interpolate(0.5), 0);
}

TEST(StatisticsRegression, LinesTTestAndErrors)
{
    StatisticsRegression line(QList<double>{1, 2, 3}, QList<double>{2, 4, 6});
    EXPECT_DOUBLE_EQ(line.Slope(), 2);
    EXPECT_DOUBLE_EQ(line.Intercept(), 0);
    EXPECT_DOUBLE_EQ(line.Correlation(), 1);
    EXPECT_NEAR(line.ErrorRegression(), 0, 1e-9);

    // Lists of different length can be constructed; the mismatch surfaces as a message from
    // ToString.
    StatisticsRegression unequal(QList<double>{1, 2}, QList<double>{1});
    Ruvududor::D2S d2s;
    EXPECT_EQ(unequal.ToString(d2s).toStdString(), "There must be the same number \nof X and Y values");

    // Both lists have the mean 6.6, hence t = 0 and p = 1. Their variances, 1.3 and 39.8, are far
    // apart, and the degrees of freedom allow for that: 4.261 instead of the 8 that pooling would
    // give.
    const QList<double> x{7, 7, 5, 6, 8}, y{16, 1, 10, 2, 4};
    TTestResults t = StatisticsTTest::Set(x, y, 0.05);
    EXPECT_NEAR(t.t, 0, 1e-12);
    EXPECT_NEAR(t.df, 4.261, 1e-3);
    EXPECT_NEAR(t.p, 1, 1e-9);
    EXPECT_TRUE(t.ToString(d2s).startsWith("The two values are possibly the same."));
    StatisticsRegression pairs(x, y);
    EXPECT_NEAR(pairs.Slope(), -0.9231, 1e-4);
    EXPECT_NEAR(pairs.Intercept(), 12.692, 1e-3);
    EXPECT_NEAR(pairs.Correlation(), -0.1668, 1e-4);

    EXPECT_NEAR(StatisticsTTest::Student(2, 10), 0.0734, 1e-4);
    EXPECT_NEAR(StatisticsTTest::Student(2.228, 10), 0.0500, 1e-4);
    EXPECT_NEAR(StatisticsTTest::Gauss(1.96), 0.975002, 1e-6);
    // Exact comparison is intended: the middle is exactly 0.5, and far out the result is exactly 1
    // or 0.
    EXPECT_EQ(StatisticsTTest::Gauss(0), 0.5);
    EXPECT_EQ(StatisticsTTest::Gauss(6), 1);
    EXPECT_EQ(StatisticsTTest::Gauss(-6.5), 0);
}

TEST(StatisticsClassical, ALargeCommonOffsetKeepsTheSpread)
{
    struct Case {
        const char* what;
        QList<double> values;
        double mean, sampleVariance, populationVariance;
    };
    // Squares of values near 1e9 are near 1e18, where neighbouring doubles are 128 apart, so
    // subtracting large sums of squares would lose a spread of 1. For the timestamps the
    // deviations are ±90 and ±30; their squares sum to 18000, giving 18000 / 3 = 6000 and 18000 /
    // 4 = 4500.
    const Case cases[] = {
        {"three seconds of 2001", {1e9, 1e9 + 1, 1e9 + 2}, 1e9 + 1, 1, 2.0 / 3},
        {"tenths over 1e9", {1e9 + 0.1, 1e9 + 0.2, 1e9 + 0.3}, 1e9 + 0.2, 0.01, 0.02 / 3},
        {"a mid-2020s timestamp", {1.7e9, 1.7e9 + 60, 1.7e9 + 120, 1.7e9 + 180}, 1.7e9 + 90, 6000, 4500},
        {"1e15 and steps of 2", {1e15, 1e15 + 2, 1e15 + 4}, 1e15 + 2, 4, 8.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatisticsClassical s(c.values);
        EXPECT_NEAR(s.Mean(), c.mean, std::fabs(c.mean) * 1e-15);
        EXPECT_NEAR(s.VarianceEstimate(), c.sampleVariance, c.sampleVariance * 1e-5); // 1e9 + 0.1 is stored to 1e-7
        EXPECT_NEAR(s.VariancePopulation(), c.populationVariance, c.populationVariance * 1e-5);
        EXPECT_NEAR(s.StandardDeviationEstimate(), std::sqrt(c.sampleVariance), std::sqrt(c.sampleVariance) * 1e-6);
    }
    // Cleared, the next values start afresh.
    StatisticsClassical s(QList<double>{1e9, 1e9 + 1});
    // Clear must also forget the large offset, or the small values that follow would be measured
    // against it.
    s.Clear();
    s.Set({3, 5});
    EXPECT_DOUBLE_EQ(s.Mean(), 4);
    EXPECT_DOUBLE_EQ(s.VarianceEstimate(), 2);

    // A line over times: x = 1e9 + 0, 1, 2, y = 1, 3, 5.
    StatisticsRegression line(QList<double>{1e9, 1e9 + 1, 1e9 + 2}, QList<double>{1, 3, 5});
    EXPECT_NEAR(line.Slope(), 2, 1e-9);
    EXPECT_NEAR(line.EstimateY(1e9 + 3), 7, 1e-5);
    EXPECT_NEAR(line.Correlation(), 1, 1e-9);
}

TEST(StatisticsTTest, ExactStudentP)
{
    // Two-tailed p: df 1 is 1 − 2 atan(t) / π, df 2 is 1 − t / √(t² + 2);
    // a very large df is the normal distribution.
    struct Case {
        double t, df, p;
    };
    // The table includes t = −10 beside t = 10 because a two-tailed p ignores the sign.
    const Case cases[] = {
        {10, 1, 1 - 2 * std::atan(10.0) / M_PI}, {1, 1, 0.5}, {-10, 1, 1 - 2 * std::atan(10.0) / M_PI},
        {3, 2, 1 - 3 / std::sqrt(11.0)},         {0, 5, 1},   {1.959963984540054, 1e12, 0.05},
        {2.2281388519649385, 10, 0.05}, // the 97.5 % point of t with 10 degrees
        {12.706204736174703, 1, 0.05},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StatisticsTTest::Student(c.t, c.df), c.p, 1e-9) << "t " << c.t << " df " << c.df;
    EXPECT_TRUE(std::isnan(StatisticsTTest::Student(2, 0)));
    EXPECT_TRUE(std::isnan(StatisticsTTest::Student(std::nan(""), 3)));
}

TEST(DrawRange, NiceNumbersAndAxisRanges)
{
    for (const Culture& c : {Culture::EnUS(), Culture::DeDE()}) {
        CultureScope scope(c);
        // Each expected value is the high end cut to as few leading digits as still stay above the
        // low end. 7.9 becomes 7, but 7.8 cannot become 7 when the low end is 7.22. 3.25 is kept
        // because 3.2 would land on the low end itself.
        const struct {
            double low, high, expected;
        } cases[] = {{3.2, 7.9, 7},         {3.2, 3.25, 3.25}, {5, 5, 5},
                     {0.001, 0.002, 0.002}, {7.22, 7.8, 7.8},  {8.5e19, 9.1e19, 9e19},
                     {1e-25, 2e-25, 2e-25}, {0.5, 1.5, 1},     {123456789.5, 123456790.25, 123456790}};
        for (const auto& k : cases)
            EXPECT_EQ(DrawRange::NiceNumberInRange(k.low, k.high), k.expected) << k.low << " " << k.high;
        // The range grows by about a fifth of its span on each side: 100 to 200 becomes 80 to 220.
        // In the last row the span of 2e308 does not fit in a double, so max − min cannot be
        // computed directly.
        const struct {
            double min, max, low, high;
        } ranges[] = {{5, 8, 4.5, 8.7},
                      {1, 16, -2, 19},
                      {100, 200, 80, 220},
                      {1e20, 1.6e20, 9e19, 1.7e20}, // beyond 20 integer digits
                      {-1.6e20, -1e20, -1.7e20, -9e19},
                      {1e-25, 2e-25, 8e-26, 2.2e-25}, // below 19 decimals
                      {-1e308, 1e308, -1.5e308, 1.5e308}};
        for (const auto& r : ranges) {
            const GraphMinMax range = GraphMinMax::AxisRange(r.min, r.max);
            EXPECT_EQ(range.MinDataValue, r.low) << r.min << " " << r.max;
            EXPECT_EQ(range.MaxDataValue, r.high) << r.min << " " << r.max;
        }
        // Widening this range by a fifth would pass the largest double. The ends must stay finite
        // and still lie outside the data.
        const GraphMinMax widest = GraphMinMax::AxisRange(-1.7e308, 1.7e308);
        EXPECT_TRUE(widest.AllRegularNumbers()) << "no finite range gives an infinite axis";
        EXPECT_LT(widest.MinDataValue, -1.7e308);
    }
}

TEST(GraphGeometry, PositionsOnTheCanvas)
{
    // Canvas y grows downwards, so the largest value lands at the top. The result is height · (1 −
    // fraction) − 1: the middle value 6.6 gives 100 − 1 = 99. A range without span would divide by
    // 0 and gives the plain centre instead, 100 of 200.
    EXPECT_EQ(DataToPos(8.7, 4.5, 8.7, 200), -1);
    EXPECT_EQ(DataToPos(4.5, 4.5, 8.7, 200), 199);
    EXPECT_NEAR(DataToPos(6.6, 4.5, 8.7, 200), 99, 1e-9);
    EXPECT_EQ(DataToPos(3, 3, 3, 200), 100);
    EXPECT_EQ(DataToPosX(2, 2, 2, 300), 150);

    // Equal values on their own range: every mark at half the height, a flat box.
    StatisticsIQR flat(QList<double>{4, 4, 4});
    GraphMinMax range = GraphMinMax::AxisRange(4, 4);
    auto shapes = BoxplotGeometry(flat, 4, range, BoxplotSettings(), 200);
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->uiBox.height(), 0);
    EXPECT_EQ(shapes->uiMedian.Y1, 100);
    BoxplotSettings hidden;
    hidden.ShowP10P90 = false;
    EXPECT_FALSE(BoxplotGeometry(flat, 4, range, hidden, 200)->PercentilesVisible);
    // An axis end that is not a number yields no shapes at all. It is set last because the checks
    // above share this range.
    range.MaxDataValue = NAN;
    EXPECT_FALSE(BoxplotGeometry(flat, 4, range, BoxplotSettings(), 200));

    // Points follow the canvas they are drawn on, whenever that is.
    const XYGraphData data = XYGraphFromData({2, 2, 2}, {1, 2, 3}, {});
    // One data object is laid out at two widths, so positions must be computed per call and not
    // stored with the data. Equal x values leave the slope undefined, which hides the line but not
    // the points.
    for (double w : {300.0, 600.0}) {
        const XYShapes s = XYGeometry(data, w, 200);
        ASSERT_EQ(s.Points.size(), 3);
        EXPECT_EQ(s.Points[0].x(), w / 2 - 1);
        EXPECT_FALSE(s.LineVisible) << "equal x values give no finite estimate";
    }
    const XYGraphData twice = XYGraphFromData({1, 2}, {5, 6}, data);
    EXPECT_EQ(XYGeometry(twice, 300, 200).Points.size(), 2);
    // The third argument is the previous graph. A NaN among the values leaves no points to draw,
    // and the labels are carried over from that graph.
    const XYGraphData broken = XYGraphFromData({1, NAN}, {5, 6}, twice);
    EXPECT_TRUE(XYGeometry(broken, 300, 200).Points.isEmpty());
    EXPECT_EQ(broken.X0Label, twice.X0Label) << "the labels keep their last state";
}

TEST(ColumnValues, LinesOfAColumn)
{
    CultureScope scope(Culture::EnUS());
    // Covers most line forms at once: a trimmed title, a grouped number, a blank line, times as
    // hours and minutes (1:30 is 90 · 60 = 5400 s), a negative span of 1 day 2 hours, and a date
    // counted in seconds from 1 January of year 1.
    ColumnValues c = ParseColumn("# Height \r\n1,500.5\n\n1:30\n2:00\nWeight\n-1.2:00:00\n2020-01-02\n");
    ASSERT_TRUE(c.Title);
    EXPECT_EQ(c.Title->toStdString(), "Height");
    ASSERT_EQ(c.Values.size(), 5);
    EXPECT_EQ(c.Values[0], 1500.5);
    EXPECT_EQ(c.Values[1], 5400);
    EXPECT_EQ(c.Values[2], 7200);
    EXPECT_EQ(c.Values[3], -(24 + 2) * 3600.0);
    EXPECT_EQ(c.Values[4], double(QDate(1, 1, 1).daysTo(QDate(2020, 1, 2))) * 86400);
    EXPECT_EQ(c.Ignored, 1) << "the title is not counted, Weight is";
    // "1O" ends in the letter O. The first line that is no value becomes the title even after a
    // number; later ones are only counted.
    const ColumnValues typo = ParseColumn("1\n1O\n3\nx y\n");
    EXPECT_EQ(typo.Values, QList<double>({1, 3}));
    EXPECT_EQ(typo.Title, QStringLiteral("1O"));
    EXPECT_EQ(typo.Ignored, 1);
    EXPECT_EQ(ParseColumn("5\n6").Ignored, 0);
    for (const char* notSpan : {"24:00", "1:60", "1:30:60", "abc", "1:"})
        EXPECT_FALSE(ParseTimeSpanSeconds(notSpan)) << notSpan;

    const double jan2 = double(QDate(1, 1, 1).daysTo(QDate(2020, 1, 2))) * 86400;
    EXPECT_EQ(ParseDateSeconds("Thursday, January 2, 2020"), jan2);
    EXPECT_EQ(ParseDateSeconds("1/2/20"), jan2);
    EXPECT_FALSE(ParseDateSeconds("item 1 of 2"));

    // The comma is now the decimal mark, so 1,5 reads as 1.5, and the short date puts the day
    // first.
    CultureScope german(Culture::DeDE());
    EXPECT_EQ(ParseColumn("1,5\n2").Values, QList<double>({1.5, 2}));
    EXPECT_EQ(ParseDateSeconds("02.01.20"), jan2);
}

TEST(TimeCounter, TapsGiveTheRate)
{
    // The lambda captures now by reference, so changing the variable moves the counter's clock, in
    // milliseconds. The first tap only marks a start; 800 ms later comes one sample of 0.8 / 60 =
    // 0.01333 minutes, or 75 per minute.
    qint64 now = 1000;
    Solvers::TimeCounter counter([&] { return now; });
    counter.IncrementMinutes();
    EXPECT_EQ(counter.N(), 0);
    EXPECT_TRUE(counter.MeanString().isEmpty());
    now += 800;
    counter.IncrementMinutes();
    EXPECT_EQ(counter.N(), 1);
    EXPECT_NEAR(counter.Mean(), 0.01333, 1e-5);
    EXPECT_EQ(counter.MeanString().toStdString(), "0.01");
    EXPECT_NEAR(counter.InverseMean(), 75, 1e-9);
    EXPECT_EQ(counter.InverseMeanString().toStdString(), "75.00");
    // The rate is the inverse of the mean interval, (800 + 1200) / 2 = 1000 ms or 60 per minute,
    // not the mean of the rates 75 and 50.
    now += 1200;
    counter.IncrementMinutes();
    EXPECT_NEAR(counter.InverseMean(), 60, 1e-9);

    // After Init the texts read 0.00, unlike the empty text of a new counter that has had no
    // sample.
    counter.Init();
    EXPECT_EQ(counter.N(), 0);
    EXPECT_EQ(counter.InverseMean(), 0);
    EXPECT_EQ(counter.MeanString().toStdString(), "0.00");
    EXPECT_EQ(counter.InverseMeanString().toStdString(), "0.00");
    counter.IncrementMinutes();
    EXPECT_EQ(counter.N(), 0) << "the next tap only restarts";
    // A mean of 0 would make the rate infinite; it is reported as 0.
    counter.IncrementMinutes(); // the same tick: a sample of 0
    EXPECT_EQ(counter.Mean(), 0);
    EXPECT_EQ(counter.InverseMean(), 0);
}
