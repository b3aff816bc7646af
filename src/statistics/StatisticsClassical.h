#pragma once
// Running statistics of a stream of values: count, sums, mean, sample and
// population variance and deviation, each with a change notice.
#include <QList>
#include <QObject>
#include <QString>

namespace Ruvududor {
class IFormatDouble;
}

namespace Statistics {

class StatisticsClassical : public QObject {
    Q_OBJECT
public:
    StatisticsClassical();
    explicit StatisticsClassical(const QList<double>& list);

    qint64 N() const { return storedN; }
    double Mean() const { return mean; }
    double Total() const { return total; }
    double TotalXSquared() const { return totalXSquared; }
    double VarianceEstimate() const { return varianceEstimate; }
    double VariancePopulation() const { return variancePopulation; }
    double StandardDeviationEstimate() const { return standardDeviationEstimate; }
    double StandardDeviationPopulation() const { return standardDeviationPopulation; }
    // A ratio, not a percentage.
    double RSD() const { return standardDeviationEstimate / mean; }
    bool AllRegularNumbers() const;

    void SetX(double X);
    // Adds every value; does not clear first.
    void Set(const QList<double>& list);
    // Every statistic that is not 0 becomes 0, with its notice.
    void Clear();
    virtual void Init() { Clear(); }

    QString ToString(Ruvududor::IFormatDouble& d2s) const;
    QString ToString() const;

    static int TestA();

signals:
    void PropertyChanged(const QString& name);

private:
    void Store(double& field, double value, const char* name);
    void SetN(qint64 value);

    qint64 storedN = 0;
    double mean = 0;
    double total = 0;
    double totalXSquared = 0;
    double varianceEstimate = 0;
    double variancePopulation = 0;
    double standardDeviationEstimate = 0;
    double standardDeviationPopulation = 0;
    double runningMean = 0;
    double sumSquaredDeviations = 0;
};

} // namespace Statistics
