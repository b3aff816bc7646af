// Asked to end by a signal (logout, shutdown, kill), the application saves
// what a close of its window saves and ends with 0.
#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>

#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "mainpage_fixture.h"
#include "shell/App.h"

namespace RuvududorTest {
namespace {

// The REM text is the marker by which the parent recognises the saved edit; its searches spell out
// the same words, so both must change together.
const char kEdit[] = "REM typed before the end\nSTOP 5\n";

// The text of every package file below folder that holds text.
QStringList FilesHolding(const QString& folder, const QString& text)
{
    // Collects the paths of the matching files. A file that can't be opened is passed over, and a
    // folder without packages gives an empty list.
    QStringList found;
    QDirIterator it(folder, {"*.duduzod"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text))
            found.append(file.fileName());
    }
    return found;
}

using ShutdownTest = MainPageTest;

TEST_F(ShutdownTest, EachEndingSignalKeepsTheEditedProgram)
{
    // Each signal gets its own process and its own home, so a file found afterwards was written
    // under that signal.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child test runs only when this variable is set, and works in the folder it names.
        env.insert("RVD_SHUTDOWN_CHILD_HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess app;
        app.setProcessEnvironment(env);
        // The child is this same test program, narrowed to the one test that plays the
        // application.
        app.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ShutdownChild.EditAndWait"});
        ASSERT_TRUE(app.waitForStarted(5000));
        QByteArray out;
        // Output may arrive in pieces, so it is gathered until the marker is complete. The wait
        // gives up after 20 seconds of silence or when the child ends, and the check below then
        // fails with what was read.
        while (!out.contains("RVD-EDITED") && app.waitForReadyRead(20000))
            out += app.readAllStandardOutput();
        ASSERT_TRUE(out.contains("RVD-EDITED")) << out.toStdString() << app.readAllStandardError().toStdString();
        // Not saved yet: only the end of the process writes the edit.
        EXPECT_TRUE(FilesHolding(home.path(), "typed before the end").isEmpty());

        ::kill(pid_t(app.processId()), signal);
        ASSERT_TRUE(app.waitForFinished(20000)) << signal;
        out += app.readAllStandardOutput();
        // A process killed by the signal's default action would count as a crash here; a normal
        // exit shows that the signal was handled.
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(app.exitCode(), 0) << signal << "\n" << out.toStdString();
        // The child prints this after its App is destroyed, so it vouches for the whole teardown
        // as well as for the loop's result of 0.
        EXPECT_TRUE(out.contains("RVD-LOOP-ENDED 0")) << signal << "\n" << out.toStdString();
        // Exactly one package holds the edit: it is neither lost nor written to a second file.
        EXPECT_EQ(FilesHolding(home.path(), "typed before the end").size(), 1) << signal;
        EXPECT_FALSE(QFile::exists(Ruvududor::App::LockFilePath(home.path()))) << signal;
        EXPECT_TRUE(QFile::exists(home.path() + "/settings/roaming.json")) << signal;
    }
}

// Started by the test above: the application with an edited program, until
// a signal ends it.
TEST(ShutdownChild, EditAndWait)
{
    // In an ordinary run of all tests the variable is missing and this one skips itself, since its
    // event loop would otherwise wait for a signal.
    const QString home = qEnvironmentVariable("RVD_SHUTDOWN_CHILD_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "started by EachEndingSignalKeepsTheEditedProgram";
    qputenv("RUVUDUDOR_HOME", home.toUtf8());
    platform::ApplicationData::ReloadFrom(home);
    Ruvududor::CalculatorLog::Restart();
    int code = -1;
    {
        // The inner block destroys the App before the closing line is printed.
        Ruvududor::App app;
        ASSERT_TRUE(app.OnLaunched());
        auto* connection = dynamic_cast<DuDuzod::CalculatorConnectionControl*>(app.mainPage->CalculatorConnection());
        ASSERT_NE(connection, nullptr);
        if (!connection->IsSetUp())
            connection->SetUp();
        connection->Start(DuDuzod::StartWhat::Quick);
        DuDuzod::QvLibraryControl* screen = connection->LibraryScreen();
        screen->DoStopConstantlyCompileCodeAsync();
        ASSERT_NE(screen->EditProgramCodeAdapter(), nullptr);
        screen->EditProgramCodeAdapter()->SetText(kEdit);
        QTest::qWait(50); // the new package's first save
        std::printf("RVD-EDITED\n");
        // Standard output is a pipe here and is buffered; without the flush the marker could stay
        // in the buffer while the event loop runs, and the parent would wait in vain.
        std::fflush(stdout);
        code = QApplication::exec();
    }
    std::printf("RVD-LOOP-ENDED %d\n", code);
    std::fflush(stdout);
}

} // namespace
} // namespace RuvududorTest
