// The library screen's test commands (F7, a program's icon, the package
// and the whole library) with their dialog, and the help and web icons.
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "screen_child.h"
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/statements/TextConsole.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/ApplicationData.h"
#include "platform/Cancellation.h"
#include "support/TestDoubles.h"

namespace {

using DuDuzod::MenuIcon;
using DuDuzod::QvLibraryControl;
using DuDuzod::QvPackage;
using DuDuzod::QvProgram;

// Drives a live library screen through its signals and slots and judges each command by what the
// recording doubles caught. SetUp builds two editable packages, Mine with One and Two and Other
// with Three, and makes Mine and One current. A test command ends in a dialog, and ShownTitle and
// ShownText read the newest recorded one. A test function that returns 0 passes and another number
// is its error count, so the expected totals follow from which programs were run. GoogleTest makes
// a new fixture for each test, so edited programs do not carry over.
class LibraryTestCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The settings are pointed at the empty folder before the library and the screen are
        // filled, so nothing stored by an earlier test is read.
        Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
        connections->DoConsole = &console;
        for (const char* name : {"Mine", "Other"}) {
            auto package = std::make_shared<QvPackage>();
            package->SetName(name);
            package->SetIsEditable(true);
            library.AddPackage(package);
        }
        // TESTA returns 0 and passes, TESTB returns 2 and fails, TESTC returns 0 and passes. Mine
        // alone therefore gives 1 error in 2 tests and the whole library 1 error in 3; changing a
        // return value here changes the titles expected below.
        mine()->AddProgram(std::make_shared<QvProgram>("One", "", "", "FUNCTION TESTA()\nRETURN 0\n"));
        mine()->AddProgram(std::make_shared<QvProgram>("Two", "", "", "FUNCTION TESTB()\nRETURN 2\n"));
        library.Packages()[1]->AddProgram(std::make_shared<QvProgram>("Three", "", "", "FUNCTION TESTC()\nRETURN 0\n"));
        screen.SetLibrary(&library);
        screen.SetExternalConnections(connections);
        screen.OnLoaded();
        screen.SetPackage(library.Packages()[0]);
        screen.SetProgram(mine()->Programs()[0]);
        screen.resize(800, 600);
        screen.show();
    }
    QvPackage* mine() const { return library.Packages()[0].get(); }
    // With no dialog recorded this gives an empty string, so a comparison fails cleanly instead of
    // reading the last entry of an empty list.
    QString ShownTitle() const { return dialog.Texts.isEmpty() ? QString() : dialog.Texts.last().Title; }
    QString ShownText() const { return dialog.Texts.isEmpty() ? QString() : dialog.Texts.last().Text; }
    static void Tap(MenuIcon* icon)
    {
        // A fatal assertion leaves just this helper: the test is marked failed, but the caller
        // goes on to its next line.
        ASSERT_TRUE(icon);
        emit icon->Tapped();
        QApplication::processEvents();
    }

    QTemporaryDir root; // a data root of each test's own
    Ruvududor::platform::RecordingContentDialog dialog;
    Ruvududor::platform::RecordingMessageDialog messages;
    Ruvududor::platform::RecordingLauncher launcher;
    std::shared_ptr<DuDuzod::QvGlobalConnections> connections = std::make_shared<DuDuzod::QvGlobalConnections>();
    DuDuzod::TextConsole console;
    DuDuzod::QvLibrary library;
    // Declared last so that it is destroyed first, while the library and the console it was given
    // by pointer still exist.
    QvLibraryControl screen;
};

