// The four-slot frames: slots arranged for portrait and landscape windows,
// re-arranged when the window is resized, width states, and the view box
// that scales the keys.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "pages/KeyboardCalculatorControl.h"
#include "pages/KeyboardFourPanelControls.h"
#include "uicontrols/CommonButtonMeasures.h"
#include "uicontrols/FourPanel.h"

using namespace Ruvududor;

namespace {

// The row span is left out, so two positions that differ just in how many rows they cover compare
// equal. The defaulted comparison lets EXPECT_EQ take whole cells.
struct Cell {
    int row, col, span;
    bool operator==(const Cell&) const = default;
};

// A widget that is not in the grid gives {-1, -1, 0}: getItemPosition is skipped for index -1, so
// the starting values stand and match none of the expected cells.
Cell CellOf(QGridLayout* grid, QWidget* w)
{
    int r = -1, c = -1, rs = 0, cs = 0;
    const int i = grid->indexOf(w);
    if (i >= 0)
        grid->getItemPosition(i, &r, &c, &rs, &cs);
    return {r, c, cs};
}

// The labels are raw pointers because the frame's widget tree takes them over: the top one becomes
// a child of the frame, the other three sit in its scroll grid. Initialize comes after the four
// setters, so the slots are filled when the frame is put together.
template <class Frame>
struct Framed {
    std::unique_ptr<Frame> frame = std::make_unique<Frame>();
    QLabel* top = new QLabel("top");
    QLabel* main = new QLabel("main");
    QLabel* right = new QLabel("right");
    QLabel* bottom = new QLabel("bottom");
    Framed()
    {
        frame->SetItemTop(top);
        frame->SetItemMain(main);
        frame->SetItemRight(right);
        frame->SetItemBottom(bottom);
        frame->Initialize();
    }
    // Qt holds back the resize event of a hidden widget until it is shown, so the first call also
    // shows the frame. Running the event loop lets the new layout take effect before the caller
    // looks at it.
    void Resize(int w, int h)
    {
        frame->resize(w, h);
        if (!frame->isVisible())
            frame->show();
        QCoreApplication::processEvents();
    }
};

} // namespace

// Landscape needs a width greater than the height: 1001 x 1000 is landscape, while the square 700
// x 700 counts as portrait.
TEST(FourPanelFrames, SlotsFollowTheWindowShapeWhenResized)
{
    struct Case {
        int w, h;
        FourPanelBase::Orientation o;
        Cell right, bottom;
    };
    // The order matters, since one window runs through the cases: landscape to portrait, portrait
    // kept, then back to landscape, so both changes of arrangement are made on slots already
    // placed.
    const Case cases[] = {
        {1000, 700, FourPanelBase::Orientation::Landscape, {1, 1, 1}, {2, 0, 2}},
        {700, 700, FourPanelBase::Orientation::Portrait, {2, 0, 1}, {3, 0, 1}},
        {700, 1000, FourPanelBase::Orientation::Portrait, {2, 0, 1}, {3, 0, 1}},
        {1001, 1000, FourPanelBase::Orientation::Landscape, {1, 1, 1}, {2, 0, 2}},
    };
    Framed<FourPanelViewbox> f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        f.Resize(c.w, c.h); // one window, resized through the cases
        EXPECT_EQ(f.frame->CurrOrientation, c.o);
        EXPECT_EQ(CellOf(f.frame->uiGrid, f.top), (Cell{0, 0, 1}));
        EXPECT_EQ(CellOf(f.frame->uiScrollGridLayout, f.main), (Cell{1, 0, 1}));
        EXPECT_EQ(CellOf(f.frame->uiScrollGridLayout, f.right), c.right);
        EXPECT_EQ(CellOf(f.frame->uiScrollGridLayout, f.bottom), c.bottom);
    }
}

TEST(FourPanelFrames, InitializeTwiceAddsNothingAndAFrameWithoutMainIsNeverArranged)
{
    Framed<FourPanelScrollViewer> f;
    f.frame->Initialize();
    EXPECT_EQ(f.frame->uiScrollGridLayout->count(), 3);
    EXPECT_EQ(f.frame->uiGrid->count(), 2);
    EXPECT_EQ(f.top->parentWidget(), f.frame.get());
    EXPECT_EQ(f.main->parentWidget(), f.frame->uiScrollGrid);

    // This frame has a top item but no main one. At 1000 x 600 it would be landscape, yet its
    // orientation stays NotSet.
    FourPanelViewbox empty;
    empty.SetItemTop(new QLabel("top"));
    empty.Initialize();
    empty.resize(1000, 600);
    empty.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(empty.CurrOrientation, FourPanelBase::Orientation::NotSet);
    EXPECT_EQ(empty.VerticalScrollBarVisibility(), Qt::ScrollBarAlwaysOff);
}

