#include "shell/App.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <stdexcept>

#include "platform/ApplicationData.h"
#include "shell/MainPage.h"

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
}

App::~App()
{
    if (server)
        server->close();
    ownedPage.reset();
    if (currentApp == this)
        currentApp = nullptr;
}

App* App::Current() { return currentApp; }

QString App::InstanceName(const QString& dataRoot)
{
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(dataRoot).toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(16);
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

bool App::OnLaunched()
{
    const QString name = InstanceName();
    if (AskRunningInstance(name))
        return false;
    // Only this user may connect. The socket is made aside and renamed into
    // place, so one left behind by a process that died is replaced.
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        QLocalServer::removeServer(name);
        server->listen(name);
    }
    connect(server, &QLocalServer::newConnection, this, &App::OnNewConnection);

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

void App::OnSuspending()
{
    if (mainPage)
        mainPage->OnSuspend();
}

} // namespace Ruvududor
