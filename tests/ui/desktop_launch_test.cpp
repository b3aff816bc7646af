// Help and the web address open in other programs: the web button needs an
// address, and a launch that opened nothing is said on the message line.
#include <QAbstractButton>
#include <QTest>

#include "mainpage_fixture.h"
#include "platform/Launcher.h"
#include "support/TestDoubles.h"
#include "shell/Tip.h"

namespace RuvududorTest {
namespace {

using DesktopLaunchTest = MainPageTest;

// Buttons are told apart by the handler name in their "click" property. The first match in child
// order wins, and a page without one gives null, so a test must check the result before using it.
QAbstractButton* WebButton(MainPage* page)
{
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->property("click").toString() == "OnWebsite")
            return b;
    return nullptr;
}

// The library screen's globe icon, made with the language views.
QWidget* LibraryWebIcon(MainPage* page)
{
    // This switches the page shown and lets pending events run before the search, so a caller that
    // needs another page must select it again afterwards.
    page->DoSelectMain("uiCalculatorLibraryConnectionPopupAlign");
    QApplication::processEvents();
    return page->findChild<QWidget*>("uiWebButton");
}

TEST_F(DesktopLaunchTest, TheWebButtonIsThereOnlyWithAnAddress)
{
    MainPage* page = NewPage();
    ASSERT_NE(WebButton(page), nullptr);
    EXPECT_TRUE(WebButton(page)->isHidden());
    ASSERT_NE(LibraryWebIcon(page), nullptr);
    EXPECT_TRUE(LibraryWebIcon(page)->isHidden());

    // The address is written before the restart, and page must be taken anew from Restart.
    SetRoaming(Ruvududor::TipAddresses::WebsiteSetting, "https://calc.test/home");
    page = Restart();
    ASSERT_FALSE(WebButton(page)->isHidden());
    EXPECT_FALSE(LibraryWebIcon(page)->isHidden());
    page->DoSelectMain("uiCalculatorAlign");
    // The recorder has to exist before the click, since the test reads the launch from it.
    platform::RecordingLauncher launcher;
    WebButton(page)->click();
    ASSERT_EQ(launcher.Uris.size(), 1);
    // The address was stored without a final slash and is launched with one.
    EXPECT_EQ(launcher.Uris[0].toString(), "https://calc.test/home/");
}

TEST_F(DesktopLaunchTest, ALaunchThatOpensNothingIsToldOnTheMessageLineAndInTheLog)
{
    MainPage* page = NewPage();
    platform::RecordingLauncher launcher;
    // Makes the recorder report failure, so it is set before the click.
    launcher.Result = false;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->property("click").toString() == "OnHelp") {
            b->click();
            // One click only, so that exactly one file is recorded.
            break;
        }
    ASSERT_EQ(launcher.Files.size(), 1);
    const QString message = page->simpleCalculator()->ErrorMessage();
    EXPECT_EQ(message, "Nothing opened RuvududorBasicReference.html (no program for it)");
    EXPECT_TRUE(LogText().contains("MainPage: nothing opened " + launcher.Files[0] + ": refused"));
}

} // namespace
} // namespace RuvududorTest
