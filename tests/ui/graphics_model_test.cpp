/*
 * Checks canvas drawing from coordinate conversion up to painted pixels. User coordinates, with y
 * upwards, pass through the map of the current graphics state and end as pixel positions, with y
 * downwards, in elements of a canvas model, which is then painted onto an image or by a widget.
 * One fixture builds shapes directly on a small model; another drives a whole graphics window by
 * method name, as a program would. Shapes take their brushes from the state when they are made, so
 * the tests set colours first. The last test swaps the process-wide window maker and culture and
 * puts them back at its end.
 */
#include "duduzod/graphics/CanvasModel.h"
#include "duduzod/graphics/GraphicsControl.h"
#include "duduzod/graphics/GraphicsMap.h"
#include "duduzod/graphics/GraphicsShapes.h"
#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvValueList.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/rtl/RunTimeLibrary.h"
#include "duduzod/rtl/ScreenValues.h"
#include "duduzod/statements/TextConsole.h"
#include "platform/NumberFormat.h"

#include <QImage>
#include <QTest>
#include <QPainter>
#include <gtest/gtest.h>

#include <array>

using namespace DuDuzod;
using namespace DuDuzod::Graphics;

namespace {

// Angles are given in radians, so a quarter turn is written TwoPi / 4.
constexpr double TwoPi = 6.283185307179586;

// Method arguments are passed as expressions, not values, so plain numbers must be wrapped as
// constants.
IExpressionPtr N(double v)
{
    return std::make_shared<NumericConstant>(v);
}

double Read(IObjectValue& o, const char* name)
{
    return o.GetValue(QString::fromLatin1(name))->AsDouble();
}
void Write(IObjectValue& o, const char* name, double v)
{
    o.SetValue(QString::fromLatin1(name), QvValue(v));
}

// Runs one method in a fresh context that has no program run attached. That is enough for drawing;
// tests that look at queued callbacks build their own context with a live run.
RunStatus Invoke(IObjectValue& o, const char* method, QvArgList args, QvValue* result = nullptr)
{
    QvRunContext context;
    QvValue r;
    const RunStatus s = o.RunAsync(context, QString::fromLatin1(method), args, r);
    // The result is handed over whatever the status is, because errors carry their text and number
    // in the value.
    if (result)
        *result = r;
    return s;
}

// The sizes go in as height, then width: ForCanvas(100, 200) belongs to a model 200 wide and 100
// high. Swapping them would still compile but would shift the expected pixels.
struct Canvas {
    // A 200 x 100 canvas with its pixel map: one unit a pixel, y upwards.
    CanvasModelPtr model = std::make_shared<CanvasModel>();
    GraphicsStatePtr state = GraphicsState::ForCanvas(100, 200);
    Canvas()
    {
        model->Width = 200;
        model->Height = 100;
    }
    // The shape adds its element to the model by itself, so calling this is enough to have the
    // rectangle painted, even when the returned pointer is dropped.
    std::shared_ptr<GraphicsPrimitiveRectangle> Rect(double x1, double y1, double x2, double y2)
    {
        return std::make_shared<GraphicsPrimitiveRectangle>(model, state, 100, 200, x1, y1, x2, y2);
    }
};

} // namespace

// Traces a point through scale, pixel range and the turning over of y. With the scale -1..1 on 200
// x 100, the origin lands in the middle at (100, 50).
TEST(GraphicsMaps, WorkedExampleAndPadding)
{
    auto map = GraphicsMap::ForCanvas(100, 200);
    EXPECT_DOUBLE_EQ(map->XY2X(0, 0), 0);
    EXPECT_DOUBLE_EQ(map->XY2Y(0, 0), 100);
    EXPECT_DOUBLE_EQ(map->XY2X(200, 100), 200);
    EXPECT_DOUBLE_EQ(map->XY2Y(200, 100), 0);
    map->SetMap(-1, -1, 1, 1);
    EXPECT_DOUBLE_EQ(map->XY2X(0, 0), 100);
    EXPECT_DOUBLE_EQ(map->XY2Y(0, 0), 50);
    // The window is given in pixels counted up from the bottom: y -1 maps to 10 above the bottom
    // edge, which is 100 - 10 = 90 from the top, and y 1 maps to 90 above it, which is 10 from the
    // top.
    map->SetMapWindow(10, 10, 190, 90);
    EXPECT_DOUBLE_EQ(map->XY2X(-1, -1), 10);
    EXPECT_DOUBLE_EQ(map->XY2Y(-1, -1), 90);
    EXPECT_DOUBLE_EQ(map->XY2X(1, 1), 190);
    EXPECT_DOUBLE_EQ(map->XY2Y(1, 1), 10);

    auto padded = GraphicsMap::ForCanvas(100, 200);
    // Padding shrinks the pixel range on both sides, so x 0..200 now runs over 10..190 while the
    // scale itself is unchanged.
    padded->SetPadding(10);
    EXPECT_DOUBLE_EQ(padded->XY2X(0, 0), 10);
    EXPECT_DOUBLE_EQ(padded->XY2X(200, 0), 190);
    EXPECT_DOUBLE_EQ(padded->XY2Y(0, 0), 90); // still counted up from the bottom edge
    EXPECT_DOUBLE_EQ(padded->XY2Y(0, 100), 10);
}

TEST(GraphicsMaps, DegenerateAndReversedScales)
{
    // With both scale ends 0, the input works as a fraction of the pixel range and is not clamped:
    // 0.5 gives 100 and 2 gives 400 on 0..200. With both ends 5 the input no longer counts: 0 and
    // 77 both give 5 * 200 = 1000.
    struct Case {
        double smin, smax, pmin, pmax, in, out;
    } cases[] = {
        {0, 0, 0, 200, 0.5, 100}, {0, 0, 0, 200, 2, 400},   // no scale: the value is a fraction
        {5, 5, 0, 200, 0, 1000},  {5, 5, 0, 200, 77, 1000}, // zero range: no division
        {10, 0, 0, 100, 10, 0},   {10, 0, 0, 100, 0, 100},  // reversed
    };
    for (const Case& c : cases) {
        GraphicsScaleMapLinear s;
        s.ScaleMin = c.smin;
        s.ScaleMax = c.smax;
        s.PixelMin = c.pmin;
        s.PixelMax = c.pmax;
        EXPECT_DOUBLE_EQ(s.Convert(c.in), c.out) << c.smin << ".." << c.smax << " at " << c.in;
    }
    // A map built by hand starts with no pixel height. Scale and pixels both run 0..100 here, so y
    // 25 stays 25 until a height of 100 turns it into 100 - 25 = 75.
    GraphicsMap flat;
    flat.YMap.ScaleMax = 100;
    flat.YMap.PixelMax = 100;
    EXPECT_DOUBLE_EQ(flat.XY2Y(0, 25), 25); // YPixelHeight 0 turns nothing over
    flat.YPixelHeight = 100;
    EXPECT_DOUBLE_EQ(flat.XY2Y(0, 25), 75);
    // NaN is treated like 0, so the result is not turned over and does not become NaN itself.
    flat.YPixelHeight = std::nan("");
    EXPECT_DOUBLE_EQ(flat.XY2Y(0, 25), 25);
}

// Push relies on states that can be changed apart from each other, so edits to the copy's map and
// options must leave the first state as it was.
TEST(GraphicsMaps, DupSeparatesMapAndOptionsButSharesBrushes)
{
    auto state = GraphicsState::ForCanvas(100, 200);
    state->Stroke = QBrush(Qt::red);
    auto copy = state->Dup();
    copy->Map->SetMap(-1, -1, 1, 1);
    copy->Options->YAxisMin = 0;
    EXPECT_DOUBLE_EQ(state->XY2X(100, 0), 100);
    EXPECT_DOUBLE_EQ(copy->XY2X(0, 0), 100);
    EXPECT_EQ(copy->Stroke, state->Stroke);
    // NaN marks an axis limit as not set, and YAxisMinValue then returns the fallback it is given,
    // here 3. The copy holds 0, which is a real limit and wins over the fallback.
    EXPECT_TRUE(std::isnan(state->Options->YAxisMin));
    EXPECT_DOUBLE_EQ(state->Options->YAxisMinValue(3), 3);
    EXPECT_DOUBLE_EQ(copy->Options->YAxisMinValue(3), 0);
    // A map put into a state is shared: changing it moves what the state converts.
    auto named = GraphicsMap::ForCanvas(100, 200);
    // The map is changed after it was assigned, so the test would fail if the state kept its own
    // copy. On the scale 0..2, x 1 lies halfway along 200 pixels, at 100.
    state->Map = named;
    named->SetMap(0, 0, 2, 1);
    EXPECT_DOUBLE_EQ(state->XY2X(1, 0), 100);
}

