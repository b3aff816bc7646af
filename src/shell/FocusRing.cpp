/*
 * Shows which control has the focus during keyboard navigation. An event filter on the whole
 * application watches focus changes and mouse presses; Follow and Drop set or clear the target,
 * and Place fits the ring to it. The filter returns false throughout, so the events still reach
 * their receivers.
 */
#include "shell/FocusRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

namespace Ruvududor {

namespace {
// The ring reaches this far beyond the control on each side: a 40 by 20 control gets a 48 by 28
// ring.
constexpr int kWidth = 4;
}

FocusRing::FocusRing(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("uiFocusRing"));
    // The ring lies over the control, so clicks have to pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !parentWidget() || w->window() != parentWidget()->window())
            return false;
        // Other reasons leave the mode alone, so focus moved by code after a Tab is still
        // followed.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            keyboardMode = true;
        else if (reason == Qt::MouseFocusReason)
            keyboardMode = false;
        if (keyboardMode)
            Follow(w);
        else
            Drop();
    } else if (type == QEvent::MouseButtonPress) {
        keyboardMode = false;
        Drop();
        // A click ends the walk: a control only Tab reaches gives the focus
        // back, so Enter is "=" again rather than pressing that control.
        QWidget* focus = QApplication::focusWidget();
        if (focus && parentWidget() && focus->window() == parentWidget()->window() &&
            focus->focusPolicy() == Qt::TabFocus)
            focus->clearFocus();
    } else if (watched == target.data() &&
               (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)) {
        Place();
    }
    return false;
}

void FocusRing::Follow(QWidget* widget)
{
    target = widget;
    Place();
}

void FocusRing::Drop()
{
    target = nullptr;
    hide();
}

void FocusRing::Place()
{
    QWidget* host = parentWidget();
    if (!target || !host || !target->isVisible()) {
        hide();
        return;
    }
    const QPoint at = target->mapTo(host, QPoint(0, 0));
    setGeometry(QRect(at, target->size()).adjusted(-kWidth, -kWidth, kWidth, kWidth));
    show();
    raise();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    // Dark outside, light inside: seen on light and dark keys alike. Only
    // the border is painted; the control shows through.
    QPainter p(this);
    auto frame = [&p](const QRect& r, int width, const QColor& color) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), width), color);
        // bottom() is top + height - 1, hence the + 1: for height 28 and width 3 the strip covers
        // rows 25 to 27.
        p.fillRect(QRect(r.left(), r.bottom() + 1 - width, r.width(), width), color);
        p.fillRect(QRect(r.left(), r.top(), width, r.height()), color);
        p.fillRect(QRect(r.right() + 1 - width, r.top(), width, r.height()), color);
    };
    // Three pixels of blue and one of white inside them fill kWidth exactly, so the control is not
    // painted over.
    frame(rect(), kWidth - 1, QColor(0, 90, 200));
    frame(rect().adjusted(kWidth - 1, kWidth - 1, 1 - kWidth, 1 - kWidth), 1, Qt::white);
}

} // namespace Ruvududor
