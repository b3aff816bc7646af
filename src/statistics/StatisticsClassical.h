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

    qint64 N() const { return _N; }
    double Mean() const { return _Mean; }
    double Total() const { return _Total; }
    double TotalXSquared() const { return _TotalXSquared; }
    double VarianceEstimate() const { return _VarianceEstimate; }
    double VariancePopulation() const { return _VariancePopulation; }
    double StandardDeviationEstimate() const { return _StandardDeviationEstimate; }
    double StandardDeviationPopulation() const { return _StandardDeviationPopulation; }
    // A ratio, not a percentage.
    double RSD() const { return _StandardDeviationEstimate / _Mean; }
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

    qint64 _N = 0;
    double _Mean = 0;
    double _Total = 0;
    double _TotalXSquared = 0;
    double _VarianceEstimate = 0;
    double _VariancePopulation = 0;
    double _StandardDeviationEstimate = 0;
    double _StandardDeviationPopulation = 0;
    double runningMean = 0;
    double sumSquaredDeviations = 0;
};

} // namespace Statistics