// The edges behave differently. Writing X1 moves the box and keeps its width, so 0..10 becomes
// 5..15; writing X2 moves that edge alone, so X2 = 5 leaves a width of 0.
TEST(GraphicsShapes, BoxEditsMoveAndResizeTheElement)
{
    Canvas c;
    auto r = c.Rect(0, 0, 10, 10);
    Write(*r, "X1", 5);
    EXPECT_EQ((std::array{r->X1(), r->Y1(), r->X2(), r->Y2()}), (std::array{5.0, 0.0, 15.0, 10.0}));
    EXPECT_DOUBLE_EQ(r->Element()->Left, 5);
    EXPECT_DOUBLE_EQ(*r->Element()->Width, 10);
    Write(*r, "X2", 5);
    EXPECT_DOUBLE_EQ(*r->Element()->Width, 0);
    EXPECT_DOUBLE_EQ(r->Element()->Top, 90);

    auto b = c.Rect(0, 0, 10, 4);
    EXPECT_DOUBLE_EQ(Read(*b, "CX"), 5);
    EXPECT_DOUBLE_EQ(Read(*b, "CY"), 2);
    // Writing the centre moves the box without resizing it: a width of 10 around 0 runs from -5 to
    // 5.
    Write(*b, "CX", 0);
    EXPECT_DOUBLE_EQ(b->X1(), -5);
    EXPECT_DOUBLE_EQ(b->X2(), 5);

    // Corners given in reverse keep their order in the shape, so W and H read as -10, while the
    // element gets the left and top edges and a positive size that can be painted.
    auto back = c.Rect(10, 10, 0, 0);
    EXPECT_DOUBLE_EQ(Read(*back, "W"), -10);
    EXPECT_DOUBLE_EQ(Read(*back, "H"), -10);
    EXPECT_DOUBLE_EQ(back->Element()->Left, 0);
    EXPECT_DOUBLE_EQ(back->Element()->Top, 90);
    EXPECT_DOUBLE_EQ(*back->Element()->Height, 10);

    // Ignored writes, errors for write-only names.
    for (const char* name : {"H", "W", "Name", "Methods", "Nope", ""})
        Write(*back, name, 99);
    EXPECT_DOUBLE_EQ(Read(*back, "W"), -10);
    // These names can be written but not read: reading one gives an error value that names the
    // object type and the property.
    for (const char* name : {"Fill", "Stroke", "Rotate"}) {
        const QvValuePtr v = back->GetValue(QString::fromLatin1(name));
        EXPECT_EQ(v->CurrentType(), QvValue::ValueType::IsError);
        EXPECT_EQ(v->StringValue, QStringLiteral("Object type Rectangle has no property ") + QString::fromLatin1(name));
    }
    EXPECT_EQ(back->GetNames().size(), 13);
    EXPECT_DOUBLE_EQ(Read(*back, "Data"), 0);
    // The three rectangles made in this test are all in the model, and the ignored writes added
    // nothing.
    EXPECT_EQ(c.model->Elements().size(), 3u);
}

// Boxes that merely share an edge do not intersect: 10..20 beside 0..10 gives 0, while an overlap
// of half a unit, as with -5..0.5, gives 1.
TEST(GraphicsShapes, IntersectIsStrictOnTheBoxesAsTheyStand)
{
    Canvas c;
    struct Case {
        double x1, y1, x2, y2, expected;
    } cases[] = {{10, 0, 20, 10, 0}, {5, 5, 15, 15, 1}, {0, 10, 10, 20, 0},    {-5, -5, 0.5, 0.5, 1}, {15, 15, 5, 5, 1},
                 {20, 10, 10, 0, 0}, {2, 5, 5, 2, 1},   {-5, 0.5, 0.5, -5, 1}, {10.5, 2, 12, 5, 0}};
    // Whichever corner comes first, the same box on screen gives the same answer.
    for (auto [x1, y1, x2, y2] : {std::array{0, 0, 10, 10}, {10, 10, 0, 0}, {0, 10, 10, 0}, {10, 0, 0, 10}}) {
        // Each of the four corner orders of the same box meets all nine others, some of them
        // reversed too, so 36 pairs check that signed widths do not leak into the answer.
        auto a = c.Rect(x1, y1, x2, y2);
        for (const Case& k : cases) {
            auto other = c.Rect(k.x1, k.y1, k.x2, k.y2);
            QvValue r;
            EXPECT_EQ(Invoke(*a, "Intersect", {std::make_shared<ObjectConstant>(IObjectValuePtr(other))}, &r),
                      RunStatus::OK);
            EXPECT_DOUBLE_EQ(r.AsDouble(), k.expected) << x1 << "," << y1 << " with " << k.x1 << "," << k.y1;
        }
    }
    auto a = c.Rect(0, 0, 10, 10);
    QvValue r;
    // Three kinds of failure are told apart: a wrong type of argument returns OK with an error
    // text as its value, a missing argument stops the run, and an unknown method lets it go on.
    EXPECT_EQ(Invoke(*a, "Intersect", {N(3)}, &r), RunStatus::OK);
    EXPECT_EQ(r.StringValue, QStringLiteral("argument is not a rectangle"));
    EXPECT_EQ(Invoke(*a, "Intersect", {}, &r), RunStatus::ErrorStop);
    EXPECT_EQ(Invoke(*a, "Frob", {}, &r), RunStatus::ErrorContinue);
    // ToString accepts a surplus argument.
    EXPECT_EQ(Invoke(*a, "ToString", {N(1)}, &r), RunStatus::OK);
    EXPECT_EQ(r.AsString(), QStringLiteral("Object Rectangle"));
}

// A quarter turn is stored as -90 degrees, because user angles run against the canvas's direction
// of turning. The centre is relative to the element's own box: half of 20 x 10 is (10, 5).
TEST(GraphicsShapes, RotateTakesTheCentreWhenWritten)
{
    Canvas c;
    auto r = c.Rect(0, 0, 20, 10);
    Write(*r, "Rotate", TwoPi / 4);
    EXPECT_DOUBLE_EQ(r->Element()->Angle, -90);
    EXPECT_DOUBLE_EQ(r->Element()->CenterX, 10);
    EXPECT_DOUBLE_EQ(r->Element()->CenterY, 5);
    // Writing CXD does not touch the element. The new centre is picked up by the next write to
    // Rotate, even one that sets the angle to 0.
    Write(*r, "CXD", 0);
    EXPECT_DOUBLE_EQ(r->Element()->CenterX, 10); // until the next Rotate
    Write(*r, "Rotate", 0);
    EXPECT_DOUBLE_EQ(r->Element()->CenterX, 0);

    // An unsized polygon turns about the box of its points.
    GraphicsPrimitivePolygon p(c.model, c.state, 100, 200);
    // The points become (10, 100), (30, 100) and (30, 60) in pixels, so the middle of their box is
    // (20, 80).
    Invoke(p, "SetPoints", {N(10), N(0), N(30), N(0), N(30), N(40)});
    Write(p, "Rotate", 1);
    EXPECT_DOUBLE_EQ(p.Element()->CenterX, 20);
    EXPECT_DOUBLE_EQ(p.Element()->CenterY, 80);
}

