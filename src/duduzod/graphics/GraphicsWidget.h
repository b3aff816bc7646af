#pragma once
// The widget that shows a graphics window: a 1 px border and 5 px padding
// around the canvas, with the title and footer lines laid over its edges.
// The canvas is a scene: runs of drawn elements are painted from the model,
// controls are real widgets between them, so all stack in drawing order and
// fade and turn alike.
#include "duduzod/graphics/GraphicsControl.h"
#include "duduzod/rtl/ScreenHost.h"

#include <QWidget>
#include <vector>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QSlider;

namespace DuDuzod::Graphics {

// A slider with its header that holds a double within its range. A drag
// steps by 1 from the minimum (by a millionth of the range on huge ranges);
// only a move to a new value is signalled, and Show never signals.
class CanvasSliderWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasSliderWidget(QWidget* parent = nullptr);
    void Show(double minimum, double maximum, double value, bool vertical, const QString& header);
    double Value() const { return storedValue; }
    QSlider* Slider() const { return slider; }
    QLabel* Header() const { return storedHeader; }

signals:
    void Moved(double value);

private:
    double Step() const;
    QLabel* storedHeader;
    QSlider* slider;
    double storedMinimum = 0, storedMaximum = 0, storedValue = 0;
};

class GraphicsWidget : public QWidget {
    Q_OBJECT
public:
    GraphicsWidget(std::shared_ptr<GraphicsControl> control, QWidget* parent = nullptr);
    ~GraphicsWidget() override;
    QSize sizeHint() const override;
    // Follows the object's size and place.
    void SyncGeometry();
    // Brings the scene in step with the model and repaints.
    void Refresh();
    QGraphicsView* CanvasView() const { return view; }
    // The widgets that show the canvas's controls, in drawing order.
    std::vector<QWidget*> ControlWidgets() const;

    // Pointer events no control took; the point is in this widget's pixels.
    bool PointerPressed(QPointF at);
    bool PointerMoved(QPointF at);
    bool PointerReleased(QPointF at);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class GraphicsCanvasView;
    void Sync();
    void Restart();
    void AddElement(const CanvasElementPtr& element);
    // Held: a window stays on the screen, and in its list, after the run that
    // made it has let go of the object.
    std::shared_ptr<GraphicsControl> control;
    QGraphicsScene* scene;
    QGraphicsView* view;
    struct ShownControl {
        CanvasElementPtr Element;
        QGraphicsProxyWidget* Proxy;
    };
    std::vector<ShownControl> controls;
    class ElementRunItem* lastRun = nullptr;
    size_t shownCount = 0;
    quint64 shownClears = 0;
    int nextZ = 0;
    bool hadParent = false;
};

// Makes a window's object with its widget and ties the two together.
DuDuzod::GraphicsWindowParts MakeGraphicsWindow(const std::optional<QvColor>& background,
                                                const std::optional<QvColor>& foreground);
// Installs MakeGraphicsWindow as the Screen object's maker.
void InstallGraphicsWindows();

} // namespace DuDuzod::Graphics
