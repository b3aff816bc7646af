/*
 * Draws a single line of text whose font size is worked out afresh at each paint from the current
 * text and width. The setters store a value and schedule a repaint; a new preferred size is also
 * reported to the layout, because the size hints are derived from it.
 */
#include "pages/DisplayText.h"

#include <QFontMetrics>
#include <QPainter>

namespace Ruvududor {

DisplayText::DisplayText(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DisplayText::SetText(const QString& value)
{
    if (text == value)
        return;
    text = value;
    update();
}

void DisplayText::SetRotation(double degrees)
{
    if (rotation == degrees)
        return;
    rotation = degrees;
    update();
}

void DisplayText::SetPreferredPixelSize(int size)
{
    preferredPixelSize = std::max(6, size);
    updateGeometry();
    update();
}

void DisplayText::SetFamilies(const QStringList& value)
{
    families = value;
    update();
}

void DisplayText::SetColor(const QColor& value)
{
    color = value;
    update();
}

QFont DisplayText::FittedFont() const
{
    QFont f = font();
    if (!families.isEmpty())
        f.setFamilies(families);
    f.setPixelSize(preferredPixelSize);
    // The 8 matches the two margins of 4 in paintEvent: a width of 200 leaves room for 192.
    // Shrinking stops at 8 pixels even when the text is still too wide.
    const int room = std::max(10, width() - 8);
    while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(text) > room)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

QSize DisplayText::sizeHint() const
{
    return QSize(200, int(preferredPixelSize * 1.35));
}
QSize DisplayText::minimumSizeHint() const
{
    return QSize(40, int(preferredPixelSize * 1.35));
}

void DisplayText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(FittedFont());
    p.setPen(color);
    if (rotation != 0) {
        // Moves the origin to the centre so that the text turns in place.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(rotation);
        p.translate(-width() / 2.0, -height() / 2.0);
    }
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
}

} // namespace Ruvududor