TEST(GraphicsShapes, CircleRadiusAndText)
{
    Canvas c;
    GraphicsPrimitiveEllipse circle(c.model, c.state, 100, 200, -5, -5, 5, 5);
    // A new radius keeps the centre: -5..5 around 0 becomes -2..2, and the element's width follows
    // as 4.
    Write(circle, "Radius", 2);
    EXPECT_EQ((std::array{circle.X1(), circle.Y1(), circle.X2(), circle.Y2()}), (std::array{-2.0, -2.0, 2.0, 2.0}));
    EXPECT_DOUBLE_EQ(Read(circle, "Radius"), 2);
    EXPECT_DOUBLE_EQ(*circle.Element()->Width, 4);
    // An oval reports the mean of its two half axes, here (4 + 2) / 2 = 3.
    GraphicsPrimitiveEllipse oval(c.model, c.state, 100, 200, -4, -2, 4, 2);
    EXPECT_DOUBLE_EQ(Read(oval, "Radius"), 3);
    EXPECT_EQ(oval.GetNames().first(), QStringLiteral("Radius"));

    // The fill must be set before the text is made, because the element takes its colour from the
    // state at construction. The later write of red is ignored, so green stays.
    c.state->Fill = QBrush(Qt::green);
    // A value's text is shown as it is: "\\n" in a literal became a line break at compile time.
    GraphicsPrimitiveText text(c.model, c.state, 100, 200, 0, 0, 50, 20, QStringLiteral("one\ntwo"), 12);
    EXPECT_EQ(text.GetValue(QStringLiteral("Text"))->AsString(), QStringLiteral("one\ntwo"));
    text.SetValue(QStringLiteral("Text"), QvValue(QStringLiteral("C:\\new")));
    EXPECT_EQ(text.GetValue(QStringLiteral("Text"))->AsString(), QStringLiteral("C:\\new"));
    EXPECT_EQ(text.Element()->Fill.color(), QColor(Qt::green));
    text.SetValue(QStringLiteral("Fill"), QvValue(QStringLiteral("red")));
    EXPECT_EQ(text.Element()->Fill.color(), QColor(Qt::green));
    EXPECT_EQ(text.GetValue(QStringLiteral("Alignment"))->CurrentType(), QvValue::ValueType::IsError);
    EXPECT_EQ(text.GetValue(QStringLiteral("Radius"))->CurrentType(), QvValue::ValueType::IsError);

    // The first letter sets the position across and the second the position down. Unknown letters
    // fall back to left and centre; as "SS" comes just before "xq", this also shows that the
    // previous alignment is not kept. A text of four letters falls back as well, although its
    // first two would be valid.
    struct Case {
        const char* letters;
        TextAcross across;
        TextDown down;
    } cases[] = {{"RB", TextAcross::Right, TextDown::Bottom}, {"CC", TextAcross::Center, TextDown::Center},
                 {"LT", TextAcross::Left, TextDown::Top},     {"SS", TextAcross::Justify, TextDown::Stretch},
                 {"xq", TextAcross::Left, TextDown::Center},  {"RBCC", TextAcross::Left, TextDown::Center}};
    for (const Case& k : cases) {
        text.SetValue(QStringLiteral("Alignment"), QvValue(QString::fromLatin1(k.letters)));
        EXPECT_EQ(text.Element()->Across, k.across) << k.letters;
        EXPECT_EQ(text.Element()->Down, k.down) << k.letters;
    }
}

TEST(GraphicsShapes, PolygonPoints)
{
    Canvas c;
    GraphicsPrimitivePolygon p(c.model, c.state, 100, 200);
    // Before it has points, a polygon reports the whole canvas as its box, hence 200 and 100.
    EXPECT_DOUBLE_EQ(Read(p, "X2"), 200);
    EXPECT_DOUBLE_EQ(Read(p, "Y2"), 100);
    Invoke(p, "SetPoints", {N(0), N(0), N(10), N(0), N(10), N(10)});
    ASSERT_EQ(p.Element()->Points.size(), 3);
    EXPECT_EQ(p.Element()->Points[2], QPointF(10, 90));
    // Numbers are taken in pairs and a leftover one is dropped, so three numbers leave one point.
    // SetPoints also replaces the three earlier points.
    Invoke(p, "SetPoints", {N(0), N(0), N(10)});
    EXPECT_EQ(p.Element()->Points.size(), 1);
    auto list = std::make_shared<QvValueList>();
    for (double v : {1, 2, 3, 4, 5, 6})
        list->data().append(std::make_shared<QvValue>(v));
    // A single list argument is unpacked: its six numbers make three points, added to the one
    // already there.
    Invoke(p, "AddPoints", {std::make_shared<ObjectConstant>(IObjectValuePtr(list))});
    EXPECT_EQ(p.Element()->Points.size(), 4);
    Invoke(p, "AddPoints", {N(7)});
    EXPECT_EQ(p.Element()->Points.size(), 4);
    // One lone number makes no point, but SetPoints still clears the old ones first, whereas
    // AddPoints with the same argument left the four as they were.
    Invoke(p, "SetPoints", {N(7)});
    EXPECT_EQ(p.Element()->Points.size(), 0);
    Invoke(p, "SetPoints", {});
    EXPECT_EQ(p.Element()->Points.size(), 0);
}

// An arc is stored as an outline with the same number of points on its inner and outer edge,
// roughly one for each 0.1 radian. A full turn of 6.283 gives 63 a side, and 3 to 1 + TwoPi, a
// span of 4.283, gives 43.
TEST(GraphicsShapes, ArcOutlines)
{
    Canvas c;
    struct Case {
        double a1, a2;
        int points;
        double storedA2;
    } cases[] = {
        {0, TwoPi, 126, TwoPi},    // a full turn: n = 63 a side
        {3, 1, 2 * 43, 1 + TwoPi}, // raised by one turn
        {0, 0.05, 2, 0.05},        // n = 1: Ang1 on both edges
        {0, 0, 0, 0},              // no span
        {0, 1e300, 2 * GraphicsPrimitiveArc::MaxSteps, 1e300},
        {0, std::nan(""), 0, std::nan("")},
    };
    for (const Case& k : cases) {
        GraphicsPrimitiveArc arc(c.model, c.state, 100, 200, 50, 50, 10, 20, k.a1, k.a2);
        EXPECT_EQ(arc.Element()->Points.size(), k.points) << k.a1 << " " << k.a2;
        // NaN is unequal to itself, so the stored angle needs a separate check.
        if (std::isnan(k.storedA2))
            EXPECT_TRUE(std::isnan(arc.Ang2));
        else
            EXPECT_DOUBLE_EQ(arc.Ang2, k.storedA2);
    }
    GraphicsPrimitiveArc one(c.model, c.state, 100, 200, 50, 50, 10, 20, 0, 0.05);
    // With the centre at (50, 50) and radii 10 and 20, angle 0 gives x 60 on the inner edge and x
    // 70 on the outer one. Y stays 50, as the centre is halfway up the canvas.
    EXPECT_EQ(one.Element()->Points[0], QPointF(60, 50));
    EXPECT_EQ(one.Element()->Points[1], QPointF(70, 50));

    // A huge first angle raises Ang2 in one step instead of hanging.
    GraphicsPrimitiveArc huge(c.model, c.state, 100, 200, 50, 50, 10, 20, 1e18, 0);
    // Near 1e18 neighbouring doubles are 128 apart, so adding a single turn there is lost in
    // rounding. The check therefore asks that Ang2 is not below Ang1 and not for an exact value.
    EXPECT_GE(huge.Ang2, huge.Ang1);

    GraphicsPrimitiveArc arc(c.model, c.state, 100, 200, 50, 50, 0, 20, 3, 1);
    // The constructor raises an Ang2 below Ang1 by a turn, but a later write is stored as given.
    // The span is then 2 radians backwards, which makes 20 points a side.
    Write(arc, "Ang2", 1);
    EXPECT_DOUBLE_EQ(arc.Ang2, 1);
    EXPECT_EQ(arc.Element()->Points.size(), 2 * 20);
    EXPECT_EQ(arc.Element()->Points[0], QPointF(50, 50)); // a pie slice's inner edge is the centre
    // The box of an arc comes from the outer radius: 50 - 20 = 30.
    EXPECT_DOUBLE_EQ(Read(arc, "X1"), 30);
    EXPECT_DOUBLE_EQ(Read(arc, "CX"), 50);
    EXPECT_EQ(arc.GetNames().size(), 7 + 13);
}

