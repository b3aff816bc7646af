/*
 * Carries SIGTERM, SIGHUP and SIGINT from a signal handler to the Qt event loop through a pipe.
 * The handler writes the signal's number as one byte; a notifier on the read end wakes ReadPipe,
 * which emits QuitRequested. The pipe and the saved actions are file-wide, because a plain signal
 * handler is given no object.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace Ruvududor::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int pipeFds[2] = {-1, -1};
struct sigaction previous[std::size(kSignals)];

void OnSignal(int signal)
{
    // Only async-signal-safe calls here.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // An open read end means another watcher is live; this one then keeps a null notifier, which
    // also makes its destructor leave the pipe and handlers alone.
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::ReadPipe);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action = {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

QuitSignals::~QuitSignals()
{
    if (!notifier)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &previous[i], nullptr);
    delete notifier;
    notifier = nullptr;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void QuitSignals::ReadPipe()
{
    unsigned char byte = 0;
    // Drains every waiting byte; the pipe is non-blocking, so the read on an empty pipe ends the
    // loop.
    while (::read(pipeFds[0], &byte, 1) == 1)
        emit QuitRequested(byte);
}

} // namespace Ruvududor::platform
