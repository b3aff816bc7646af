#include "duduzod/rtl/RTLSystemX.h"

#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"

#include <QStorageInfo>
#include <QSysInfo>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <ctime>

namespace DuDuzod {

using Ruvududor::platform::ApplicationData;

namespace {
// Read before every statement, so the cheap coarse clock (a few ms of
// resolution, plenty for traces a second apart).
qint64 MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
} // namespace

int RTLSystemX::CurrTraceLevel = int(TraceLevel::None);
RTLSystemX::ClockFunction RTLSystemX::Clock = MonotonicMilliseconds;

// One SetInterval: a repeating timer on the UI thread that queues a callback
// into its run, and stops for good when that run has ended.
struct RTLSystemX::Timer {
    const quint64 source = CallbackData::NewSource();
    std::unique_ptr<QTimer> timer;
    Ruvududor::platform::CancellationToken runEnd;
    std::unique_ptr<Ruvududor::platform::CancellationRegistration> stopAtRunEnd;
};

namespace {
void StopTimer(RTLSystemX::Timer& entry)
{
    entry.timer->stop();
    QObject::disconnect(entry.timer.get(), nullptr, nullptr, nullptr);
}
} // namespace

RTLSystemX::RTLSystemX() : RtlObject(QStringLiteral("System"), {"Errors", "Methods", "Version"})
{
    AddProperty("Errors", [] {
        const QStringList errors = RunTracing::Errors();
        if (errors.isEmpty())
            return Text(QStringLiteral("No errors"));
        QString text;
        for (const QString& e : errors)
            text += e + QLatin1Char('\n');
        return Text(text);
    });
    AddProperty("FolderBasic", [] { return Text(ApplicationData::Current().RoamingFolder()); });
    AddProperty("FolderBasicQuota", [] {
        const QStorageInfo storage(ApplicationData::Current().RoamingFolder());
        return Number(storage.isValid() ? double(storage.bytesAvailable() / 1024) : 0.0);
    });
    AddProperty("FolderTemporary", [] { return Text(ApplicationData::Current().TemporaryFolder()); });
    AddProperty(QStringLiteral("Methods"), [this] { return Text(MethodsText()); });
    AddProperty("Version", [] {
        return Text(QStringLiteral("Ruvududor %1.%2 (%3) ")
                        .arg(RVD_VERSION_MAJOR)
                        .arg(RVD_VERSION_MINOR)
                        .arg(QSysInfo::currentCpuArchitecture()));
    });
    AddMethod("SetInterval", [this](QvRunContext& c, const QvArgList& a, QvValue& r) { return SetInterval(c, a, r); });
    AddMethod("Trace", [this](QvRunContext& c, const QvArgList& a, QvValue& r) { return Trace(c, a, r); });
}

RTLSystemX::~RTLSystemX() = default;

int RTLSystemX::NTimers() const
{
    int n = 0;
    for (const auto& t : timers)
        n += t->timer->isActive() ? 1 : 0;
    return n;
}

RunStatus RTLSystemX::SetInterval(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    const QString name = QStringLiteral("SetInterval");
    if (!QvObjectUtilities::CheckArgs(3, 3, name, args, Retval))
        return RunStatus::ErrorStop;
    if (!QvObjectUtilities::CheckArgValue(1, QStringLiteral("milliseconds"), 20, 5000, context, name, args, Retval))
        return RunStatus::ErrorStop;
    const QString function = ArgString(context, args, 0);
    const double period = ArgDouble(context, args, 1);
    const QvValue argument = Arg(context, args, 2).Duplicate();
    // A period that is no number would never fire; say so instead.
    if (std::isnan(period)) {
        Retval.SetError(1, QStringLiteral("SetInterval milliseconds argument is NaN but must be >= 20"));
        return RunStatus::ErrorStop;
    }
    auto* run = context.ProgramRunContext.get();
    if (!run)
        return RunStatus::OK;

    auto entry = std::make_shared<Timer>();
    entry->runEnd = run->RunEndToken();
    entry->timer = std::make_unique<QTimer>();
    entry->timer->setInterval(int(std::trunc(period)));
    std::weak_ptr<QvProgramRunContext> weakRun = context.ProgramRunContext;
    QvRunContext* caller = &context;
    const QvArgList callbackArgs{std::make_shared<ObjectConstant>(std::make_shared<QvValue>(argument))};
    std::weak_ptr<Timer> weakEntry = entry;
    QObject::connect(entry->timer.get(), &QTimer::timeout, entry->timer.get(), [=] {
        auto live = weakRun.lock();
        auto self = weakEntry.lock();
        if (!live || !self || self->runEnd.IsCancellationRequested())
            return;
        auto data = std::make_shared<CallbackData>();
        data->Context = caller;
        data->FunctionName = function;
        data->ArgList = callbackArgs;
        data->AllowSuppression = CallbackData::Suppression::AllowSuppression;
        data->RunEnd = self->runEnd;
        data->Source = self->source;
        live->AddCallback(data);
    });
    // The run's end stops the timer (a nested run's end leaves it alone) and
    // lets go of the handler, and with it the argument, which is the run's.
    // Stopped entries are pruned by a later SetInterval once the list has
    // doubled, so a call costs the same however many came before.
    entry->stopAtRunEnd = std::make_unique<Ruvududor::platform::CancellationRegistration>(entry->runEnd, [weakEntry] {
        if (auto self = weakEntry.lock())
            StopTimer(*self);
    });
    if (timers.size() >= prunedAt) {
        timers.removeIf([](const std::shared_ptr<Timer>& t) { return !t->timer->isActive(); });
        prunedAt = std::max<qsizetype>(16, 2 * timers.size());
    }
    if (!entry->runEnd.IsCancellationRequested()) {
        entry->timer->start();
        timers.append(entry);
    }
    return RunStatus::OK;
}

RunStatus RTLSystemX::Trace(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    const QString name = QStringLiteral("Trace");
    if (!QvObjectUtilities::CheckArgs(1, 1, name, args, Retval))
        return RunStatus::ErrorStop;
    if (!QvObjectUtilities::CheckArgValue(0, QStringLiteral("traceLevel"), 0, 1, context, name, args, Retval))
        return RunStatus::ErrorStop;
    SetTraceLevel(Arg(context, args, 0).AsInt());
    // This run's next statement sees the new level.
    CheckNextStatement();
    return RunStatus::OK;
}

void RTLSystemX::SetTraceLevel(int level)
{
    CurrTraceLevel = level;
    // Untraced runs time every 16th statement: the schedule still advances,
    // at most a few statements late.
    TimeEveryStatement = level == int(TraceLevel::Standard);
}

void RTLSystemX::ClearTraceCounts()
{
    RunTracing::ClearTraceCounts();
    CountsAtLastTrace = TraceCounts();
}

void RTLSystemX::PossiblyTrace(bool)
{
    if (CurrTraceLevel != int(TraceLevel::Standard)) {
        // Untraced time is no part of the schedule: it starts over when tracing is switched on.
        if (lastPrintedTrace < 0)
            lastPrintedTrace = Clock();
        scheduleRunning = false;
        return;
    }
    const qint64 now = Clock();
    if (!scheduleRunning) {
        scheduleRunning = true;
        if (lastPrintedTrace >= 0) { // switched on during the run: the first line comes an interval from now
            lastPrintedTrace = now;
            CountsAtLastTrace = CurrCount;
        }
        SecondsBetweenTraces = TracesPerSecondList.isEmpty() ? 1.0 : TracesPerSecondList.first().first;
        NTracesAtSecondBetweenTraces = 0;
    }
    if (lastPrintedTrace < 0)
        lastPrintedTrace = now;
    nextCheck = lastPrintedTrace + qint64(std::ceil(SecondsBetweenTraces * 1000));
    // The one test most statements see: is the interval over yet?
    if (now < nextCheck)
        return;
    if (double(now - lastPrintedTrace) / 1000.0 < SecondsBetweenTraces)
        return;
    AdvanceSchedule();
    PrintTrace(now);
}

void RTLSystemX::AdvanceSchedule()
{
    ++NTracesAtSecondBetweenTraces;
    for (qsizetype i = 0; i < TracesPerSecondList.size(); ++i) {
        if (TracesPerSecondList[i].first != SecondsBetweenTraces)
            continue;
        if (NTracesAtSecondBetweenTraces >= TracesPerSecondList[i].second && i + 1 < TracesPerSecondList.size()) {
            NTracesAtSecondBetweenTraces = 0;
            SecondsBetweenTraces = TracesPerSecondList[i + 1].first;
        }
        return;
    }
    NTracesAtSecondBetweenTraces = 0;
    SecondsBetweenTraces = TracesPerSecondList.isEmpty() ? 1.0 : TracesPerSecondList.first().first;
}

void RTLSystemX::PrintTrace(qint64 now)
{
    using Ruvududor::platform::Culture;
    using Ruvududor::platform::NumberFormat;
    double elapsed = double(now - lastPrintedTrace) / 1000.0;
    if (elapsed == 0)
        elapsed = 0.0001;
    const int n = CurrCount.NStatement - CountsAtLastTrace.NStatement;
    QString line = NumberFormat::FormatComposite(Culture::Current(), u"{0} statements @ {1:F2} statements/second ",
                                                 {n, n / elapsed});
    if (CurrCount.NException > 0)
        line += QStringLiteral("%1 exceptions ").arg(CurrCount.NException);
    if (CurrStatement)
        line += QStringLiteral("Current statement is ") + CurrStatement->ToString() + QLatin1Char(' ');
    if (CurrCount.NCallback.Start > 0) {
        line += QStringLiteral("N. Callbacks %1 ").arg(CurrCount.NCallback.Start);
        if (CurrCount.NCallbackSuppressed > 0)
            line += QStringLiteral("(%1 suppressed) ").arg(CurrCount.NCallbackSuppressed);
    }
    lastPrintedTrace = now;
    CountsAtLastTrace = CurrCount;
    if (Context)
        Context->WriteLine(line);
}

void RTLSystemX::TraceComplete()
{
    if (CurrTraceLevel == int(TraceLevel::Standard))
        PrintTrace(Clock());
}

} // namespace DuDuzod