TEST(GraphicsPainting, RedLineAndFilledRectangleAtTheirPixels)
{
    Canvas c;
    c.state->Stroke = QBrush(Qt::red);
    c.state->Fill = QBrush(Qt::blue);
    auto line = std::make_shared<CanvasElement>(ElementKind::Line);
    line->Stroke = c.state->Stroke;
    line->Thickness = 2;
    line->P1 = QPointF(c.state->XY2X(10, 80), c.state->XY2Y(10, 80));
    line->P2 = QPointF(c.state->XY2X(190, 80), c.state->XY2Y(190, 80));
    // An element built by hand must be appended to the model explicitly, unlike the shapes, which
    // do this in their constructors.
    c.model->Append(line);
    c.Rect(50, 10, 100, 40);
    auto bad = c.Rect(0, 0, std::nan(""), 50); // stays in the model, not painted
    EXPECT_TRUE(std::isnan(Read(*bad, "X2")));

    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintCanvas(painter, *c.model);
    // The painter is ended before the pixels are read, so nothing is still drawing on the image.
    painter.end();
    // The line is 2 thick and centred on y 20, so row 20 is covered. Green is checked loosely,
    // leaving room for a blended edge.
    EXPECT_EQ(image.pixelColor(100, 20).red(), 255); // y 80 is 20 px from the top
    EXPECT_LT(image.pixelColor(100, 20).green(), 60);
    // User y 10..40 becomes rows 60..90, so row 75 is inside and row 50 is above.
    EXPECT_EQ(image.pixelColor(75, 75), QColor(Qt::blue));  // inside the rectangle
    EXPECT_EQ(image.pixelColor(75, 50), QColor(Qt::white)); // above it
    EXPECT_EQ(image.pixelColor(5, 95), QColor(Qt::white));
}

TEST(GraphicsPainting, NeighbouringLinesKeepTheirOwnPens)
{
    // Lines are drawn in runs; each must still take its own colour, width and fade.
    Canvas c;
    auto line = [&](double y, QColor colour, double thickness, double opacity) {
        auto e = std::make_shared<CanvasElement>(ElementKind::Line);
        e->Stroke = QBrush(colour);
        e->Thickness = thickness;
        e->Opacity = opacity;
        e->P1 = QPointF(10, y);
        e->P2 = QPointF(190, y);
        c.model->Append(e);
    };
    // The first two lines differ in thickness alone and the last two in opacity alone. A run that
    // looked at colour alone would join them and give one line the other's pen.
    line(20, Qt::red, 4, 1);
    line(40, Qt::red, 1, 1);
    line(60, Qt::blue, 4, 1);
    line(80, Qt::blue, 4, 0);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintCanvas(painter, *c.model);
    painter.end();
    EXPECT_EQ(image.pixelColor(100, 21), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100, 43), QColor(Qt::white)); // the thin line stays thin
    EXPECT_EQ(image.pixelColor(100, 61), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(100, 81), QColor(Qt::white)); // faded out
}

TEST(GraphicsPainting, TextStandsAlignedInItsBoxUnclipped)
{
    // The ink's box for each alignment of a text in the box x 50..150, y 20..80 (pixels).
    auto inkOf = [](const char* letters, const char* text) {
        // A new canvas for each call keeps the ink of one text out of the next measurement.
        Canvas c;
        c.state->Fill = QBrush(Qt::black);
        // The corner with y 80 comes first, and on a canvas 100 high it becomes row 20, the top of
        // the box.
        GraphicsPrimitiveText t(c.model, c.state, 100, 200, 50, 80, 150, 20, QString::fromLatin1(text), 12);
        t.SetValue(QStringLiteral("Alignment"), QvValue(QString::fromLatin1(letters)));
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintCanvas(painter, *c.model);
        painter.end();
        // The rectangle starts out null, and uniting a null rectangle with a pixel gives that
        // pixel, so no starting value needs special care. If nothing dark is found it stays empty,
        // which the caller tests for.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    struct Case {
        const char* letters;
        int across; // -1 at the left edge, 0 centred, 1 at the right edge
        int down;   // -1 at the top, 0 centred, 1 at the bottom
    } cases[] = {{"LT", -1, -1}, {"RB", 1, 1}, {"CC", 0, 0}, {"RT", 1, -1}, {"LB", -1, 1}};
    for (const Case& k : cases) {
        const QRect ink = inkOf(k.letters, "Mm");
        ASSERT_FALSE(ink.isEmpty()) << k.letters;
        const double midX = ink.center().x(), midY = ink.center().y();
        if (k.across < 0)
            EXPECT_LT(ink.left() - 50, 5) << k.letters;
        else if (k.across > 0)
            EXPECT_LT(150 - ink.right(), 5) << k.letters;
        else
            EXPECT_NEAR(midX, 100, 3) << k.letters;
        // The tolerance is wider than across the box (8 against 5), because a line of text keeps
        // room above its capitals and below its baseline that holds no ink.
        if (k.down < 0)
            EXPECT_LT(ink.top() - 20, 8) << k.letters;
        else if (k.down > 0)
            EXPECT_LT(80 - ink.bottom(), 8) << k.letters;
        else
            EXPECT_NEAR(midY, 50, 4) << k.letters;
        EXPECT_GE(ink.left(), 48) << k.letters;
        EXPECT_LE(ink.right(), 152) << k.letters;
    }
    // A word longer than the box runs on past its edge.
    EXPECT_GT(inkOf("LT", "MMMMMMMMMMMMMMMMMMMM").right(), 160);

    // Line breaks start new lines: the ink is taller and no wider than the longest line, and a block
    // centred down the box stays centred. ("\\n" written in a program's literal is a break by then; in a
    // value made at run time the two characters are text, and stay on the line.)
    const QRect one = inkOf("LT", "Mm");
    // One and a half line heights separate the two outcomes: text kept on one line stays below
    // that, and two lines exceed it.
    EXPECT_LT(inkOf("LT", "Mm\\nMm").height(), one.height() * 3 / 2);
    for (const char* text : {"Mm\nMm", "Mm\rMm", "Mm\r\nMm"}) {
        const QRect two = inkOf("LT", text);
        EXPECT_GT(two.height(), one.height() * 3 / 2) << text;
        EXPECT_LE(two.width(), one.width() + 1) << text;
        EXPECT_NEAR(inkOf("LC", text).center().y(), 50, 4) << text;
    }
    // If the pair counted as two breaks, an empty line would stand between the two rows and the
    // ink would be taller.
    EXPECT_EQ(inkOf("LT", "Mm\r\nMm").height(), inkOf("LT", "Mm\nMm").height()) << "a pair is one break";
}

namespace {

// Drives a window object directly, without a widget. Its canvas starts 300 wide and 200 high, so
// user y 10 is stored as pixel y 190.
struct Window {
    GraphicsControl g{GraphicsControl::GraphicsType::Window, std::nullopt, std::nullopt};
    QvValue result;
    // The value of the latest call stays in result and is overwritten by the next one, so a check
    // of it must follow its call directly.
    RunStatus Do(const char* method, std::initializer_list<double> args)
    {
        QvArgList list;
        for (double a : args)
            list.push_back(N(a));
        return Invoke(g, method, list, &result);
    }
    // Puts a name in front of the numbers, the argument order SetScale takes.
    QvArgList Named(const char* name, std::initializer_list<double> args)
    {
        QvArgList list{std::make_shared<StringConstant>(QString::fromLatin1(name))};
        for (double a : args)
            list.push_back(N(a));
        return list;
    }
    // The list must not be empty, since back() on an empty vector is undefined.
    const CanvasElement& Last() const { return *g.Canvas()->Elements().back(); }
};

} // namespace

