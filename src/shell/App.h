#pragma once
// The application object: starts the main page on the first launch and
// only raises the running window on any later one, and writes the memory
// cells when the application goes away.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace Ruvududor {

namespace platform {
class QuitSignals;
}

class MainPage;

class App : public QObject {
    Q_OBJECT
public:
    explicit App(QObject* parent = nullptr);
    ~App() override;

    static App* Current();

    // Set by the main page's constructor; read when suspending.
    MainPage* mainPage = nullptr;

    // First launch: creates and shows the main page and returns true. When
    // another process already runs on the same data root, asks it to raise
    // its window and returns false. Throws when the page cannot be made.
    bool OnLaunched();
    void OnSuspending();

    // Raises the running window to the front.
    void Activate();

    // Ends the application as a close of its window does (the window's
    // close saves the library, quitting writes the settings and the memory
    // cells, the instance lock goes with the application object), for a
    // signal to end or the session's end.
    void Quit();

    // The name the running instance listens under; one per data root.
    static QString InstanceName(const QString& dataRoot);
    static QString InstanceName();
    // The lock file that elects the running instance of a data root.
    static QString LockFilePath(const QString& dataRoot);

private:
    bool AskRunningInstance(const QString& name);
    // Elects this process as the data root's instance and listens; false
    // when another one runs (it has been asked to show its window).
    bool BecomeTheInstance(const QString& name);
    static constexpr int kAskForMs = 5000;
    void OnNewConnection();

    std::unique_ptr<QLockFile> instanceLock;
    std::unique_ptr<platform::QuitSignals> quitSignals;
    bool quitting = false;
    std::unique_ptr<MainPage> ownedPage;
    QLocalServer* server = nullptr;
};

} // namespace Ruvududor
