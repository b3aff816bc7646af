#include "duduzod/graphics/GraphicsWidget.h"

#include "duduzod/rtl/ScreenValues.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace DuDuzod::Graphics {

namespace {
int Pixels(double v)
{
    return std::isfinite(v) ? int(std::clamp(v, 0.0, 100000.0)) : 0;
}
} // namespace

GraphicsWidget::GraphicsWidget(std::shared_ptr<GraphicsControl> control, QWidget* parent)
    : QWidget(parent), control_(control)
{
    setMouseTracking(true); // moves are reported with no button pressed
    SyncGeometry();
}

QSize GraphicsWidget::sizeHint() const
{
    auto c = control_.lock();
    if (!c)
        return {0, 0};
    return {Pixels(c->Canvas()->Width + GraphicsControl::Frame), Pixels(c->Canvas()->Height + GraphicsControl::Frame)};
}

void GraphicsWidget::SyncGeometry()
{
    auto c = control_.lock();
    if (!c)
        return;
    setFixedSize(sizeHint());
    if (parentWidget())
        move(Pixels(c->Left), Pixels(c->TopMargin));
}

void GraphicsWidget::paintEvent(QPaintEvent*)
{
    auto c = control_.lock();
    if (!c)
        return;
    QPainter painter(this);
    const QRectF outer(0, 0, width(), height());
    painter.fillRect(outer, c->BackgroundBrush);
    painter.setPen(QPen(c->BorderBrush, GraphicsControl::BorderThickness));
    painter.drawRect(outer.adjusted(0.5, 0.5, -0.5, -0.5));
    const double inset = GraphicsControl::BorderThickness + GraphicsControl::Padding;
    painter.save();
    painter.translate(inset, inset);
    PaintCanvas(painter, *c->Canvas());
    painter.restore();
    // Title and footer lie over the edges and take no room.
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QRectF band = outer.adjusted(inset, 1, -inset, -1);
    if (!c->Title.isEmpty()) {
        painter.setPen(QPen(c->TitleBrush, 1));
        painter.drawText(band, Qt::AlignTop | Qt::AlignHCenter, c->Title);
    }
    if (!c->Footer.isEmpty()) {
        painter.setPen(QPen(c->FooterBrush, 1));
        painter.drawText(band, Qt::AlignBottom | Qt::AlignHCenter, c->Footer);
    }
}

namespace {
QPointF CanvasPoint(const QMouseEvent* event)
{
    const double inset = GraphicsControl::BorderThickness + GraphicsControl::Padding;
    return event->position() - QPointF(inset, inset);
}
} // namespace

void GraphicsWidget::mousePressEvent(QMouseEvent* event)
{
    auto c = control_.lock();
    event->setAccepted(c && c->OnPointerPressed(CanvasPoint(event)));
}

void GraphicsWidget::mouseMoveEvent(QMouseEvent* event)
{
    auto c = control_.lock();
    event->setAccepted(c && c->OnPointerMoved(CanvasPoint(event)));
}

void GraphicsWidget::mouseReleaseEvent(QMouseEvent* event)
{
    auto c = control_.lock();
    event->setAccepted(c && c->OnPointerReleased(CanvasPoint(event)));
}

GraphicsWindowParts MakeGraphicsWindow(const std::optional<QvColor>& background,
                                       const std::optional<QvColor>& foreground)
{
    auto control = std::make_shared<GraphicsControl>(GraphicsControl::GraphicsType::Window, background, foreground);
    auto* widget = new GraphicsWidget(control);
    control->SetView(widget);
    return {control, control.get(), widget};
}

void InstallGraphicsWindows()
{
    ScreenValues::SetGraphicsWindowMaker(MakeGraphicsWindow);
}

} // namespace DuDuzod::Graphics