// Each case starts with the pen at (1, 2), so a method that leaves it alone shows those numbers.
// Box shapes leave it at their second corner and circles at their centre. An arc leaves it at the
// centre plus the outer radius: 40 + 10 = 50 both ways.
TEST(GraphicsWindow, PenAfterEachMethod)
{
    struct Case {
        const char* method;
        std::vector<double> args;
        double penX, penY; // NaN: no position
    } cases[] = {
        {"Rectangle", {0, 0, 50, 20}, 50, 20},
        {"Circle", {40, 40, 10}, 40, 40},
        {"Ellipse", {40, 40, 10, 5}, 40, 40},
        {"Arc", {40, 40, 5, 10, 0, 1}, 50, 50},
        {"Line", {0, 0, 10, 10}, 10, 10},
        {"GoTo", {7, 8}, 7, 8},
        {"Polygon", {}, 1, 2},
        {"Push", {}, 1, 2},
        {"ClearGoTo", {}, std::nan(""), std::nan("")},
        {"Cls", {}, std::nan(""), std::nan("")},
        {"Clear", {}, 1, 2},
    };
    for (const Case& k : cases) {
        Window w;
        w.Do("GoTo", {1, 2});
        QvArgList list;
        for (double a : k.args)
            list.push_back(N(a));
        EXPECT_EQ(Invoke(w.g, k.method, list), RunStatus::OK) << k.method;
        // Equality with NaN fails by definition, so a missing position is checked with isnan.
        if (std::isnan(k.penX)) {
            EXPECT_TRUE(std::isnan(w.g.PenX()) && std::isnan(w.g.PenY())) << k.method;
        } else {
            EXPECT_DOUBLE_EQ(w.g.PenX(), k.penX) << k.method;
            EXPECT_DOUBLE_EQ(w.g.PenY(), k.penY) << k.method;
        }
    }
    // LineTo draws from the pen only when it has a position.
    Window w;
    w.Do("Line", {0, 0, 10, 10});
    w.Do("LineTo", {20, 0});
    EXPECT_EQ(w.g.Canvas()->Elements().size(), 2u);
    EXPECT_EQ(w.Last().P1, QPointF(10, 190));
    w.Do("Cls", {});
    // With no pen position this draws nothing, but it does set the pen to (5, 5). That is why the
    // LineTo after Clear has a starting point and adds its one line.
    w.Do("LineTo", {5, 5});
    EXPECT_EQ(w.g.Canvas()->Elements().size(), 0u);
    w.Do("Clear", {});
    w.Do("LineTo", {6, 6});
    EXPECT_EQ(w.g.Canvas()->Elements().size(), 1u); // Clear keeps the pen
    EXPECT_EQ(w.Do("Circle", {1, 2}), RunStatus::ErrorStop);
    EXPECT_EQ(w.result.StringValue, QStringLiteral("Circle requires 3 to 4 args, not 2."));
    // A window has no ToString, although the shapes do, and the number in the error value tells
    // this case from a wrong argument count.
    EXPECT_EQ(w.Do("ToString", {}), RunStatus::ErrorContinue);
    EXPECT_EQ(w.result.DoubleValue, QvValue::NO_SUCH_METHOD);
}

