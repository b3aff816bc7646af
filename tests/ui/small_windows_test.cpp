// Every size from 320 by 480 up stays readable: the message line, the
// display's share of the height, and the appearance panel's place.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <climits>

#include "mainpage_fixture.h"
#include "pages/DisplayText.h"
#include "pages/MessageLine.h"
#include "pages/ResultControl.h"
#include "shell/AppearancePopup.h"

namespace RuvududorTest {
namespace {

using Ruvududor::AppearancePopup;
using Ruvududor::MessageLine;
using Ruvududor::ResultControl;

class SmallWindowsTest : public MainPageTest {
protected:
    // The first visible display of the page, or null when none is visible; several may exist, as
    // hidden ones are passed over.
    static ResultControl* Display(MainPage* page)
    {
        for (ResultControl* r : page->findChildren<ResultControl*>())
            if (r->isVisible())
                return r;
        return nullptr;
    }
    // The widget's rectangle in the page's coordinates. Widgets with different parents can only be
    // compared after this mapping, because their own geometry is relative to the parent.
    static QRect InPage(MainPage* page, QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }
    // Only visible buttons whose tag starts with "#KEY" count, so other buttons on the page don't
    // lower the result. With no such key the result is INT_MAX.
    static int SmallestKeyHeight(MainPage* page)
    {
        int smallest = INT_MAX;
        for (QPushButton* key : Shown(page)->findChildren<QPushButton*>())
            if (key->isVisible() && key->property("tag").toString().startsWith("#KEY"))
                smallest = std::min(smallest, key->height());
        return smallest;
    }
};

TEST_F(SmallWindowsTest, TheMessageLineIsCutAtItsEnd)
{
    MainPage* page = NewPage(360, 640);
    ResultControl* display = Display(page);
    ASSERT_NE(display, nullptr);
    const QString message = "Can't do that with a value > 2147483647 in the programmer's calculator";
    page->simpleCalculator()->SetErrorMessage(message);
    QApplication::processEvents();
    auto* line = qobject_cast<MessageLine*>(display->uiMessage());
    ASSERT_NE(line, nullptr);
    // The line keeps the full message as its text; only what it paints is shortened, so a caller
    // reading the text back gets all of it.
    EXPECT_EQ(line->text(), message);
    EXPECT_TRUE(line->ShownText().startsWith("Can't do that")) << line->ShownText().toStdString();
    // The character is the ellipsis, which marks the cut.
    EXPECT_TRUE(line->ShownText().endsWith(QChar(0x2026)));
    // The tooltip carries the whole message while the line is cut, and is emptied again below once
    // a message fits.
    EXPECT_EQ(line->toolTip(), message);
    EXPECT_LE(InPage(page, line).right(), InPage(page, display).right());
    EXPECT_GE(InPage(page, line).left(), InPage(page, display).left());

    // A short message is shown whole, as before.
    page->simpleCalculator()->SetErrorMessage("Invalid input");
    QApplication::processEvents();
    EXPECT_EQ(line->ShownText(), "Invalid input");
    EXPECT_TRUE(line->toolTip().isEmpty());
}

TEST_F(SmallWindowsTest, InALowWindowTheDisplayGivesWayToTheKeys)
{
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{600, 400}, Case{320, 480}, Case{360, 640}, Case{1080, 920}}) {
        pages.clear();
        MainPage* page = NewPage(c.w, c.h);
        QApplication::processEvents();
        ResultControl* display = Display(page);
        ASSERT_NE(display, nullptr);
        SCOPED_TRACE(QString("%1x%2").arg(c.w).arg(c.h).toStdString());
        // A finger's height for every key, and text no smaller than 10 pixels.
        EXPECT_GE(SmallestKeyHeight(page), 34);
        // A quarter of the window height, rounded down: 100 pixels at 400, 120 at 480, 160 at 640
        // and 230 at 920.
        EXPECT_LE(display->height(), int(c.h * 0.25));
        EXPECT_GE(display->uiTitle()->font().pixelSize(), 10);
        EXPECT_GE(display->uiMessage()->font().pixelSize(), 10);
    }
    // A tall window keeps the full display.
    pages.clear();
    MainPage* page = NewPage(1080, 1400);
    // The value's line is 1.35 times the font size, rounded down, so a size of 50 would give 67.
    // The expected height is taken from the page's own font size and follows it when that changes.
    EXPECT_EQ(Display(page)->uiResult()->sizeHint().height(), int(page->cbm()->ResultFontSize() * 1.35));
}

