/*
 * Runs the application's life from start to quit: one process per data root, one main page, and a
 * window place kept between runs. OnLaunched first settles whether this process is the instance; a
 * later start sends a short message over a local socket and ends, and the running one comes to the
 * front. Quit closes the window and leaves the event loop, whose aboutToQuit signal leads to
 * OnSuspending, where the place is saved. The remaining functions check the installed files, run
 * the self-test and set the palette and icon.
 */
#include "shell/App.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <cstdio>
#include <stdexcept>

#include "platform/ApplicationData.h"
#include "platform/QuitSignals.h"
#include "platform/Installation.h"
#include "platform/MessageDialog.h"
#include "utilities/CalculatorLog.h"
#include "shell/MainPage.h"
#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/music/MmlNotePlayer.h"
#include "duduzod/rtl/RunTimeLibrary.h"

namespace Ruvududor {

namespace {
App* currentApp = nullptr;
// OnNewConnection looks for the word "activate" in what it reads, so the two have to change
// together.
const QByteArray kActivate = "activate\n";

// The window's size and place, kept in the roaming settings.
const QString kWindowX = QStringLiteral("WindowX");
const QString kWindowY = QStringLiteral("WindowY");
const QString kWindowWidth = QStringLiteral("WindowWidth");
const QString kWindowHeight = QStringLiteral("WindowHeight");

// Platforms with nobody to answer a dialog.
bool HeadlessPlatform()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}
} // namespace

App::App(QObject* parent) : QObject(parent)
{
    currentApp = this;
    // Without an application object there is nothing to connect to, so it must exist before this
    // one for the place to be saved at quit.
    if (QCoreApplication::instance())
        connect(qApp, &QCoreApplication::aboutToQuit, this, &App::OnSuspending);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(
            gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { Quit(); }, Qt::DirectConnection);
}

// The server stops listening first, and the lock goes last, after the page: a new process can then
// take over the data root only when this page is done with it.
App::~App()
{
    if (server)
        server->close();
    quitSignals.reset();
    ownedPage.reset();
    instanceLock.reset();
    if (currentApp == this)
        currentApp = nullptr;
}

App* App::Current()
{
    return currentApp;
}

// Cleaning the path first gives one name to different spellings of a folder: "/a/b/" and "/a/./b"
// both hash as "/a/b". Sixteen hex digits keep the socket name short, 26 characters in all.
QString App::InstanceName(const QString& dataRoot)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(dataRoot).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return "ruvududor-" + QString::fromLatin1(hash);
}

QString App::InstanceName()
{
    return InstanceName(platform::ApplicationData::Current().RootFolder());
}

// True means that something accepted the connection under this name; whether the message was read
// is not confirmed. With nobody listening the answer is false, after at most a second of waiting
// for the connection.
bool App::AskRunningInstance(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kActivate);
    socket.flush();
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

QString App::LockFilePath(const QString& dataRoot)
{
    return QDir::cleanPath(dataRoot) + "/instance.lock";
}

// True makes this process the instance, with a server listening for later starts; on false the
// caller has to end. Another process holding the lock always leads to false, even if it never
// answers within kAskForMs, because two processes must not share the data root.
bool App::BecomeTheInstance(const QString& name)
{
    // The lock on the data root elects one process, however close together
    // two starts come; a lock left by a process that died is taken over
    // (QLockFile checks whether its owner still runs).
    instanceLock = std::make_unique<QLockFile>(LockFilePath(platform::ApplicationData::Current().RootFolder()));
    // Zero turns off expiry by age, so an instance that has been running for days does not lose
    // its lock to a newcomer.
    instanceLock->setStaleLockTime(0);
    const bool locked = instanceLock->tryLock(0);
    if (!locked && instanceLock->error() == QLockFile::LockFailedError) {
        instanceLock.reset();
        // The winner may not be listening yet: ask for a while.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kAskForMs) {
            if (AskRunningInstance(name))
                return false;
            QThread::msleep(50);
        }
        return false;
    }
    if (!locked) {
        // The data root cannot hold a lock (read-only): the server alone
        // decides, as well as it can.
        instanceLock.reset();
        if (AskRunningInstance(name))
            return false;
    }
    // Only this user may connect. Holding the lock, any socket left under
    // the name belongs to a process that is gone.
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // Without the lock, another process may have begun to listen since the first question, so
        // it is asked again before its socket name is removed. With the lock this question is not
        // needed.
        if (!locked && AskRunningInstance(name))
            return false;
        QLocalServer::removeServer(name);
        server->listen(name);
    }
    connect(server, &QLocalServer::newConnection, this, &App::OnNewConnection);
    return true;
}