TEST(GraphicsWindow, MethodsNamesWhatTheWindowAndItsShapesAnswer)
{
    // Every name of a Methods text is a method (no name gets the no-such-method error), and the
    // methods the text once left out or named wrongly are where they belong.
    auto everyNameAnswers = [](IObjectValue& object) {
        // Methods is read as one text separated by commas, and each name in it is then called
        // without arguments. Many methods reject that, which is fine here: just the no-such-method
        // number counts as a failure.
        const QStringList names = object.GetValue(QStringLiteral("Methods"))->AsString().split(u',');
        for (const QString& name : names) {
            QvValue r;
            Invoke(object, name.toLatin1().constData(), {}, &r);
            EXPECT_FALSE(r.CurrentType() == QvValue::ValueType::IsError && r.DoubleValue == QvValue::NO_SUCH_METHOD)
                << object.PreferredName().toStdString() << "." << name.toStdString();
        }
        return names;
    };
    Window w;
    const QStringList window = everyNameAnswers(w.g);
    for (const char* name : {"Clear", "Ellipse", "SetMoved", "SetPressed", "SetReleased", "SetTapped", "Arc", "GraphY"})
        EXPECT_TRUE(window.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(window.contains(QStringLiteral("Canvas")));
    EXPECT_FALSE(window.contains(QStringLiteral("ToString")));
    QvValue r;
    EXPECT_EQ(Invoke(w.g, "ToString", {}, &r), RunStatus::ErrorContinue);

    Canvas c;
    // Both lists are compared whole and in order, so adding a method to a shape means changing the
    // expected list too. The polygon puts its own methods in front of the common ones.
    EXPECT_EQ(everyNameAnswers(*c.Rect(0, 0, 1, 1)), (QStringList{"Intersect", "ToString"}));
    GraphicsPrimitivePolygon polygon(c.model, c.state, 100, 200);
    EXPECT_EQ(everyNameAnswers(polygon), (QStringList{"AddPoints", "SetPoints", "Intersect", "ToString"}));
    EXPECT_EQ(Invoke(polygon, "Frob", {}, &r), RunStatus::ErrorContinue);
    EXPECT_EQ(r.DoubleValue, QvValue::NO_SUCH_METHOD);
}

// Push saves the drawing state, so the red stroke set after it is gone again after Pop, and the
// next line takes the default black.
TEST(GraphicsWindow, PushStrokePopAndFreshState)
{
    Window w;
    w.Do("Push", {});
    w.g.SetValue(QStringLiteral("Stroke"), QvValue(QStringLiteral("red")));
    w.Do("Line", {0, 0, 1, 1});
    EXPECT_EQ(w.Last().Stroke.color(), QColor(Qt::red));
    w.Do("Pop", {});
    w.Do("Line", {0, 0, 1, 1});
    EXPECT_EQ(w.Last().Stroke.color(), QColor(Qt::black));

    GraphicsControl coloured(GraphicsControl::GraphicsType::Window, QvColor(QStringLiteral("blue")),
                             QvColor(QStringLiteral("yellow")));
    EXPECT_EQ(coloured.Top()->Stroke.color(), QvColor(QStringLiteral("yellow")).Color());
    EXPECT_TRUE(coloured.MustSetBackground);
    // Popping the last state does not leave the stack empty: a fresh one takes its place, with the
    // default black stroke instead of the yellow the window was made with. Top can therefore still
    // be used afterwards.
    coloured.Pop();
    EXPECT_EQ(coloured.States.size(), 1u);
    EXPECT_EQ(coloured.Top()->Stroke.color(), QColor(Qt::black));
    // A colour may also be given as a number, which goes through QvColor just as a name does.
    coloured.SetValue(QStringLiteral("Fill"), QvValue(2.0));
    EXPECT_EQ(coloured.Top()->Fill.color(), QvColor(2).Color());
}

TEST(GraphicsWindow, SizeAndScales)
{
    Window w;
    // Height comes first. The frame takes 6 pixels on each side, so 200 x 300 leaves a canvas of
    // 188 x 288.
    w.Do("SetSize", {200, 300});
    EXPECT_DOUBLE_EQ(w.g.GetValue(QStringLiteral("H"))->AsDouble(), 188);
    EXPECT_DOUBLE_EQ(w.g.GetValue(QStringLiteral("W"))->AsDouble(), 288);
    // The pixel map runs over the canvas as it is after the resize: one unit a pixel.
    EXPECT_DOUBLE_EQ(w.g.Top()->XY2X(288, 0), 288);
    EXPECT_DOUBLE_EQ(w.g.Top()->XY2X(100, 0), 100);
    EXPECT_DOUBLE_EQ(w.g.Top()->XY2Y(0, 188), 0);
    EXPECT_DOUBLE_EQ(w.g.Top()->XY2Y(0, 50), 138);
    w.Do("Rectangle", {0, 0, 288, 188}); // the canvas's own size covers it whole
    EXPECT_DOUBLE_EQ(w.Last().Left, 0);
    EXPECT_DOUBLE_EQ(*w.Last().Width, 288);
    EXPECT_DOUBLE_EQ(*w.Last().Height, 188);
    // A size of 5 would leave less than nothing inside the frame. NaN and negative values are
    // refused as well, and one bad number makes the whole call count for nothing, even when the
    // other is usable.
    for (auto [h, v] : {std::pair{5.0, 5.0}, {std::nan(""), 100.0}, {-3.0, 100.0}}) {
        w.Do("SetSize", {h, v});
        EXPECT_DOUBLE_EQ(w.g.GetValue(QStringLiteral("H"))->AsDouble(), 188);
        EXPECT_DOUBLE_EQ(w.g.GetValue(QStringLiteral("W"))->AsDouble(), 288);
    }

    QvValue r;
    EXPECT_EQ(Invoke(w.g, "UseScale", {std::make_shared<StringConstant>(QStringLiteral("unit"))}, &r),
              RunStatus::ErrorContinue);
    // An unknown map name gives error 32 as the value and lets the program go on, so the program
    // can test for it.
    EXPECT_EQ(r.DoubleValue, 32);
    EXPECT_EQ(r.StringValue, QStringLiteral("No such map unit"));
    EXPECT_EQ(Invoke(w.g, "SetScale", w.Named("unit", {-1, -1, 1, 1})), RunStatus::OK);
    EXPECT_EQ(Invoke(w.g, "UseScale", {std::make_shared<StringConstant>(QStringLiteral("unit"))}), RunStatus::OK);
    w.Do("Line", {-1, -1, 1, 1});
    // On the scale -1..1, the lower left corner becomes (0, 188) and the upper right one (288, 0),
    // the corners of the resized canvas.
    EXPECT_EQ(w.Last().P1, QPointF(0, 188));
    EXPECT_EQ(w.Last().P2, QPointF(288, 0));
    // A later SetScale of the selected map applies at once.
    Invoke(w.g, "SetScale", w.Named("unit", {0, 0, 2, 2}));
    w.Do("Line", {0, 0, 2, 2});
    EXPECT_EQ(w.Last().P2, QPointF(288, 0));
    EXPECT_EQ(Invoke(w.g, "UseScale", {std::make_shared<StringConstant>(QStringLiteral("pixel"))}), RunStatus::OK);
    // The map named "pixel" keeps the height of 200 it was made with, not the present 188, so y 0
    // lies at 200. The state's own map after SetSize, checked above, did follow the new size.
    EXPECT_DOUBLE_EQ(w.g.Top()->XY2Y(0, 0), 200); // the map of the first layout
}

TEST(GraphicsWindow, GrabShowsLineAndRectangleAtTheirPixels)
{
    GraphicsWindowParts parts = MakeGraphicsWindow(std::nullopt, std::nullopt);
    std::unique_ptr<QWidget> widget(parts.Widget);
    auto& g = static_cast<GraphicsControl&>(*parts.Object);
    g.SetValue(QStringLiteral("Background"), QvValue(QStringLiteral("white")));
    g.SetValue(QStringLiteral("Stroke"), QvValue(QStringLiteral("red")));
    g.SetValue(QStringLiteral("Thickness"), QvValue(3.0));
    g.SetValue(QStringLiteral("Fill"), QvValue(QStringLiteral("blue")));
    Invoke(g, "Line", {N(10), N(150), N(290), N(150)}); // 50 px below the canvas top
    Invoke(g, "Rectangle", {N(100), N(20), N(200), N(80)});
    // The outer size is the 300 x 200 canvas plus 6 pixels of frame on each side, which is also
    // why the pixel checks below add an inset of 6.
    EXPECT_EQ(widget->size(), QSize(312, 212));
    const QImage image = widget->grab().toImage();
    const int inset = 6;
    EXPECT_EQ(image.pixelColor(inset + 50, inset + 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(inset + 150, inset + 150), QColor(Qt::blue)); // y 50 user = 150 px down
    EXPECT_EQ(image.pixelColor(inset + 50, inset + 100), QColor(Qt::white));
    // Non-finite sizes never reach the widget.
    Invoke(g, "SetSize", {N(std::numeric_limits<double>::infinity()), N(300)});
    Invoke(g, "SetPosition", {N(std::nan("")), N(1e300)});
    EXPECT_EQ(widget->size(), QSize(312, 212));
}

TEST(GraphicsWindow, RepaintsShowShapesMovedAfterTheirFirstPaint)
{
    // Hundreds of shapes let go of, and one the program keeps and moves
    // between paints: the kept one shows where it is now.
    GraphicsWindowParts parts = MakeGraphicsWindow(std::nullopt, std::nullopt);
    QWidget screen;
    screen.resize(400, 300);
    // The screen widget becomes the parent and so deletes the window's widget; a unique_ptr, as in
    // the neighbouring tests, would delete it a second time.
    parts.Widget->setParent(&screen);
    // An odd offset inside the parent would show up a repaint that forgets where the window
    // stands.
    parts.Widget->move(31, 17);
    auto& g = static_cast<GraphicsControl&>(*parts.Object);
    g.SetValue(QStringLiteral("Background"), QvValue(QStringLiteral("white")));
    g.SetValue(QStringLiteral("Fill"), QvValue(QStringLiteral("blue")));
    g.SetValue(QStringLiteral("Stroke"), QvValue(QStringLiteral("blue")));
    for (int i = 0; i < 300; ++i)
        Invoke(g, "Rectangle", {N(i % 100), N(150), N(i % 100 + 5), N(190)});
    g.SetValue(QStringLiteral("Fill"), QvValue(QStringLiteral("red")));
    g.SetValue(QStringLiteral("Stroke"), QvValue(QStringLiteral("red")));
    QvValue kept;
    // The result value keeps this rectangle reachable, unlike the 300 before it, whose objects
    // nobody in the test holds.
    Invoke(g, "Rectangle", {N(200), N(20), N(240), N(60)}, &kept);
    screen.show();
    const int x = 31 + 6, y = 17 + 6; // the window's place and frame
    // Each call grabs the screen anew, so it forces a repaint and sees changes made since the
    // previous check.
    const auto at = [&](int px, int py) { return screen.grab().toImage().pixelColor(x + px, y + py); };
    EXPECT_EQ(at(220, 160), QColor(Qt::red));
    EXPECT_EQ(at(50, 30), QColor(Qt::blue));
    // Writing X1 moves the box from 200..240 to 250..290, so x 220 must turn white again and x 270
    // red.
    Write(*kept.ObjectValue, "X1", 250);
    EXPECT_EQ(at(220, 160), QColor(Qt::white));
    EXPECT_EQ(at(270, 160), QColor(Qt::red));
    EXPECT_EQ(at(50, 30), QColor(Qt::blue));
    kept = QvValue(); // let go: it stays where it was last
    // One more drawing call after the shape was let go of makes sure that later changes to the
    // canvas do not bring back its old place.
    Invoke(g, "Rectangle", {N(0), N(100), N(5), N(105)});
    EXPECT_EQ(at(270, 160), QColor(Qt::red));
    EXPECT_EQ(at(50, 30), QColor(Qt::blue));
}

TEST(GraphicsWindow, WidgetKeepsTheWindowAfterTheRunLetsGo)
{
    GraphicsWindowParts parts = MakeGraphicsWindow(std::nullopt, std::nullopt);
    std::unique_ptr<QWidget> widget(parts.Widget);
    IGraphics* graphics = parts.Graphics; // what the character screen keeps
    auto& g = static_cast<GraphicsControl&>(*parts.Object);
    g.SetValue(QStringLiteral("Stroke"), QvValue(QStringLiteral("red")));
    g.SetValue(QStringLiteral("Thickness"), QvValue(3.0));
    Invoke(g, "Line", {N(10), N(150), N(290), N(150)});
    // The weak pointer watches the object without keeping it alive. After the reset below, the
    // widget is what still holds it, so the raw graphics pointer stays usable.
    std::weak_ptr<IObjectValue> object = parts.Object;
    parts.Object.reset();
    ASSERT_FALSE(object.expired());
    graphics->Update(); // a later run's wait loop
    EXPECT_EQ(widget->grab().toImage().pixelColor(6 + 50, 6 + 50), QColor(Qt::red));
    widget.reset();
    // The object goes away with the widget, which also rules out a cycle in which the two keep
    // each other alive.
    EXPECT_TRUE(object.expired());
}

TEST(GraphicsWindow, ObjectGoesOnDrawingAfterItsWidgetHasGone)
{
    GraphicsWindowParts parts = MakeGraphicsWindow(std::nullopt, std::nullopt);
    auto& g = static_cast<GraphicsControl&>(*parts.Object);
    EXPECT_EQ(g.View(), parts.Widget);
    delete parts.Widget; // as CLS takes the window off the screen
    // The object notices that its widget was deleted and reports a null view, so the calls that
    // follow work on the model alone.
    EXPECT_EQ(g.View(), nullptr);
    EXPECT_EQ(Invoke(g, "Line", {N(0), N(0), N(10), N(10)}), RunStatus::OK);
    EXPECT_EQ(Invoke(g, "SetSize", {N(100), N(100)}), RunStatus::OK);
    EXPECT_EQ(Invoke(g, "Slider",
                     {N(0), N(0), N(50), N(10), std::make_shared<StringConstant>(QStringLiteral("s")),
                      std::make_shared<StringConstant>(QStringLiteral("F"))}),
              RunStatus::OK);
    g.Update();
    // The line and the slider are both elements, even though no widget exists to show the slider.
    EXPECT_EQ(g.Canvas()->Elements().size(), 2u);
    // The size still follows the frame rule without a widget: 100 - 12 = 88.
    EXPECT_DOUBLE_EQ(g.GetValue(QStringLiteral("H"))->AsDouble(), 88);
}

namespace {
std::shared_ptr<QvValueList> Numbers(std::initializer_list<double> values)
{
    auto list = std::make_shared<QvValueList>();
    for (double v : values)
        list->data().append(std::make_shared<QvValue>(v));
    return list;
}
IExpressionPtr Obj(const IObjectValuePtr& o)
{
    return std::make_shared<ObjectConstant>(o);
}
} // namespace

// The data is fitted into the 300 x 200 canvas with 10 pixels left free at each edge. Three values
// stand at x 10, 150 and 290, with the smallest at y 190 and the largest at y 10, so 2 between 1
// and 3 lands at 100.
TEST(GraphicsGraphs, GraphYDrawsAndNamedUpdatesMoveOnlyItsOwnLines)
{
    Window w;
    EXPECT_EQ(Invoke(w.g, "GraphY", {Obj(Numbers({1, 3, 2}))}), RunStatus::OK);
    const auto& e = w.g.Canvas()->Elements();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->P1, QPointF(10, 190));
    EXPECT_EQ(e[0]->P2, QPointF(150, 10));
    EXPECT_EQ(e[1]->P2, QPointF(290, 100));
    // Drawing a graph needs a scale of its own, and this shows that no extra state is left on the
    // stack afterwards.
    EXPECT_EQ(w.g.States.size(), 1u);

    // A named graph drawn after a user's line moves its own lines, not child 0.
    Window n;
    n.Do("Line", {0, 0, 5, 5});
    const QPointF userEnd = n.Last().P2;
    Invoke(n.g, "GraphY", {Obj(Numbers({1, 3, 2})), std::make_shared<StringConstant>(QStringLiteral("N"))});
    // The second call with the same name moves the lines of the first instead of adding new ones:
    // the count stays at the user's line plus two.
    Invoke(n.g, "GraphY", {Obj(Numbers({2, 1, 3})), std::make_shared<StringConstant>(QStringLiteral("N"))});
    ASSERT_EQ(n.g.Canvas()->Elements().size(), 3u);
    EXPECT_EQ(n.g.Canvas()->Elements()[0]->P2, userEnd);
    EXPECT_EQ(n.g.Canvas()->Elements()[1]->P1, QPointF(10, 100));
    EXPECT_EQ(n.g.Canvas()->Elements()[2]->P2, QPointF(290, 10));
    // Update redraws every graph from its data.
    n.Do("Update", {});
    // The user's line is gone after Update, as it does not belong to a graph, and the pen has lost
    // its position.
    EXPECT_EQ(n.g.Canvas()->Elements().size(), 2u);
    EXPECT_TRUE(std::isnan(n.g.PenX()));
}

TEST(GraphicsGraphs, NamedUpdateWithLongerOrShorterDataMovesOnlyTheLinesItHas)
{
    Window w;
    auto name = std::make_shared<StringConstant>(QStringLiteral("N"));
    Invoke(w.g, "GraphY", {Obj(Numbers({1, 3, 2})), name});
    // This is a reference to the live list, so later checks see the moved lines without fetching
    // it again.
    const auto& e = w.g.Canvas()->Elements();
    ASSERT_EQ(e.size(), 2u);
    // Four values need three lines, but the graph has two and gets no more. The scale is that of
    // all four: the x step is 280 / 3, and on 1..5 the value 3 lies at 100 and 2 at 145.
    Invoke(w.g, "GraphY", {Obj(Numbers({1, 3, 2, 5})), name}); // nothing appended, scaled to the new data
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->P1, QPointF(10, 190));
    EXPECT_DOUBLE_EQ(e[0]->P2.x(), 10 + 280.0 / 3);
    EXPECT_DOUBLE_EQ(e[0]->P2.y(), 100);
    EXPECT_DOUBLE_EQ(e[1]->P2.y(), 145);
    const QPointF secondEnd = e[1]->P2;
    // Two values fill a single line across the full width. The second line has no data now and
    // keeps its place until Update redraws, which leaves just one line.
    Invoke(w.g, "GraphY", {Obj(Numbers({2, 1})), name}); // the second line stays where it was
    EXPECT_EQ(e[0]->P1, QPointF(10, 10));
    EXPECT_EQ(e[0]->P2, QPointF(290, 190));
    EXPECT_EQ(e[1]->P2, secondEnd);
    w.Do("Update", {}); // a redraw draws the data as it is now
    EXPECT_EQ(e.size(), 1u);
}

