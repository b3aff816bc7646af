#pragma once
// The four-slot page frame: a top slot outside the scrolling or scaling
// area and main, right and bottom slots inside it. In a portrait window the
// slots stack in one column; in a landscape window the right slot moves
// beside the main slot and the bottom slot spans both columns.
#include <QPointer>
#include <QSize>
#include <QWidget>

class QGridLayout;
class QScrollArea;

namespace Ruvududor {

// Content that wants to know how much a view box scales it (keys scale
// their fonts with it).
class IScaledContent {
public:
    virtual ~IScaledContent() = default;
    virtual void SetContentScale(double scale) = 0;
};

// Scales its one child uniformly to the space it has, centred; the scale
// is handed to every IScaledContent below it.
class Viewbox : public QWidget {
    Q_OBJECT
public:
    explicit Viewbox(QWidget* parent = nullptr);
    void SetChild(QWidget* child);
    QWidget* Child() const { return child; }
    double Scale() const { return scale; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Re-fits the child, e.g. after its natural size changed.
    void Refit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> child;
    double scale = 1;
};

class FourPanelBase : public QWidget {
    Q_OBJECT
public:
    enum class Orientation { NotSet = 0, Portrait = 1, Landscape = 2 };

    QWidget* ItemTop() const { return itemTop; }
    void SetItemTop(QWidget* w) { itemTop = w; }
    QWidget* ItemMain() const { return itemMain; }
    void SetItemMain(QWidget* w) { itemMain = w; }
    void SetItemRight(QWidget* w) { itemRight = w; }
    void SetItemBottom(QWidget* w) { itemBottom = w; }

    Orientation CurrOrientation = Orientation::NotSet;

    QGridLayout* uiGrid = nullptr;     // outer grid: the container, then the top slot
    QWidget* uiScrollViewer = nullptr; // scroll area or view box
    QWidget* uiScrollGrid = nullptr;   // holds main, right and bottom
    QGridLayout* uiScrollGridLayout = nullptr;

    virtual void Initialize();
    void SetOrientation();
    void SetOrientationPortrait(QGridLayout* grid);
    void SetOrientationLandscape(QGridLayout* grid);
    void SetPosition(QWidget* element, int row, int col, int colSpan);

    // The bounds the arrangement follows: the size of the top-level window.
    QSize WindowBounds() const;

protected:
    explicit FourPanelBase(QWidget* parent);
    void Construct(QWidget* container, QWidget* scrollGrid);
    virtual void OnWindowSizeChanged(const QSize& size);
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void AddSlots();

private:
    void WatchWindow();
    QPointer<QWidget> watchedWindow;
    QPointer<QWidget> itemTop, itemMain, itemRight, itemBottom;
};

// Scrolling frame with width states (tool pages, feedback, logo).
class FourPanel : public FourPanelBase {
    Q_OBJECT
public:
    enum class WidthState { Narrow = 0, Regular = 1 };
    explicit FourPanel(QWidget* parent = nullptr);
    QScrollArea* ScrollArea() const;

    void SetWidthState();
    void SetWidthState(QWidget* el, WidthState ws);
    void SetHScrollbar(double width);

protected:
    void OnWindowSizeChanged(const QSize& size) override;
    void AddSlots() override;
};

// Scrolling frame without width states (memory page).
class FourPanelScrollViewer : public FourPanelBase {
    Q_OBJECT
public:
    explicit FourPanelScrollViewer(QWidget* parent = nullptr);
    QScrollArea* ScrollArea() const;
    // Kept for layouts that set it; it has no effect.
    Qt::ScrollBarPolicy VerticalScrollBarVisibility() const { return Qt::ScrollBarAlwaysOff; }
    void SetVerticalScrollBarVisibility(Qt::ScrollBarPolicy) {}
};

// Scaling frame (the keyboard pages).
class FourPanelViewbox : public FourPanelBase {
    Q_OBJECT
public:
    explicit FourPanelViewbox(QWidget* parent = nullptr);
    Viewbox* View() const;
    Qt::ScrollBarPolicy VerticalScrollBarVisibility() const { return Qt::ScrollBarAlwaysOff; }
    void SetVerticalScrollBarVisibility(Qt::ScrollBarPolicy) {}
};

} // namespace Ruvududor