// Nothing is installed or created until this process has won, so a second start leaves no traces
// beyond its message. False means another instance has the data root. An exception from the page's
// constructor is replaced by one fixed message.
bool App::OnLaunched()
{
    const QString name = InstanceName();
    if (!BecomeTheInstance(name))
        return false;

    quitSignals = std::make_unique<platform::QuitSignals>();
    connect(quitSignals.get(), &platform::QuitSignals::QuitRequested, this, [this] { Quit(); });

    DuDuzod::InstallRunTimeLibrary();
    // PLAY and BEEP: the note player on the shared synthesizer.
    DuDuzod::MmlNotePlayer::Install();
    DuDuzod::Graphics::InstallGraphicsWindows();
    try {
        ownedPage = std::make_unique<MainPage>();
    } catch (...) {
        throw std::runtime_error("Failed to create initial page");
    }
    MainPage* page = ownedPage.get();
    page->setWindowTitle("Ruvududor");
    // Done before show(), so that the window appears in its place and does not jump there.
    RestoreWindowPlace(page);
    page->show();
    Activate();
    return true;
}

void App::OnNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied. Each socket
    // deletes itself once its peer has gone.
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("activate"))
                Activate();
        });
    }
}

void App::Activate()
{
    QWidget* window = mainPage ? mainPage->window() : (ownedPage ? ownedPage.get() : nullptr);
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

// Termination signals and the session manager can both lead here, and closing the window may run
// further code, so the flag lets only the first call through. It is not reset: after one Quit the
// application is on its way out.
void App::Quit()
{
    if (quitting)
        return;
    quitting = true;
    if (QWidget* window = mainPage ? mainPage->window() : (ownedPage ? ownedPage.get() : nullptr))
        window->close();
    QCoreApplication::exit(0);
}

void App::OnSuspending()
{
    if (mainPage) {
        SaveWindowPlace(mainPage->window());
        mainPage->OnSuspend();
    }
}

// The size is cut to the available area first, so once the right and bottom edges fit, moving the
// left or top edge cannot push them out again. On an area of 1920 by 1080 at the origin, a window
// 400 wide at x 1800 ends at 2199 and is moved to x 1520, ending at 1919. An empty area means no
// screen is known and leaves the place as saved.
QRect App::PlaceWithin(const QRect& saved, const QRect& available)
{
    if (available.isEmpty())
        return saved;
    QRect place(saved.topLeft(), saved.size().boundedTo(available.size()));
    // Moved the least that puts it wholly on the screen.
    if (place.right() > available.right())
        place.moveRight(available.right());
    if (place.bottom() > available.bottom())
        place.moveBottom(available.bottom());
    if (place.left() < available.left())
        place.moveLeft(available.left());
    if (place.top() < available.top())
        place.moveTop(available.top());
    return place;
}

void App::RestoreWindowPlace(QWidget* window)
{
    platform::ApplicationDataContainer& roaming = platform::ApplicationData::Current().RoamingSettings();
    const auto x = roaming.Integer(kWindowX), y = roaming.Integer(kWindowY);
    const auto width = roaming.Integer(kWindowWidth), height = roaming.Integer(kWindowHeight);
    // All four values must be there and within bounds, or the whole place is dropped. A stored
    // position of 0 is valid, and so are negative ones, which occur on screens left of or above
    // the primary.
    const bool kept = x && y && width && height && *width > 0 && *height > 0 && *width < 100000 && *height < 100000 &&
                      qAbs(*x) < 100000 && qAbs(*y) < 100000;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (kept) {
        const QRect saved{int(*x), int(*y), int(*width), int(*height)};
        if (QScreen* at = QGuiApplication::screenAt(saved.center()))
            screen = at;
        window->setGeometry(PlaceWithin(saved, screen ? screen->availableGeometry() : QRect()));
        return;
    }
    // The preferred launch size, as far as the screen allows.
    QSize size(1080, 1920);
    // At most nine tenths of the screen: with 1920 by 1040 available the limit is 1728 by 936, so
    // the window becomes 1080 by 936.
    if (screen) {
        const QSize avail = screen->availableGeometry().size();
        size = size.boundedTo(QSize(avail.width() * 9 / 10, avail.height() * 9 / 10));
    }
    window->resize(size);
}

void App::SaveWindowPlace(QWidget* window)
{
    // At quit the window is closed already; it still knows its place.
    if (!window)
        return;
    // A maximized or full-screen window stores its normal geometry, so the next start does not
    // take the whole screen for its ordinary size. geometry() leaves out the frame, just as
    // setGeometry() does on restoring, so the window does not creep from run to run.
    const QRect place = window->isMaximized() || window->isFullScreen() ? window->normalGeometry() : window->geometry();
    if (place.isEmpty())
        return;
    platform::ApplicationDataContainer& roaming = platform::ApplicationData::Current().RoamingSettings();
    roaming.SetInteger(kWindowX, place.x());
    roaming.SetInteger(kWindowY, place.y());
    roaming.SetInteger(kWindowWidth, place.width());
    roaming.SetInteger(kWindowHeight, place.height());
}

QString App::InstalledFilesProblem()
{
    const platform::Installation::FolderSearch search = platform::Installation::FindFolderOfThisProgram();
    if (!search.folder.isEmpty())
        return {};
    QStringList lines;
    for (qsizetype i = 0; i < search.tried.size(); ++i)
        lines.append(QStringLiteral("  ") + search.tried[i] + QStringLiteral(" (") + search.problems.value(i) +
                     QStringLiteral(")"));
    return QStringLiteral("Ruvududor cannot start: its installed files (keyboards, layouts, data) are missing or "
                          "incomplete. Folders tried:\n") +
           lines.join(QLatin1Char('\n'));
}

bool App::InstalledFilesPresent()
{
    const QString problem = InstalledFilesProblem();
    if (problem.isEmpty())
        return true;
    CalculatorLog log;
    // Line breaks become blanks so that the report stays one log entry; the error stream and the
    // dialog get the text with its lines.
    log.WriteWithTime(QStringLiteral("ERROR: App: ") + QString(problem).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                      QStringLiteral("\r\n"));
    CalculatorLog::FlushNow();
    std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
    if (!HeadlessPlatform())
        platform::MessageDialog::Current().ShowAsync(QStringLiteral("Ruvududor cannot start"), problem);
    return false;
}

// Goes through the real start, so a running instance on the same data root makes "start" fail and
// skips the checks that need a page. Returns the number of failed checks, 0 when all passed.
int App::SelfTest()
{
    int failed = 0;
    auto check = [&failed](bool passed, const char* what) {
        std::printf("self-test: %s: %s\n", what, passed ? "PASS" : "FAIL");
        if (!passed)
            ++failed;
    };
    const bool started = OnLaunched();
    check(started, "start");
    if (started) {
        check(MainPage::StartupSelfTests() == 0, "start-up self-tests");
        check(mainPage && mainPage->findChild<QWidget*>(QStringLiteral("uiEqual1")), "standard keyboard");
    }
    check(!QApplication::windowIcon().isNull(), "window icon");
    std::printf("self-test: %s\n", failed == 0 ? "PASS" : "FAIL");
    std::fflush(stdout);
    return failed;
}

void App::UseOwnPalette()
{
    // Every role of every group is set, so a later change of the desktop's
    // palette (a switch to dark mode) does not show through either.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // If the Fusion style cannot be created, a palette derived from one light grey takes its
    // place.
    const QPalette light = fusion ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
    QPalette own;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            own.setBrush(g, r, light.brush(g, r));
        }
    QApplication::setPalette(own);
}

QIcon App::WindowIcon()
{
    // The program compiles the icons in (":/icons"); the same files are
    // installed for the desktop under the desktop id.
    const QString id = platform::Installation::DesktopId();
    QIcon icon;
    // Sizes without a compiled-in file are skipped. If none is found the icon stays null, which
    // the self-test reports when this icon is the application's.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/%1-%2.png").arg(id).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

} // namespace Ruvududor