// Three limits are tested at their edges. Column and text widths change between 849 and 850, the
// scroll bar policy between 799 and 800, and the feedback width follows the window up to 600, so
// 500 gives 500 and 799 gives 600.
TEST(FourPanelFrames, WidthStatesAndTheHorizontalScrollBar)
{
    Framed<FourPanel> f;
    auto* column = new QWidget;
    column->setProperty("tag", QString("AutoWidth|Column=0"));
    auto* columnGrid = new QGridLayout(column);
    auto* inner = new QLabel("inner");
    inner->setProperty("tag", QString("AutoWidth|Text"));
    columnGrid->addWidget(inner, 0, 0);
    auto* panel = new QWidget;
    auto* text = new QLabel("text", panel);
    text->setProperty("tag", QString("AutoWidth|Text"));
    auto* feedback = new QLabel("feedback", panel);
    feedback->setProperty("tag", QString("AutoWidth|Feedback"));
    // Rows 4 and 5 lie below the rows the slots use in either orientation (1 to 3), so the extra
    // widgets do not collide with them.
    f.frame->uiScrollGridLayout->addWidget(column, 4, 0);
    f.frame->uiScrollGridLayout->addWidget(panel, 5, 0);

    struct Case {
        int width;
        int column0, textMax, feedback;
        Qt::ScrollBarPolicy hbar;
    };
    const Case cases[] = {{849, 140, 300, 600, Qt::ScrollBarAlwaysOff},
                          {850, 200, 600, 600, Qt::ScrollBarAlwaysOff},
                          {500, 140, 300, 500, Qt::ScrollBarAsNeeded},
                          {799, 140, 300, 600, Qt::ScrollBarAsNeeded},
                          {800, 140, 300, 600, Qt::ScrollBarAlwaysOff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A height of 900 exceeds all the tested widths, so the frame stays portrait and width
        // alone makes the difference.
        f.Resize(c.width, 900);
        EXPECT_EQ(columnGrid->columnMinimumWidth(0), c.column0);
        EXPECT_EQ(text->maximumWidth(), c.textMax);
        EXPECT_EQ(feedback->maximumWidth(), c.feedback);
        EXPECT_EQ(feedback->minimumWidth(), c.feedback);
        EXPECT_EQ(f.frame->ScrollArea()->horizontalScrollBarPolicy(), c.hbar);
    }
    // The column grid's own children are not visited.
    EXPECT_EQ(inner->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST(FourPanelFrames, ViewboxScalesTheKeysToTheWindowAndFollowsTheMeasures)
{
    CommonButtonMeasures* m = CommonButtonMeasures::Current();
    // The measures are one shared object, so the size class is set explicitly instead of relying
    // on what an earlier test left.
    m->Init(CommonButtonMeasures::Size::Normal);
    KeyboardCalculatorFourPanelControl page;
    page.uiMain->Initialize();
    page.resize(500, 900);
    page.show();
    QCoreApplication::processEvents();
    KeyboardCalculatorControl* keyboard = page.Keyboard();
    const QSize natural = keyboard->sizeHint();
    // The natural width is five button widths plus 16, with any fraction cut off by the conversion
    // to int.
    EXPECT_EQ(natural.width(), int(5 * m->ButtonWidth() + 4 * 3 + 4));
    const double scaleSmall = page.uiMain->View()->Scale();
    const int keyWidthSmall = keyboard->Keys().first()->width();

    page.resize(1000, 1600);
    QCoreApplication::processEvents();
    const double scaleLarge = page.uiMain->View()->Scale();
    EXPECT_GT(scaleLarge, scaleSmall);
    EXPECT_GT(keyboard->Keys().first()->width(), keyWidthSmall);
    EXPECT_DOUBLE_EQ(keyboard->ContentScale(), scaleLarge);
    // The keys never leave the view box.
    EXPECT_LE(keyboard->width(), page.uiMain->View()->width());
    EXPECT_LE(keyboard->height(), page.uiMain->View()->height());

    // A smaller size class makes the natural keyboard smaller.
    m->Init(CommonButtonMeasures::Size::TinyOld);
    // No resize or event loop run comes between Init and this check, so the size hint has to
    // follow the shared measures directly.
    EXPECT_LT(keyboard->sizeHint().width(), natural.width());
    // Going back to Normal proves that the change is reversible, and also leaves the shared
    // measures in that class for later tests.
    m->Init(CommonButtonMeasures::Size::Normal);
    EXPECT_EQ(keyboard->sizeHint(), natural);
}
