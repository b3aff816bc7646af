// Pictures of the main page for looking at by eye: runs only when
// RVD_SCREENSHOT_DIR names a folder.
#include "mainpage_fixture.h"

#include "shell/AppearancePopup.h"

namespace RuvududorTest {
namespace {

using MainPageScreens = MainPageTest;

TEST_F(MainPageScreens, Grab)
{
    const QString dir = qEnvironmentVariable("RVD_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set RVD_SCREENSHOT_DIR to take the pictures";
    auto save = [&](QWidget* w, const QString& file) {
        QApplication::processEvents();
        w->grab().save(dir + "/" + file);
    };

    // Every keyboard in both schemes, portrait and landscape.
    struct Window {
        const char* name;
        int w, h;
    };
    const Window windows[] = {{"portrait", 600, 1000}, {"landscape", 1400, 800}};
    const char* keyboards[] = {"uiCalculatorAlign", "uiCalculatorProgrammerAlign", "uiAdvancedWideAlign",
                               "uiAdvancedNarrowAlign", "uiFormatAlign", "uiConstantsAlign"};
    for (const char* scheme : {"Colorful", "Plain"})
        for (const Window& win : windows)
            for (const char* kb : keyboards) {
                pages.clear();
                MainPage* page = NewPage(win.w, win.h);
                page->SetColorScheme(scheme);
                // Straight to the page: the wide one is asked for by its own name.
                page->SetSelectMain(kb);
                save(page, QString("kb_%1_%2_%3.png").arg(QString(kb).mid(2).chopped(5), scheme, win.name));
            }

    const char* others[] = {"uiMemoryAlign", "uiLogoAlign", "uiFeedback", "uiSource"};
    for (const Window& win : windows)
        for (const char* other : others) {
            pages.clear();
            MainPage* page = NewPage(win.w, win.h);
            page->SetColorScheme("Colorful");
            page->DoSelectMain(other);
            save(page, QString("page_%1_%2.png").arg(QString(other).mid(2), win.name));
        }

    for (const Window& win : windows) {
        pages.clear();
        MainPage* page = NewPage(win.w, win.h);
        page->OnOpenButtons();
        save(page, QString("menu_open_%1.png").arg(win.name));

        pages.clear();
        page = NewPage(win.w, win.h);
        page->SetSelectMain("uiCalculatorAlign");
        page->OnAppearance();
        save(page, QString("appearance_%1.png").arg(win.name));
        page->uiAppearancePopup1()->OnChangeBackgroundColor();
        // The picker is a window of its own.
        save(page->uiAppearancePopup1()->uiColorPickerPopup, QString("colorpicker_%1.png").arg(win.name));
        page->uiAppearancePopup1()->uiColorPickerPopup->hide();
    }

    // The key fonts follow the font setting.
    for (const char* font : {"7seg", "Dots", "Monogram"}) {
        pages.clear();
        MainPage* page = NewPage(600, 1000);
        page->SetSelectMain("uiCalculatorAlign");
        page->SetFont(font);
        save(page, QString("font_%1_portrait.png").arg(font));
        page->SetFont("Segoe");
    }

    pages.clear();
    platform::ApplicationData::Current().LocalSettings().SetText(
        Ruvududor::Tips::LASTTIPTIME, Ruvududor::Tips::ToSettingText(QDateTime::currentDateTime().addDays(-10)));
    MainPage* page = NewPage(1200, 800);
    page->SetSelectMain("uiCalculatorAlign");
    save(page, "tip_landscape.png");
    pages.clear();
    platform::ApplicationData::Current().LocalSettings().SetText(
        Ruvududor::Tips::LASTTIPTIME, Ruvududor::Tips::ToSettingText(QDateTime::currentDateTime().addDays(-10)));
    page = NewPage(600, 1000);
    page->SetSelectMain("uiCalculatorAlign");
    save(page, "tip_portrait.png");

    // A small window: the menu in place of the page.
    for (const char* select : {"uiCalculatorAlign", "uiMemoryAlign", "uiFeedback"}) {
        pages.clear();
        page = NewPage(400, 700);
        page->DoSelectMain(select);
        save(page, QString("small_%1.png").arg(QString(select).mid(2)));
    }
    page->OnOpenButtons();
    save(page, "small_menu.png");

    // With every page there: the sub-menus open beside the menu.
    StandInForMissingPages();
    pages.clear();
    page = NewPage(1200, 800);
    page->DoSelectMain("uiConversionsSubMenu");
    page->SetSelectSub("uiConversionsWeight");
    save(page, "submenu_landscape.png");
}

} // namespace
} // namespace RuvududorTest
