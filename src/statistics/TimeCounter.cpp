/*
 * Times the gaps between taps in minutes and keeps the inverse of their mean and the display texts
 * up to date. IncrementMinutes passes each gap to SetX of the base class; a change of "Mean"
 * signalled through PropertyChanged then refreshes the derived values.
 */
#include "statistics/TimeCounter.h"

#include "platform/NumberFormat.h"

#include <QElapsedTimer>

namespace Solvers {

namespace {
qint64 MonotonicMilliseconds()
{
    // Started on the first call; only differences between readings matter, so its zero point is
    // arbitrary.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

QString F2(double value)
{
    using namespace Ruvududor::platform;
    return NumberFormat::FormatComposite(Culture::Current(), u"{0:F2}", {value});
}
} // namespace

TimeCounter::TimeCounter(Clock clockIn) : clock(clockIn ? std::move(clockIn) : Clock(MonotonicMilliseconds))
{
    // Connected before Init, so that changes signalled while clearing also reach the derived
    // values.
    connect(this, &StatisticsClassical::PropertyChanged, this, &TimeCounter::TimeCounter_PropertyChanged);
    Init();
}

void TimeCounter::SetInverseMean(double value)
{
    if (inverseMean != value) {
        inverseMean = value;
        emit PropertyChanged(QStringLiteral("InverseMean"));
    }
}

void TimeCounter::SetMeanString(const QString& value)
{
    meanString = value;
    emit PropertyChanged(QStringLiteral("MeanString"));
}

void TimeCounter::SetInverseMeanString(const QString& value)
{
    inverseMeanString = value;
    emit PropertyChanged(QStringLiteral("InverseMeanString"));
}

void TimeCounter::Init()
{
    start.reset();
    Clear();
}

void TimeCounter::IncrementMinutes()
{
    const qint64 now = clock();
    // The first tap only sets the starting point. A tap 1500 ms later gives 1500 / 60000.0 = 0.025
    // minutes, whose inverse is 40 per minute.
    if (start)
        SetX((now - *start) / 60000.0);
    start = now;
}

void TimeCounter::TimeCounter_PropertyChanged(const QString& name)
{
    // The setters below emit PropertyChanged as well; this test ends those nested calls and so
    // prevents endless recursion.
    if (name != QLatin1String("Mean"))
        return;
    SetInverseMean(Mean() == 0 ? 0 : 1 / Mean());
    SetMeanString(F2(Mean()));
    SetInverseMeanString(F2(InverseMean()));
}

} // namespace Solvers
