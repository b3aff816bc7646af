/*
 * Hands the platform layer its desktop services: a launcher and a clipboard defined here, plus the
 * HTTP, screen saver and speech objects that the other functions of the desktop header supply. A
 * launch goes to xdg-open as a separate process, so the caller gets its answer before the outcome
 * is known, and a later failure is reported through Launcher::TellNothingOpened. The clipboard
 * picks between the system's and a private string on each call, depending on the application
 * object that exists then.
 */
#include "desktop/DesktopServices.h"

#include "platform/Clipboard.h"
#include "platform/DisplayRequest.h"
#include "platform/Http.h"
#include "platform/Launcher.h"
#include "platform/SpeechSynth.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace Ruvududor::desktop {

using platform::IClipboard;
using platform::ILauncher;
using platform::Launcher;

namespace {

// Opens through xdg-open and waits for its answer in the background, so
// that a desktop with no program for the address is told, not silent.
class DesktopLauncher : public ILauncher {
public:
    // True means only that the address was handed over; xdg-open may still fail afterwards.
    bool LaunchUriAsync(const QUrl& uri) override
    {
        if (!uri.isValid() || uri.isEmpty()) {
            Launcher::TellNothingOpened(uri.toString(), QStringLiteral("not a valid address"));
            return false;
        }
        // The program gets the encoded form and messages show the readable one: a space is %20 in
        // the first and a plain space in the second.
        return Open(uri.toString(QUrl::FullyEncoded), uri.toString());
    }
    bool LaunchFileAsync(const QString& path) override
    {
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            Launcher::TellNothingOpened(path, QStringLiteral("the file is missing"));
            return false;
        }
        return Open(path, path);
    }

private:
    static bool Open(const QString& argument, const QString& target)
    {
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (xdgOpen.isEmpty() || !QCoreApplication::instance()) {
            if (QDesktopServices::openUrl(QUrl::fromUserInput(argument, QString(), QUrl::AssumeLocalFile)))
                return true;
            Launcher::TellNothingOpened(target, QStringLiteral("xdg-open is not installed (Debian's xdg-utils)"));
            return false;
        }
        // Not parented: a program still open when the application quits
        // (xdg-open can wait for it) must not be ended with it.
        auto* process = new QProcess;
        // Error output joins normal output, so the readAll below also picks up what xdg-open
        // complains about.
        process->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(process, &QProcess::finished, process,
                         [process, target](int code, QProcess::ExitStatus status) {
                             // Exit code 3 with the output "no method" is told as "xdg-open ended
                             // with 3: no method".
                             if (status != QProcess::NormalExit || code != 0) {
                                 const QString said = QString::fromLocal8Bit(process->readAll()).trimmed();
                                 Launcher::TellNothingOpened(
                                     target, QStringLiteral("xdg-open ended with %1%2")
                                                 .arg(code)
                                                 .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said));
                             }
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, target](QProcess::ProcessError error) {
            // A failed start brings no finished signal, so it is told and cleaned up here. A crash
            // does bring one, and handling it here too would report and delete twice.
            if (error != QProcess::FailedToStart)
                return;
            Launcher::TellNothingOpened(target, QStringLiteral("xdg-open could not be started"));
            process->deleteLater();
        });
        process->start(xdgOpen, {argument});
        return true;
    }
};

class DesktopClipboard : public IClipboard {
public:
    QString GetText() override
    {
        // The cast gives null both without an application and with a console-only one; the system
        // clipboard needs the GUI kind.
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        return app ? QGuiApplication::clipboard()->text() : storedText;
    }
    void SetText(const QString& text) override
    {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (app)
            QGuiApplication::clipboard()->setText(text);
        else
            storedText = text;
    }

private:
    QString storedText; // without a GUI application: a clipboard of our own
};

} // namespace

void InstallDesktopServices()
{
    // Static, because the setters receive bare addresses that must stay valid after this function
    // returns.
    static DesktopLauncher launcher;
    static DesktopClipboard clipboard;
    platform::Launcher::SetInstance(&launcher);
    platform::Clipboard::SetInstance(&clipboard);
    platform::Http::SetInstance(&NetworkHttp());
    platform::DisplayRequest::SetInstance(&SessionBusScreenSaver());
    platform::SpeechSynth::SetCurrent(EspeakSpeech());
}

} // namespace Ruvududor::desktop
