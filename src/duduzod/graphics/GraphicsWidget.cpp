/*
 * Shows a graphics window by mirroring its canvas model in a QGraphicsScene. Sync adds the model's
 * new elements to the scene: drawn ones are gathered into run items that paint them directly,
 * while buttons and sliders become proxied widgets whose place and state are copied from the model
 * again on each Sync. It runs before each paint and from Refresh, and rebuilds the scene when the
 * model has been cleared. In the other direction, widget signals go to the element's handler, and
 * pointer events that no control takes go to the GraphicsControl, shifted into canvas coordinates.
 */
#include "duduzod/graphics/GraphicsWidget.h"

#include "duduzod/rtl/ScreenValues.h"

#include <QGraphicsItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace DuDuzod::Graphics {

namespace {
// Clamps before the cast, since converting an out-of-range double to int is undefined. The
// fraction is cut off: 320.9 gives 320, -5 gives 0, and NaN or an infinity gives 0.
int Pixels(double v)
{
    return std::isfinite(v) ? int(std::clamp(v, 0.0, 100000.0)) : 0;
}

// Distance from the widget's edge to the canvas origin; it is added to place items and subtracted
// from pointer positions.
constexpr double Inset = GraphicsControl::BorderThickness + GraphicsControl::Padding;
constexpr double MaxSteps = 1e6;
} // namespace

// --- slider ---------------------------------------------------------------

CanvasSliderWidget::CanvasSliderWidget(QWidget* parent)
    : QWidget(parent), storedHeader(new QLabel(this)), slider(new QSlider(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(storedHeader);
    layout->addWidget(slider, 1);
    storedHeader->hide();
    slider->setRange(0, 0);
    slider->setSingleStep(1);
    slider->setFocusPolicy(Qt::NoFocus); // keys stay with the character screen
    // Only changes made by the user arrive here, as Show blocks the signal. The last position
    // stands for the maximum itself because the steps need not divide the range: from 0 to 2.5
    // there are positions 0 to 3, and position 3 gives 2.5, not 3.
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        const double step = Step();
        double v = position >= slider->maximum() ? storedMaximum : storedMinimum + position * step;
        v = std::clamp(v, storedMinimum, storedMaximum);
        if (v == storedValue)
            return;
        storedValue = v;
        emit Moved(v);
    });
}

// A range of 5,000,000 gives steps of 5, so the positions never number more than MaxSteps and fit
// QSlider's int range.
double CanvasSliderWidget::Step() const
{
    const double range = storedMaximum - storedMinimum;
    return range > MaxSteps ? range / MaxSteps : 1;
}

// Stores the exact value and moves the slider to the nearest position, so 1.4 stays 1.4 in
// storedValue though the slider stands at 1. The limits must be stored first, because Step reads
// them.
void CanvasSliderWidget::Show(double minimum, double maximum, double value, bool vertical, const QString& header)
{
    storedMinimum = minimum;
    storedMaximum = maximum;
    storedValue = value;
    // Held to the end of the method: both setRange and setValue can change the position, which
    // would otherwise be taken for a drag and overwrite storedValue with a rounded number.
    const QSignalBlocker block(slider);
    slider->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    const double range = maximum - minimum;
    // An empty, reversed or non-finite range, or a non-finite value, leaves the slider with the
    // single position 0.
    const bool finite = std::isfinite(range) && range > 0 && std::isfinite(value);
    const double steps = finite ? std::ceil(range / Step()) : 0;
    slider->setRange(0, int(std::min(steps, MaxSteps)));
    slider->setPageStep(std::max(1, slider->maximum() / 10));
    slider->setValue(finite ? int(std::lround(std::clamp((value - minimum) / Step(), 0.0, steps))) : 0);
    if (storedHeader->text() != header)
        storedHeader->setText(header);
    storedHeader->setVisible(!header.isEmpty());
}

// --- scene items ----------------------------------------------------------

