/*
 * Drives copy, paste, share and the app details text by calling their handlers directly, with
 * recording doubles standing in for the clipboard, the message dialogs and the share target. The
 * calculator holds the value: copying and sharing read it, and pasting parses the clipboard text
 * and writes it back. Each test sets a result or a clipboard text, calls a handler and reads what
 * the doubles recorded. The suite runs under an American and a German culture, chosen before the
 * calculator is built.
 */
#include "calculator/SimpleCalculator.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "support/TestDoubles.h"
#include "shell/ShareAndClipboard.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Ruvududor;
using namespace Ruvududor::platform;

namespace {

class ShareTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // The directory is new for each test, so nothing stored by an earlier one is read back.
        ApplicationData::ReloadFrom(root.path());
        Culture::SetCurrent(Culture::FromName(GetParam()));
        calculator = std::make_unique<SimpleCalculator>();
        share = std::make_unique<ShareAndClipboard>(calculator.get());
    }
    void TearDown() override
    {
        share.reset();
        calculator.reset();
        // Culture and application data outlive the fixture, so both are put back for the tests
        // that follow; the temporary directory is deleted only afterwards, with the fixture.
        Culture::ResetCurrent();
        ApplicationData::Reload();
    }

    QTemporaryDir root;
    RecordingClipboard clipboard;
    RecordingMessageDialog dialogs;
    RecordingShare shared;
    std::unique_ptr<SimpleCalculator> calculator;
    std::unique_ptr<ShareAndClipboard> share;
};

} // namespace

TEST_P(ShareTest, CopyThenPasteGivesTheValueBack)
{
    calculator->SetShare(share.get());
    for (double value : {1234.5, -0.25, 3.0, 1e20}) {
        calculator->SetResultDouble(value);
        share->OnCopyToClipboard();
        EXPECT_EQ(clipboard.Text, calculator->ResultString());
        // Zeroed so that the value checked below can only have come from the paste.
        calculator->SetResultDouble(0);
        share->OnPasteFromClipboard();
        EXPECT_DOUBLE_EQ(calculator->ResultDouble(), value) << clipboard.Text.toStdString();
    }
    // A paste that fails reports it in a dialog, so an empty list means that all four texts were
    // read.
    EXPECT_TRUE(dialogs.Dialogs.isEmpty());
}

TEST_P(ShareTest, PasteReadsTheUsersNumberFormat)
{
    const bool german = QString(GetParam()) == "de-DE";
    // Both texts mean 1234.5: German groups with the point and marks decimals with the comma,
    // English the reverse. The second pair is -2.5 times 1000, or -2500.
    clipboard.Text = german ? "1.234,5" : "1,234.5";
    share->OnPasteFromClipboard();
    EXPECT_DOUBLE_EQ(calculator->ResultDouble(), 1234.5);
    clipboard.Text = german ? "-2,5E3" : "-2.5E3";
    share->OnPasteFromClipboard();
    EXPECT_DOUBLE_EQ(calculator->ResultDouble(), -2500);
    EXPECT_TRUE(dialogs.Dialogs.isEmpty());
}

TEST_P(ShareTest, PasteOfNoTextOrNoNumberSaysSoAndKeepsTheValue)
{
    calculator->SetResultDouble(7);
    clipboard.Text = "12abc";
    share->OnPasteFromClipboard();
    clipboard.Text.clear(); // an image, or nothing at all
    share->OnPasteFromClipboard();
    ASSERT_EQ(dialogs.Dialogs.size(), 2);
    EXPECT_EQ(dialogs.Dialogs[0].Text, "That's not a number (12abc)");
    EXPECT_EQ(dialogs.Dialogs[1].Text, "There isn't any text to paste");
    // Neither failed paste touched the 7 set at the start.
    EXPECT_EQ(calculator->ResultDouble(), 7);
}

TEST_P(ShareTest, ShareHandsOutTheLastValuesOrTheDefaults)
{
    calculator->SetResultDouble(42);
    share->OnShareDataRequested();
    ASSERT_EQ(shared.Items.size(), 1);
    EXPECT_EQ(shared.Items[0].Title, "Calculated value from Ruvududor");
    EXPECT_EQ(shared.Items[0].Text, calculator->ResultString());

    // Another page (the Unicode table) sets its own text; it stays until the display changes.
    share->SetShareTitle("Characters");
    // From here the set text wins over the 42 on the display, for sharing and for copying alike.
    share->SetShareString("🦆");
    share->OnShareDataRequested();
    share->OnCopyToClipboard();
    EXPECT_EQ(shared.Items[1].Title, "Characters");
    EXPECT_EQ(shared.Items[1].Text, "🦆");
    EXPECT_EQ(clipboard.Text, "🦆");
}

TEST_P(ShareTest, AppDetailsEndWithTheKeysPressedSinceStart)
{
    calculator->ClearDebugKeyString();
    EXPECT_TRUE(share->GetAppDetails().endsWith(" KeyStream=")) << share->GetAppDetails().toStdString();
    EXPECT_TRUE(share->GetAppDetails().startsWith("Result="));
    EXPECT_TRUE(share->GetAppDetails().contains(" DisplayFormat={0:std4} DisplaySpec=std DisplayPrecision=4 "));
    calculator->DoButton("#KEYnum|n1");
    calculator->DoButton("#KEY4func|p+");
    const QString details = share->GetAppDetails();
    // "KeyStream=" is 10 characters long, so this takes what follows it up to the end of the
    // details.
    const QString keys = details.mid(details.indexOf("KeyStream=") + 10);
    EXPECT_EQ(keys, calculator->keyPressData().join(' '));
    EXPECT_FALSE(keys.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cultures, ShareTest, ::testing::Values("en-US", "de-DE"));
