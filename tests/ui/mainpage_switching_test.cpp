// Choosing pages from the menu: sub-menus, alignment, popups, the page
// history, the back request and the window's size classes.
#include <QAbstractButton>
#include <QGridLayout>
#include <QTest>

#include "mainpage_fixture.h"

namespace RuvududorTest {
namespace {

class SwitchingTest : public MainPageTest {
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        StandInForMissingPages();
        // Needed as well as the call above, which skips the connection popup names.
        StandInForConnection();
    }
    // Reads the alignment from the page's item in the host's grid layout and masks off the
    // vertical part. A page that is not in the layout gives an empty alignment, which equals none
    // of the values expected here.
    static Qt::Alignment HorizontalAlignment(MainPage* page, const QString& name)
    {
        QWidget* w = page->uiAllPages()->Get(name);
        QLayout* layout = page->uiAllPages()->uiMainGrid->layout();
        const int index = layout->indexOf(w);
        return index < 0 ? Qt::Alignment() : layout->itemAt(index)->alignment() & Qt::AlignHorizontal_Mask;
    }
    void Resize(MainPage* page, int w, int h)
    {
        page->resize(w, h);
        QApplication::processEvents();
        // A minimum size could hold the window wider than asked, and the checks after it would
        // then test another width than they claim.
        ASSERT_EQ(page->width(), w);
    }
};

TEST_F(SwitchingTest, MenuNamesTable)
{
    MainPage* page = NewPage(1200, 800);
    QWidget* conversions = page->SubMenu("uiConversionsSubMenu");
    QWidget* geometry = page->SubMenu("uiGeometrySubMenu");
    ASSERT_TRUE(conversions && geometry);

    struct Step {
        const char* select;
        const char* shownPage; // page expected in view afterwards
        bool conversionsOpen;
        bool geometryOpen;
    };
    // The steps run in order on one page, so each row starts from the state the row before left.
    // The same sub-menu name therefore opens, closes and opens again.
    const Step steps[] = {
        {"uiFormatAlign", "uiFormatAlign", false, false},
        {"uiConversionsSubMenu", "uiFormatAlign", true, false},  // opens, page stays
        {"uiConversionsSubMenu", "uiFormatAlign", false, false}, // second press closes
        {"uiConversionsSubMenu", "uiFormatAlign", true, false},
        {"uiGeometrySubMenu", "uiFormatAlign", false, true}, // one sub-menu at a time
        {"uiMemoryAlign", "uiMemoryAlign", false, false},    // a page closes sub-menus
        {"uiNoSuchPage", "", false, false},                  // unknown: nothing shown
    };
    for (const Step& s : steps) {
        page->DoSelectMain(s.select);
        SCOPED_TRACE(s.select);
        EXPECT_EQ(ShownName(page), QString(s.shownPage));
        EXPECT_EQ(!conversions->isHidden(), s.conversionsOpen);
        EXPECT_EQ(!geometry->isHidden(), s.geometryOpen);
        // The selection takes the last name asked for, even when that is a sub-menu or an unknown
        // page and so differs from the page in view.
        EXPECT_EQ(page->SelectMain(), QString(s.select));
    }
}

TEST_F(SwitchingTest, AlignPagesFollowTheAlignmentOthersStayCentred)
{
    MainPage* page = NewPage(1200, 800);
    page->DoSelectMain("uiMemoryAlign");
    EXPECT_EQ(HorizontalAlignment(page, "uiMemoryAlign"), Qt::AlignHCenter);
    page->SetAlignment("Right"); // the page in view is placed again at once
    EXPECT_EQ(HorizontalAlignment(page, "uiMemoryAlign"), Qt::AlignRight);
    page->DoSelectMain("uiFormatAlign");
    EXPECT_EQ(HorizontalAlignment(page, "uiFormatAlign"), Qt::AlignRight);
    page->DoSelectMain("uiFeedback");
    // Right is still set at this point, and this page stays centred regardless.
    EXPECT_EQ(HorizontalAlignment(page, "uiFeedback"), Qt::AlignHCenter);
    page->SetAlignment("Left");
    page->DoSelectMain("uiMemoryAlign");
    // Left was set while a centred page was in view, so it is remembered and applied when the next
    // page that follows it is chosen.
    EXPECT_EQ(HorizontalAlignment(page, "uiMemoryAlign"), Qt::AlignLeft);
    // The alignment buttons of the menu set it too.
    page->MenuButton("Center")->click();
    EXPECT_EQ(page->Alignment(), "Center");
    EXPECT_EQ(HorizontalAlignment(page, "uiMemoryAlign"), Qt::AlignHCenter);
}

TEST_F(SwitchingTest, PopupShownTwiceReturnsToTheLastOtherPage)
{
    MainPage* page = NewPage(1200, 800);
    AllPagesControl* host = page->uiAllPages();
    // The counter is static and runs on across tests, so only the difference counts. The page has
    // already made its control here, hence no further growth is expected.
    const int before = FakeConnection::created;
    page->DoSelectMain("uiFormatAlign");

    const QString quick = "uiCalculatorQuickConnectionPopupAlign";
    const QString sigma = "uiCalculatorSigmaConnectionPopupAlign";
    QWidget* connection = host->Get("uiCalculatorLibraryConnectionPopupAlign");
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(host->Get(sigma), connection); // one control for every popup name

    EXPECT_TRUE(host->DisplayPage(quick));
    EXPECT_FALSE(connection->isHidden());
    EXPECT_TRUE(host->Get("uiFormatAlign")->isHidden());
    // Asking again for the popup in view closes it and brings back the page shown before it.
    EXPECT_TRUE(host->DisplayPage(quick));
    EXPECT_TRUE(connection->isHidden());
    EXPECT_EQ(ShownName(page), "uiFormatAlign");

    // Another popup in between: the quick popup is shown again, not the page.
    host->DisplayPage(quick);
    host->DisplayPage(sigma);
    host->DisplayPage(quick);
    // The last request before this one was for sigma, so quick does not count as a repeat,
    // although both names lead to the same widget.
    EXPECT_FALSE(connection->isHidden());
    EXPECT_EQ(FakeConnection::created, before); // never a second control
}

TEST_F(SwitchingTest, AllElementStaysVisibleWithEveryPage)
{
    MainPage* page = NewPage(1200, 800);
    auto* always = new QWidget();
    // An element with this tag is left out of the hiding that comes with a page change. The
    // fixture's Shown skips it too, so it is not taken for the current page.
    always->setProperty("tag", QString("ALL"));
    page->uiAllPages()->AddElement(always);
    for (const char* name : {"uiMemoryAlign", "uiFormatAlign", "uiNoSuchPage", "uiCalculatorAlign"}) {
        page->DoSelectMain(name);
        EXPECT_FALSE(always->isHidden()) << name;
    }
    // An unknown name is reported by false, and the element still stays.
    EXPECT_FALSE(page->uiAllPages()->DisplayPage("uiNoSuchPage"));
    EXPECT_FALSE(always->isHidden());
}

TEST_F(SwitchingTest, SmallWindowMenuAndBackRequest)
{
    MainPage* page = NewPage(500, 800);
    EXPECT_EQ(page->cbm()->CurrSize, Ruvududor::CommonButtonMeasures::Size::Tiny);
    EXPECT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::PageOnly);
    EXPECT_FALSE(page->uiOpenButton()->isHidden());