// Paints a run of drawn elements that lie between two controls (or the ends).
class ElementRunItem : public QGraphicsItem {
public:
    // Drawn elements take no presses, so a press on them stays unaccepted and reaches the window's
    // pointer handlers.
    ElementRunItem() { setAcceptedMouseButtons(Qt::NoButton); }
    std::vector<CanvasElementPtr> Elements;
    // Fixed and far larger than a window, so elements can be added without announcing a geometry
    // change to the scene.
    QRectF boundingRect() const override { return {-1e5, -1e5, 2e5, 2e5}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // Elements no shape object holds any more can never change: they
        // are painted once into a picture kept for the next paints, so a
        // paint during a run costs the elements added since the last one.
        // The picture lies over the paint device in its own coordinates
        // (where a redirected paint puts them is the painter's business).
        QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatioF() : 1;
        const QSize size = device ? QSize(device->width(), device->height()) : QSize();
        const QTransform transform = painter->combinedTransform();
        // The picture holds device pixels, so it is only valid for the same size, pixel ratio and
        // transform. Any difference starts it afresh from the first element.
        if (size != keptSize || ratio != keptRatio || transform != keptTransform || keptCount > Elements.size())
            Forget();
        keptSize = size;
        keptRatio = ratio;
        keptTransform = transform;
        // A picture for a run long enough to need it, within the budget.
        const QSize pixels = size * ratio;
        // Four bytes per device pixel: an 800 by 600 window at ratio 2 needs 1600 * 1200 * 4 =
        // 7,680,000 bytes, so eight such pictures fit the budget.
        const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
        if (kept.isNull() && Elements.size() >= MinKept && bytes > 0 && KeptBytes() + bytes <= MaxKeptBytes) {
            kept = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            kept.setDevicePixelRatio(ratio);
            kept.fill(Qt::transparent);
            KeptBytes() += bytes;
        }
        // Stops at the first element that something else still holds, even if later ones are
        // settled, because those must be painted over it. With 300 elements and number 100 held, 0
        // to 99 go into the picture and 100 to 299 are painted each time.
        std::size_t settled = keptCount;
        while (!kept.isNull() && settled < Elements.size() && Elements[settled].use_count() <= Holders)
            ++settled;
        if (settled > keptCount) {
            // Only the newly settled elements are drawn, on top of what the picture already has.
            // The target painter's transform puts them on the same pixels as direct painting
            // would.
            QPainter onKept(&kept);
            onKept.setTransform(transform);
            onKept.setRenderHint(QPainter::Antialiasing, true);
            PaintElements(onKept,
                          {Elements.begin() + std::ptrdiff_t(keptCount), Elements.begin() + std::ptrdiff_t(settled)});
            keptCount = settled;
        }
        if (keptCount > 0) {
            // The picture is already in device coordinates, so the transform must be off while it
            // is drawn and back for the elements that follow.
            painter->save();
            painter->resetTransform();
            painter->drawImage(QPointF(0, 0), kept);
            painter->restore();
        }
        painter->setRenderHint(QPainter::Antialiasing, true);
        // Without a picture, as for a short run or a spent budget, keptCount is 0 and the whole
        // run is painted here.
        if (keptCount < Elements.size())
            PaintElements(*painter, {Elements.begin() + std::ptrdiff_t(keptCount), Elements.end()});
    }

    ~ElementRunItem() override { Forget(); }

private:
    // The canvas model and this item.
    static constexpr long Holders = 2;
    static constexpr std::size_t MinKept = 256;
    static constexpr qint64 MaxKeptBytes = qint64(64) << 20; // for all windows together
    // One total shared by the run items of all windows. Each creation of a picture adds to it and
    // Forget takes the same amount off.
    static qint64& KeptBytes()
    {
        static qint64 bytes = 0;
        return bytes;
    }
    // Must run before a picture is dropped or replaced, or its bytes would stay counted against
    // the budget. Calling it without a picture just resets the count.
    void Forget()
    {
        if (!kept.isNull())
            KeptBytes() -= qint64(kept.width()) * kept.height() * 4;
        kept = QImage();
        keptCount = 0;
    }
    QImage kept;
    QSize keptSize;
    qreal keptRatio = 0;
    QTransform keptTransform;
    // Elements before this index are in the picture; it is above 0 only while there is one.
    std::size_t keptCount = 0;
};

