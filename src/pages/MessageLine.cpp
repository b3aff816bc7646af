/*
 * Draws a one-line label whose text is elided to the contents width and offers the full text as
 * tool tip while it is cut. ShownText serves both: paintEvent draws its result, and UpdateToolTip
 * compares it with text(). Resizes and font changes refresh the tip here, but a new text does not,
 * so whoever calls setText calls UpdateToolTip afterwards.
 */
#include "pages/MessageLine.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Ruvududor {

MessageLine::MessageLine(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString MessageLine::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

// The line takes the width the display has, never more.
QSize MessageLine::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize MessageLine::sizeHint() const
{
    return QSize(0, QLabel::sizeHint().height());
}

void MessageLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString shown = ShownText();
    // Cut text reads from its start: it is placed on the left.
    const Qt::Alignment horizontal = shown == text() ? (alignment() & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
    style()->drawItemText(&painter, contentsRect(), int(horizontal | (alignment() & Qt::AlignVertical_Mask)), palette(),
                          isEnabled(), shown, foregroundRole());
}

void MessageLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    UpdateToolTip();
}

bool MessageLine::event(QEvent* e)
{
    const bool result = QLabel::event(e);
    // The tool tip change made here arrives as an event of another type, so it does not lead back
    // into UpdateToolTip.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::DynamicPropertyChange)
        UpdateToolTip();
    return result;
}

void MessageLine::UpdateToolTip()
{
    setToolTip(ShownText() == text() ? QString() : text());
}

} // namespace Ruvududor