// Single precision has steps of 8 near 1e8 and of 128 near 1.7e9, so a difference of 3 would
// vanish or be distorted. In doubles the three values divide the height evenly into 190, 100 and
// 10.
TEST(GraphicsGraphs, GraphYDrawsLargeValuesAtFullPrecision)
{
    // Steps of 3 on 1e8 (and seconds since 1970) are lost in single precision.
    for (double base : {1e8, 1.7e9}) {
        Window w;
        Invoke(w.g, "GraphY", {Obj(Numbers({base, base + 3, base + 6}))});
        const auto& e = w.g.Canvas()->Elements();
        ASSERT_EQ(e.size(), 2u) << base;
        EXPECT_DOUBLE_EQ(e[0]->P1.y(), 190) << base;
        EXPECT_DOUBLE_EQ(e[0]->P2.y(), 100) << base;
        EXPECT_DOUBLE_EQ(e[1]->P2.y(), 10) << base;
        auto name = std::make_shared<StringConstant>(QStringLiteral("N"));
        // The same call is made twice on purpose: the first draws the named graph, the second
        // moves its existing lines, and both ways must keep the precision. Its lines start at
        // index 2, after the two unnamed ones.
        Invoke(w.g, "GraphY", {Obj(Numbers({base + 6, base + 3, base})), name});
        Invoke(w.g, "GraphY", {Obj(Numbers({base + 6, base + 3, base})), name});
        EXPECT_DOUBLE_EQ(e[2]->P1.y(), 10) << base;
        EXPECT_DOUBLE_EQ(e[2]->P2.y(), 100) << base;
    }
}

