#pragma once
// Turns the signals that ask a process to end (SIGTERM, SIGHUP, SIGINT)
// into a Qt signal on the event loop, so ending runs the same code as
// closing the window. The handler itself only writes a byte to a pipe.
#include <QObject>

class QSocketNotifier;

namespace Ruvududor::platform {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // One watcher per process: a second one watches nothing.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    bool Watching() const { return notifier != nullptr; }

signals:
    // The signal's number; emitted on the thread that made the watcher.
    void QuitRequested(int signal);

private:
    void ReadPipe();
    QSocketNotifier* notifier = nullptr;
};

} // namespace Ruvududor::platform
