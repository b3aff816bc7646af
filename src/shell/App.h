#pragma once
// The application object: starts the main page on the first launch and
// only raises the running window on any later one, and writes the memory
// cells when the application goes away.
#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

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

    // True when the installed files are found. Else says which folders were
    // tried, in the log, on standard error and (with a display) in a dialog.
    static bool InstalledFilesPresent();
    // The text that names the folders tried; empty when the files are found.
    static QString InstalledFilesProblem();
    // Starts as OnLaunched does, runs the start-up self-tests and checks that
    // the keyboard and the window icon are there; prints PASS or FAIL and
    // returns the number of failed checks.
    int SelfTest();
    // The screens are drawn light on their own: a dark desktop palette
    // would put light text on them. Called before the first window is made.
    static void UseOwnPalette();
    // The application's icon, from the icons compiled into the program.
    static QIcon WindowIcon();

    // The kept window place, made to fit the available area of a screen.
    static QRect PlaceWithin(const QRect& saved, const QRect& available);
    // Size and place from the roaming settings (or the launch size), and back.
    static void RestoreWindowPlace(QWidget* window);
    static void SaveWindowPlace(QWidget* window);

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
