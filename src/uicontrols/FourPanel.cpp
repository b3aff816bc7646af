/*
 * Lays out up to four slot widgets in a page frame and rearranges them as the top-level window
 * changes size. Construct builds an outer grid around a scroll area or a Viewbox; the slot setters
 * only store pointers, so Initialize must follow them to put the widgets into the grids. From then
 * on an event filter on the window drives OnWindowSizeChanged, which picks portrait or landscape
 * and moves the slots through SetPosition. FourPanel adds width limits for tagged widgets, while
 * Viewbox scales its content instead of scrolling it.
 */
#include "uicontrols/FourPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <algorithm>

namespace Ruvududor {

// ---------------------------------------------------------------- Viewbox

Viewbox::Viewbox(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Takes the widget in as a Qt child; a previous one only loses the event filter and is not deleted
// here. Null is accepted and leaves the box empty.
void Viewbox::SetChild(QWidget* c)
{
    if (child)
        child->removeEventFilter(this);
    child = c;
    if (child) {
        child->setParent(this);
        child->installEventFilter(this);
        // setParent hides a widget, so it has to be shown again.
        child->show();
    }
    Refit();
}

QSize Viewbox::sizeHint() const
{
    return child ? child->sizeHint() : QSize(100, 100);
}

QSize Viewbox::minimumSizeHint() const
{
    // Kept small so that layouts may shrink the box far below the child's natural size; Refit then
    // scales the child down.
    return QSize(40, 40);
}

void Viewbox::resizeEvent(QResizeEvent*)
{
    Refit();
}

bool Viewbox::eventFilter(QObject* watched, QEvent* event)
{
    // The child posts LayoutRequest when its layout changes, so its natural size may be new: the
    // parent layout is told first, then the child is fitted again.
    if (watched == child && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        Refit();
    }
    return QWidget::eventFilter(watched, event);
}

void Viewbox::Refit()
{
    if (!child)
        return;
    const QSize natural = child->sizeHint();
    const QSize avail = size();
    // A widget without a layout reports a size hint of -1 x -1, which would give a useless ratio.
    // The child then just fills the box, and the scale keeps its last value.
    if (natural.width() <= 0 || natural.height() <= 0 || avail.isEmpty()) {
        child->setGeometry(rect());
        return;
    }
    // The tighter direction decides, so nothing is cut off. A natural 400 x 200 in 1000 x 300
    // gives min(2.5, 1.5) = 1.5, hence 600 x 300 placed at x = 200, y = 0.
    scale = std::min(double(avail.width()) / natural.width(), double(avail.height()) / natural.height());
    const QSize fitted(std::max(1, int(natural.width() * scale)), std::max(1, int(natural.height() * scale)));
    child->setGeometry((avail.width() - fitted.width()) / 2, 0, fitted.width(), fitted.height());
    // findChildren returns descendants only, so the child itself is asked separately.
    if (auto* own = dynamic_cast<IScaledContent*>(child.data()))
        own->SetContentScale(scale);
    for (QWidget* w : child->findChildren<QWidget*>())
        if (auto* scaled = dynamic_cast<IScaledContent*>(w))
            scaled->SetContentScale(scale);
}

// ---------------------------------------------------------- FourPanelBase

FourPanelBase::FourPanelBase(QWidget* parent) : QWidget(parent) {}

// Must run once, in the derived constructor, before anything that uses the grids or the container.
// The slots are still null here, so SetOrientation leaves CurrOrientation at NotSet.
void FourPanelBase::Construct(QWidget* container, QWidget* scrollGrid)
{
    uiGrid = new QGridLayout(this);
    uiGrid->setContentsMargins(0, 0, 0, 0);
    uiGrid->setSpacing(6);
    uiScrollViewer = container;
    uiScrollGrid = scrollGrid;
    uiScrollGrid->setObjectName("uiScrollGrid");
    uiScrollViewer->setObjectName("uiScrollViewer");
    uiScrollGridLayout = new QGridLayout(uiScrollGrid);
    uiScrollGridLayout->setContentsMargins(0, 0, 0, 0);
    uiScrollGridLayout->setSpacing(4);
    uiGrid->addWidget(uiScrollViewer, 1, 0);
    uiGrid->setRowStretch(1, 1);
    SetOrientation();
    WatchWindow();
}

void FourPanelBase::AddSlots()
{
    // Construct leaves one item, the container. A placed top slot makes it two, and later calls
    // stop here; without a top slot, the indexOf test below prevents double insertion.
    if (uiGrid->count() != 1)
        return;
    if (itemTop)
        uiGrid->addWidget(itemTop, 0, 0);
    for (QWidget* w : {itemMain.data(), itemRight.data(), itemBottom.data()})
        if (w && uiScrollGridLayout->indexOf(w) < 0)
            uiScrollGridLayout->addWidget(w, 0, 0);
}

void FourPanelBase::Initialize()
{
    AddSlots();
    SetOrientation();
}

QSize FourPanelBase::WindowBounds() const
{
    const QWidget* w = window();
    return w ? w->size() : size();
}

void FourPanelBase::SetOrientation()
{
    const QSize bounds = WindowBounds();
    // A square window counts as portrait, since only a height strictly below the width gives
    // landscape.
    const Orientation o = bounds.height() < bounds.width() ? Orientation::Landscape : Orientation::Portrait;
    if (!itemMain)
        return;
    CurrOrientation = o;
    if (o == Orientation::Landscape)
        SetOrientationLandscape(uiScrollGridLayout);
    else
        SetOrientationPortrait(uiScrollGridLayout);
}

void FourPanelBase::SetOrientationPortrait(QGridLayout*)
{
    SetPosition(itemTop, 0, 0, 1);
    SetPosition(itemMain, 1, 0, 1);
    SetPosition(itemRight, 2, 0, 1);
    SetPosition(itemBottom, 3, 0, 1);
}

// Only the top slot uses row 0 of the outer grid; the other rows refer to the inner grid, whose
// row 0 stays empty.
void FourPanelBase::SetOrientationLandscape(QGridLayout*)
{
    SetPosition(itemTop, 0, 0, 1);
    SetPosition(itemMain, 1, 0, 1);
    SetPosition(itemRight, 1, 1, 1);
    SetPosition(itemBottom, 2, 0, 2);
}

void FourPanelBase::SetPosition(QWidget* element, int row, int col, int colSpan)
{
    if (!element)
        return;
    QGridLayout* grid = element == itemTop ? uiGrid : uiScrollGridLayout;
    const int index = grid->indexOf(element);
    if (index < 0)
        return; // not placed by Initialize yet
    int r, c, rs, cs;
    grid->getItemPosition(index, &r, &c, &rs, &cs);
    // Skipping an unchanged position avoids needless relayout on every resize step. The row span
    // is not compared because it is 1 throughout.
    if (r == row && c == col && cs == colSpan)
        return;
    grid->removeWidget(element);
    grid->addWidget(element, row, col, 1, colSpan);
}

void FourPanelBase::OnWindowSizeChanged(const QSize&)
{
    SetOrientation();
}

// Keeps the filter on exactly one window, the current one. The QPointer becomes null if that
// window is destroyed, so no stale pointer is touched.
void FourPanelBase::WatchWindow()
{
    QWidget* w = window();
    if (w == watchedWindow)
        return;
    if (watchedWindow)
        watchedWindow->removeEventFilter(this);
    watchedWindow = w;
    if (w)
        w->installEventFilter(this);
}

bool FourPanelBase::event(QEvent* e)
{
    // Reparenting an ancestor changes the window without a ParentChange here, so Show checks again
    // and also catches up on sizes missed meanwhile.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) {
        WatchWindow();
        if (e->type() == QEvent::Show)
            OnWindowSizeChanged(WindowBounds());
    }
    return QWidget::event(e);
}

bool FourPanelBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow && event->type() == QEvent::Resize)
        OnWindowSizeChanged(static_cast<QResizeEvent*>(event)->size());
    return QWidget::eventFilter(watched, event);
}

