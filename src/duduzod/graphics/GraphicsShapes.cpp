/*
 * Keeps drawn shapes as objects whose properties and methods a program can go on using once they
 * are on the canvas. A shape converts program coordinates to pixels through the state it was drawn
 * in and writes the result to a canvas element, which it also appends to the canvas model. Writing
 * a position changes the stored coordinates first and then places the element again, while
 * colours, text and opacity go straight to the element. Property names a derived kind does not
 * handle fall through to the rectangle base, and method calls are looked up in a table. A
 * constructor has to make the element before it can place and append it.
 */
#include "duduzod/graphics/GraphicsShapes.h"

#include "duduzod/core/IExpression.h"
#include "duduzod/graphics/ScreenColors.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValueList.h"

#include <algorithm>
#include <cmath>

namespace DuDuzod::Graphics {

namespace {
constexpr double TwoPi = 6.283185307179586;

QvValuePtr Num(double v)
{
    return std::make_shared<QvValue>(v);
}
} // namespace

// A number is read as an integer colour and anything else through its string form, so a program
// may give either.
QBrush BrushOfValue(const QvValue& value)
{
    if (value.CurrentType() == QvValue::ValueType::IsDouble)
        return ToBrush(QvColor(int(value.AsInt())));
    return ToBrush(QvColor(value.AsString()));
}

// Makes no element itself: a derived constructor calls MakeElement and only then Place, which
// writes through fe. Data starts as the number 0, so it can be read before the program has set it.
GraphicsPrimitiveRectangleShape::GraphicsPrimitiveRectangleShape(CanvasModelPtr canvas, GraphicsStatePtr state_,
                                                                 double H_, double W_, double x1_, double y1_,
                                                                 double x2_, double y2_)
    : uiCanvas(std::move(canvas)), x1(x1_), x2(x2_), y1(y1_), y2(y2_), h(H_), w(W_), state(std::move(state_)),
      data(Num(0))
{}

// A styled element takes its line width and brushes from the state at this moment. It also sets
// isShape, which SetValue tests before it lets a program change Fill or Stroke.
void GraphicsPrimitiveRectangleShape::MakeElement(ElementKind kind, bool styled)
{
    fe = std::make_shared<CanvasElement>(kind);
    if (styled) {
        fe->Thickness = state->BrushWidth;
        fe->Fill = state->Fill;
        fe->Stroke = state->Stroke;
        isShape = true;
    }
}

// The element wants its top-left pixel, and the mirrored y axis swaps top and bottom, hence the
// minimum and the absolute size. On a 200 pixel canvas map, y from 50 to 80 becomes pixels 150 and
// 120, so Top is 120 and Height 30.
void GraphicsPrimitiveRectangleShape::Place(bool withSize)
{
    const double px1 = state->XY2X(x1, y1, h, w);
    const double px2 = state->XY2X(x2, y2, h, w);
    const double py1 = state->XY2Y(x1, y1, h, w);
    const double py2 = state->XY2Y(x2, y2, h, w);
    fe->Left = std::min(px1, px2);
    fe->Top = std::min(py1, py2);
    if (withSize) {
        fe->Width = std::abs(px2 - px1);
        fe->Height = std::abs(py2 - py1);
    }
}

// X1, Y1, CX and CY move the shape and keep its size, while X2 and Y2 move one corner and so
// resize it. With X1 = 10 and X2 = 30, setting X1 to 50 carries X2 to 70; setting X2 to 60 after
// that leaves a width of 10.
void GraphicsPrimitiveRectangleShape::SetXOrY(const QString& name, const QvValue& value)
{
    const double v = value.AsDouble();
    if (name == QLatin1String("X1")) {
        // The far corner goes first, because the width has to be taken from the old x1.
        x2 = v + (x2 - x1);
        x1 = v;
    } else if (name == QLatin1String("Y1")) {
        y2 = v + (y2 - y1);
        y1 = v;
    } else if (name == QLatin1String("X2")) {
        x2 = v;
    } else if (name == QLatin1String("Y2")) {
        y2 = v;
    } else if (name == QLatin1String("CX")) {
        // This local w is the shape's own width and hides the member w that Place hands to the
        // map. Corners 10 and 30 with a new centre of 50 become 40 and 60.
        const double w = x2 - x1;
        x1 = v - w * 0.5;
        x2 = x1 + w;
    } else if (name == QLatin1String("CY")) {
        const double h = y2 - y1;
        y1 = v - h * 0.5;
        y2 = y1 + h;
    } else {
        return;
    }
    // Only X2 and Y2 change the extent, so a plain move leaves the element's Width and Height as
    // they are.
    Place(name == QLatin1String("X2") || name == QLatin1String("Y2"));
}

QvValuePtr GraphicsPrimitiveRectangleShape::GetValue(const QString& name)
{
    if (name == QLatin1String("X1"))
        return Num(x1);
    if (name == QLatin1String("Y1"))
        return Num(y1);
    if (name == QLatin1String("X2"))
        return Num(x2);
    if (name == QLatin1String("Y2"))
        return Num(y2);
    if (name == QLatin1String("CX"))
        return Num((x1 + x2) * 0.5);
    if (name == QLatin1String("CY"))
        return Num((y1 + y2) * 0.5);
    if (name == QLatin1String("CXD"))
        return Num(cxd);
    if (name == QLatin1String("CYD"))
        return Num(cyd);
    // H and W keep their sign: they are negative when the second corner has the smaller
    // coordinate, unlike the element's Height and Width, which are absolute.
    if (name == QLatin1String("H"))
        return Num(y2 - y1);
    if (name == QLatin1String("W"))
        return Num(x2 - x1);
    if (name == QLatin1String("Opacity"))
        return Num(fe ? fe->Opacity : std::nan(""));
    if (name == QLatin1String("Data"))
        return data;
    if (name == QLatin1String("Name"))
        return std::make_shared<QvValue>(PreferredName());
    if (name == QLatin1String("Methods"))
        return std::make_shared<QvValue>(Methods().Text());
    return QvValue::MakeNoSuchProperty(this, name, QvValue::NO_SUCH_PROPERTY);
}

// Names not listed here are ignored without an error, which includes H and W, as they follow from
// the corners. Fill, Stroke and Rotate can be set, but GetValue has no branch for them.
void GraphicsPrimitiveRectangleShape::SetValue(const QString& name, const QvValue& value)
{
    if (name.isEmpty())
        return;
    if (name == QLatin1String("X1") || name == QLatin1String("Y1") || name == QLatin1String("X2") ||
        name == QLatin1String("Y2") || name == QLatin1String("CX") || name == QLatin1String("CY")) {
        SetXOrY(name, value);
    } else if (name == QLatin1String("CXD")) {
        cxd = value.AsDouble();
    } else if (name == QLatin1String("CYD")) {
        cyd = value.AsDouble();
    } else if (name == QLatin1String("Opacity")) {
        if (fe)
            fe->Opacity = value.AsDouble();
    } else if (name == QLatin1String("Data")) {
        // Held in a QvValue of the shape's own, since the reference passed in need not outlive the
        // call.
        data = std::make_shared<QvValue>(value);
    } else if (name == QLatin1String("Fill")) {
        if (isShape && fe)
            fe->Fill = BrushOfValue(value);
    } else if (name == QLatin1String("Stroke")) {
        if (isShape && fe)
            fe->Stroke = BrushOfValue(value);
    } else if (name == QLatin1String("Rotate")) {
        DoRotate(value.AsDouble());
    }
}

// Takes radians and stores degrees, so a quarter turn of about 1.5708 becomes -90. The new angle
// replaces the old one and is not added to it.
void GraphicsPrimitiveRectangleShape::DoRotate(double r)
{
    if (!fe)
        return;
    // A positive angle turns counterclockwise on the screen.
    fe->Angle = -(r * 360) / TwoPi;
    fe->HasRotation = true;
    // CXD and CYD enter the rotation at this point; setting them merely stores the numbers, so a
    // program sets them before Rotate.
    const QPointF c = RotationCentre(*fe, cxd, cyd);
    fe->CenterX = c.x();
    fe->CenterY = c.y();
}

QStringList GraphicsPrimitiveRectangleShape::GetNames()
{
    return {QStringLiteral("Data"),   QStringLiteral("CX"), QStringLiteral("CY"), QStringLiteral("CXD"),
            QStringLiteral("CYD"),    QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("X2"),
            QStringLiteral("Y2"),     QStringLiteral("H"),  QStringLiteral("W"),  QStringLiteral("Opacity"),
            QStringLiteral("Methods")};
}

namespace {
using ShapeTable = MethodTable<GraphicsPrimitiveRectangleShape>;

// The methods every kind has.
void AddShapeMethods(ShapeTable& t)
{
    t.Add(QStringLiteral("Intersect"),
          [](GraphicsPrimitiveRectangleShape& shape, QvRunContext& context, const QvArgList& ArgList, QvValue& Retval) {
              if (!QvObjectUtilities::CheckArgs(1, 1, QStringLiteral("Intersect"), ArgList, Retval))
                  return RunStatus::ErrorStop;
              const QvValue arg = ArgList[0] ? ArgList[0]->EvalAsync(context) : QvValue();
              // All kinds in this file derive from the rectangle base and pass this cast. A value
              // without an object gives null and takes the error path, where the error sits in the
              // result and the status stays OK, unlike a wrong argument count.
              auto* other = dynamic_cast<GraphicsPrimitiveRectangleShape*>(arg.ObjectValue.get());
              if (!other) {
                  Retval.SetError(1, QStringLiteral("argument is not a rectangle"));
                  return RunStatus::OK;
              }
              // Boxes as they stand on screen, whichever corner was given first.
              auto overlaps = [](double a1, double a2, double b1, double b2) {
                  // Strict comparisons, so boxes that merely touch do not intersect: 0 to 10
                  // against 10 to 20 gives 0, against 9 to 20 it gives 1.
                  return std::max(b1, b2) > std::min(a1, a2) && std::max(a1, a2) > std::min(b1, b2);
              };
              const bool overlap = overlaps(shape.X1(), shape.X2(), other->X1(), other->X2()) &&
                                   overlaps(shape.Y1(), shape.Y2(), other->Y1(), other->Y2());
              Retval = QvValue(overlap ? 1.0 : 0.0);
              return RunStatus::OK;
          });
    t.Add(QStringLiteral("ToString"),
          [](GraphicsPrimitiveRectangleShape& shape, QvRunContext&, const QvArgList&, QvValue& Retval) {
              Retval = QvValue(QStringLiteral("Object ") + shape.PreferredName());
              return RunStatus::OK;
          });
}
} // namespace

// Built on the first call and then shared between shapes, so an entry must work on the shape
// passed to it and keep nothing of a single one.
const MethodTable<GraphicsPrimitiveRectangleShape>& GraphicsPrimitiveRectangleShape::Methods() const
{
    static const ShapeTable table = [] {
        ShapeTable t;
        AddShapeMethods(t);
        return t;
    }();
    return table;
}

RunStatus GraphicsPrimitiveRectangleShape::RunAsync(QvRunContext& context, const QString& name,
                                                    const QvArgList& ArgList, QvValue& Retval)
{
    RunStatus status = RunStatus::OK;
    // Run tells by its result whether it handled the name and passes the method's own outcome back
    // in status. An unknown name leaves its error in Retval and answers ErrorContinue.
    if (Methods().Run(*this, name, context, ArgList, Retval, status))
        return status;
    QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
    return RunStatus::ErrorContinue;
}

// Rectangle

GraphicsPrimitiveRectangle::GraphicsPrimitiveRectangle(CanvasModelPtr canvas, GraphicsStatePtr state_, double H_,
                                                       double W_, double x1_, double y1_, double x2_, double y2_)
    : GraphicsPrimitiveRectangleShape(std::move(canvas), std::move(state_), H_, W_, x1_, y1_, x2_, y2_)
{
    // The order matters: Place needs the element from MakeElement, and appending last gives the
    // canvas an element that is already styled and placed.
    MakeElement(ElementKind::Rectangle, true);
    Place(true);
    uiCanvas->Append(fe);
}

// Ellipse

GraphicsPrimitiveEllipse::GraphicsPrimitiveEllipse(CanvasModelPtr canvas, GraphicsStatePtr state_, double H_, double W_,
                                                   double x1_, double y1_, double x2_, double y2_)
    : GraphicsPrimitiveRectangleShape(std::move(canvas), std::move(state_), H_, W_, x1_, y1_, x2_, y2_)
{
    MakeElement(ElementKind::Ellipse, true);
    Place(true);
    uiCanvas->Append(fe);
}

QvValuePtr GraphicsPrimitiveEllipse::GetValue(const QString& name)
{
    // The mean of the two half-axes, so a box of 20 by 10 reads as (10 + 5) / 2 = 7.5.
    if (name == QLatin1String("Radius"))
        return Num(((x2 - x1) * 0.5 + (y2 - y1) * 0.5) * 0.5);
    return GraphicsPrimitiveRectangleShape::GetValue(name);
}

// Setting Radius keeps the centre and makes both half-axes equal, which is a circle in program
// units; on screen it is round only if both axes scale alike.
void GraphicsPrimitiveEllipse::SetValue(const QString& name, const QvValue& value)
{
    if (name != QLatin1String("Radius")) {
        GraphicsPrimitiveRectangleShape::SetValue(name, value);
        return;
    }
    const double r = value.AsDouble();
    // The centre has to be read before X1 is set, because that carries x2 along. With corners 30
    // and 70 and a radius of 10 the centre is 50, X1 = 40 moves x2 to 80, and X2 = 60 then sets
    // the right width. The y axis goes the same way.
    const double cx = (x1 + x2) * 0.5;
    SetXOrY(QStringLiteral("X1"), QvValue(cx - r));
    SetXOrY(QStringLiteral("X2"), QvValue(cx + r));
    const double cy = (y1 + y2) * 0.5;
    SetXOrY(QStringLiteral("Y1"), QvValue(cy - r));
    SetXOrY(QStringLiteral("Y2"), QvValue(cy + r));
}

QStringList GraphicsPrimitiveEllipse::GetNames()
{
    return QStringList{QStringLiteral("Radius")} + GraphicsPrimitiveRectangleShape::GetNames();
}

// Text

GraphicsPrimitiveText::GraphicsPrimitiveText(CanvasModelPtr canvas, GraphicsStatePtr state_, double H_, double W_,
                                             double x1_, double y1_, double x2_, double y2_, const QString& text,
                                             double size)
    : GraphicsPrimitiveRectangleShape(std::move(canvas), std::move(state_), H_, W_, x1_, y1_, x2_, y2_)
{
    // Made unstyled, so the state's stroke and line width are not copied; the fill, which colours
    // the letters, is set by hand below.
    MakeElement(ElementKind::Text, false);
    Place(true);
    fe->Text = text;
    fe->FontSize = size;
    fe->Fill = state->Fill;
    uiCanvas->Append(fe);
}

QvValuePtr GraphicsPrimitiveText::GetValue(const QString& name)
{
    // The element holds the text and the font size, and the shape has no copy that would need to
    // be kept in step.
    if (name == QLatin1String("Text"))
        return std::make_shared<QvValue>(fe->Text);
    if (name == QLatin1String("FontSize"))
        return Num(fe->FontSize);
    return GraphicsPrimitiveRectangleShape::GetValue(name);
}

void GraphicsPrimitiveText::SetValue(const QString& name, const QvValue& value)
{
    if (name == QLatin1String("Text")) {
        fe->Text = value.AsString();
    } else if (name == QLatin1String("FontSize")) {
        fe->FontSize = value.AsDouble();
    } else if (name == QLatin1String("Alignment")) {
        const QString a = value.AsString();
        // The code is two capital letters, across and then down: "RT" means right and top. Another
        // length leaves the alignment alone, while an unknown letter falls back to left or to the
        // vertical centre.
        if (a.size() != 2)
            return;
        const QChar across = a[0];
        fe->Across = across == QLatin1Char('C')   ? TextAcross::Center
                     : across == QLatin1Char('R') ? TextAcross::Right
                     : across == QLatin1Char('S') ? TextAcross::Justify
                                                  : TextAcross::Left;
        const QChar down = a[1];
        fe->Down = down == QLatin1Char('T')   ? TextDown::Top
                   : down == QLatin1Char('B') ? TextDown::Bottom
                   : down == QLatin1Char('S') ? TextDown::Stretch
                                              : TextDown::Center;
    } else {
        GraphicsPrimitiveRectangleShape::SetValue(name, value);
    }
}

QStringList GraphicsPrimitiveText::GetNames()
{
    return QStringList{QStringLiteral("FontSize"), QStringLiteral("Text")} +
           GraphicsPrimitiveRectangleShape::GetNames();
}

// Polygon

GraphicsPrimitivePolygon::GraphicsPrimitivePolygon(CanvasModelPtr canvas, GraphicsStatePtr state_, double H_, double W_)
    : GraphicsPrimitiveRectangleShape(std::move(canvas), std::move(state_), H_, W_, 0, 0, W_, H_)
{
    // Place is not called, because the outline comes later from AddPoints or SetPoints. The base
    // gets the corners 0, 0 and W_, H_, so its coordinate properties have values before there are
    // any points.
    MakeElement(ElementKind::Polygon, true);
    uiCanvas->Append(fe);
}

const MethodTable<GraphicsPrimitiveRectangleShape>& GraphicsPrimitivePolygon::Methods() const
{
    static const ShapeTable table = [] {
        ShapeTable t;
        // One body serves both names. The flag is captured by value because the entries outlive
        // this loop.
        for (const bool add : {true, false})
            t.Add(add ? QStringLiteral("AddPoints") : QStringLiteral("SetPoints"),
                  [add](GraphicsPrimitiveRectangleShape& shape, QvRunContext& context, const QvArgList& ArgList,
                        QvValue&) {
                      // The table belongs to the polygon, so the shape handed in is taken to be
                      // one without a test.
                      return static_cast<GraphicsPrimitivePolygon&>(shape).Points(add, context, ArgList);
                  });
        AddShapeMethods(t);
        return t;
    }();
    return table;
}

// Accepts either one list of alternating x and y or the same numbers as separate arguments. A last
// value without a partner is dropped, so five arguments give two points. SetPoints without
// arguments, or with a single one that is not a list, empties the polygon; AddPoints then leaves
// it unchanged.
RunStatus GraphicsPrimitivePolygon::Points(bool add, QvRunContext& context, const QvArgList& ArgList)
{
    QPolygonF points = add ? fe->Points : QPolygonF();
    // Points are stored as pixels, converted with the map as it is during the call, so a later
    // change of the map does not move them.
    auto append = [&](double x, double y) { points.append(QPointF(state->XY2X(x, y, h, w), state->XY2Y(x, y, h, w))); };
    if (ArgList.size() == 1) {
        const QvValue v = ArgList[0] ? ArgList[0]->EvalAsync(context) : QvValue();
        if (auto list = v.AsArray()) {
            const auto& data = list->data();
            // A missing entry counts as NaN and is not skipped, which keeps the pairs after it in
            // step.
            for (qsizetype i = 0; i + 1 < qsizetype(data.size()); i += 2)
                append(data[i] ? data[i]->AsDouble() : std::nan(""),
                       data[i + 1] ? data[i + 1]->AsDouble() : std::nan(""));
        }
    } else {
        for (qsizetype i = 0; i + 1 < ArgList.size(); i += 2) {
            const double x = ArgList[i] ? ArgList[i]->EvalAsync(context).AsDouble() : std::nan("");
            const double y = ArgList[i + 1] ? ArgList[i + 1]->EvalAsync(context).AsDouble() : std::nan("");
            append(x, y);
        }
    }
    // Assigned once all arguments are evaluated, so a half-read list never reaches the element.
    fe->Points = points;
    return RunStatus::OK;
}

// Arc

GraphicsPrimitiveArc::GraphicsPrimitiveArc(CanvasModelPtr canvas, GraphicsStatePtr state_, double H_, double W_,
                                           double cx, double cy, double innerR, double outerR, double ang1, double ang2)
    : GraphicsPrimitiveRectangleShape(std::move(canvas), std::move(state_), H_, W_, cx - outerR, cy - outerR,
                                      cx + outerR, cy + outerR),
      CX(cx), CY(cy), InnerR(innerR), OuterR(outerR), Ang1(ang1), Ang2(ang2)
{
    // Raise Ang2 by whole turns at once: a loop of single turns never ends on huge angles.
    if (std::isfinite(Ang1) && std::isfinite(Ang2) && Ang1 > Ang2) {
        // With Ang1 = 7 and Ang2 = 0 the quotient is about 1.11, so two turns are added and Ang2
        // becomes about 12.57.
        Ang2 += std::ceil((Ang1 - Ang2) / TwoPi) * TwoPi;
        // Rounding can leave the sum just under Ang1, which one more turn makes up for. Where the
        // numbers are so large that a turn is lost in rounding, equal angles end the matter with
        // an empty outline.
        if (Ang1 > Ang2)
            Ang2 += TwoPi;
        if (Ang1 > Ang2) // beyond the precision of a turn
            Ang2 = Ang1;
    }
    // The base received the box around the full outer circle as its corners; the outline itself
    // comes from the centre, the radii and the angles.
    MakeElement(ElementKind::Polygon, true);
    Rebuild();
    uiCanvas->Append(fe);
}

// Walks the inner edge from Ang1 to Ang2 and the outer edge back, which closes a ring segment
// without crossing lines; an inner radius of 0 gives a pie slice. Angles that are equal or not
// finite give no points.
QPolygonF GraphicsPrimitiveArc::Outline() const
{
    QPolygonF points;
    if (!std::isfinite(Ang1) || !std::isfinite(Ang2))
        return points;
    // Ten steps per radian: a quarter turn spans about 15.7 and gets 16 points on each edge, 32 in
    // all. The cap is tested before the conversion to int, as a double too large for an int must
    // not be converted.
    const double span = std::abs(Ang2 - Ang1) * 10;
    const int n = span >= MaxSteps ? MaxSteps : int(std::ceil(span));
    if (n < 1)
        return points;
    points.reserve(2 * n);
    // Dividing by n - 1 puts the last point on Ang2 itself; a single step uses Ang1, since the
    // divisor would be 0.
    auto angle = [&](int i) { return n == 1 ? Ang1 : Ang1 + (Ang2 - Ang1) / (n - 1) * i; };
    auto at = [&](double r, double a) {
        const double x = CX + r * std::cos(a);
        const double y = CY + r * std::sin(a);
        return QPointF(state->XY2X(x, y, h, w), state->XY2Y(x, y, h, w));
    };
    for (int i = 0; i < n; ++i)
        points.append(at(InnerR, angle(i)));
    for (int i = n - 1; i >= 0; --i)
        points.append(at(OuterR, angle(i)));
    return points;
}

QvValuePtr GraphicsPrimitiveArc::GetValue(const QString& name)
{
    // CX and CY come from the arc's own fields and are tested ahead of the base, which would work
    // them out from the corners.
    if (name == QLatin1String("CX"))
        return Num(CX);
    if (name == QLatin1String("CY"))
        return Num(CY);
    if (name == QLatin1String("InnerR"))
        return Num(InnerR);
    if (name == QLatin1String("OuterR"))
        return Num(OuterR);
    if (name == QLatin1String("Ang1"))
        return Num(Ang1);
    if (name == QLatin1String("Ang2"))
        return Num(Ang2);
    return GraphicsPrimitiveRectangleShape::GetValue(name);
}

// Angles are stored as given here, without the whole turns the constructor adds. Outline takes the
// absolute span for its step count and a signed step, so it can also run from a larger Ang1 down
// to Ang2.
void GraphicsPrimitiveArc::SetValue(const QString& name, const QvValue& value)
{
    const double v = value.AsDouble();
    if (name == QLatin1String("CX"))
        CX = v;
    else if (name == QLatin1String("CY"))
        CY = v;
    else if (name == QLatin1String("InnerR"))
        InnerR = v;
    else if (name == QLatin1String("OuterR"))
        OuterR = v;
    else if (name == QLatin1String("Ang1"))
        Ang1 = v;
    else if (name == QLatin1String("Ang2"))
        Ang2 = v;
    else
        GraphicsPrimitiveRectangleShape::SetValue(name, value);
    // Called after any name, also one the base has handled, so the branches above need only store
    // their field.
    Rebuild();
}

QStringList GraphicsPrimitiveArc::GetNames()
{
    return QStringList{QStringLiteral("Methods"), QStringLiteral("CX"),     QStringLiteral("CY"),
                       QStringLiteral("InnerR"),  QStringLiteral("OuterR"), QStringLiteral("Ang1"),
                       QStringLiteral("Ang2")} +
           GraphicsPrimitiveRectangleShape::GetNames();
}

} // namespace DuDuzod::Graphics
