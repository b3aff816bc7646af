// Start-up of the main page on an empty data root, and a second launch.
#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <stdexcept>

#include "mainpage_fixture.h"
#include "shell/App.h"
#include "support/TestDoubles.h"

namespace RuvududorTest {
namespace {

using StartupTest = MainPageTest;

TEST_F(StartupTest, EmptyRootLogsTheConstructionStepsInOrder)
{
    NewPage();
    const QString log = LogText();
    const QStringList expected = {
        "MainPage: called\r\n",
        "MainPage: doing: new SimpleCalculator\r\n",
        "MainPage: doing: component\r\n",
        "MainPage: doing: make solvers\r\n",
        "MainPage: doing: orientation\r\n",
        "MainPage: doing: aps (auto property save)\r\n",
        "MainPage: doing: keyboard\r\n",
        "MainPage: doing: test results: PASS\r\n",
        "MainPage: end\r\n",
        "MainPage: Loaded: Start\r\n",
        "MainPage: Loaded: End\r\n",
    };
    qsizetype at = 0;
    for (const QString& line : expected) {
        const qsizetype found = log.indexOf(": " + line, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << line.trimmed().toStdString() << "\nlog:\n"
                            << log.toStdString();
        at = found + line.size();
    }
    EXPECT_FALSE(log.contains("ERROR: MainPage: Exception!"));
    // Each of these lines is timed: local time in round-trip form, ": ", the text.
    const QRegularExpression timed(R"((^|\n)\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}[+-]\d\d:\d\d: MainPage: called\r\n)");
    EXPECT_TRUE(timed.match(log).hasMatch()) << log.toStdString();
}

TEST_F(StartupTest, FirstStartShowsTheStandardKeyboardWithDefaults)
{
    MainPage* page = NewPage();
    EXPECT_EQ(ShownName(page), "uiCalculatorAlign");
    EXPECT_EQ(page->ColorScheme(), "Colorful");
    EXPECT_EQ(page->Font(), "Segoe");
    EXPECT_EQ(page->Alignment(), "Center");
    EXPECT_EQ(page->BackgroundColor(), QColor(0, 128, 0, 32));
    EXPECT_EQ(page->simpleCalculator()->DisplaySpecifier(), "std");
    EXPECT_EQ(page->simpleCalculator()->ResultDouble(), 0.0);
    // The engine's own self-test key presses are not kept.
    EXPECT_TRUE(page->simpleCalculator()->keyPressData().isEmpty());
    // Nothing was restored, so nothing but the defaults' echoes is stored.
    EXPECT_TRUE(Roaming("SelectMain").isEmpty());
}

TEST_F(StartupTest, AFailingStepIsLoggedAndThePageIsStillShown)
{
    // The first keyboard cannot be made: the rest of the construction is
    // skipped, the failure logged, and the page still loads.
    struct Restore {
        QString name;
        AllPagesControl::Factory previous;
        ~Restore() { AllPagesControl::RegisterFactory(name, previous); }
    };
    Restore standard{"uiCalculatorAlign", AllPagesControl::RegisterFactory("uiCalculatorAlign", []() -> QWidget* {
                         throw std::runtime_error("no keyboard today");
                     })};
    MainPage* page = NewPage();
    QString log = LogText();
    EXPECT_TRUE(log.contains(": ERROR: MainPage: Exception!\r\n"));
    EXPECT_TRUE(log.contains(": MainPage: exception: message: no keyboard today\r\n"));
    EXPECT_TRUE(log.contains(": MainPage: exception: stack: ?stack trace is null\r\n"));
    EXPECT_FALSE(log.contains("MainPage: doing: aps"));
    EXPECT_FALSE(log.contains("MainPage: end"));
    EXPECT_TRUE(log.contains("MainPage: Loaded: End"));

    // A page that fails while being selected is logged the same way.
    Restore format{"uiFormatAlign", AllPagesControl::RegisterFactory("uiFormatAlign", []() -> QWidget* {
                       throw std::runtime_error("no format keys");
                   })};
    page->DoSelectMain("uiFormatAlign");
    log = LogText();
    EXPECT_TRUE(log.contains(": SelectMain: Exception with uiFormatAlign\r\n"));
    EXPECT_TRUE(log.contains(": SelectMain: exception: message: no format keys\r\n"));
}

TEST_F(StartupTest, InstanceNameDependsOnTheDataRoot)
{
    EXPECT_NE(Ruvududor::App::InstanceName("/tmp/a"), Ruvududor::App::InstanceName("/tmp/b"));
    EXPECT_EQ(Ruvududor::App::InstanceName("/tmp/a"), Ruvududor::App::InstanceName("/tmp/a/"));
}

TEST_F(StartupTest, SecondLaunchOnlyRaisesTheRunningWindow)
{
    Ruvududor::App first;
    ASSERT_TRUE(first.OnLaunched());
    ASSERT_NE(first.mainPage, nullptr);
    first.mainPage->showMinimized();

    // The second process is played by a plain socket: it asks, the first
    // answers by showing its window again. No second page is made.
    QLocalSocket second;
    second.connectToServer(Ruvududor::App::InstanceName());
    ASSERT_TRUE(second.waitForConnected(2000));
    second.write("activate\n");
    second.flush();
    for (int i = 0; i < 50 && first.mainPage->isMinimized(); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(first.mainPage->isMinimized());

    // A second App on the same root finds the first and backs off.
    Ruvududor::App again;
    EXPECT_FALSE(again.OnLaunched());
    EXPECT_EQ(again.mainPage, nullptr);
}

TEST_F(StartupTest, StaleInstanceSocketDoesNotBlockTheStart)
{
    // A socket file left behind by a process that died answers nobody.
    QFile stale(QDir::tempPath() + "/" + Ruvududor::App::InstanceName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    Ruvududor::App app;
    EXPECT_TRUE(app.OnLaunched());
}

TEST_F(StartupTest, TheInstanceOfAProcessThatDiedIsTakenOver)
{
    // A running instance is killed: its lock and its socket stay behind.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RVD_INSTANCE_CHILD_HOME", root.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QFile go(root.path() + "/go");
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    QProcess dead;
    dead.setProcessEnvironment(env);
    dead.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=InstanceChild.Start"});
    ASSERT_TRUE(dead.waitForStarted(5000));
    QByteArray out;
    while (!out.contains("RVD-FIRST") && dead.waitForReadyRead(10000))
        out += dead.readAllStandardOutput();
    ASSERT_TRUE(out.contains("RVD-FIRST"));
    dead.kill();
    ASSERT_TRUE(dead.waitForFinished(5000));
    ASSERT_TRUE(QFile::exists(Ruvududor::App::LockFilePath(root.path())));

    Ruvududor::App app;
    EXPECT_TRUE(app.OnLaunched());
}

TEST_F(StartupTest, ADataRootThatCannotBeWrittenIsToldOnceAndTheLogGoesToTemp)
{
    // Files where the settings and local folders should be: no write can
    // succeed there, whoever runs the test.
    const QString blocked = root.path() + "/blocked";
    ASSERT_TRUE(QDir().mkpath(blocked));
    for (const char* name : {"settings", "local"}) {
        QFile blocker(blocked + "/" + name);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    qputenv("RUVUDUDOR_HOME", blocked.toUtf8());
    platform::ApplicationData::ReloadFrom(blocked);
    Ruvududor::CalculatorLog::Restart();
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    EXPECT_TRUE(calc->ErrorMessage().startsWith("Settings cannot be saved: ")) << calc->ErrorMessage().toStdString();

    // The first failed write says nothing new; the next key clears the line.
    calc->DoButton("n7|p+|n1|f=");
    EXPECT_TRUE(platform::ApplicationData::Current().LastSaveFailed());
    calc->DoButton("n2");
    EXPECT_FALSE(calc->ErrorMessage().contains("Settings"));

    const QString log = LogText();
    EXPECT_TRUE(Ruvududor::CalculatorLog::LogFilePath().startsWith(QDir::tempPath() + "/ruvududor-"))
        << Ruvududor::CalculatorLog::LogFilePath().toStdString();
    EXPECT_TRUE(log.contains("MainPage: end")) << log.toStdString();
    EXPECT_EQ(log.count("Settings cannot be saved"), 1);
}

TEST_F(StartupTest, AWriteThatFailsLaterIsToldOnce)
{
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    EXPECT_FALSE(calc->ErrorMessage().contains("Settings"));
    QString told;
    {
        platform::FailingFileWriter fullDisk;
        calc->DoButton("n4|p+|n1|f=");
        told = calc->ErrorMessage();
        calc->DoButton("n2|p+|n1|f=");
    }
    EXPECT_TRUE(told.startsWith("Settings cannot be saved: ")) << told.toStdString();
    EXPECT_FALSE(calc->ErrorMessage().contains("Settings"));
}

// One of the two starts of TwoStartsAtOnceLeaveOneRunning, in a process of
// its own; skipped in a plain run.
TEST(InstanceChild, Start)
{
    const QString home = qEnvironmentVariable("RVD_INSTANCE_CHILD_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "started by TwoStartsAtOnceLeaveOneRunning";
    qputenv("RUVUDUDOR_HOME", home.toUtf8());
    platform::ApplicationData::ReloadFrom(home);
    Ruvududor::CalculatorLog::Restart();
    // Both processes start here at the same moment.
    while (!QFile::exists(home + "/go"))
        QThread::msleep(1);
    Ruvududor::App app;
    const bool first = app.OnLaunched();
    std::printf("%s\n", first ? "RVD-FIRST" : "RVD-SECOND");
    std::fflush(stdout);
    if (!first)
        return;
    // The other start asks this one to show its window.
    app.mainPage->showMinimized();
    for (int i = 0; i < 400 && app.mainPage->isMinimized(); ++i)
        QTest::qWait(20);
    if (!app.mainPage->isMinimized())
        std::printf("RVD-ACTIVATED\n");
    std::fflush(stdout);
}

TEST_F(StartupTest, TwoStartsAtOnceLeaveOneRunning)
{
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RVD_INSTANCE_CHILD_HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess starts[2];
        for (QProcess& p : starts) {
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=InstanceChild.Start"});
        }
        for (QProcess& p : starts)
            ASSERT_TRUE(p.waitForStarted(5000));
        QFile go(home.path() + "/go");
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
        go.close();
        QString out[2];
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(starts[i].waitForFinished(20000)) << "round " << round;
            out[i] = QString::fromUtf8(starts[i].readAllStandardOutput());
        }
        const int firsts = out[0].count("RVD-FIRST") + out[1].count("RVD-FIRST");
        const int seconds = out[0].count("RVD-SECOND") + out[1].count("RVD-SECOND");
        EXPECT_EQ(firsts, 1) << "round " << round << "\n" << out[0].toStdString() << out[1].toStdString();
        EXPECT_EQ(seconds, 1) << "round " << round;
        const QString& winner = out[0].contains("RVD-FIRST") ? out[0] : out[1];
        EXPECT_TRUE(winner.contains("RVD-ACTIVATED")) << "round " << round;
    }
}

} // namespace
} // namespace RuvududorTest
