#include "shell/App.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScreen>
#include <QSessionManager>
#include <QThread>
#include <stdexcept>

#include "platform/ApplicationData.h"
#include "platform/QuitSignals.h"
#include "shell/MainPage.h"
#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/rtl/RunTimeLibrary.h"

namespace Ruvududor {

namespace {
App* currentApp = nullptr;
const QByteArray kActivate = "activate\n";
} // namespace

App::App(QObject* parent) : QObject(parent)
{
    currentApp = this;
    if (QCoreApplication::instance())
        connect(qApp, &QCoreApplication::aboutToQuit, this, &App::OnSuspending);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(
            gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { Quit(); }, Qt::DirectConnection);
}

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

bool App::BecomeTheInstance(const QString& name)
{
    // The lock on the data root elects one process, however close together
    // two starts come; a lock left by a process that died is taken over
    // (QLockFile checks whether its owner still runs).
    instanceLock = std::make_unique<QLockFile>(LockFilePath(platform::ApplicationData::Current().RootFolder()));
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
        if (!locked && AskRunningInstance(name))
            return false;
        QLocalServer::removeServer(name);
        server->listen(name);
    }
    connect(server, &QLocalServer::newConnection, this, &App::OnNewConnection);
    return true;
}

bool App::OnLaunched()
{
    const QString name = InstanceName();
    if (!BecomeTheInstance(name))
        return false;

    quitSignals = std::make_unique<platform::QuitSignals>();
    connect(quitSignals.get(), &platform::QuitSignals::QuitRequested, this, [this] { Quit(); });

    DuDuzod::InstallRunTimeLibrary();
    DuDuzod::Graphics::InstallGraphicsWindows();
    try {
        ownedPage = std::make_unique<MainPage>();
    } catch (...) {
        throw std::runtime_error("Failed to create initial page");
    }
    MainPage* page = ownedPage.get();
    page->setWindowTitle("Ruvududor");
    // The preferred launch size, as far as the screen allows.
    QSize size(1080, 1920);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableGeometry().size();
        size = size.boundedTo(QSize(avail.width() * 9 / 10, avail.height() * 9 / 10));
    }
    page->resize(size);
    page->show();
    Activate();
    return true;
}

void App::OnNewConnection()
{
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
    if (mainPage)
        mainPage->OnSuspend();
}

} // namespace Ruvududor