// -------------------------------------------------------------- FourPanel

namespace {
// A scroll area asks for its content's natural width (Qt's own caps it at
// 36 lines of text), so a wide table gets the room the window has.
class ContentWidthScrollArea : public QScrollArea {
public:
    // Content that grows asks the page host for the room again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
    QSize sizeHint() const override
    {
        QSize hint = QScrollArea::sizeHint();
        if (const QWidget* content = widget()) {
            // Room for the vertical bar is added so that its appearance does not cover content:
            // 900 pixels of content with a 16 pixel bar and no frame ask for 916.
            const int scrollBar = verticalScrollBar()->sizeHint().width();
            hint.setWidth(std::max(hint.width(), content->sizeHint().width() + scrollBar + 2 * frameWidth()));
        }
        return hint;
    }
};

QScrollArea* MakeScrollArea(QWidget* inner)
{
    auto* area = new ContentWidthScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(inner);
    inner->installEventFilter(area);
    area->setStyleSheet("QScrollArea { background: transparent; }");
    // Must come after setWidget, which switches the widget's background filling on.
    inner->setAutoFillBackground(false);
    return area;
}

// A missing property or one of another type gives an empty string, which matches none of the tag
// prefixes.
QString TextTagOf(const QWidget* w)
{
    const QVariant v = w->property("tag");
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}
} // namespace

