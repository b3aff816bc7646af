/*
 * Waits for a time or a condition while Qt events keep being handled, and stops early on
 * cancellation. Wait runs a nested event loop ended by a timer or the token; WaitUntil alternates
 * tests of its condition with event handling and short calls to Wait. Other handlers can therefore
 * run, and change the caller's state, before either returns.
 */
#include "platform/Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

namespace Ruvududor::platform {

bool Wait(int ms, const CancellationToken& token)
{
    if (token.IsCancellationRequested())
        return false;
    if (!QCoreApplication::instance()) {
        // No event loop to keep going: sleep in small steps, watching the token.
        QDeadlineTimer deadline(ms > 0 ? ms : 0);
        while (!deadline.hasExpired()) {
            if (token.IsCancellationRequested())
                return false;
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min<qint64>(5, std::max<qint64>(1, deadline.remainingTime()))));
        }
        return !token.IsCancellationRequested();
    }
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return !token.IsCancellationRequested();
    }
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(0); });
    // Cancel() may come from another thread: quit through the loop's queue.
    CancellationRegistration registration(token, [guard] {
        if (guard)
            QMetaObject::invokeMethod(
                guard.data(),
                [guard] {
                    if (guard)
                        guard->exit(1);
                },
                Qt::QueuedConnection);
    });
    // Checked again once the registration exists, so a cancel that came after the first check does
    // not start the timed wait.
    if (token.IsCancellationRequested())
        return false;
    timer.start(ms);
    int code = loop.exec();
    return code == 0 && !token.IsCancellationRequested();
}

bool WaitUntil(const std::function<bool()>& done, const CancellationToken& token, int timeoutMs, int pollMs)
{
    QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (token.IsCancellationRequested() || deadline.hasExpired())
            return false;
        // The last pause is cut to the time left: with 30 ms remaining and a poll of 50, step is
        // 30. A deadline that never expires reports -1 and leaves step alone.
        qint64 left = deadline.remainingTime();
        int step = pollMs <= 0 ? 1 : pollMs;
        if (left >= 0 && left < step)
            step = int(left);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done())
            return true;
        // The result can be ignored, because the next round tests done() before the token: a
        // condition met during the pause wins over a cancellation.
        Wait(step, token);
    }
}

} // namespace Ruvududor::platform
