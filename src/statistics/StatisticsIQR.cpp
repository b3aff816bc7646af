/*
 * Computes order statistics of a list: extremes, quartiles, the 10th and 90th percentiles, and the
 * outermost values inside the fences. Set sorts its own copy of the data and reads the quantiles
 * from it through Interpolate, so the sort has to come first. The results stay in fields until the
 * next Set or Clear, and AllRegularNumbers tells the graph code whether they can be drawn.
 */
#include "statistics/StatisticsIQR.h"

#include "calculator/D2S.h"

#include <algorithm>
#include <cmath>

namespace Statistics {

bool StatisticsIQR::AllRegularNumbers() const
{
    for (double d : {P90, Q3, Median, Q1, P10, MinValue, MaxValue, MinValueInsideFence, MaxValueInsideFence})
        if (!std::isfinite(d))
            return false;
    return true;
}

void StatisticsIQR::Set(const QList<double>& data)
{
    Data = data;
    std::sort(Data.begin(), Data.end());
    // An empty list gives zeros, so callers that must tell it from real data have to check for
    // emptiness themselves.
    if (Data.isEmpty()) {
        Clear();
        return;
    }
    const qsizetype n = Data.size();
    MaxValue = Data[n - 1];
    MinValue = Data[0];
    // Quantiles are fractions of the last index, not of the count: with six values the 0.75
    // quantile is at index 3.75.
    const double last = double(n - 1);
    P90 = Interpolate(last * 0.9);
    Q3 = Interpolate(last * 0.75);
    Median = Interpolate(last * 0.5);
    Q1 = Interpolate(last * 0.25);
    P10 = Interpolate(last * 0.1);

    // Q1 stands in if no value reaches the fence. The fences are first read here, after the
    // quartiles are set.
    MinValueInsideFence = Q1;
    for (double v : Data) {
        // The data is sorted, so the first hit is the smallest value inside the fence; the loop
        // below finds the largest from the other end.
        if (v >= LowFence()) {
            MinValueInsideFence = v;
            break;
        }
    }
    MaxValueInsideFence = Q3;
    for (qsizetype i = n - 1; i >= 0; --i) {
        if (HighFence() >= Data[i]) {
            MaxValueInsideFence = Data[i];
            break;
        }
    }
}

void StatisticsIQR::Clear()
{
    P90 = Q3 = Median = Q1 = P10 = 0;
    MinValue = MaxValue = MinValueInsideFence = MaxValueInsideFence = 0;
}

double StatisticsIQR::Interpolate(double index) const
{
    if (Data.isEmpty() || !std::isfinite(index))
        return 0;
    const qsizetype lastIndex = Data.size() - 1;
    // Clamping both neighbors keeps an index outside the list from reading past it. Both then land
    // on the same end, their difference is 0, and that end's value is returned.
    const qsizetype lo = std::clamp<qsizetype>(qsizetype(std::floor(index)), 0, lastIndex);
    const qsizetype hi = std::clamp<qsizetype>(qsizetype(std::ceil(index)), 0, lastIndex);
    // For the values 0 to 5, index 3.75 gives 3 + 0.75 * (4 - 3) = 3.75.
    return Data[lo] + (index - double(lo)) * (Data[hi] - Data[lo]);
}

QString StatisticsIQR::ToString(Ruvududor::IFormatDouble& d2s) const
{
    return QStringLiteral("P90\t") + d2s.DoubleToString(P90) + QStringLiteral("\nQ3\t") + d2s.DoubleToString(Q3) +
           QStringLiteral("\nMedian\t") + d2s.DoubleToString(Median) + QStringLiteral("\nQ1\t") +
           d2s.DoubleToString(Q1) + QStringLiteral("\nP10\t") + d2s.DoubleToString(P10) + QStringLiteral("\n");
}

QString StatisticsIQR::ToString() const
{
    Ruvududor::D2S d2s;
    return ToString(d2s);
}

int StatisticsIQR::Test_Interpolate()
{
    int nerror = 0;
    StatisticsIQR iqr(QList<double>{0, 1});
    for (double index : {0.0, 1.0, 0.5, 0.1})
        if (!Approx(iqr.Interpolate(index), index))
            ++nerror;
    return nerror;
}

// Returns how many of the five quantiles miss their expected value, within the tolerance of
// Approx.
int StatisticsIQR::Test_IQR_One(const QList<double>& list, double eP90, double eQ3, double eMedian, double eQ1,
                                double eP10)
{
    StatisticsIQR iqr(list);
    int nerror = 0;
    for (auto [actual, expected] :
         {std::pair{iqr.P90, eP90}, {iqr.Q3, eQ3}, {iqr.Median, eMedian}, {iqr.Q1, eQ1}, {iqr.P10, eP10}})
        if (!Approx(actual, expected))
            ++nerror;
    return nerror;
}

int StatisticsIQR::Test_IQR()
{
    return Test_IQR_One({0, 1, 2, 3, 4, 5}, 4.5, 3.75, 2.5, 1.25, 0.5) +
           Test_IQR_One({102, 104, 105, 107, 108, 109, 110, 112, 115, 116, 118}, 116, 113.5, 109, 106, 104);
}

} // namespace Statistics
