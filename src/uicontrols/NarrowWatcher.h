#pragma once
// Tells a page whether it must take its narrow arrangement. A page placed
// by the alignment preference is only as wide as it asks to be, so its own
// width says nothing about the room it has: the room is its parent's width
// (its own when it has no parent). The watcher follows both and calls the
// page back when the answer changes.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace Ruvududor {

class NarrowWatcher : public QObject {
public:
    // arrange(narrow) runs at once and at every change; narrow is true
    // while the room is below narrowBelow pixels.
    NarrowWatcher(QWidget* page, int narrowBelow, std::function<void(bool)> arrange);
    // The same with a bound the page works out (the width its wide
    // arrangement needs).
    NarrowWatcher(QWidget* page, std::function<int()> narrowBelow, std::function<void(bool)> arrange);
    bool Narrow() const { return narrow; }
    int Room() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check(bool force = false);
    QPointer<QWidget> page;
    QPointer<QWidget> watchedParent;
    std::function<int()> narrowBelow;
    std::function<void(bool)> arrange;
    bool narrow = false;
};

} // namespace Ruvududor