// The view inside GraphicsWidget. It paints the frame and background beneath the items and the
// title and footer above them, and offers pointer events to the controls before the window.
class GraphicsCanvasView : public QGraphicsView {
public:
    GraphicsCanvasView(QGraphicsScene* scene, GraphicsWidget* owner) : QGraphicsView(scene, owner), owner(owner)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        setFocusPolicy(Qt::NoFocus); // keys stay with the character screen
        // Moves with no button pressed reach the window's handlers.
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Comes before the base class paints, so changes to the model show even when only a plain
        // repaint was asked for.
        owner->Sync();
        QGraphicsView::paintEvent(event);
    }
    void drawBackground(QPainter* painter, const QRectF&) override
    {
        auto c = owner->control;
        if (!c)
            return;
        const QRectF outer = sceneRect();
        painter->fillRect(outer, c->BackgroundBrush);
        painter->setPen(QPen(c->BorderBrush, GraphicsControl::BorderThickness));
        // Half a pixel inwards centres a 1 px pen on the outermost pixels: in a window 100 wide
        // the sides run at 0.5 and 99.5, filling columns 0 and 99.
        painter->drawRect(outer.adjusted(0.5, 0.5, -0.5, -0.5));
        const CanvasModel& model = *c->Canvas();
        if (model.Background.style() != Qt::NoBrush)
            painter->fillRect(QRectF(Inset, Inset, model.Width, model.Height), model.Background);
    }
    void drawForeground(QPainter* painter, const QRectF&) override
    {
        // Title and footer lie over the edges and take no room.
        auto c = owner->control;
        if (!c || (c->Title.isEmpty() && c->Footer.isEmpty()))
            return;
        QFont font = painter->font();
        font.setPixelSize(12);
        painter->setFont(font);
        const QRectF band = sceneRect().adjusted(Inset, 1, -Inset, -1);
        if (!c->Title.isEmpty()) {
            painter->setPen(QPen(c->TitleBrush, 1));
            painter->drawText(band, Qt::AlignTop | Qt::AlignHCenter, c->Title);
        }
        if (!c->Footer.isEmpty()) {
            painter->setPen(QPen(c->FooterBrush, 1));
            painter->drawText(band, Qt::AlignBottom | Qt::AlignHCenter, c->Footer);
        }
    }
    // What no control takes goes to the window's pointer handlers.
    void mousePressEvent(QMouseEvent* event) override
    {
        // The scene goes first; the event comes back accepted if an item took the press.
        QGraphicsView::mousePressEvent(event);
        if (!event->isAccepted())
            event->setAccepted(owner->PointerPressed(event->position()));
    }
    // Qt reports the second press of a quick pair as a double click instead of a press, so it is
    // passed on as a press too.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QGraphicsView::mouseDoubleClickEvent(event);
        if (!event->isAccepted())
            event->setAccepted(owner->PointerPressed(event->position()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The scene leaves a move's acceptance alone: look where it went.
        QGraphicsView::mouseMoveEvent(event);
        event->setAccepted(OverControl(event->position()) || owner->PointerMoved(event->position()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The scene leaves a release accepted whoever took it: decide by what is under the pointer (or holds
        // it), as for moves, before the scene lets the grabbing control go.
        const bool control = OverControl(event->position());
        QGraphicsView::mouseReleaseEvent(event);
        event->setAccepted(control || owner->PointerReleased(event->position()));
    }

private:
    bool OverControl(QPointF at) const
    {
        // A control that holds the mouse keeps its drag even when the pointer has left it.
        if (scene()->mouseGrabberItem())
            return true;
        // Run items also lie under the pointer, with their huge bounds, so only widget items
        // count.
        const QList<QGraphicsItem*> under = scene()->items(mapToScene(at.toPoint()));
        return std::any_of(under.begin(), under.end(),
                           [](QGraphicsItem* item) { return item->isWidget() && item->isVisible(); });
    }
    GraphicsWidget* owner;
};

// --- the window -----------------------------------------------------------

GraphicsWidget::GraphicsWidget(std::shared_ptr<GraphicsControl> control, QWidget* parent)
    : QWidget(parent), control(std::move(control)), scene(new QGraphicsScene(this)), view(nullptr)
{
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // View and scene must exist before SyncGeometry, since resizing leads to resizeEvent, which
    // uses both.
    view = new GraphicsCanvasView(scene, this);
    setMouseTracking(true); // moves are reported with no button pressed
    SyncGeometry();
}

GraphicsWidget::~GraphicsWidget()
{
    // The scene owns the items; the view goes first so nothing repaints them.
    delete view;
    delete scene;
}

QSize GraphicsWidget::sizeHint() const
{
    auto c = control;
    if (!c)
        return {0, 0};
    return {Pixels(c->Canvas()->Width + GraphicsControl::Frame), Pixels(c->Canvas()->Height + GraphicsControl::Frame)};
}

void GraphicsWidget::SyncGeometry()
{
    auto c = control;
    if (!c)
        return;
    // The size is fixed to the canvas plus its frame. The position is only applied inside a
    // parent, where Left and TopMargin have a meaning; a window without one stays where it is.
    setFixedSize(sizeHint());
    if (parentWidget())
        move(Pixels(c->Left), Pixels(c->TopMargin));
}

void GraphicsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ParentChange)
        return;
    // A window taken off its host (the full-screen window at the end of its
    // run) belongs to no one any more, and it holds its object: it goes.
    if (parentWidget())
        hadParent = true;
    else if (hadParent)
        deleteLater();
}

void GraphicsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // View, scene rectangle and widget coincide, so a point in the view is also one in this
    // widget's pixels, as the Pointer methods expect.
    view->setGeometry(rect());
    scene->setSceneRect(QRectF(rect()));
}

