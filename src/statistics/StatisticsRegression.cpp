/*
 * Fits a least-squares line through paired values and runs Welch's t-test on two separate columns.
 * For the line, Set makes one pass that builds raw sums, running means and centred sums, then
 * hands each column to its own StatisticsClassical; the const methods work out their figures from
 * that state on request, with nothing cached. Slope feeds Intercept and Correlation, Correlation
 * feeds ErrorRegression, and that feeds ErrorSlope. The t-test keeps no state: its Set fills a
 * TTestResults, taking p from Student.
 */
#include "statistics/StatisticsRegression.h"

#include "calculator/D2S.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

namespace Statistics {

// Both column objects exist from construction on, so the other methods dereference them without a
// null check.
StatisticsRegression::StatisticsRegression()
    : XClassical(std::make_unique<StatisticsClassical>()), YClassical(std::make_unique<StatisticsClassical>())
{}

StatisticsRegression::StatisticsRegression(const QList<double>& X, const QList<double>& Y) : StatisticsRegression()
{
    Set(X, Y);
}

void StatisticsRegression::Clear()
{
    // Only the sums, means and count are reset here; the two column objects are cleared separately
    // by Set.
    SumXY = SumX = SumY = SumX2 = SumY2 = 0;
    MeanX = MeanY = CentredXX = CentredXY = 0;
    Count = 0;
}

void StatisticsRegression::Set(const QList<double>& X, const QList<double>& Y)
{
    Clear();
    XClassical->Clear();
    YClassical->Clear();
    // Pairs need equal lengths. On a mismatch the sums stay at the zeros just set, so Slope and
    // Intercept give 0, and ToString returns the message instead of figures.
    if (X.size() != Y.size()) {
        Error = QStringLiteral("There must be the same number \nof X and Y values");
        return;
    }
    for (qsizetype i = 0; i < X.size(); ++i) {
        // Count must grow before the means are updated, since it is their divisor.
        Count += 1;
        SumXY += X[i] * Y[i];
        SumX += X[i];
        SumY += Y[i];
        SumX2 += X[i] * X[i];
        SumY2 += Y[i] * Y[i];
        // Centred sums, updated as Welford's: the raw sums cancel for
        // values with a large offset (times on the x axis).
        const double dx = X[i] - MeanX;
        MeanX += dx / Count;
        MeanY += (Y[i] - MeanY) / Count;
        // dx was taken from the old mean, while the second factor uses the new one; that mix makes
        // the sum exact. For X = 1, 3 and Y = 2, 6 the second step has dx = 2, MeanX = 2 and MeanY
        // = 4, so CentredXX = 2 * 1 = 2 and CentredXY = 2 * 2 = 4.
        CentredXX += dx * (X[i] - MeanX);
        CentredXY += dx * (Y[i] - MeanY);
    }
    XClassical->Set(X);
    YClassical->Set(Y);
}

double StatisticsRegression::Slope() const
{
    if (SumX2 == 0)
        return 0;
    // With X = 1, 3 and Y = 2, 6 this is 4 / 2 = 2.
    return CentredXY / CentredXX;
}

double StatisticsRegression::Intercept() const
{
    if (Count == 0)
        return 0;
    // The fitted line passes through the point of the two means: for means 2 and 4 and slope 2 the
    // intercept is 4 - 2 * 2 = 0.
    return MeanY - MeanX * Slope();
}

double StatisticsRegression::Correlation() const
{
    // A constant Y has no spread to divide by, so its correlation is given as 0.
    if (YClassical->StandardDeviationEstimate() == 0)
        return 0;
    return XClassical->StandardDeviationEstimate() * Slope() / YClassical->StandardDeviationEstimate();
}

double StatisticsRegression::ErrorRegression() const
{
    const double n = Count;
    // Two parameters are fitted, which leaves n - 2 degrees of freedom; two points or fewer would
    // divide by zero or a negative number.
    if (!(n > 2))
        return 0;
    const double sy = YClassical->StandardDeviationPopulation();
    const double r = Correlation();
    // sy * sy * n is the total squared deviation of Y, and 1 - r * r the share the line leaves
    // unexplained. With n = 4, sy = 2 and r = 0.5 it is sqrt(4 * 0.75 * 4 / 2), about 2.45.
    return std::sqrt(sy * sy * (1 - r * r) * n / (n - 2));
}

double StatisticsRegression::ErrorSlope() const
{
    const double sx = XClassical->StandardDeviationPopulation();
    // The sum of squared deviations of X from its mean, rebuilt from the population deviation; it
    // is 0 when there is no data or no spread.
    const double d = Count * sx * sx;
    if (d == 0)
        return 0;
    return ErrorRegression() / std::sqrt(d);
}

QString StatisticsRegression::ToString(Ruvududor::IFormatDouble& d2s) const
{
    if (!Error.isEmpty())
        return Error;
    return QStringLiteral("Slope         \t") + d2s.DoubleToString(Slope()) + QStringLiteral("\nIntercept \t") +
           d2s.DoubleToString(Intercept()) + QStringLiteral("\nCorrelation\t") + d2s.DoubleToString(Correlation()) +
           QStringLiteral("\nStdErr Line\t") + d2s.DoubleToString(ErrorRegression()) +
           QStringLiteral("\nStdErr Slope\t") + d2s.DoubleToString(ErrorSlope()) + QStringLiteral("\n");
}

QString StatisticsRegression::ToString() const
{
    Ruvududor::D2S d2s;
    return ToString(d2s);
}

QString TTestResults::ToString(Ruvududor::IFormatDouble& d2s)
{
    // A p exactly equal to the target counts as different, in line with the "<=" in the text.
    if (desiredPvalue >= p)
        explanation = QStringLiteral("The two values are probably DIFFERENT.\nThe p-value ") + d2s.DoubleToString(p) +
                      QStringLiteral(" is <= target ") + d2s.DoubleToString(desiredPvalue);
    else
        explanation = QStringLiteral("The two values are possibly the same.\nThe p-value ") + d2s.DoubleToString(p) +
                      QStringLiteral(" > target ") + d2s.DoubleToString(desiredPvalue);
    return explanation + QStringLiteral("\ntest\t") + TestName + QStringLiteral("\np\t") + d2s.DoubleToString(p) +
           QStringLiteral("\ndf\t") + d2s.DoubleToString(df) + QStringLiteral("\nt\t") + d2s.DoubleToString(t) +
           QStringLiteral("\n");
}

QString TTestResults::ToString()
{
    Ruvududor::D2S d2s;
    return ToString(d2s);
}

// Each column needs at least two values: with fewer, the divisions by n or n - 1 make t NaN, and p
// then comes out as NaN too.
TTestResults StatisticsTTest::Set(const QList<double>& x, const QList<double>& y, double desiredPvalue)
{
    TTestResults result;
    result.TestName = QStringLiteral("Welch's t-test");
    const double nx = double(x.size());
    const double ny = double(y.size());
    double sumX = 0, sumY = 0;
    for (double v : x)
        sumX += v;
    for (double v : y)
        sumY += v;
    const double meanX = sumX / nx;
    const double meanY = sumY / ny;
    double ssX = 0, ssY = 0;
    for (double v : x)
        ssX += (v - meanX) * (v - meanX);
    for (double v : y)
        ssY += (v - meanY) * (v - meanY);
    // The squared standard error of each mean. For x = 1, 3 and y = 5, 7 both are 1, so t = -4 /
    // sqrt(2), about -2.83, and df = 4 / (1 + 1) = 2.
    const double vX = ssX / (nx - 1) / nx;
    const double vY = ssY / (ny - 1) / ny;
    result.t = (meanX - meanY) / std::sqrt(vX + vY);
    result.df = (vX + vY) * (vX + vY) / (vY * vY / (ny - 1) + vX * vX / (nx - 1));
    result.p = Student(result.t, result.df);
    result.desiredPvalue = desiredPvalue;
    return result;
}

double StatisticsTTest::Student(double t, double df)
{
    // Exact: the regularised incomplete beta behind Student's t.
    if (std::isnan(t) || !(df > 0))
        return std::numeric_limits<double>::quiet_NaN();
    const double at = std::fabs(t);
    // With infinite degrees of freedom the distribution becomes the normal one, whose two-tailed p
    // is this erfc.
    if (std::isinf(df))
        return std::erfc(at / std::sqrt(2.0));
    if (std::isinf(at))
        return 0;
    const boost::math::students_t distribution(df);
    // The complement computes the upper tail directly, so a tiny p is not lost in 1 - cdf;
    // doubling it adds the equal lower tail.
    return 2 * boost::math::cdf(boost::math::complement(distribution, at));
}

// The normal distribution through erfc; the ends are exact: 0.5 at 0, and
// 1 or 0 from |z| = 6 on.
double StatisticsTTest::Gauss(double z)
{
    if (z == 0)
        return 0.5;
    if (z >= 6)
        return 1;
    if (z <= -6)
        return 0;
    // Passing -z to erfc keeps small lower-tail values precise, where subtracting from 1 would
    // cancel them.
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

} // namespace Statistics
