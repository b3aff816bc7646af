#pragma once
// The frame around the control that has the keyboard's focus: drawn over
// the window while the focus moves by Tab and Shift+Tab, gone at the next
// click (which also takes the focus from a control only Tab reaches), so
// the look of every key and button can stay as it is.
#include <QPointer>
#include <QWidget>

namespace Ruvududor {

class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Lies over the window it is made in; follows that window's focus.
    explicit FocusRing(QWidget* window);
    ~FocusRing() override;

    QWidget* Target() const { return target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QWidget* widget);
    void Place();
    void Drop();

    QPointer<QWidget> target;
    bool keyboardMode = false;
};

} // namespace Ruvududor
