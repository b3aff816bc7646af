// Pictures of the main page for looking at by eye: runs only when
// RVD_SCREENSHOT_DIR names a folder.
#include "mainpage_fixture.h"

namespace RuvududorTest {
namespace {

using MainPageScreens = MainPageTest;

TEST_F(MainPageScreens, Grab)
{
    const QString dir = qEnvironmentVariable("RVD_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set RVD_SCREENSHOT_DIR to take the pictures";
    struct Shot {
        const char* file;
        int w, h;
        const char* select;
        bool openMenu;
    };
    const Shot shots[] = {
        {"main_wide_calc.png", 1200, 800, "uiCalculatorAlign", false},
        {"main_wide_memory.png", 1200, 800, "uiMemoryAlign", false},
        {"main_wide_format.png", 1200, 800, "uiFormatAlign", false},
        {"main_wide_advanced.png", 1400, 700, "uiAdvancedWideAlign", false},
        {"main_narrow_calc.png", 500, 800, "uiCalculatorAlign", false},
        {"main_narrow_menu.png", 500, 800, "uiCalculatorAlign", true},
        {"main_mid_programmer.png", 800, 900, "uiCalculatorProgrammerAlign", false},
        {"main_mid_logo.png", 900, 800, "uiLogoAlign", false},
    };
    for (const Shot& s : shots) {
        pages.clear();
        MainPage* page = NewPage(s.w, s.h);
        page->DoSelectMain(s.select);
        if (s.openMenu)
            page->OnOpenButtons();
        QApplication::processEvents();
        page->grab().save(dir + "/" + s.file);
    }

    pages.clear();
    MainPage* page = NewPage(1200, 800);
    page->OnAppearance();
    QApplication::processEvents();
    page->grab().save(dir + "/main_appearance.png");

    pages.clear();
    platform::ApplicationData::Current().LocalSettings().SetText(
        Ruvududor::Tips::LASTTIPTIME, Ruvududor::Tips::ToSettingText(QDateTime::currentDateTime().addDays(-10)));
    page = NewPage(1200, 800);
    QApplication::processEvents();
    page->grab().save(dir + "/main_tip.png");

    // With every page there: the sub-menus open beside the menu.
    StandInForMissingPages();
    pages.clear();
    page = NewPage(1200, 800);
    page->DoSelectMain("uiConversionsSubMenu");
    page->SetSelectSub("uiConversionsWeight");
    QApplication::processEvents();
    page->grab().save(dir + "/main_submenu.png");
}

} // namespace
} // namespace RuvududorTest
