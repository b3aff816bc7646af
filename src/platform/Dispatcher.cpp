/*
 * Runs work on the application object's thread through Qt's event queue, either queued without
 * waiting or with the caller blocked until it is done.
 */
#include "platform/Dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace Ruvududor::platform {

void Dispatcher::Post(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !work)
        return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void Dispatcher::Invoke(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!work)
        return;
    // On the UI thread a blocking queued call would wait for itself forever, so work runs
    // directly.
    if (!app || IsUiThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

bool Dispatcher::IsUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace Ruvududor::platform