TEST(GraphicsGraphs, FlatDataShowsAndXYSkipsBadRows)
{
    // Data without any spread has no range to scale by. Equal values other than 0 run through the
    // middle at 100, while zeros lie on the bottom at 190.
    struct Case {
        std::initializer_list<double> values;
        double pixelY;
    } cases[] = {{{5, 5, 5}, 100}, {{0, 0}, 190}, {{-2, -2}, 100}};
    for (const Case& k : cases) {
        Window w;
        Invoke(w.g, "GraphY", {Obj(Numbers(k.values))});
        EXPECT_DOUBLE_EQ(w.Last().P2.y(), k.pixelY) << *k.values.begin();
    }
    Window one;
    Invoke(one.g, "GraphY", {Obj(Numbers({4}))});
    EXPECT_EQ(one.g.Canvas()->Elements().size(), 0u);
    // One value makes no line, but the graph is still remembered.
    EXPECT_EQ(one.g.AutoGraphs.size(), 1u);

    Window xy;
    auto rows = std::make_shared<QvValueList>();
    // The null list stands for a bad row: it is stored as the plain number 7, not as a pair. The
    // three good rows are then joined into two segments across the gap.
    for (auto r : {Numbers({0, 1}), std::shared_ptr<QvValueList>(), Numbers({1, 3}), Numbers({2, 2})})
        rows->data().append(r ? std::make_shared<QvValue>(IObjectValuePtr(r)) : std::make_shared<QvValue>(7.0));
    Invoke(xy.g, "GraphXY", {Obj(rows)});
    ASSERT_EQ(xy.g.Canvas()->Elements().size(), 3u); // axis and two segments
    EXPECT_EQ(xy.g.Canvas()->Elements()[1]->P1, QPointF(10, 190));
    // Hiding the axis takes effect with the next redraw, which then leaves just the two segments.
    xy.g.SetValue(QStringLiteral("XAxisVisible"), QvValue(0.0));
    xy.Do("Update", {});
    EXPECT_EQ(xy.g.Canvas()->Elements().size(), 2u);

    Window flat; // no y range: through the middle
    auto level = std::make_shared<QvValueList>();
    for (double x : {0.0, 1.0})
        level->data().append(std::make_shared<QvValue>(IObjectValuePtr(Numbers({x, 4}))));
    Invoke(flat.g, "GraphXY", {Obj(level)});
    EXPECT_DOUBLE_EQ(flat.Last().P1.y(), 100);
}

TEST(GraphicsPointer, PressQueuesCanvasPixelsForLiveRunsOnly)
{
    GraphicsWindowParts parts = MakeGraphicsWindow(std::nullopt, std::nullopt);
    std::unique_ptr<QWidget> widget(parts.Widget);
    auto& g = static_cast<GraphicsControl&>(*parts.Object);
    auto run = std::make_shared<QvProgramRunContext>();
    auto context = std::make_shared<QvRunContext>();
    // Handlers belong to the run whose context set them, so the calls that install them must use
    // this context and not the helper's empty one.
    context->ProgramRunContext = run;
    QvValue r;
    auto S = [](const char* t) { return std::make_shared<StringConstant>(QString::fromLatin1(t)); };
    g.RunAsync(*context, QStringLiteral("SetSize"), {N(112), N(312)}, r);
    widget->show();
    // Without handlers nothing is taken.
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(run->NPendingCallbacks(), 0);
    EXPECT_FALSE(g.OnPointerPressed(QPointF(10, 10)));

    // Handlers add up: the later SetPressed with an empty name does not replace this one, and a
    // press also sets off the tapped handler. One press therefore queues two calls.
    g.RunAsync(*context, QStringLiteral("SetPressed"), {S("F"), N(7)}, r);
    g.RunAsync(*context, QStringLiteral("SetTapped"), {S("F")}, r);
    g.RunAsync(*context, QStringLiteral("SetPressed"), {S("")}, r);
    EXPECT_EQ(g.RunAsync(*context, QStringLiteral("SetReleased"), {}, r), RunStatus::ErrorStop);
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, QPoint(16, 16)); // 10 px right, 10 px down
    EXPECT_FALSE(g.OnPointerMoved(QPointF(10, 10)));                     // no move handler yet
    const QList<CallbackDataPtr> queued = run->TakePendingCallbacks();
    ASSERT_EQ(queued.size(), 2); // the empty name queues nothing
    EXPECT_EQ(queued[0]->FunctionName, QStringLiteral("F"));
    // The arguments are the window itself, x, y and then the extra value given when the handler
    // was set.
    ASSERT_EQ(queued[0]->ArgList.size(), 4);
    EXPECT_EQ(queued[0]->ArgList[0]->EvalAsync(*context).ObjectValue, parts.Object);
    EXPECT_DOUBLE_EQ(queued[0]->ArgList[1]->EvalAsync(*context).AsDouble(), 10);
    // Widget point 16 is canvas pixel 10 after the 6 pixels of frame, and y is counted from the
    // bottom of the 100 high canvas: 100 - 10 = 90.
    EXPECT_DOUBLE_EQ(queued[0]->ArgList[2]->EvalAsync(*context).AsDouble(), 90);
    EXPECT_DOUBLE_EQ(queued[0]->ArgList[3]->EvalAsync(*context).AsDouble(), 7);
    EXPECT_EQ(queued[0]->AllowSuppression, CallbackData::Suppression::AllowSuppression);

    // Moves with no button pressed, and handlers of an ended run queue nothing.
    g.RunAsync(*context, QStringLiteral("SetMoved"), {S("M")}, r);
    QTest::mouseMove(widget.get(), QPoint(30, 30));
    EXPECT_EQ(run->TakePendingCallbacks().size(), 1);
    run->EndRun();
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(run->NPendingCallbacks(), 0);
}

TEST(GraphicsWindow, ProgramErrorsStopOrGiveTheirValue)
{
    // As with the run-time objects: a graphics or shape method that stops
    // ends the run where it is, with its own text; one that goes on gives its
    // error as the value; only a method the object lacks is a missing function.
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    // Keeps the widgets alive for the whole test, as the maker hands them out as raw pointers and
    // no screen is there to own them.
    std::vector<std::unique_ptr<QWidget>> windows;
    // The maker is shared by the process, so the present one is saved here and put back at the
    // end.
    const GraphicsWindowMaker saved = ScreenValues::Maker();
    ScreenValues::SetGraphicsWindowMaker([&windows](const std::optional<QvColor>& b, const std::optional<QvColor>& f) {
        GraphicsWindowParts parts = MakeGraphicsWindow(b, f);
        windows.emplace_back(parts.Widget);
        return parts;
    });
    const struct {
        const char* code;
        const char* run;
    } cases[] = {
        {"g.Circle(1, 2)", "ERROR: Unable to evaluate CALL g.Circle(1, 2) because Circle requires 3 to 4 args, not 2."},
        {"x = g.UseScale(\"nosuch\")\nPRINT x.ErrorCode\nPRINT x", "32\nNo such map nosuch\nafter"},
        {"x = g.Nosuch(1)", "Warning: Unable to find function g.Nosuch\nafter"},
        {"r = g.Rectangle(1, 2, 3, 4)\nx = r.Intersect()",
         "ERROR: Unable to evaluate LET x=r.Intersect() because Intersect requires 1 args, not 0."},
        {"r = g.Rectangle(1, 2, 3, 4)\nx = r.Intersect(5)\nPRINT x.ErrorCode", "1\nafter"},
        {"r = g.Rectangle(1, 2, 3, 4)\nx = r.Nosuch()", "Warning: Unable to find function r.Nosuch\nafter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The console is declared before the connections that point to it, so it outlives them.
        // New ones for each case keep outputs apart.
        TextConsole console;
        auto connections = std::make_shared<QvGlobalConnections>();
        connections->DoConsole = &console;
        RegisterRunTimeObjects(*connections, nullptr);
        // Each program ends by printing "after", so the expected output tells whether the run went
        // on past the error: it is missing exactly where the method stops the run.
        const QString code = QStringLiteral("g = Screen.Graphics()\n") + QString::fromUtf8(c.code) +
                             QStringLiteral("\nPRINT \"after\"\n");
        const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
        ASSERT_TRUE(compiled.Errors.isEmpty());
        compiled.Program->RunAsync({}, false);
        const QString run = console.Lines().join(QLatin1Char('\n'));
        EXPECT_EQ(run.toStdString(), c.run);
        // A stopped run's result is its error line.
        if (run.startsWith(QStringLiteral("ERROR: "))) {
            // The first 7 characters are the "ERROR: " prefix, which the console line has and the
            // run result does not.
            EXPECT_EQ(compiled.Program->GetRunResult().ToString(), run.mid(7));
        }
    }
    ScreenValues::SetGraphicsWindowMaker(saved);
    Ruvududor::platform::Culture::ResetCurrent();
}
