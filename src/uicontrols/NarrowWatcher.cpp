/*
 * Filters events of a page and its current parent and calls arrange when the available width
 * crosses the bound. Both constructors end in a forced Check, and later resize, show and reparent
 * events repeat it without force.
 */
#include "uicontrols/NarrowWatcher.h"

#include <QEvent>

namespace Ruvududor {

NarrowWatcher::NarrowWatcher(QWidget* page, int narrowBelow, std::function<void(bool)> arrange)
    : NarrowWatcher(page, std::function<int()>([narrowBelow] { return narrowBelow; }), std::move(arrange))
{}

NarrowWatcher::NarrowWatcher(QWidget* page, std::function<int()> narrowBelow, std::function<void(bool)> arrange)
    : QObject(page), page(page), narrowBelow(std::move(narrowBelow)), arrange(std::move(arrange))
{
    page->installEventFilter(this);
    // Forced because narrow starts as false, so a wide page would otherwise get no first call.
    Check(true);
}

int NarrowWatcher::Room() const
{
    if (!page)
        return 0;
    return page->parentWidget() ? page->parentWidget()->width() : page->width();
}

void NarrowWatcher::Check(bool force)
{
    if (!page)
        return;
    QWidget* parent = page->parentWidget();
    if (parent != watchedParent) {
        if (watchedParent)
            watchedParent->removeEventFilter(this);
        watchedParent = parent;
        if (parent)
            parent->installEventFilter(this);
    }
    // The bound is worked out anew at each check. With a bound of 600, a room of 599 is narrow and
    // 600 is not.
    const bool now = Room() < narrowBelow();
    if (now != narrow || force) {
        narrow = now;
        arrange(narrow);
    }
}

bool NarrowWatcher::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ParentChange:
        if (watched == page || watched == watchedParent)
            Check();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Ruvududor
