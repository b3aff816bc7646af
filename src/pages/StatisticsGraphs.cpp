/*
 * Paints a box plot and a scatter graph from stored snapshots, so a repaint does not depend on
 * values a caller is still changing. BoxplotControl::Update copies the public fields into drawn,
 * and XYGraphControl::Set converts its lists into data and copies the titles; both then request a
 * repaint. Each paintEvent computes the shapes anew for the current size, in canvas coordinates,
 * and shifts them by an origin into the widget. Changing a public field alone therefore shows
 * nothing until the next Update or Set.
 */
#include "pages/StatisticsGraphs.h"

#include <QPainter>
#include <QPainterPath>

namespace Statistics {

namespace {
const QColor kInk(0x20, 0x20, 0x20);
const QColor kBox(0x1E, 0x5A, 0xA8);
const QColor kCanvas(0x2E, 0x4A, 0x6B);

// The line is in canvas coordinates; origin is the canvas's top left corner in the widget.
void DrawLine(QPainter& p, const GraphLine& l, const QPointF& origin)
{
    p.drawLine(QPointF(l.X1, l.Y1) + origin, QPointF(l.X2, l.Y2) + origin);
}
} // namespace

BoxplotControl::BoxplotControl(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(100, 160);
}

// The early return leaves drawn untouched, so later repaints keep showing the last accepted
// snapshot. Without a GraphClassical the mean is stored as 0.
void BoxplotControl::Update()
{
    if (!GraphIQR.AllRegularNumbers() || !GraphAppliedMinMax.AllRegularNumbers())
        return;
    drawn = Drawn{GraphIQR, GraphClassical ? GraphClassical->Mean() : 0.0, GraphAppliedMinMax, GraphSettings};
    update();
}

// Empty until an Update has been accepted; paintEvent then draws nothing.
std::optional<BoxplotShapes> BoxplotControl::Shapes(double canvasHeight) const
{
    if (!drawn)
        return std::nullopt;
    return BoxplotGeometry(drawn->iqr, drawn->mean, drawn->range, drawn->settings, canvasHeight);
}

void BoxplotControl::paintEvent(QPaintEvent*)
{
    // The canvas keeps room above and below for the end labels.
    const double margin = 10;
    const auto shapes = Shapes(height() - 2 * margin);
    if (!shapes)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF origin(0, margin);
    QFont small = font();
    // A 9 pt font becomes 7.2 pt. The floor of 6 also covers a font set in pixels, whose
    // pointSizeF is -1.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    p.setFont(small);

    p.setPen(QPen(kInk, 1));
    DrawLine(p, shapes->uiMinLabelTick, origin);
    DrawLine(p, shapes->uiMaxLabelTick, origin);
    // drawText takes the baseline, so half the ascent is added to centre each label on its given
    // height. Longer labels are cut to 38 px.
    const QFontMetricsF fm(small);
    p.drawText(QPointF(0, shapes->uiMinLabelText.y() + fm.ascent() / 2) + origin,
               fm.elidedText(shapes->MinLabel, Qt::ElideRight, 38));
    p.drawText(QPointF(0, shapes->uiMaxLabelText.y() + fm.ascent() / 2) + origin,
               fm.elidedText(shapes->MaxLabel, Qt::ElideRight, 38));

    p.setPen(QPen(kInk, 1.5));
    DrawLine(p, shapes->uiCenter, origin);
    DrawLine(p, shapes->uiLowTick, origin);
    DrawLine(p, shapes->uiHighTick, origin);
    // The filled box is painted after the centre line and hides the part of it that runs behind.
    // The median, mean and percentile marks follow so that they stay on top.
    p.setBrush(QColor(0xBF, 0xD7, 0xF2));
    p.setPen(QPen(kBox, 1.5));
    p.drawRect(shapes->uiBox.translated(origin));
    p.setPen(QPen(kBox, 3));
    DrawLine(p, shapes->uiMedian, origin);
    if (shapes->MeanVisible) {
        p.setPen(QPen(Qt::red, 1));
        p.drawText(shapes->uiMean + origin + QPointF(-3, fm.ascent() / 2), QStringLiteral("+"));
    }
    if (shapes->PercentilesVisible) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(shapes->uiP10 + origin - QPointF(3, 3), QSizeF(6, 6)));
        p.drawEllipse(QRectF(shapes->uiP90 + origin - QPointF(3, 3), QSizeF(6, 6)));
    }
}

XYGraphControl::XYGraphControl(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 180);
}

// The previous data is handed to the conversion along with the new lists. Without points the four
// public ranges keep their former values, and dataToPosX and dataToPosY go on using them.
void XYGraphControl::Set(const QList<double>& X, const QList<double>& Y)
{
    data = XYGraphFromData(X, Y, data);
    if (data.HasPoints) {
        GraphAppliedMinMaxX = GraphCalculatedMinMaxX = data.RangeX;
        GraphAppliedMinMaxY = GraphCalculatedMinMaxY = data.RangeY;
    }
    shownTitleX = TitleX;
    shownTitleY = TitleY;
    update();
}

// Leaves 56 px on the left, 8 on the right, 8 above and 40 below for labels and titles: a 360 by
// 260 widget has a 296 by 212 canvas. The size stops at 0 in a tiny widget instead of going
// negative.
QRectF XYGraphControl::Canvas() const
{
    return QRectF(56, 8, std::max(0, width() - 64), std::max(0, height() - 48));
}

void XYGraphControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF canvas = Canvas();
    p.fillRect(canvas, kCanvas);
    const XYShapes shapes = XYGeometry(data, canvas.width(), canvas.height());
    const QPointF origin = canvas.topLeft();
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    p.setFont(small);
    const QFontMetricsF fm(small);

    p.setPen(kInk);
    if (data.HasRange) {
        p.drawText(QRectF(0, canvas.bottom() - fm.height(), 52, fm.height()), Qt::AlignRight, data.Y0Label);
        p.drawText(QRectF(0, canvas.top(), 52, fm.height()), Qt::AlignRight, data.Y1Label);
        p.drawText(QRectF(canvas.left(), canvas.bottom() + 2, 120, fm.height()), Qt::AlignLeft, data.X0Label);
        p.drawText(QRectF(canvas.right() - 120, canvas.bottom() + 2, 120, fm.height()), Qt::AlignRight, data.X1Label);
    }
    p.drawText(QRectF(canvas.left(), canvas.bottom() + 2 + fm.height(), canvas.width(), fm.height()), Qt::AlignHCenter,
               fm.elidedText(shownTitleX, Qt::ElideRight, canvas.width()));
    // Moves the origin to the middle of the left edge and turns it, so the title reads upwards; in
    // this frame the text's width runs along the canvas height. The restore is needed because the
    // graph below uses unrotated coordinates.
    p.save();
    p.translate(12, canvas.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-canvas.height() / 2, -fm.height() / 2, canvas.height(), fm.height()), Qt::AlignHCenter,
               fm.elidedText(shownTitleY, Qt::ElideRight, canvas.height()));
    p.restore();

    // Set only after the labels, which lie outside it and would be cut off. The 2 px of slack keep
    // marks on the canvas border visible.
    p.setClipRect(canvas.adjusted(-2, -2, 2, 2));
    if (shapes.LineVisible) {
        p.setPen(QPen(QColor(0xFF, 0xC8, 0x3D), 2));
        DrawLine(p, shapes.uiRegressionLine, origin);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QPointF& point : shapes.Points)
        p.drawEllipse(QRectF(point + origin, QSizeF(3, 3)));
}

} // namespace Statistics