FourPanel::FourPanel(QWidget* parent) : FourPanelBase(parent)
{
    auto* inner = new QWidget;
    Construct(MakeScrollArea(inner), inner);
    SetHScrollbar(WindowBounds().width());
    SetWidthState();
}

QScrollArea* FourPanel::ScrollArea() const
{
    return static_cast<QScrollArea*>(uiScrollViewer);
}

void FourPanel::AddSlots()
{
    // The base class's test is repeated so that the width pass runs only when slots may have been
    // placed; placing them makes them children of uiScrollGrid, where SetWidthState looks.
    if (uiGrid->count() != 1)
        return;
    FourPanelBase::AddSlots();
    SetWidthState();
}

void FourPanel::OnWindowSizeChanged(const QSize& size)
{
    SetOrientation();
    SetHScrollbar(size.width());
    SetWidthState();
}

void FourPanel::SetHScrollbar(double width)
{
    // This limit differs from the 850 of SetWidthState: a window 820 wide is Narrow but has no
    // horizontal bar.
    ScrollArea()->setHorizontalScrollBarPolicy(width < 800 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FourPanel::SetWidthState()
{
    const WidthState ws = WindowBounds().width() >= 850 ? WidthState::Regular : WidthState::Narrow;
    for (QWidget* child : uiScrollGrid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SetWidthState(child, ws);
}

// Walks down the widget tree until it meets a known tag. A tagged widget ends its branch, so tags
// nested below it have no effect.
void FourPanel::SetWidthState(QWidget* el, WidthState ws)
{
    if (!el)
        return;
    const QString tag = TextTagOf(el);
    const bool regular = ws == WidthState::Regular;
    if (tag.startsWith("AutoWidth|Column=0")) {
        if (auto* grid = qobject_cast<QGridLayout*>(el->layout()); grid && grid->columnCount() >= 1)
            grid->setColumnMinimumWidth(0, regular ? 200 : 140);
        return;
    }
    if (tag.startsWith("AutoWidth|Text")) {
        el->setMaximumWidth(regular ? 600 : 300);
        return;
    }
    if (tag.startsWith("AutoWidth|Feedback")) {
        // Equal minimum and maximum fix the width: a 500 pixel window gives 500, an 849 pixel one
        // gives 600.
        const int value = regular ? 600 : std::min(WindowBounds().width(), 600);
        el->setMaximumWidth(value);
        el->setMinimumWidth(value);
        return;
    }
    for (QWidget* child : el->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SetWidthState(child, ws);
}

// -------------------------------------------------- FourPanelScrollViewer

FourPanelScrollViewer::FourPanelScrollViewer(QWidget* parent) : FourPanelBase(parent)
{
    auto* inner = new QWidget;
    Construct(MakeScrollArea(inner), inner);
}

QScrollArea* FourPanelScrollViewer::ScrollArea() const
{
    return static_cast<QScrollArea*>(uiScrollViewer);
}

// ------------------------------------------------------- FourPanelViewbox

FourPanelViewbox::FourPanelViewbox(QWidget* parent) : FourPanelBase(parent)
{
    auto* box = new Viewbox;
    auto* inner = new QWidget;
    // The inner widget has no layout yet, so this first fit only fills the box; layout requests
    // refit it once slots arrive.
    box->SetChild(inner);
    Construct(box, inner);
}

Viewbox* FourPanelViewbox::View() const
{
    return static_cast<Viewbox*>(uiScrollViewer);
}

} // namespace Ruvududor