void GraphicsWidget::Refresh()
{
    // Paints sync as well, but doing it here brings ControlWidgets up to date without waiting for
    // one.
    Sync();
    view->viewport()->update();
}

// Empties the scene and resets the counters, so that the loop in Sync adds the model's elements
// again from the first.
void GraphicsWidget::Restart()
{
    for (const ShownControl& c : controls) {
        // A control may be the sender of the signal that led here.
        scene->removeItem(c.Proxy);
        c.Proxy->deleteLater();
    }
    controls.clear();
    scene->clear();
    // The clear has deleted the run item, so the pointer must not be used again.
    lastRun = nullptr;
    shownCount = 0;
    nextZ = 0;
}

// Drawing order becomes stacking order. Two lines, a button and another line give a run at z 0,
// the button at z 1 and a second run at z 2.
void GraphicsWidget::AddElement(const CanvasElementPtr& e)
{
    if (e->Kind != ElementKind::Control) {
        if (!lastRun) {
            lastRun = new ElementRunItem;
            lastRun->setPos(Inset, Inset);
            lastRun->setZValue(nextZ++);
            scene->addItem(lastRun);
        }
        lastRun->Elements.push_back(e);
        return;
    }
    // Ends the current run, which stays in the scene; the next drawn element opens a new one above
    // this control.
    lastRun = nullptr;
    QWidget* widget = nullptr;
    // Captured weakly, so the widget does not keep the handler alive, and a click or move after it
    // has gone does nothing.
    const std::weak_ptr<CanvasControlHandler> handler = e->Handler;
    if (e->Control == ControlKind::Button) {
        auto* button = new QPushButton;
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; }")
                                  .arg(e->Fill.color().name(QColor::HexArgb), e->Stroke.color().name(QColor::HexArgb)));
        connect(button, &QPushButton::clicked, this, [handler] {
            if (auto h = handler.lock())
                h->ControlClicked();
        });
        widget = button;
    } else {
        auto* slider = new CanvasSliderWidget;
        connect(slider, &CanvasSliderWidget::Moved, this, [handler](double v) {
            if (auto h = handler.lock())
                h->ControlMoved(v);
        });
        widget = slider;
    }
    // Explicit minimums here and on the proxy replace the widget's own size hint, so Sync can make
    // a control as small as the model says.
    widget->setMinimumSize(1, 1);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    auto* proxy = new QGraphicsProxyWidget;
    proxy->setWidget(widget);
    proxy->setMinimumSize(0, 0);
    proxy->setZValue(nextZ++);
    scene->addItem(proxy);
    controls.push_back({e, proxy});
}

