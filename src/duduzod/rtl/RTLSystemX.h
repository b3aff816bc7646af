#pragma once
// The "System" object: interval timers that call a program function while
// the program waits, statement tracing, the last errors, the app's folders
// and version. Each run also makes a private one for its tracing.
#include "duduzod/interpreter/RunTracing.h"
#include "duduzod/rtl/RtlObject.h"

#include <QList>
#include <memory>
#include <utility>

class QTimer;

namespace DuDuzod {

class RTLSystemX : public RtlObject, public RunTracing {
public:
    enum class TraceLevel { None = 0, Standard = 1 };

    RTLSystemX();
    ~RTLSystemX() override;

    // Shared by every instance for as long as the app runs.
    static int CurrTraceLevel;
    static void SetTraceLevel(int level);
    // Milliseconds of a monotonic clock; tests install their own.
    using ClockFunction = qint64 (*)();
    static ClockFunction Clock;

    TraceCounts CountsAtLastTrace;
    double SecondsBetweenTraces = 1.0;
    int NTracesAtSecondBetweenTraces = 0;
    QList<std::pair<double, int>> TracesPerSecondList = {{1.0, 5}, {5.0, 11}, {60.0, 59}, {30000.0, 2147483647}};

    void ClearTraceCounts() override;
    void PossiblyTrace(bool isAnotherStatement = true) override;
    void TraceComplete() override;
    // The timers still running (they stop when the run that made them ends).
    int NTimers() const;

private:
    RunStatus SetInterval(QvRunContext& context, const QvArgList& args, QvValue& Retval);
    RunStatus Trace(QvRunContext& context, const QvArgList& args, QvValue& Retval);
    void AdvanceSchedule();
    void PrintTrace(qint64 now);

    qint64 lastPrintedTrace = -1; // unset
    qint64 nextCheck = 0;         // the clock time the interval can first be over
    bool scheduleRunning = false; // tracing was on at the last statement

public:
    struct Timer;

private:
    QList<std::shared_ptr<Timer>> timers;
    qsizetype prunedAt = 16; // the list's length that lets stopped timers go
};

} // namespace DuDuzod
