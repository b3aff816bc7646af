/*
 * Paints the elements of a canvas with QPainter in the order they were appended. PaintCanvas fills
 * the background and hands the list to PaintElements, which joins neighbouring plain lines into
 * one call and sends everything else to PaintElement. That function moves, turns and fades the
 * painter for a single element, draws it by its kind and then puts the painter back as it was.
 */
#include "duduzod/graphics/CanvasModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace DuDuzod::Graphics {

namespace {

bool Finite(double v)
{
    return std::isfinite(v);
}

// Position, opacity and thickness are checked for every kind. Unset sizes pass, and the angle and
// its centre count only when HasRotation is set.
bool Paintable(const CanvasElement& e)
{
    if (!Finite(e.Left) || !Finite(e.Top) || !Finite(e.Opacity) || !Finite(e.Thickness))
        return false;
    if ((e.Width && !Finite(*e.Width)) || (e.Height && !Finite(*e.Height)))
        return false;
    if (e.HasRotation && (!Finite(e.Angle) || !Finite(e.CenterX) || !Finite(e.CenterY)))
        return false;
    switch (e.Kind) {
    case ElementKind::Line:
        return Finite(e.P1.x()) && Finite(e.P1.y()) && Finite(e.P2.x()) && Finite(e.P2.y());
    case ElementKind::Polygon:
        for (const QPointF& p : e.Points)
            if (!Finite(p.x()) || !Finite(p.y()))
                return false;
        return true;
    case ElementKind::Text:
        return Finite(e.FontSize) && e.FontSize > 0;
    default:
        return true;
    }
}

QPen PenOf(const CanvasElement& e)
{
    // A QPen of width 0 is cosmetic and still draws one pixel, so a thickness of zero has to
    // become no pen at all.
    if (e.Stroke.style() == Qt::NoBrush || e.Thickness <= 0)
        return Qt::NoPen;
    QPen pen(e.Stroke, e.Thickness);
    // Qt's default square cap runs half the pen's width past each end; a flat one stops at the end
    // points.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void PaintText(QPainter& painter, const CanvasElement& e)
{
    QFont font = painter.font();
    // setPixelSize needs a whole number above zero: a size of 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(e.FontSize))));
    painter.setFont(font);
    painter.setPen(QPen(e.Fill, 1));
    const double w = e.Width.value_or(0);
    const QFontMetricsF metrics(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    Qt::Alignment across = Qt::AlignLeft;
    switch (e.Across) {
    case TextAcross::Center:
        across = Qt::AlignHCenter;
        break;
    case TextAcross::Right:
        across = Qt::AlignRight;
        break;
    case TextAcross::Justify:
        across = Qt::AlignJustify;
        break;
    default:
        break;
    }
    option.setAlignment(across);
    // Lay out to find the text's height, then place it in the box; no clipping.
    // The layout breaks lines only at U+2028: line feeds, carriage returns and their pairs become that.
    QString text = e.Text;
    // The pair goes first; replaced one by one, its two characters would leave an empty line
    // between.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    const double lineWidth = w > 0 ? w : 1e6;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Without a height the box is as tall as the text, so it starts at 0. Text 42 high in a box of
    // 60 starts at 9 when centred and at 18 at the bottom; centred in a box of 30 it starts at -6.
    const double h = e.Height.value_or(y);
    double top = 0;
    if (e.Down == TextDown::Center)
        top += (h - y) / 2;
    else if (e.Down == TextDown::Bottom)
        top += h - y;
    layout.draw(&painter, QPointF(0, top));
}

} // namespace

QPointF RotationCentre(const CanvasElement& e, double cxd, double cyd)
{
    // cxd and cyd are fractions of the size: 0.5 and 0.5 in an 80 by 40 box give (40, 20),
    // measured from the element's own corner without Left and Top.
    if (e.Width && e.Height)
        return {*e.Width * cxd, *e.Height * cyd};
    // Unsized polygons and arcs turn about the box of their points.
    const QRectF box = e.Points.boundingRect();
    return {box.left() + box.width() * cxd, box.top() + box.height() * cyd};
}

void PaintElement(QPainter& painter, const CanvasElement& e)
{
    if (!Paintable(e) || e.Kind == ElementKind::Control)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(e.Opacity, 0.0, 1.0));
    painter.translate(e.Left, e.Top);
    if (e.HasRotation) {
        // The last transform set applies to the points first: the centre moves to the origin, the
        // turn happens there, and the centre moves back.
        painter.translate(e.CenterX, e.CenterY);
        painter.rotate(e.Angle);
        painter.translate(-e.CenterX, -e.CenterY);
    }
    const QRectF box(0, 0, e.Width.value_or(0), e.Height.value_or(0));
    switch (e.Kind) {
    case ElementKind::Line:
        painter.setPen(PenOf(e));
        painter.drawLine(e.P1, e.P2);
        break;
    case ElementKind::Rectangle:
    case ElementKind::Ellipse: {
        // The outline lies inside the box, as a stroked shape does.
        const double inset = e.Stroke.style() == Qt::NoBrush ? 0 : e.Thickness / 2;
        // A 100 by 50 box with a thickness of 4 gives a 96 by 46 rectangle at (2, 2). With a
        // thickness of 60 the height would be -10, and the full box is drawn instead.
        const QRectF r = box.adjusted(inset, inset, -inset, -inset);
        painter.setPen(PenOf(e));
        painter.setBrush(e.Fill);
        if (e.Kind == ElementKind::Rectangle)
            painter.drawRect(r.width() >= 0 && r.height() >= 0 ? r : box);
        else
            painter.drawEllipse(r.width() >= 0 && r.height() >= 0 ? r : box);
        break;
    }
    case ElementKind::Polygon:
        if (!e.Points.isEmpty()) {
            painter.setPen(PenOf(e));
            painter.setBrush(e.Fill);
            painter.drawPolygon(e.Points);
        }
        break;
    case ElementKind::Text:
        PaintText(painter, e);
        break;
    case ElementKind::Control:
        break;
    }
    painter.restore();
}

namespace {
// A plain line: unturned, opaque, at the canvas origin. Runs of them with one
// pen (a graph's segments) are drawn in one call.
bool PlainLine(const CanvasElement& e)
{
    // An opacity above 1 qualifies because PaintElement would clamp it to 1 anyway.
    return e.Kind == ElementKind::Line && !e.HasRotation && e.Opacity >= 1 && e.Left == 0 && e.Top == 0 && Paintable(e);
}
} // namespace

void PaintElements(QPainter& painter, const std::vector<CanvasElementPtr>& elements)
{
    QVector<QLineF> lines;
    for (size_t i = 0; i < elements.size();) {
        const CanvasElement& first = *elements[i];
        if (!PlainLine(first)) {
            PaintElement(painter, first);
            ++i;
            continue;
        }
        lines.clear();
        size_t j = i;
        for (; j < elements.size(); ++j) {
            const CanvasElement& e = *elements[j];
            // Only neighbours are joined, which keeps the drawing order. The first line always
            // matches itself, as Paintable has ruled out a NaN thickness, so j moves past i and
            // the outer loop advances.
            if (!PlainLine(e) || e.Thickness != first.Thickness || e.Stroke != first.Stroke)
                break;
            lines.append(QLineF(e.P1, e.P2));
        }
        painter.setPen(PenOf(first));
        painter.drawLines(lines);
        i = j;
    }
}

void PaintCanvas(QPainter& painter, const CanvasModel& model)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (model.Background.style() != Qt::NoBrush)
        painter.fillRect(QRectF(0, 0, model.Width, model.Height), model.Background);
    PaintElements(painter, model.Elements());
}

} // namespace DuDuzod::Graphics
