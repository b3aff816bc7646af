#pragma once
// Opening web addresses and files with the desktop's programs.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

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
    // Installs a replacement (tests); nullptr restores the desktop one.
    static ILauncher* SetInstance(ILauncher* launcher); // returns the one it replaced
};

} // namespace Ruvududor::platform