TEST_F(SmallWindowsTest, TheAppearancePanelLeavesTheValueInViewAndClosesLikeAMenu)
{
    for (const QSize size : {QSize(1080, 920), QSize(360, 640), QSize(600, 400), QSize(1920, 1080)}) {
        pages.clear();
        MainPage* page = NewPage(size.width(), size.height());
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        AppearancePopup* panel = page->uiAppearancePopup1();
        page->OnAppearance();
        QApplication::processEvents();
        ASSERT_TRUE(panel->isVisible());
        // The value is mapped into the page, while the panel's geometry is used as it is; the
        // comparison therefore relies on the panel being placed in page coordinates.
        const QRect value = InPage(page, Display(page)->uiResult());
        EXPECT_FALSE(panel->geometry().intersects(value)) << "panel over the value";
        EXPECT_TRUE(page->rect().contains(panel->geometry()));

        // The colour picker opens inside the window.
        panel->OnChangeBackgroundColor();
        QApplication::processEvents();
        // The picker's frame is given in screen coordinates, as for a window of its own, so the
        // page's rectangle is mapped to the screen before the two are compared.
        const QRect window(page->mapToGlobal(QPoint(0, 0)), page->size());
        EXPECT_TRUE(window.contains(panel->uiColorPickerPopup->frameGeometry()))
            << panel->uiColorPickerPopup->frameGeometry().x() << "," << panel->uiColorPickerPopup->frameGeometry().y()
            << " " << panel->uiColorPickerPopup->frameGeometry().width() << "x"
            << panel->uiColorPickerPopup->frameGeometry().height() << " in " << window.x() << "," << window.y();
        panel->uiColorPickerPopup->hide();

        // Esc closes it.
        QTest::keyClick(panel->uiBackgroundText, Qt::Key_Escape);
        EXPECT_TRUE(panel->isHidden());

        // So does a click beside it; the click presses nothing else.
        page->OnAppearance();
        ASSERT_TRUE(panel->isVisible());
        // The value starts at 0 and only the digits 1 to 9 are candidates below; a click that
        // reached its key would therefore leave a result other than 0.
        page->simpleCalculator()->DoClearAll();
        // The last visible digit key that the panel doesn't overlap. A covered key would not do,
        // as a click there is not one beside the panel.
        QPushButton* digit = nullptr;
        for (QPushButton* key : Shown(page)->findChildren<QPushButton*>())
            if (key->text().size() == 1 && key->text() >= "1" && key->text() <= "9" && key->isVisible() &&
                !panel->geometry().intersects(InPage(page, key)))
                digit = key;
        // In a small window the panel may overlap every digit; then only the click on the grid
        // below is tried. The panel is opened again at the end of this block, because the next
        // click needs it open.
        if (digit) {
            QTest::mouseClick(digit, Qt::LeftButton);
            EXPECT_TRUE(panel->isHidden());
            EXPECT_EQ(page->simpleCalculator()->ResultDouble(), 0.0);
            page->OnAppearance();
        }
        // Near the bottom left corner, 2 pixels in from the side and 2 up from the page's height:
        // at 360 by 640 that is the point 2, 638.
        QTest::mouseClick(page->uiMainGrid(), Qt::LeftButton, {}, QPoint(2, page->height() - 2));
        EXPECT_TRUE(panel->isHidden());

        // A click inside it keeps it open.
        page->OnAppearance();
        QTest::mouseClick(panel->uiBackgroundText, Qt::LeftButton);
        EXPECT_TRUE(panel->isVisible());
        // Called while the panel is open, the same handler closes it.
        page->OnAppearance();
        EXPECT_TRUE(panel->isHidden());
    }
}

TEST_F(SmallWindowsTest, InANarrowWindowTheMenuMakesWayForTheAppearancePanel)
{
    MainPage* page = NewPage(360, 640);
    page->OnOpenButtons();
    // At this width the menu takes the whole window and hides the page, so the panel could not
    // leave the value in view unless the menu closed first.
    ASSERT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::MenuOnly);
    page->OnAppearance();
    QApplication::processEvents();
    EXPECT_EQ(page->CurrScreenVisibility(), MainPage::ScreenVisibilityState::PageOnly);
    ResultControl* display = Display(page);
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(page->uiAppearancePopup1()->geometry().intersects(InPage(page, display->uiResult())));
}

TEST_F(SmallWindowsTest, TheAppearanceMenuButtonTogglesThePanel)
{
    MainPage* page = NewPage(1080, 920);
    QAbstractButton* opener = nullptr;
    // The button is found by its "click" property, which holds the name of its handler, so the
    // test doesn't depend on its caption or place.
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->property("click").toString() == "OnAppearance")
            opener = b;
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(opener->isVisible());
    QTest::mouseClick(opener, Qt::LeftButton);
    EXPECT_TRUE(page->uiAppearancePopup1()->isVisible());
    // A click outside the panel closes it, and the opener then toggles it. The two must not add
    // up: this click has to leave the panel closed and not open it again.
    QTest::mouseClick(opener, Qt::LeftButton);
    EXPECT_TRUE(page->uiAppearancePopup1()->isHidden());
}

// What of a page a 360-pixel window does not hold: a horizontal scroll bar
// in view, or a control reaching past the window's sides.
QStringList WiderThanTheWindow(MainPage* page, QWidget* shown)
{
    // One line for each fault, naming the widget and, for a control, its left and right edge; an
    // empty list means that the page fits.
    QStringList faults;
    for (QAbstractScrollArea* area : shown->findChildren<QAbstractScrollArea*>())
        if (area->isVisible() && area->horizontalScrollBar()->isVisible())
            faults << "scroll bar of " + area->objectName();
    for (QWidget* w : shown->findChildren<QWidget*>()) {
        // Only labels, buttons, line edits and combo boxes are measured. Plain containers are left
        // out, because the content of a scroll area may rightly be larger than its view.
        if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                 qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
            continue;
        // Only what stands in a scrolled view's visible part or outside one.
        const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
        // QRect counts its right edge as left + width - 1, so a control filling a 360-pixel page
        // ends at 359 and passes, while one ending at 360 is a fault.
        if (r.left() < 0 || r.right() >= page->width())
            faults << QString("%1 %2 at %3..%4")
                          .arg(w->metaObject()->className(), w->objectName())
                          .arg(r.left())
                          .arg(r.right());
    }
    return faults;
}

TEST_F(SmallWindowsTest, EveryToolPageFitsAPhoneWidth)
{
    MainPage* page = NewPage(360, 640);
    for (const QString& name : AllPagesControl::PageNames()) {
        if (!AllPagesControl::CanCreate(name) || AllPagesControl::IsConnectionPopupName(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        page->DoSelectMain(name);
        // Handling a layout request can post further ones to nested widgets, so one pass may not
        // bring the page to its final sizes.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        QWidget* shown = Shown(page);
        ASSERT_NE(shown, nullptr);
        const QStringList faults = WiderThanTheWindow(page, shown);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

} // namespace
} // namespace RuvududorTest
