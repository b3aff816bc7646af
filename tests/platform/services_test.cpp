#include "platform/EventSource.h"
#include "platform/TestDoubles.h"

#include <gtest/gtest.h>

using namespace Ruvududor::platform;

TEST(Services, DoublesInstallThemselvesAndPutThePreviousBack)
{
    IClipboard* desktop = &Clipboard::Current();
    {
        RecordingClipboard outer;
        EXPECT_EQ(&Clipboard::Current(), &outer);
        {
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
    RecordingClipboard clipboard;
    Share::Current().ShareText("Ruvududor calculated value", "3.1416");
    Share::Current().ShareText("", "plain");
    EXPECT_EQ(clipboard.History, (QStringList{"Ruvududor calculated value\n3.1416", "plain"}));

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
    launcher.Result = false;
    EXPECT_FALSE(Launcher::Current().LaunchUriAsync(QUrl("https://example.invalid/manual")));
    EXPECT_FALSE(Launcher::Current().LaunchFileAsync("/tmp/x.txt"));
    EXPECT_EQ(launcher.Uris, QList<QUrl>{QUrl("https://example.invalid/manual")});
    EXPECT_EQ(launcher.Files, QStringList{"/tmp/x.txt"});

    RecordingMessageDialog dialog;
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
