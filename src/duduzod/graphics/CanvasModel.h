#pragma once
// The retained canvas of a graphics window: elements in drawing order, only
// appended or cleared all at once. Kept apart from any widget so a window's
// object can go on drawing after its widget has gone.
#include <QBrush>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace DuDuzod::Graphics {

enum class ElementKind { Line, Rectangle, Ellipse, Polygon, Text, Control };

// Across: Left, Center, Right, Justify. Down: Top, Center, Bottom (Stretch reads as Top).
enum class TextAcross { Left, Center, Right, Justify };
enum class TextDown { Top, Center, Bottom, Stretch };

enum class ControlKind { Button, Slider };

// Told when the user works a control on the canvas. The element holds it
// weakly: the window keeps its controls' objects until the canvas is cleared.
class CanvasControlHandler {
public:
    virtual ~CanvasControlHandler() = default;
    virtual void ControlClicked() {}
    // The user moved a slider to value (already within its range).
    virtual void ControlMoved(double value) { (void)value; }
};

struct CanvasElement {
    explicit CanvasElement(ElementKind kind) : Kind(kind) {}
    ElementKind Kind;
    double Left = 0;
    double Top = 0;
    std::optional<double> Width;
    std::optional<double> Height;
    double Opacity = 1;
    // Degrees clockwise on the screen, about (CenterX, CenterY) in the element's own pixels.
    bool HasRotation = false;
    double Angle = 0;
    double CenterX = 0;
    double CenterY = 0;
    QBrush Fill{Qt::NoBrush};
    QBrush Stroke{Qt::NoBrush};
    double Thickness = 1;
    QPointF P1, P2;   // a line's ends
    QPolygonF Points; // a polygon's points, relative to Left/Top
    QString Text;
    double FontSize = 11;
    TextAcross Across = TextAcross::Left;
    TextDown Down = TextDown::Stretch;
    // A control: its kind, caption or header (Text), colours (Fill behind,
    // Stroke for the caption), a slider's range and value.
    ControlKind Control = ControlKind::Button;
    double Minimum = 0;
    double Maximum = 255;
    double Value = 0;
    bool Vertical = false;
    std::weak_ptr<CanvasControlHandler> Handler;
};

using CanvasElementPtr = std::shared_ptr<CanvasElement>;

class CanvasModel {
public:
    double Width = 300;
    double Height = 200;
    QBrush Background{Qt::NoBrush};

    void Append(const CanvasElementPtr& element)
    {
        elements.push_back(element);
        ++revision;
    }
    void Clear()
    {
        elements.clear();
        ++revision;
        ++clears;
    }
    const std::vector<CanvasElementPtr>& Elements() const { return elements; }
    // Bumped by every append or clear; views rebuild when it moves.
    quint64 Revision() const { return revision; }
    // Bumped by every clear; views that follow appends start over when it moves.
    quint64 Clears() const { return clears; }

private:
    std::vector<CanvasElementPtr> elements;
    quint64 revision = 0;
    quint64 clears = 0;
};

using CanvasModelPtr = std::shared_ptr<CanvasModel>;

// Paints every element but controls (they are widgets); elements with a
// non-finite number are skipped.
void PaintCanvas(QPainter& painter, const CanvasModel& model);
void PaintElement(QPainter& painter, const CanvasElement& element);
void PaintElements(QPainter& painter, const std::vector<CanvasElementPtr>& elements);
// The point about which an element turns, in canvas pixels.
QPointF RotationCentre(const CanvasElement& element, double cxd, double cyd);

} // namespace DuDuzod::Graphics
