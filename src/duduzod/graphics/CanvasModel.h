#pragma once
// The retained canvas of a graphics window: elements in drawing order, only
// appended or cleared all at once. Kept apart from any widget so a window's
// object can go on drawing after its widget has gone.
#include <QBrush>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace DuDuzod::Graphics {

enum class ElementKind { Line, Rectangle, Ellipse, Polygon, Text, Control };

// Across: Left, Center, Right, Justify. Down: Top, Center, Bottom (Stretch reads as Top).
enum class TextAcross { Left, Center, Right, Justify };
enum class TextDown { Top, Center, Bottom, Stretch };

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
    QPointer<QWidget> Control; // a control element's widget, when it has one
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
    }
    const std::vector<CanvasElementPtr>& Elements() const { return elements; }
    // Bumped by every append or clear; views rebuild when it moves.
    quint64 Revision() const { return revision; }

private:
    std::vector<CanvasElementPtr> elements;
    quint64 revision = 0;
};

using CanvasModelPtr = std::shared_ptr<CanvasModel>;

// Paints every element but controls (they are widgets); elements with a
// non-finite number are skipped.
void PaintCanvas(QPainter& painter, const CanvasModel& model);
void PaintElement(QPainter& painter, const CanvasElement& element);
// The point about which an element turns, in canvas pixels.
QPointF RotationCentre(const CanvasElement& element, double cxd, double cyd);

} // namespace DuDuzod::Graphics
