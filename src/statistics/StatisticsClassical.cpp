#include "statistics/StatisticsClassical.h"

#include "calculator/IFormatDouble.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace Statistics {

StatisticsClassical::StatisticsClassical()
{
    Clear();
}

StatisticsClassical::StatisticsClassical(const QList<double>& list)
{
    Clear();
    Set(list);
}

bool StatisticsClassical::AllRegularNumbers() const
{
    for (double d : {double(_N), _Mean, _Total, _TotalXSquared, _VarianceEstimate, _VariancePopulation,
                     _StandardDeviationEstimate, _StandardDeviationPopulation})
        if (!std::isfinite(d))
            return false;
    return true;
}

// NaN over NaN counts as a change, as any floating-point inequality does.
void StatisticsClassical::Store(double& field, double value, const char* name)
{
    if (field != value) {
        field = value;
        emit PropertyChanged(QString::fromLatin1(name));
    }
}

void StatisticsClassical::SetN(qint64 value)
{
    if (_N != value) {
        _N = value;
        emit PropertyChanged(QStringLiteral("N"));
    }
}

void StatisticsClassical::SetX(double X)
{
    SetN(_N + 1);
    Store(_Total, _Total + X, "Total");
    Store(_TotalXSquared, _TotalXSquared + X * X, "TotalSquared");
    const double n = double(_N);
    // Welford's running mean and sum of squared deviations: Σx² − (Σx)²/N
    // cancels to nothing for values with a large common offset (dates).
    const double delta = X - runningMean;
    runningMean += delta / n;
    sumSquaredDeviations += delta * (X - runningMean);
    Store(_Mean, runningMean, "Mean");
    Store(_VarianceEstimate, sumSquaredDeviations / (n - 1), "VarianceEstimate");
    Store(_StandardDeviationEstimate, std::sqrt(_VarianceEstimate), "StandardDeviationEstimate");
    Store(_VariancePopulation, sumSquaredDeviations / n, "VariancePopulation");
    Store(_StandardDeviationPopulation, std::sqrt(_VariancePopulation), "StandardDeviationPopulation");
}

void StatisticsClassical::Set(const QList<double>& list)
{
    for (double x : list)
        SetX(x);
}

void StatisticsClassical::Clear()
{
    runningMean = 0;
    sumSquaredDeviations = 0;
    SetN(0);
    auto zero = [this](double& field, const char* name) {
        if (field != 0)
            Store(field, 0, name);
    };
    zero(_Mean, "Mean");
    zero(_Total, "Total");
    zero(_TotalXSquared, "TotalSquared");
    zero(_VarianceEstimate, "VarianceEstimate");
    zero(_VariancePopulation, "VariancePopulation");
    zero(_StandardDeviationEstimate, "StandardDeviationEstimate");
    zero(_StandardDeviationPopulation, "StandardDeviationPopulation");
}

QString StatisticsClassical::ToString(Ruvududor::IFormatDouble& d2s) const
{
    return QString::fromUtf8("x̄\t(mean)        \t") + d2s.DoubleToString(_Mean) +
           QString::fromUtf8("\nN\t(count)     \t") + d2s.DoubleToString(double(_N)) +
           QString::fromUtf8("\n𝚺\t(sum)         \t") + d2s.DoubleToString(_Total) +
           QString::fromUtf8("\n𝙨\t(sample stddev)\t") + d2s.DoubleToString(_StandardDeviationEstimate) +
           QString::fromUtf8("\n𝝈ₙ\t(pop. stddev)\t") + d2s.DoubleToString(_StandardDeviationPopulation) +
           QString::fromUtf8("\nRSD\t(rel. stddev)\t") + d2s.DoubleToString(_StandardDeviationEstimate / _Mean) +
           QStringLiteral("\n");
}

QString StatisticsClassical::ToString() const
{
    using Ruvududor::platform::NumberFormat;
    return NumberFormat::FormatComposite(
        QString::fromUtf8("x̄     (mean)\t{0}\nN     (count)\t{1}\n𝚺     (sum)\t{2}\n𝙨     (stddev)\t{3}\n"),
        {_Mean, QVariant::fromValue<qint64>(_N), _Total, _StandardDeviationEstimate});
}

int StatisticsClassical::TestA()
{
    int nerror = 0;
    StatisticsClassical s;
    for (double x : {4.0, 7.0, 13.0, 16.0})
        s.SetX(x);
    if (s.Mean() != 10)
        ++nerror;
    if (s.VarianceEstimate() != 30)
        ++nerror;
    return nerror;
}

} // namespace Statistics
