#pragma once
// The widget that shows a graphics window: a 1 px border and 5 px padding
// around the canvas, with the title and footer lines laid over its edges.
#include "duduzod/graphics/GraphicsControl.h"
#include "duduzod/rtl/ScreenHost.h"

#include <QWidget>

namespace DuDuzod::Graphics {

class GraphicsWidget : public QWidget {
    Q_OBJECT
public:
    GraphicsWidget(std::shared_ptr<GraphicsControl> control, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Follows the object's size and place.
    void SyncGeometry();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::weak_ptr<GraphicsControl> control_;
};

// Makes a window's object with its widget and ties the two together.
DuDuzod::GraphicsWindowParts MakeGraphicsWindow(const std::optional<QvColor>& background,
                                                const std::optional<QvColor>& foreground);
// Installs MakeGraphicsWindow as the Screen object's maker.
void InstallGraphicsWindows();

} // namespace DuDuzod::Graphics
