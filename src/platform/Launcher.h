#pragma once
// Opening web addresses and files with the desktop's programs.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace Ruvududor::platform {

class ILauncher {
public:
    virtual ~ILauncher() = default;
    virtual bool LaunchUriAsync(const QUrl& uri) = 0;
    virtual bool LaunchFileAsync(const QString& path) = 0;
};

class Launcher {
public:
    static ILauncher& Current();
    // Installs the desktop one or a test double; nullptr restores the fallback.
    static ILauncher* SetInstance(ILauncher* launcher); // returns the one it replaced

    // Told, on the main thread, when a launch opened nothing: the address or
    // file, and why (xdg-open missing, no program for it, the program failed).
    using NothingOpenedHandler = std::function<void(const QString& target, const QString& reason)>;
    static void SetNothingOpenedHandler(NothingOpenedHandler handler);
    static void TellNothingOpened(const QString& target, const QString& reason);
};

} // namespace Ruvududor::platform
