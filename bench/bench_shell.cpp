// The shell's start and its key presses as a user meets them: the main
// window made and shown on a fresh data folder and on one holding a long
// saved pattern text, then keys typed into the window (each its own
// event-loop turn) with a large settings file of a later version's values,
// counting the settings files written.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include "calculator/SimpleCalculator.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "shell/MainPage.h"
#include "utilities/CalculatorLog.h"

namespace platform = Ruvududor::platform;
using Ruvududor::MainPage;

namespace {

double StartSeconds(const QString& root)
{
    platform::ApplicationData::ReloadFrom(root);
    Ruvududor::CalculatorLog::Restart();
    QElapsedTimer timer;
    timer.start();
    auto page = std::make_unique<MainPage>();
    page->resize(600, 900);
    page->show();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e9;
}

void TypeKeys(MainPage* page, const QList<Qt::Key>& keys, double& seconds)
{
    QEventLoop loop;
    int next = 0;
    QElapsedTimer timer;
    std::function<void()> step = [&] {
        if (next == keys.size()) {
            seconds = double(timer.nsecsElapsed()) / 1e9;
            loop.quit();
            return;
        }
        const Qt::Key key = keys[next++];
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString());
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString());
        // Keys go where the window's focus is, as typed keys do.
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && focus->window() == page ? focus : page;
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        QTimer::singleShot(0, &loop, step);
    };
    QTimer::singleShot(0, &loop, [&] {
        timer.start();
        step();
    });
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home; // never the user's data
    qputenv("RUVUDUDOR_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::Culture::SetCurrent(platform::Culture::EnUS());

    QTemporaryDir fresh;
    StartSeconds(fresh.path()); // warm-up: fonts, layouts
    QTemporaryDir fresh2;
    std::printf("start, fresh data folder:              %.3f s\n", StartSeconds(fresh2.path()));

    for (int length : {100000, 1000000}) {
        QTemporaryDir root;
        platform::ApplicationData::ReloadFrom(root.path());
        platform::ApplicationData::Current().RoamingSettings().SetText("BackgroundText", QString(length, 'x'));
        platform::ApplicationData::ReloadFrom(root.path());
        std::printf("start, saved pattern text of %7d:   %.3f s\n", length, StartSeconds(root.path()));
    }

    // A settings file just under the size that is read, most of it a
    // value this version does not know.
    QTemporaryDir big;
    platform::ApplicationData::ReloadFrom(big.path());
    platform::ApplicationData::Current().RoamingSettings().SetText(
        "LaterVersionKey", QString(int(platform::ApplicationData::MaxSettingsFileBytes * 9 / 10), 'y'));
    platform::ApplicationData::ReloadFrom(big.path());
    Ruvududor::CalculatorLog::Restart();
    auto page = std::make_unique<MainPage>();
    page->resize(600, 900);
    page->show();
    page->activateWindow();
    QApplication::processEvents();
    const QList<Qt::Key> keys = {
        Qt::Key_1,     Qt::Key_2,      Qt::Key_Plus,  Qt::Key_3, Qt::Key_Equal,    Qt::Key_4,     Qt::Key_Asterisk,
        Qt::Key_5,     Qt::Key_Return, Qt::Key_C,     Qt::Key_6, Qt::Key_7,        Qt::Key_Minus, Qt::Key_8,
        Qt::Key_Slash, Qt::Key_9,      Qt::Key_Equal, Qt::Key_0, Qt::Key_Period,   Qt::Key_5,     Qt::Key_Plus,
        Qt::Key_1,     Qt::Key_Equal,  Qt::Key_C,     Qt::Key_2, Qt::Key_Asterisk, Qt::Key_2,     Qt::Key_Equal};
    const qint64 writesBefore = platform::ApplicationData::Current().WriteCount();
    double seconds = 0;
    TypeKeys(page.get(), keys, seconds);
    const qint64 writes = platform::ApplicationData::Current().WriteCount() - writesBefore;
    const qint64 size = QFile(platform::ApplicationData::Current().RoamingSettingsFile()).size();
    std::printf("%d keys with a %.1f MB settings file:   %.3f s, %lld settings writes (%.1f ms a key)\n",
                int(keys.size()), size / 1e6, seconds, static_cast<long long>(writes), seconds * 1000 / keys.size());
    std::printf("result %s\n", qUtf8Printable(page->simpleCalculator()->ResultString()));
    return 0;
}
