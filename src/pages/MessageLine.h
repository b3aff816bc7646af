#pragma once
// The display's message line: right-aligned like the value above it; a
// message wider than the line is cut at its end, with "…", and shown whole
// as the tool tip, so its start is always readable.
#include <QLabel>

namespace Ruvududor {

class MessageLine : public QLabel {
    Q_OBJECT
public:
    explicit MessageLine(QWidget* parent = nullptr);

    // The text as drawn at the current width.
    QString ShownText() const;

    // Call after setText: the whole message as tool tip when it is cut.
    void UpdateToolTip();

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* e) override;
};

} // namespace Ruvududor
