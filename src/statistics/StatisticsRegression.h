#pragma once
// The least-squares line through paired values, with correlation and
// standard errors; and Welch's t-test of two columns.
#include "statistics/StatisticsClassical.h"

#include <QList>
#include <QString>
#include <memory>

namespace Statistics {

class StatisticsRegression {
public:
    StatisticsRegression();
    StatisticsRegression(const QList<double>& X, const QList<double>& Y);

    double SumXY = 0, SumX = 0, SumY = 0, SumX2 = 0, SumY2 = 0;
    double MeanX = 0, MeanY = 0, CentredXX = 0, CentredXY = 0;
    double Count = 0;
    // A message when the inputs are unusable; kept across later Sets.
    QString Error;
    std::unique_ptr<StatisticsClassical> XClassical;
    std::unique_ptr<StatisticsClassical> YClassical;

    double Slope() const;
    double Intercept() const;
    double Correlation() const;
    double ErrorRegression() const;
    double ErrorSlope() const;

    void Set(const QList<double>& X, const QList<double>& Y);
    void Clear();
    double EstimateY(double x) const { return Slope() * x + Intercept(); }

    QString ToString(Ruvududor::IFormatDouble& d2s) const;
    QString ToString() const;
};

class TTestResults {
public:
    QString TestName;
    double t = 0, df = 0, p = 0, desiredPvalue = 0;
    QString explanation;

    // Sets explanation first, then writes the result.
    QString ToString(Ruvududor::IFormatDouble& d2s);
    QString ToString();
};

class StatisticsTTest {
public:
    // Welch's t-test of two columns.
    static TTestResults Set(const QList<double>& x, const QList<double>& y, double desiredPvalue);
    // Two-tailed p-value of Student's t distribution.
    static double Student(double t, double df);
    // The standard normal cumulative distribution.
    static double Gauss(double z);
};

} // namespace Statistics
