#pragma once
// The pulse counter's statistics: each tap after the first adds the time
// since the previous tap, in minutes; the mean's inverse is the rate.
#include "statistics/StatisticsClassical.h"

#include <functional>
#include <optional>

namespace Solvers {

class TimeCounter : public Statistics::StatisticsClassical {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock; tests pass their own.
    using Clock = std::function<qint64()>;
    explicit TimeCounter(Clock clock = {});

    double InverseMean() const { return inverseMean; }
    void SetInverseMean(double value);
    QString MeanString() const { return meanString; }
    void SetMeanString(const QString& value);
    QString InverseMeanString() const { return inverseMeanString; }
    void SetInverseMeanString(const QString& value);

    void Init() override;
    void IncrementMinutes();

private:
    void TimeCounter_PropertyChanged(const QString& name);

    Clock clock;
    std::optional<qint64> start; // none: no previous tap
    double inverseMean = 0;
    QString meanString;
    QString inverseMeanString;
};

} // namespace Solvers