    page->uiOpenButton()->click();
    EXPECT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::MenuOnly);
    // The second half also accepts a hidden parent between the host and the page.
    EXPECT_TRUE(page->uiAllPages()->isHidden() || !page->uiAllPages()->isVisibleTo(page));

    page->DoSelectMain("uiFormatAlign"); // choosing a page closes the menu
    EXPECT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::PageOnly);
    page->uiOpenButton()->click();
    // The history now ends with the format page and then the memory page, which is why the second
    // back request lands on the format page.
    page->DoSelectMain("uiMemoryAlign");
    page->MainPage_BackRequested(); // PageOnly: the menu opens
    EXPECT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::MenuOnly);
    page->MainPage_BackRequested(); // MenuOnly: back to the page before
    EXPECT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::PageOnly);
    EXPECT_EQ(ShownName(page), "uiFormatAlign");

    // Alt+Left and the mouse's back button are the same request.
    QWidget* focus = QApplication::focusWidget();
    // The key goes to the focused widget if it lies in this window, otherwise to the page itself,
    // so the request has to work from a child that holds the focus.
    QTest::keyClick(focus && focus->window() == page ? focus : page, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::MenuOnly);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::BackButton, Qt::BackButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::BackButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(page, &press);
    QApplication::sendEvent(page, &release);
    // Press and release together must count as one request. The menu was open, so one request
    // closes it, while a second would have opened it again.
    EXPECT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::PageOnly);
}

