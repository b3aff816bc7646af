/*
 * Checks the replaceable platform services: clipboard, share, launcher, message dialog and event
 * source. Recording doubles install themselves as the current service when constructed and put the
 * previous one back when destroyed, so the scope of a local variable decides who receives a call.
 * The last test uses the real desktop launcher instead and puts its own xdg-open script first on
 * the PATH. Logging rules, the PATH and the launcher's handler are shared by the whole process, so
 * the tests that change them set them back at their end.
 */
#include "platform/EventSource.h"
#include "support/TestDoubles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Ruvududor::platform;

TEST(Services, DoublesInstallThemselvesAndPutThePreviousBack)
{
    IClipboard* desktop = &Clipboard::Current();
    {
        RecordingClipboard outer;
        EXPECT_EQ(&Clipboard::Current(), &outer);
        {
            // Installed over outer, so the text goes to inner alone; outer's empty history below
            // proves that it is not passed on.
            RecordingClipboard inner;
            Clipboard::Current().SetText("x");
            EXPECT_EQ(inner.History, QStringList{"x"});
        }
        EXPECT_EQ(&Clipboard::Current(), &outer);
        EXPECT_TRUE(outer.History.isEmpty());
    }
    EXPECT_EQ(&Clipboard::Current(), desktop);
}

TEST(Services, ShareOnTheDesktopFillsTheClipboard)
{
    // Has to exist before the first ShareText, because the desktop share writes to whichever
    // clipboard is current.
    RecordingClipboard clipboard;
    Share::Current().ShareText("Ruvududor calculated value", "3.1416");
    Share::Current().ShareText("", "plain");
    EXPECT_EQ(clipboard.History, (QStringList{"Ruvududor calculated value\n3.1416", "plain"}));

    // From here on sharing ends in this double, so the clipboard's history stays at two entries.
    RecordingShare share;
    Share::Current().ShareText("T", "x");
    ASSERT_EQ(share.Items.size(), 1);
    EXPECT_EQ(share.Items[0].Title, "T");
    EXPECT_EQ(share.Items[0].Text, "x");
    EXPECT_EQ(clipboard.History.size(), 2);
}

TEST(Services, LauncherAndDialogDoublesRecordAndAnswer)
{
    RecordingLauncher launcher;
    // Sets the answer the double gives; the calls are recorded even though they report failure.
    launcher.Result = false;
    EXPECT_FALSE(Launcher::Current().LaunchUriAsync(QUrl("https://example.invalid/manual")));
    EXPECT_FALSE(Launcher::Current().LaunchFileAsync("/tmp/x.txt"));
    EXPECT_EQ(launcher.Uris, QList<QUrl>{QUrl("https://example.invalid/manual")});
    EXPECT_EQ(launcher.Files, QStringList{"/tmp/x.txt"});

    RecordingMessageDialog dialog;
    // Each dialog uses up one answer, so this one serves the first call only.
    dialog.Answers = {1};
    EXPECT_EQ(MessageDialog::Current().ShowAsync("Delete", "Sure?", {"Yes", "No"}, 0, 1), 1);
    EXPECT_EQ(MessageDialog::Current().ShowAsync("Again", "Sure?", {"Yes", "No"}, 0, 1),
              0); // no answer left: the default
    ASSERT_EQ(dialog.Dialogs.size(), 2);
    EXPECT_EQ(dialog.Dialogs[0].Title, "Delete");
    EXPECT_EQ(dialog.Dialogs[0].Buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(dialog.Dialogs[1].CancelIndex, 1);
}

TEST(Services, EventSourceIsOffUnlessEnabled)
{
    EventSource source("ruvududor.test.events");
    EXPECT_FALSE(source.IsEnabled());
    source.Write(1, "quiet"); // no output, no failure
    QLoggingCategory::setFilterRules("ruvududor.test.events.debug=true");
    EXPECT_TRUE(source.IsEnabled());
    QLoggingCategory::setFilterRules(QString());
}

// The desktop launcher asks xdg-open and hears its answer: a stand-in on the
// PATH plays xdg-open, failing as it does when no program takes the address.
TEST(Services, TheDesktopLauncherTellsWhenXdgOpenOpenedNothing)
{
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    // Writes a script that notes its first argument in a file beside itself, complains on stderr
    // and exits with the given status.
    auto standIn = [&bin](int status) {
        QFile script(bin.path() + "/xdg-open");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QByteArray("#!/bin/sh\necho \"$1\" > \"$0.asked\"\n"
                                "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit ") +
                     QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // Put in front of the old PATH so that this xdg-open is found before an installed one, while
    // the script can still find its shell tools.
    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    QStringList told;
    Launcher::SetNothingOpenedHandler(
        [&told](const QString& target, const QString& reason) { told << target + " | " + reason; });

    standIn(3);
    // True only says that the program was started. Its exit status arrives later through the
    // handler, so the loop below keeps events running for up to 200 waits of 10 ms, about two
    // seconds.
    EXPECT_TRUE(Launcher::Current().LaunchUriAsync(QUrl("https://example.invalid/page")));
    for (int i = 0; i < 200 && told.isEmpty(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("https://example.invalid/page | xdg-open ended with 3: xdg-open: no method"))
        << told[0].toStdString();

    told.clear();
    standIn(0);
    // The first run left this file behind; with it still there, the wait below would end before
    // the second run had asked.
    QFile::remove(bin.path() + "/xdg-open.asked");
    EXPECT_TRUE(Launcher::Current().LaunchFileAsync(bin.path() + "/xdg-open"));
    for (int i = 0; i < 200 && !QFile::exists(bin.path() + "/xdg-open.asked"); ++i)
        QTest::qWait(10);
    QTest::qWait(500); // its end is heard
    EXPECT_TRUE(told.isEmpty());

    // A missing file is refused at once: the handler has already been told when the call returns,
    // so no wait is needed.
    EXPECT_FALSE(Launcher::Current().LaunchFileAsync(bin.path() + "/no-such-file"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].endsWith("the file is missing"));

    // The handler holds a reference to the local list and must not outlive it.
    Launcher::SetNothingOpenedHandler(nullptr);
    qputenv("PATH", path);
}
