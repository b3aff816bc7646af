#pragma once
// Robust statistics of one column: sorted values, extremes, the 10th to
// 90th percentiles by linear interpolation, the fences and the extreme
// values inside them.
#include <QList>
#include <QString>
#include <cmath>

namespace Ruvududor {
class IFormatDouble;
}

namespace Statistics {

class StatisticsIQR {
public:
    StatisticsIQR() = default;
    explicit StatisticsIQR(const QList<double>& data) { Set(data); }

    QList<double> Data;
    double P90 = 0, Q3 = 0, Median = 0, Q1 = 0, P10 = 0;
    double MinValue = 0, MaxValue = 0;
    double MinValueInsideFence = 0, MaxValueInsideFence = 0;

    double IQR() const { return Q3 - Q1; }
    double LowFence() const { return Q1 - 1.5 * (Q3 - Q1); }
    double HighFence() const { return (Q3 - Q1) * 1.5 + Q3; }
    bool AllRegularNumbers() const;

    // Replaces Data and computes everything; an empty list leaves all at 0.
    void Set(const QList<double>& data);
    void Clear();
    // The value at a fractional position of Data (0 when Data is empty).
    double Interpolate(double index) const;
    static bool Approx(double d1, double d2) { return std::abs(d1 - d2) < 0.000001; }

    QString ToString(Ruvududor::IFormatDouble& d2s) const;
    QString ToString() const;

    static int Test_Interpolate();
    static int Test_IQR();
    static int Test_IQR_One(const QList<double>& list, double eP90, double eQ3, double eMedian, double eQ1,
                            double eP10);
};

} // namespace Statistics