TEST_F(SwitchingTest, SizeClassesFollowTheWindowWidth)
{
    using S = Ruvududor::CommonButtonMeasures::Size;
    struct Row {
        int width;
        S size;
        bool menu;
    };
    // The widths sit on both sides of the limits at 600, 750 and 1000. The size does not simply
    // grow with the width: 750 gives Normal, but at 850 the left menu is shown and the size is
    // Smaller again until 1000.
    const Row rows[] = {{599, S::Tiny, false},   {600, S::Smaller, false}, {749, S::Smaller, false},
                        {750, S::Normal, false}, {850, S::Smaller, true},  {999, S::Smaller, true},
                        {1000, S::Normal, true}};
    MainPage* page = NewPage(1200, 800);
    for (const Row& r : rows) {
        Resize(page, r.width, 800);
        SCOPED_TRACE(r.width);
        EXPECT_EQ(page->GetScreenSize().Size, r.size);
        EXPECT_EQ(page->GetScreenSize().DisplayLeftMenu(), r.menu);
        EXPECT_EQ(page->cbm()->CurrSize, r.size == S::Smaller ? S::Smaller : r.size);
        EXPECT_EQ(page->CurrScreenVisibility(),
                  r.menu ? MainPage::ScreenVisibilityState::MenuAndPage : MainPage::ScreenVisibilityState::PageOnly);
    }
    Resize(page, 700, 700);
    EXPECT_EQ(page->CurrOrientation(), MainPage::Orientation::Portrait); // a square is portrait
}

TEST_F(SwitchingTest, WideAndNarrowFollowTheWindowShape)
{
    MainPage* page = NewPage(1400, 700);
    page->MenuButton("uiAdvancedWideAlign")->click();
    EXPECT_EQ(ShownName(page), "uiAdvancedWideAlign");
    // The height stays at 700 while the width falls from 1400 to 1000, so the shape goes from 2 to
    // 1 to about 1.4 to 1. The page in view is exchanged without a new choice, and the selection
    // follows.
    Resize(page, 1000, 700);
    EXPECT_EQ(ShownName(page), "uiAdvancedNarrowAlign");
    EXPECT_EQ(page->SelectMain(), "uiAdvancedNarrowAlign");
}

TEST_F(SwitchingTest, ProgrammerKeyboardSwapsTheDisplayFormat)
{
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    page->DoSelectMain("uiCalculatorProgrammerAlign");
    // The programmer keyboard shows numbers by base and size, so the size control is made visible
    // and the precision control transparent. Leaving it swaps the two back.
    EXPECT_EQ(calc->DisplaySpecifier(), "base10");
    EXPECT_EQ(calc->DisplaySize(), "4");
    EXPECT_EQ(calc->SizeOpacity(), 1.0);
    EXPECT_EQ(calc->PrecisionOpacity(), 0.0);
    page->DoSelectMain("uiCalculatorAlign");
    EXPECT_EQ(calc->DisplaySpecifier(), "std"); // none saved for the other keyboards
    EXPECT_EQ(calc->SizeOpacity(), 0.0);
    EXPECT_EQ(calc->PrecisionOpacity(), 1.0);
    // LogText writes out pending entries before it reads the file. The match is literal, including
    // the double space and the spelling in the log line.
    EXPECT_TRUE(LogText().contains(
        "SelectMain: old uiCalculatorProgrammerAlign new uiCalculatorAlign calcInView  displaysecp std"));
}

TEST_F(SwitchingTest, PageHistoryKeepsTwoDistinctPages)
{
    MainPage* page = NewPage();
    for (const char* name :
         {"uiFormatAlign", "uiFormatAlign", "uiMemoryAlign", "uiConversionsSubMenu", "uiConstantsAlign"})
        page->DoSelectMain(name);
    // The repeated format page is entered once and the sub-menu is not a page, which leaves
    // format, memory and constants. With room for two, the oldest is dropped.
    EXPECT_EQ(page->PageList(), QStringList({"uiMemoryAlign", "uiConstantsAlign"}));
    EXPECT_EQ(page->GetRecentPage(1), "uiMemoryAlign");
    // Asking further back than the history reaches gives the oldest page kept, here the same one
    // as a single step back.
    EXPECT_EQ(page->GetRecentPage(5), "uiMemoryAlign");
}

} // namespace
} // namespace RuvududorTest
