/*
 * Keeps count, sums, mean and variances up to date as values arrive one by one, without storing
 * the values. SetX updates the two working numbers, runningMean and sumSquaredDeviations, and
 * derives the published statistics from them. Store and SetN write a field before emitting its
 * notice, and only when it changes. Because SetX publishes field by field, a listener called in
 * the middle sees some new statistics beside old ones.
 */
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

// False after a single value, whose sample variance is 0 / 0. With no values every field is 0 and
// the result is true.
bool StatisticsClassical::AllRegularNumbers() const
{
    for (double d : {double(storedN), mean, total, totalXSquared, varianceEstimate, variancePopulation,
                     standardDeviationEstimate, standardDeviationPopulation})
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
    if (storedN != value) {
        storedN = value;
        emit PropertyChanged(QStringLiteral("N"));
    }
}

void StatisticsClassical::SetX(double X)
{
    // The count goes first, since the divisions below use the new one.
    SetN(storedN + 1);
    Store(total, total + X, "Total");
    // The notice says TotalSquared although the getter is TotalXSquared; listeners must compare
    // with this text.
    Store(totalXSquared, totalXSquared + X * X, "TotalSquared");
    const double n = double(storedN);
    // Welford's running mean and sum of squared deviations: Σx² − (Σx)²/N
    // cancels to nothing for values with a large common offset (dates).
    const double delta = X - runningMean;
    runningMean += delta / n;
    // One factor uses the mean before this value and the other the mean after it, so the order of
    // these lines matters. For 4, 7, 13, 16 the mean runs 4, 5.5, 8, 10 and the sum 0, 4.5, 42,
    // 90.
    sumSquaredDeviations += delta * (X - runningMean);
    Store(mean, runningMean, "Mean");
    // 90 / 3 gives 30 in that example, and the population variance below is 90 / 4 = 22.5.
    Store(varianceEstimate, sumSquaredDeviations / (n - 1), "VarianceEstimate");
    // Reads the field just stored, so the variance has to be published before its deviation.
    Store(standardDeviationEstimate, std::sqrt(varianceEstimate), "StandardDeviationEstimate");
    Store(variancePopulation, sumSquaredDeviations / n, "VariancePopulation");
    Store(standardDeviationPopulation, std::sqrt(variancePopulation), "StandardDeviationPopulation");
}

// Notices go out value by value, not once for the list.
void StatisticsClassical::Set(const QList<double>& list)
{
    for (double x : list)
        SetX(x);
}

void StatisticsClassical::Clear()
{
    // The working numbers have no notice of their own but must be reset too, or the next SetX
    // would continue from the old mean.
    runningMean = 0;
    sumSquaredDeviations = 0;
    SetN(0);
    auto zero = [this](double& field, const char* name) {
        // NaN differs from 0 as well, so the undefined sample variance of a single value is also
        // reset and announced.
        if (field != 0)
            Store(field, 0, name);
    };
    zero(mean, "Mean");
    zero(total, "Total");
    zero(totalXSquared, "TotalSquared");
    zero(varianceEstimate, "VarianceEstimate");
    zero(variancePopulation, "VariancePopulation");
    zero(standardDeviationEstimate, "StandardDeviationEstimate");
    zero(standardDeviationPopulation, "StandardDeviationPopulation");
}

QString StatisticsClassical::ToString(Ruvududor::IFormatDouble& d2s) const
{
    return QString::fromUtf8("x̄\t(mean)        \t") + d2s.DoubleToString(mean) +
           QString::fromUtf8("\nN\t(count)     \t") + d2s.DoubleToString(double(storedN)) +
           QString::fromUtf8("\n𝚺\t(sum)         \t") + d2s.DoubleToString(total) +
           QString::fromUtf8("\n𝙨\t(sample stddev)\t") + d2s.DoubleToString(standardDeviationEstimate) +
           QString::fromUtf8("\n𝝈ₙ\t(pop. stddev)\t") + d2s.DoubleToString(standardDeviationPopulation) +
           QString::fromUtf8("\nRSD\t(rel. stddev)\t") + d2s.DoubleToString(standardDeviationEstimate / mean) +
           QStringLiteral("\n");
}

QString StatisticsClassical::ToString() const
{
    using Ruvududor::platform::NumberFormat;
    return NumberFormat::FormatComposite(
        QString::fromUtf8("x̄     (mean)\t{0}\nN     (count)\t{1}\n𝚺     (sum)\t{2}\n𝙨     (stddev)\t{3}\n"),
        {mean, QVariant::fromValue<qint64>(storedN), total, standardDeviationEstimate});
}

// Returns the number of failed checks; these values give exact results in binary, so no tolerance
// is needed.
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
