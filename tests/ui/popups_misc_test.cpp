/*
 * Checks small shell pieces by what they leave behind: recorded dialogs, a PNG on disk, a widget's
 * visibility, the calculator's state or the text of the log. Recording doubles are built before
 * the calls whose effects they collect. The screenshot and key tests first point the shared
 * application data at a temporary folder and call Reload before that folder goes, because the data
 * outlives a single test. The remaining tests need no storage folder of their own.
 */
#include "calculator/SimpleCalculator.h"
#include "pages/LogoControl.h"
#include "platform/Installation.h"
#include "platform/ApplicationData.h"
#include "support/TestDoubles.h"
#include "shell/Messages.h"
#include "shell/PrivacyPolicy.h"
#include "shell/Screenshot.h"
#include "shell/SimpleSettingsNarrow.h"
#include "utilities/CalculatorLog.h"
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace Ruvududor;
using namespace Ruvududor::Harborlight;
using namespace Ruvududor::Utilities;
using platform::ApplicationData;

TEST(PopupsMessages, EachPopupShowsItsFixedText)
{
    platform::RecordingMessageDialog dialogs;
    Messages::PopupSaveAsNoFileSpecified();
    Messages::PopupNoAddressWasSpecified();
    Messages::PopupNoServersFound();
    Messages::PopupRedactedAsync();
    Messages::PopupScanCompleted();
    // The count is asserted, not just expected, because the loop below indexes five entries.
    ASSERT_EQ(dialogs.Dialogs.size(), 5);
    const QStringList texts = {"No file to save to was selected.", "No address to scan was specified",
                               "No HTTP servers were found.", "Redact mode is now on", "Scan completed."};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(dialogs.Dialogs[i].Text.startsWith(texts[i])) << i;
        EXPECT_TRUE(dialogs.Dialogs[i].Buttons.isEmpty()) << "one default button";
        // Only index 3, the redact notice, carries a title; the other four have an empty one.
        EXPECT_EQ(dialogs.Dialogs[i].Title, i == 3 ? "Shhh!" : "");
    }
    EXPECT_TRUE(dialogs.Dialogs[1].Text.endsWith(")"));
}

TEST(PopupsPrivacy, WithoutASettingsPaneNothingIsAdded)
{
    platform::RecordingLauncher launcher;
    PrivacyPolicy::Initialise("privacy", "Privacy policy", QUrl("https://example.org/privacy"));
    EXPECT_TRUE(PrivacyPolicy::Commands().isEmpty());
    EXPECT_TRUE(launcher.Uris.isEmpty());
}

TEST(PopupsScreenshot, WritesAPngWithTheAskedResolutionReplacingTheOldFile)
{
    QTemporaryDir root;
    ApplicationData::ReloadFrom(root.path());
    QWidget widget;
    widget.resize(192, 96);
    const QString path = QDir(ApplicationData::Current().LocalFolder()).filePath("screenshot.png");
    // Opening a QFile for writing does not create its folder, so the folder is made first.
    QDir().mkpath(ApplicationData::Current().LocalFolder());
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a picture");
    }
    // With both sizes NAN the picture gets 96 dots per inch, and the 192 by 96 widget maps to as
    // many pixels.
    ASSERT_EQ(Screenshot::TakeScreenshotAsync(&widget, NAN, NAN), path);
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(192, 96));
    // PNG resolution is kept as whole dots per metre, and a metre has 39.3701 inches. 96 dots per
    // inch becomes about 3780 per metre, which reads back as 96.01, hence the tolerance.
    EXPECT_NEAR(image.dotsPerMeterX() / 39.3701, 96, 0.5);
    EXPECT_NEAR(image.dotsPerMeterY() / 39.3701, 96, 0.5);

    QTemporaryDir other;
    // 192 pixels over a width of 1.0 give 192 dots per inch. The vertical figure follows it,
    // although the widget is just 96 pixels high.
    const QString named = Screenshot::TakeScreenshotAsync(&widget, 1.0, NAN, other.path(), "shot.png");
    ASSERT_EQ(named, QDir(other.path()).filePath("shot.png"));
    QImage second(named);
    EXPECT_NEAR(second.dotsPerMeterX() / 39.3701, 192, 0.5);
    EXPECT_NEAR(second.dotsPerMeterY() / 39.3701, 192, 0.5) << "a missing height takes the width's";
    ApplicationData::Reload();
}

TEST(PopupsSettingsPanel, BackClosesOnlyAPopupParent)
{
    QWidget popup(nullptr, Qt::Popup);
    // The panel is a child of the popup, which deletes it when it leaves scope.
    auto* panel = new SimpleSettingsNarrow(&popup);
    popup.show();
    panel->uiBack->click();
    EXPECT_FALSE(popup.isVisible());

    // This parent lacks the Qt::Popup flag, so the same click must leave it open.
    QWidget page;
    auto* inPage = new SimpleSettingsNarrow(&page);
    page.show();
    inPage->uiBack->click();
    EXPECT_TRUE(page.isVisible());
}

TEST(PopupsLogoPage, KeysRunOnTheEngineAndBareTagsAreLogged)
{
    QTemporaryDir root;
    ApplicationData::ReloadFrom(root.path());
    CalculatorLog::Restart();
    CalculatorLog log;
    SimpleCalculator calculator;
    LogoControl logo;
    logo.Initialize(&log, &calculator, nullptr);

    // The key is found by the end of its tag and clicked, so the button's own wiring is tested
    // along with the engine.
    for (QPushButton* key : logo.findChildren<QPushButton*>())
        if (key->property("tag").toString().endsWith("0.7734"))
            key->click();
    EXPECT_DOUBLE_EQ(calculator.ResultDouble(), 0.7734);

    // A tag without the #KEY prefix is logged as an error but still runs: the rotation becomes
    // 180.
    QPushButton bare;
    bare.setProperty("tag", "a☟");
    logo.OnButton(&bare);
    EXPECT_EQ(calculator.PreferredDisplayRotation(), 180);
    // Log lines must be flushed before the file is read back, or the text could lack them.
    CalculatorLog::FlushNow();
    QFile file(CalculatorLog::LogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("ERROR: invalid key sequence  a☟")) << text.toStdString();
    EXPECT_FALSE(text.contains("invalid key sequence  #KEY"));
    CalculatorLog::Restart();
    ApplicationData::Reload();
}

TEST(LogoPage, SaysTheVersionTheLicenceAndTheAttributions)
{
    CalculatorLog log;
    SimpleCalculator calculator;
    LogoControl logo;
    logo.Initialize(&log, &calculator, nullptr);
    auto* about = logo.findChild<QLabel*>("uiAboutText");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), LogoControl::AboutText());
    for (const QString& part : {"Version " + Ruvududor::platform::Installation::Version(), QString("GPL-3.0-or-later"),
                                QString("Contains data from GeoNames (geonames.org), licensed under CC BY 4.0"),
                                QString("CDC 2000 growth charts"), QString("Apache-2.0"), QString("fonts")})
        EXPECT_TRUE(about->text().contains(part)) << part.toStdString();
}