TEST_F(LibraryTestCommands, F7SavesTheEditedTextThenTestsItAsTheRunTheStopReaches)
{
    auto running = std::make_shared<Ruvududor::platform::CancellationTokenSource>();
    screen.ProgramRunCts() = running;
    screen.EditProgramCodeAdapter()->SetText("FUNCTION TESTA()\nRETURN 5\n");
    // The checks below follow without processing events, so saving, running and showing the dialog
    // must all be finished when this emit returns.
    emit screen.EditProgramCodeAdapter()->F7();

    EXPECT_EQ(mine()->Programs()[0]->Code(), "FUNCTION TESTA()\nRETURN 5\n");
    EXPECT_FALSE(mine()->MustSave());
    EXPECT_TRUE(QFile::exists(mine()->Directory() + '/' + mine()->Filename()));
    ASSERT_EQ(dialog.Texts.size(), 1);
    EXPECT_EQ(ShownTitle(), "✘: ERROR: 1 errors in 1 tests");
    // The two counts differ in kind: the heading counts failed tests, here 1, while the 5 is the
    // value TESTA returned. It also proves that the edited text ran, since the stored program
    // returned 0.
    EXPECT_EQ(ShownText(), "1 ERRORS when running tests\n✘: 5 ERRORS: TESTA in program One and Mine\n");
    EXPECT_EQ(dialog.Texts.last().PrimaryButtonText, "OK");
    // The test was the latest run: the stop reaches it, not the older run.
    EXPECT_NE(screen.ProgramRunCts(), running);
    EXPECT_FALSE(running->IsCancellationRequested());
    EXPECT_TRUE(
        RuvududorTest::Child<DuDuzod::MenuIcon>(&screen, "uiStopProgram")->isHidden()); // shown only while it ran
}

TEST_F(LibraryTestCommands, ATestThatLoopsIsStoppedByStopAndByEscape)
{
    // A loop of 1E15 rounds cannot finish within a test's time, so only a stop can end the run.
    mine()->AddProgram(std::make_shared<QvProgram>(
        "Loops", "", "", "FUNCTION TESTLOOP()\nFOR i = 1 TO 1E15\nx = x + 1\nNEXT i\nRETURN 0\n"));
    const auto loops = mine()->Programs().last();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        bool stopShown = false;
        // Armed before DoTestProgram because that call does not return until the run ends. The
        // timer fires from the events handled during the run, and the captured references stay
        // valid because the run ends inside this loop pass.
        QTimer::singleShot(100, &screen, [&] {
            stopShown = !RuvududorTest::Child<DuDuzod::MenuIcon>(&screen, "uiStopProgram")->isHidden();
            if (escape) {
                screen.activateWindow();
                QTest::keyClick(&screen, Qt::Key_Escape);
            } else {
                emit RuvududorTest::Child<DuDuzod::MenuIcon>(&screen, "uiStopProgram")->Tapped();
            }
        });
        screen.DoTestProgram(loops);
        EXPECT_TRUE(stopShown);
        EXPECT_TRUE(RuvududorTest::Child<DuDuzod::MenuIcon>(&screen, "uiStopProgram")->isHidden());
        EXPECT_TRUE(ShownTitle().startsWith("✘: STOPPED")) << ShownTitle().toStdString();
        EXPECT_TRUE(ShownText().contains("✘: STOPPED: TESTLOOP in program Loops and Mine\n"))
            << ShownText().toStdString();
    }
}

TEST_F(LibraryTestCommands, AProgramsIconTestsItsOwnProgramAndThePackageIconTheCurrentPackage)
{
    // The second row's icon, while the first program is the current one.
    const QList<MenuIcon*> icons =
        RuvududorTest::Child<QListWidget>(&screen, "uiProgramList")->findChildren<MenuIcon*>("uiProgramTest");
    // Mine has two programs, so two icons; a third would mean that the list also shows Three from
    // the other package.
    ASSERT_EQ(icons.size(), 2);
    Tap(icons[1]);
    // The current program One would have passed, so the error shows that the icon's own program
    // ran.
    EXPECT_EQ(ShownTitle(), "✘: ERROR: 1 errors in 1 tests");
    EXPECT_TRUE(ShownText().contains("TESTB in program Two and Mine"));

    // No program in the tag: the runner says so, the dialog shows it.
    MenuIcon untagged;
    screen.OnTestProgramT(&untagged);
    EXPECT_EQ(ShownText(), "1 ERRORS when running tests\n✘: ERROR: No program to test\n");

    // The package icon tests Mine, whatever its tag says.
    auto* packageIcon = screen.findChild<MenuIcon*>("uiTestPackage");
    ASSERT_TRUE(packageIcon);
    // Had the tag counted, TESTC would have run alone and the title would report one passing test.
    packageIcon->setProperty("tag", QVariant::fromValue<QObject*>(library.Packages()[1].get()));
    Tap(packageIcon);
    EXPECT_EQ(ShownTitle(), "✘: ERROR: 1 errors in 2 tests");
    EXPECT_FALSE(ShownText().contains("Other"));

    Tap(screen.findChild<MenuIcon*>("uiTestLibrary"));
    EXPECT_EQ(ShownTitle(), "✘: ERROR: 1 errors in 3 tests");
    EXPECT_TRUE(ShownText().contains("TESTC in program Three and Other"));
}

