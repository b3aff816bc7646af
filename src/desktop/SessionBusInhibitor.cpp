// The screen saver held off over the session bus (freedesktop ScreenSaver).
#include "desktop/DesktopServices.h"

#include "platform/DisplayRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QtGlobal>
#include <chrono>
#include <future>
#include <optional>

namespace Ruvududor::desktop {

namespace {

// Holds at most one inhibition at a time; a filled cookie means it is in force.
class SessionBusInhibitor : public platform::IScreenSaverInhibitor {
public:
    void Inhibit(const QString& reason) override
    {
        // Calls are not counted: after two calls to Inhibit, a single UnInhibit lets the screen
        // saver go.
        if (cookie)
            return;
        // Finding the bus can take seconds where there is none: it is looked
        // up once, on a thread of its own, and a program waits only briefly.
        const std::shared_future<bool>& lookup = BusLookup();
        // get() is reached only when the result is ready, so the wait stays within 250 ms. A slow
        // lookup carries on, and a later Inhibit can still use its result.
        if (lookup.wait_for(std::chrono::milliseconds(250)) != std::future_status::ready || !lookup.get()) {
            LogOnce("No session bus: the display may switch off while a program runs");
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage call = Call(QStringLiteral("Inhibit"));
        call << QStringLiteral("Ruvududor") << reason;
        // Waits up to 2000 ms. An error or a timeout leaves the cookie empty, so the next Inhibit
        // tries again.
        const QDBusReply<uint> reply = bus.call(call, QDBus::Block, 2000);
        if (reply.isValid())
            cookie = reply.value();
        else
            LogOnce("The screen saver does not hold off: the display may switch off while a program runs");
    }

    void UnInhibit() override
    {
        if (!cookie)
            return;
        QDBusMessage call = Call(QStringLiteral("UnInhibit"));
        call << *cookie;
        const std::shared_future<bool>& lookup = BusLookup();
        // Neither the lookup nor the call is waited for here. The cookie is dropped whatever
        // happens, so the next Inhibit asks for a new one.
        if (lookup.wait_for(std::chrono::seconds(0)) == std::future_status::ready && lookup.get())
            QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
        cookie.reset();
    }

private:
    static const std::shared_future<bool>& BusLookup()
    {
        // Starts at the first call. It is shared because get() on a plain future works only once,
        // and both methods need the answer.
        static const std::shared_future<bool> lookup =
            std::async(std::launch::async, [] { return QDBusConnection::sessionBus().isConnected(); }).share();
        return lookup;
    }
    static QDBusMessage Call(const QString& method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                                              QStringLiteral("org.freedesktop.ScreenSaver"), method);
    }
    void LogOnce(const char* text)
    {
        // One flag serves both messages, so after either has been logged the other stays silent
        // too.
        if (!logged)
            qInfo("%s", text);
        logged = true;
    }

    // The number the screen saver returned, needed to release it. Being optional, it keeps "none"
    // apart from a returned 0.
    std::optional<uint> cookie;
    bool logged = false;
};

} // namespace

platform::IScreenSaverInhibitor& SessionBusScreenSaver()
{
    static SessionBusInhibitor inhibitor;
    return inhibitor;
}

} // namespace Ruvududor::desktop