void GraphicsWidget::Sync()
{
    auto c = control;
    if (!c)
        return;
    const CanvasModel& model = *c->Canvas();
    const auto& elements = model.Elements();
    // The count alone would miss a clear followed by more drawing: with 5 shown, a clear and 7 new
    // elements look like 2 additions. The clear counter tells them apart.
    if (model.Clears() != shownClears || elements.size() < shownCount) {
        Restart();
        shownClears = model.Clears();
    }
    // shownCount carries over between calls, so each element is added once and a Sync costs only
    // the new ones plus the controls.
    for (; shownCount < elements.size(); ++shownCount)
        AddElement(elements[shownCount]);

    for (const ShownControl& shown : controls) {
        const CanvasElement& e = *shown.Element;
        QGraphicsProxyWidget* proxy = shown.Proxy;
        // Non-finite numbers stay in the model; such a control is not shown.
        const bool finite =
            std::isfinite(e.Left) && std::isfinite(e.Top) && e.Width && std::isfinite(*e.Width) && e.Height &&
            std::isfinite(*e.Height) && std::isfinite(e.Opacity) &&
            (!e.HasRotation || (std::isfinite(e.Angle) && std::isfinite(e.CenterX) && std::isfinite(e.CenterY)));
        proxy->setVisible(finite);
        if (!finite)
            continue;
        // Keeps huge but finite model numbers within the coordinates the scene works with.
        auto limit = [](double v) { return std::clamp(v, -1e5, 1e5); };
        proxy->setPos(Inset + limit(e.Left), Inset + limit(e.Top));
        proxy->resize(std::clamp(*e.Width, 0.0, 1e5), std::clamp(*e.Height, 0.0, 1e5));
        proxy->setOpacity(std::clamp(e.Opacity, 0.0, 1.0));
        // QTransform applies the last call first: move the centre to the origin, turn, move back.
        // With centre (10, 0) and an angle of 90, the point (20, 0) goes to (10, 0), then (0, 10),
        // then (10, 10). The centre is relative to the control's top left corner.
        QTransform turn;
        if (e.HasRotation)
            turn.translate(limit(e.CenterX), limit(e.CenterY))
                .rotate(e.Angle)
                .translate(-limit(e.CenterX), -limit(e.CenterY));
        // Set only on a difference, like the text and palette below, because Sync runs in every
        // paint and needless changes could ask for another one.
        if (proxy->transform() != turn)
            proxy->setTransform(turn);
        if (auto* button = qobject_cast<QPushButton*>(proxy->widget())) {
            if (button->text() != e.Text)
                button->setText(e.Text);
        } else if (auto* slider = qobject_cast<CanvasSliderWidget*>(proxy->widget())) {
            // Show does not signal, so writing the model's value back cannot call the handler
            // again.
            slider->Show(e.Minimum, e.Maximum, e.Value, e.Vertical, e.Text);
            // The header stands on the canvas: light on a dark window, dark on a light one.
            const QColor text = c->BackgroundBrush.color().lightnessF() < 0.5 ? Qt::white : Qt::black;
            if (slider->Header()->palette().color(QPalette::WindowText) != text) {
                QPalette p = slider->Header()->palette();
                p.setColor(QPalette::WindowText, text);
                slider->Header()->setPalette(p);
            }
        }
    }
}

std::vector<QWidget*> GraphicsWidget::ControlWidgets() const
{
    std::vector<QWidget*> widgets;
    for (const ShownControl& c : controls)
        widgets.push_back(c.Proxy->widget());
    return widgets;
}

// Moves the point to the canvas origin: with the 1 px border and 5 px padding, (56, 26) becomes
// (50, 20). The local copy keeps the control alive until its handler returns. The result tells
// whether the event was taken.
bool GraphicsWidget::PointerPressed(QPointF at)
{
    auto c = control;
    return c && c->OnPointerPressed(at - QPointF(Inset, Inset));
}

bool GraphicsWidget::PointerMoved(QPointF at)
{
    auto c = control;
    return c && c->OnPointerMoved(at - QPointF(Inset, Inset));
}

bool GraphicsWidget::PointerReleased(QPointF at)
{
    auto c = control;
    return c && c->OnPointerReleased(at - QPointF(Inset, Inset));
}

// An event that is not taken is left unaccepted, so Qt offers it to the parent widget.
void GraphicsWidget::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(PointerPressed(event->position()));
}

void GraphicsWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->setAccepted(PointerMoved(event->position()));
}

void GraphicsWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->setAccepted(PointerReleased(event->position()));
}

// The widget shares ownership of the control, while the control gets a plain pointer to its view.
// The widget starts without a parent, so the receiver has to place it.
GraphicsWindowParts MakeGraphicsWindow(const std::optional<QvColor>& background,
                                       const std::optional<QvColor>& foreground)
{
    auto control = std::make_shared<GraphicsControl>(GraphicsControl::GraphicsType::Window, background, foreground);
    auto* widget = new GraphicsWidget(control);
    control->SetView(widget);
    return {control, control.get(), widget};
}

// Has to run before a program first asks the Screen object for a graphics window.
void InstallGraphicsWindows()
{
    ScreenValues::SetGraphicsWindowMaker(MakeGraphicsWindow);
}

} // namespace DuDuzod::Graphics