TEST_F(LibraryTestCommands, TheEditorGetsTheKeysBackOnlyWhenItHadThem)
{
    bool focusWhileShown = true;
    // SetFocusOnEditor returns whether the editor had the focus before the call, so calling it
    // with false reads the state while the dialog is up.
    dialog.WhileShown = [&] { focusWhileShown = screen.EditProgramCodeAdapter()->SetFocusOnEditor(false); };
    screen.EditProgramCodeAdapter()->SetText(mine()->Programs()[0]->Code());
    for (const bool had : {true, false}) {
        SCOPED_TRACE(had);
        screen.EditProgramCodeAdapter()->SetFocusOnEditor(had);
        // Set back to true so that a hook that was never called fails the check below instead of
        // passing on the value from the round before.
        focusWhileShown = true;
        screen.DoTestProgram(mine()->Programs()[0]);
        EXPECT_FALSE(focusWhileShown);
        // The call reads the state and clears it as well; the next round sets its own starting
        // state.
        EXPECT_EQ(screen.EditProgramCodeAdapter()->SetFocusOnEditor(false), had);
    }
}

TEST_F(LibraryTestCommands, AFreshInstallPassesTheLibraryTest)
{
    DuDuzod::QvLibrary fresh;
    DuDuzod::ButtonToProgramList bindings;
    fresh.InitAsync(&bindings);
    screen.SetLibrary(&fresh);
    screen.OnTestLibraryT();
    // Only the beginning is compared, so the number of tests in the installed packages may change
    // freely. On failure the dialog's text is printed.
    EXPECT_TRUE(ShownTitle().startsWith("✔: ")) << ShownText().toStdString();
    EXPECT_TRUE(ShownText().startsWith("✔: Ran "));
}

TEST_F(LibraryTestCommands, HelpOpensTheInstalledManualAndWebTheSite)
{
    QTemporaryDir dir;
    const QString manual = dir.filePath("manual.html");
    // Both are static and so shared by all library screens in the process. They must be put back
    // at the end, above all because the lambda set below refers to a local string.
    const auto savedPath = QvLibraryControl::ManualPath;
    const QString savedSite = QvLibraryControl::WebSite;
    QvLibraryControl::WebSite = "https://example.org/";

    QvLibraryControl::ManualPath = [&] { return manual; };
    Tap(screen.findChild<MenuIcon*>("uiHelpButton"));
    // The file does not exist yet, so the user gets a message that names it and nothing is
    // launched.
    EXPECT_TRUE(launcher.Files.isEmpty());
    ASSERT_EQ(messages.Dialogs.size(), 1);
    EXPECT_TRUE(messages.Dialogs[0].Text.contains("manual.html"));

    QFile file(manual);
    // An empty file is enough, because its presence alone decides between launching and the
    // message.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Tap(screen.findChild<MenuIcon*>("uiHelpButton"));
    EXPECT_EQ(launcher.Files, QStringList{manual});
    Tap(screen.findChild<MenuIcon*>("uiWebButton"));
    ASSERT_EQ(launcher.Uris.size(), 1);
    EXPECT_EQ(launcher.Uris[0].toString(), "https://example.org/");
    // Still the one message from the first press: neither the second help press nor the web button
    // added another.
    EXPECT_EQ(messages.Dialogs.size(), 1);

    QvLibraryControl::ManualPath = savedPath;
    QvLibraryControl::WebSite = savedSite;
}

} // namespace
