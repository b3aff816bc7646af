/*
 * Carries out the drawing methods a program calls on a graphics window, and keeps the window's
 * canvas, its stack of drawing states, its named scales and its graphs. RunAsync finds the method
 * in a table whose bodies evaluate the arguments and then draw or change state; a call that ends
 * OK refreshes the view. Drawing reads the scale and colours of the top state, so the stack must
 * hold at least one. Pointer events run the other way: handlers registered through the table are
 * queued as callbacks of the run that set them.
 */
#include "duduzod/graphics/GraphicsControl.h"

#include "duduzod/core/IExpression.h"
#include "duduzod/graphics/CanvasControls.h"
#include "duduzod/graphics/GraphicsShapes.h"
#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/MethodTable.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValueList.h"

#include <cmath>

namespace DuDuzod::Graphics {

namespace {
QvValuePtr Num(double v)
{
    return std::make_shared<QvValue>(v);
}

// A missing or null argument gives a default QvValue rather than a failure. Each call evaluates
// the expression again, so a body should read an argument once and keep the result.
QvValue Eval(QvRunContext& context, const QvArgList& args, int i)
{
    return i < args.size() && args[i] ? args[i]->EvalAsync(context) : QvValue();
}
} // namespace

// Every type of window draws the same way; the type only matters to whoever places it.
GraphicsControl::GraphicsControl(GraphicsType, const std::optional<QvColor>& background,
                                 const std::optional<QvColor>& foreground)
{
    // The canvas needs its size first, because ForCanvas is given it to build the first state.
    // Note the order there: height, then width.
    canvas->Width = InitialWidth;
    canvas->Height = InitialHeight;
    auto state = GraphicsState::ForCanvas(canvas->Height, canvas->Width);
    // Stored as a copy, so later changes to the state's own map do not reach the scale named
    // pixel.
    Maps.insert(QStringLiteral("pixel"), state->Map->Copy());
    if (background) {
        state->Background = ToBrush(*background);
        // Writing the Background property later clears this flag again.
        MustSetBackground = true;
        BackgroundBrush = state->Background;
    }
    if (foreground)
        state->Stroke = ToBrush(*foreground);
    States.push_back(state);
}

// H and W are the size of the canvas, which after SetSize is the requested size less Frame. Names
// that can only be written, such as Title, give the no-such-property value here.
QvValuePtr GraphicsControl::GetValue(const QString& name)
{
    if (name == QLatin1String("H"))
        return Num(canvas->Height);
    if (name == QLatin1String("W"))
        return Num(canvas->Width);
    if (name == QLatin1String("Methods"))
        return std::make_shared<QvValue>(Methods().Text());
    return QvValue::MakeNoSuchProperty(this, name, QvValue::NO_SUCH_PROPERTY);
}

// An unknown name is ignored without an error. Drawing settings go to the top state, while the
// title, footer, border and background belong to the window.
void GraphicsControl::SetValue(const QString& name, const QvValue& value)
{
    const GraphicsStatePtr& top = Top();
    if (name == QLatin1String("Title")) {
        Title = value.AsString();
        // The title keeps the stroke colour of this moment: with Stroke set to red, then Title,
        // then Stroke to blue, the title stays red.
        TitleBrush = top->Stroke;
    } else if (name == QLatin1String("Footer")) {
        Footer = value.AsString();
        FooterBrush = top->Stroke;
    } else if (name == QLatin1String("Background")) {
        BackgroundBrush = ToBrush(QvColor(value.AsString()));
        MustSetBackground = false;
    } else if (name == QLatin1String("Border")) {
        BorderBrush = ToBrush(QvColor(value.AsString()));
    } else if (name == QLatin1String("Fill")) {
        top->Fill = BrushOfValue(value);
    } else if (name == QLatin1String("Stroke")) {
        top->Stroke = BrushOfValue(value);
    } else if (name == QLatin1String("Thickness")) {
        top->BrushWidth = value.AsDouble();
    } else if (name == QLatin1String("XAxisVisible")) {
        top->Options->XAxisVisible = value.AsDoubleToBoolean();
    } else if (name == QLatin1String("YAxisMin")) {
        top->Options->YAxisMin = value.AsDouble();
    } else if (name == QLatin1String("YAxisMax")) {
        top->Options->YAxisMax = value.AsDouble();
    }
}

QStringList GraphicsControl::GetNames()
{
    return {QStringLiteral("H"), QStringLiteral("Methods"), QStringLiteral("W")};
}

// Gives an existing line new ends, mapped with the scale and canvas size of this moment; its
// colour and thickness stay. Elements of other kinds are left alone. Nothing is appended, so the
// canvas revision does not move.
void GraphicsControl::UpdateLine(CanvasElement& line, double x1, double y1, double x2, double y2)
{
    if (line.Kind != ElementKind::Line)
        return;
    const GraphicsStatePtr& s = Top();
    const double H = canvas->Height, W = canvas->Width;
    line.P1 = QPointF(s->XY2X(x1, y1, H, W), s->XY2Y(x1, y1, H, W));
    line.P2 = QPointF(s->XY2X(x2, y2, H, W), s->XY2Y(x2, y2, H, W));
}

// The ends are turned into pixels and the pen is copied right away, so a later change of scale,
// size or stroke leaves the line as it is. The returned element is the one on the canvas, so a
// caller can hand it to UpdateLine.
CanvasElementPtr GraphicsControl::Line(double x1, double y1, double x2, double y2)
{
    const GraphicsStatePtr& s = Top();
    const double H = canvas->Height, W = canvas->Width;
    auto line = std::make_shared<CanvasElement>(ElementKind::Line);
    line->P1 = QPointF(s->XY2X(x1, y1, H, W), s->XY2Y(x1, y1, H, W));
    line->P2 = QPointF(s->XY2X(x2, y2, H, W), s->XY2Y(x2, y2, H, W));
    line->Thickness = s->BrushWidth;
    line->Stroke = s->Stroke;
    canvas->Append(line);
    return line;
}

void GraphicsControl::Pop()
{
    States.pop_back();
    // Keeps the stack from ever being left empty here. The replacement is a fresh state for the
    // present canvas size, without the colours the constructor was given.
    if (States.empty())
        States.push_back(GraphicsState::ForCanvas(canvas->Height, canvas->Width));
}

void GraphicsControl::Cls()
{
    // NaN stands for no pen position, so the next LineTo sets the pen without drawing. ClearCanvas
    // alone leaves the pen where it is.
    SetPen(std::nan(""), std::nan(""));
    ClearCanvas();
}

void GraphicsControl::ClearCanvas()
{
    canvas->Clear();
    // Elements hold their handlers weakly, so the window's hold on the control objects is this
    // list. It is emptied together with the canvas because the elements it serves are gone.
    controls.clear();
}

void GraphicsControl::RefreshView()
{
    // qobject_cast gives null both for a missing view and for a widget of another class; the
    // second case still gets a plain repaint.
    if (auto* w = qobject_cast<GraphicsWidget*>(storedView.data()))
        w->Refresh();
    else if (storedView)
        storedView->update();
}

void GraphicsControl::SetPosition(double x, double y)
{
    Left = x;
    TopMargin = y;
    // The position is stored whether or not there is a view; only a GraphicsWidget is told to
    // follow it.
    SyncView();
}

void GraphicsControl::SyncView()
{
    if (auto* w = qobject_cast<GraphicsWidget*>(storedView.data()))
        w->SyncGeometry();
}

void GraphicsControl::SetSize(double h, double w)
{
    // A NaN becomes 0 here, since std::max returns its first argument when the comparison is
    // false. It then goes the same way as a negative size.
    h = std::max(0.0, h);
    w = std::max(0.0, w);
    GraphicsMap& map = *Top()->Map;
    // Has to be worked out before the canvas size changes, since it asks whether the map spans the
    // whole canvas as it was. A map that covers only part of it keeps its pixel range and scale.
    const bool pixelMap = map.YMap.PixelMax == canvas->Height && map.XMap.PixelMax == canvas->Width;
    const double ch = h - Frame;
    const double cw = w - Frame;
    // The size is taken whole or not at all: if either side fails, neither the canvas nor the map
    // has been touched yet.
    if (!(ch >= 0) || !(cw >= 0) || !std::isfinite(ch) || !std::isfinite(cw)) // NaN and infinity too
        return;
    canvas->Height = ch;
    canvas->Width = cw;
    // After a change to a canvas 400 wide and 250 high the scale runs from 0 to 400 and from 0 to
    // 250. This also resets a scale the program had set on a map of full canvas size.
    if (pixelMap) {
        map.YMap.PixelMax = ch;
        map.YPixelHeight = ch;
        map.XMap.PixelMax = cw;
        map.XMap.ScaleMin = 0;
        map.YMap.ScaleMin = 0;
        // One unit a pixel of the canvas as it now is, as pointer positions are counted.
        map.XMap.ScaleMax = cw;
        map.YMap.ScaleMax = ch;
    }
    SyncView();
}

// Queues one callback for each registered handler whose run is still going. The result tells only
// whether handlers are registered: it is true even when each of them was skipped.
bool GraphicsControl::DoPointerCall(const std::vector<PointerData>& list, QPointF point)
{
    if (list.empty())
        return false;
    const IObjectValuePtr self = weak_from_this().lock();
    for (const PointerData& h : list) {
        auto run = h.Run.lock();
        // The context is a raw pointer, so it is passed on only while its run can be locked and
        // has not been ended.
        if (h.FunctionName.isEmpty() || !h.Context || !run || h.RunEnd.IsCancellationRequested())
            continue;
        auto data = std::make_shared<CallbackData>();
        data->Context = h.Context;
        data->FunctionName = h.FunctionName;
        // The program counts y from the bottom: on a canvas 200 high, a point 30 below the top
        // arrives as 170.
        data->ArgList = {std::make_shared<ObjectConstant>(std::make_shared<QvValue>(self)),
                         std::make_shared<NumericConstant>(point.x()),
                         std::make_shared<NumericConstant>(canvas->Height - point.y()),
                         std::make_shared<ObjectConstant>(h.Arg)};
        data->AllowSuppression = CallbackData::Suppression::AllowSuppression;
        data->RunEnd = h.RunEnd;
        data->Source = h.Source;
        run->AddCallback(data);
    }
    return true;
}

void GraphicsControl::Update()
{
    // Without graphs the canvas keeps everything.
    if (!AutoGraphs.empty()) {
        // With at least one graph, shapes the program drew itself and its controls go too; only
        // the graphs are drawn again, in the order they were added.
        Cls();
        for (const auto& graph : AutoGraphs)
            graph->Display(*this);
    }
    RefreshView();
}

namespace {
// One method call as the table's bodies see it: the name it was called by (aliases share a body and their
// count messages name the alias), its unevaluated arguments and the result.
struct Call {
    GraphicsControl& g;
    QvRunContext& context;
    const QvArgList& args;
    QvValue& Retval;
    const QString& name;

    bool Count(int min, int max) { return QvObjectUtilities::CheckArgs(min, max, name, args, Retval); }
    QvValue Arg(int i) { return Eval(context, args, i); }
    double Num(int i) { return Arg(i).AsDouble(); }
};
using Body = RunStatus (*)(Call&);
} // namespace

// The table is built at the first call and shared by all windows. Its bodies are plain function
// pointers that capture nothing, so they reach the window only through Call.
const MethodTable<GraphicsControl>& GraphicsControl::Methods()
{
    static const MethodTable<GraphicsControl> table = [] {
        MethodTable<GraphicsControl> t;
        auto add = [&t](const char* name, Body body) {
            const QString n = QString::fromLatin1(name);
            // The name and body are captured by value because the entry outlives this lambda. Call
            // refers to that stored name, so bodies shared by several methods compare against the
            // names registered below.
            t.Add(n, [n, body](GraphicsControl& g, QvRunContext& c, const QvArgList& a, QvValue& r) {
                Call call{g, c, a, r, n};
                return body(call);
            });
        };
        auto circle = [](Call& c) {
            if (!c.Count(3, 4))
                return RunStatus::ErrorStop;
            // Separate locals fix the order of evaluation from left to right; among the arguments
            // of one function call C++ leaves it open.
            const double cx = c.Num(0), cy = c.Num(1), r = c.Num(2);
            const double ry = c.args.size() > 3 ? c.Num(3) : r;
            GraphicsControl& g = c.g;
            // A centre of (50, 40) and a radius of 10 give the corners (40, 30) and (60, 50). A
            // fourth argument of 5 replaces the vertical radius and gives (40, 35) and (60, 45).
            c.Retval = QvValue(IObjectValuePtr(std::make_shared<GraphicsPrimitiveEllipse>(
                g.canvas, g.Top(), g.canvas->Height, g.canvas->Width, cx - r, cy - ry, cx + r, cy + ry)));
            g.SetPen(cx, cy);
            return RunStatus::OK;
        };
        auto control = [](Call& c) {
            if (!c.Count(6, 6))
                return RunStatus::ErrorStop;
            const double x1 = c.Num(0), y1 = c.Num(1), x2 = c.Num(2), y2 = c.Num(3);
            const QString text = c.Arg(4).AsString();
            const QString function = c.Arg(5).AsString();
            GraphicsControl& g = c.g;
            const double H = g.canvas->Height, W = g.canvas->Width;
            IObjectValuePtr made;
            if (c.name == QLatin1String("Button"))
                made =
                    GraphicsPrimitiveButton::Make(c.context, g.canvas, g.Top(), H, W, x1, y1, x2, y2, text, function);
            else
                made =
                    GraphicsPrimitiveSlider::Make(c.context, g.canvas, g.Top(), H, W, x1, y1, x2, y2, text, function);
            // Holds the object even if the program drops the returned value; otherwise the
            // element's weak handler would expire and clicks would go nowhere.
            g.controls.push_back(made);
            c.Retval = QvValue(made);
            g.SetPen(x2, y2);
            return RunStatus::OK;
        };
        auto scale = [](Call& c) {
            if (!c.Count(5, 5))
                return RunStatus::ErrorStop;
            const QString mapName = c.Arg(0).AsString();
            const double x1 = c.Num(1), y1 = c.Num(2), x2 = c.Num(3), y2 = c.Num(4);
            // A new name gets an empty entry, filled below with a copy of the current map. A known
            // one is changed in place, which also reaches a state that took it through UseScale.
            GraphicsMapPtr& map = c.g.Maps[mapName];
            if (!map)
                map = c.g.Top()->Map->Copy();
            if (c.name == QLatin1String("SetScale"))
                map->SetMap(x1, y1, x2, y2);
            else
                map->SetMapWindow(x1, y1, x2, y2);
            return RunStatus::OK;
        };
        auto pointer = [](Call& c) {
            if (!c.Count(1, 2))
                return RunStatus::ErrorStop;
            PointerData data;
            data.FunctionName = c.Arg(0).AsString();
            // Evaluated once, at registration; each event then passes this same value as the last
            // argument.
            data.Arg = std::make_shared<QvValue>(c.args.size() > 1 ? c.Arg(1) : QvValue());
            data.Context = &c.context;
            data.Run = c.context.ProgramRunContext;
            if (c.context.ProgramRunContext) {
                data.RunEnd = c.context.ProgramRunContext->RunEndToken();
                c.context.KeepAliveForRun();
            }
            GraphicsControl& g = c.g;
            // SetPressed and SetTapped both end in the pressed list. Handlers add up: a second
            // call does not replace the first.
            auto& list = c.name == QLatin1String("SetMoved")      ? g.OnMovedCall
                         : c.name == QLatin1String("SetReleased") ? g.OnReleasedCall
                                                                  : g.OnPressedCall;
            list.push_back(std::move(data));
            return RunStatus::OK;
        };

        // In the order of the Methods text.
        add("Arc", [](Call& c) {
            if (!c.Count(6, 6))
                return RunStatus::ErrorStop;
            double a[6];
            for (int i = 0; i < 6; ++i)
                a[i] = c.Num(i);
            GraphicsControl& g = c.g;
            c.Retval = QvValue(IObjectValuePtr(std::make_shared<GraphicsPrimitiveArc>(
                g.canvas, g.Top(), g.canvas->Height, g.canvas->Width, a[0], a[1], a[2], a[3], a[4], a[5])));
            g.SetPen(a[0] + a[3], a[1] + a[3]);
            return RunStatus::OK;
        });
        add("Circle", circle);
        add("ClearGoTo", [](Call& c) {
            c.g.SetPen(std::nan(""), std::nan(""));
            return RunStatus::OK;
        });
        add("Cls", [](Call& c) {
            c.g.Cls();
            return RunStatus::OK;
        });
        add("GoTo", [](Call& c) {
            if (!c.Count(2, 2))
                return RunStatus::ErrorStop;
            const double x = c.Num(0), y = c.Num(1);
            c.g.SetPen(x, y);
            return RunStatus::OK;
        });
        add("Line", [](Call& c) {
            if (!c.Count(4, 4))
                return RunStatus::ErrorStop;
            const double x1 = c.Num(0), y1 = c.Num(1), x2 = c.Num(2), y2 = c.Num(3);
            c.g.Line(x1, y1, x2, y2);
            c.g.SetPen(x2, y2);
            return RunStatus::OK;
        });
        add("LineTo", [](Call& c) {
            if (!c.Count(2, 2))
                return RunStatus::ErrorStop;
            const double x = c.Num(0), y = c.Num(1);
            GraphicsControl& g = c.g;
            // After GoTo with 10 and 20, a LineTo with 30 and 40 draws between the two points and
            // leaves the pen at (30, 40), ready for the next one.
            if (!std::isnan(g.savedX1) && !std::isnan(g.savedY1))
                g.Line(g.savedX1, g.savedY1, x, y);
            g.SetPen(x, y);
            return RunStatus::OK;
        });
        add("Polygon", [](Call& c) {
            if (!c.Count(0, 0))
                return RunStatus::ErrorStop;
            GraphicsControl& g = c.g;
            // The polygon is made without any points, and unlike the other shapes it leaves the
            // pen where it was.
            c.Retval = QvValue(IObjectValuePtr(
                std::make_shared<GraphicsPrimitivePolygon>(g.canvas, g.Top(), g.canvas->Height, g.canvas->Width)));
            return RunStatus::OK;
        });
        add("Pop", [](Call& c) {
            if (!c.Count(0, 0))
                return RunStatus::ErrorStop;
            c.g.Pop();
            return RunStatus::OK;
        });
        add("Push", [](Call& c) {
            if (!c.Count(0, 0))
                return RunStatus::ErrorStop;
            c.g.Push();
            return RunStatus::OK;
        });
        add("Rectangle", [](Call& c) {
            if (!c.Count(4, 4))
                return RunStatus::ErrorStop;
            const double x1 = c.Num(0), y1 = c.Num(1), x2 = c.Num(2), y2 = c.Num(3);
            GraphicsControl& g = c.g;
            c.Retval = QvValue(IObjectValuePtr(std::make_shared<GraphicsPrimitiveRectangle>(
                g.canvas, g.Top(), g.canvas->Height, g.canvas->Width, x1, y1, x2, y2)));
            g.SetPen(x2, y2);
            return RunStatus::OK;
        });
        add("Button", control);
        add("Slider", control);
        add("Text", [](Call& c) {
            if (!c.Count(6, 6))
                return RunStatus::ErrorStop;
            const double x1 = c.Num(0), y1 = c.Num(1), x2 = c.Num(2), y2 = c.Num(3);
            const QString text = c.Arg(4).AsString();
            const double size = c.Num(5);
            GraphicsControl& g = c.g;
            c.Retval = QvValue(IObjectValuePtr(std::make_shared<GraphicsPrimitiveText>(
                g.canvas, g.Top(), g.canvas->Height, g.canvas->Width, x1, y1, x2, y2, text, size)));
            g.SetPen(x2, y2);
            return RunStatus::OK;
        });
        add("GraphXY", [](Call& c) {
            if (!c.Count(1, 1))
                return RunStatus::ErrorStop;
            GraphicsControl& g = c.g;
            // Kept in the list as well as displayed, because Update clears the canvas and draws it
            // again from there.
            g.AutoGraphs.push_back(std::make_unique<AutoGraphXY>(c.Arg(0).AsArray()));
            g.AutoGraphs.back()->Display(g);
            return RunStatus::OK;
        });
        add("GraphY", [](Call& c) {
            if (!c.Count(1, 2))
                return RunStatus::ErrorStop;
            std::shared_ptr<QvValueList> list = c.Arg(0).AsArray();
            const QString graphName = c.args.size() > 1 ? c.Arg(1).AsString() : QString();
            GraphicsControl& g = c.g;
            // An empty name never matches, so an unnamed call adds a graph each time. A known name
            // gives its existing graph the new data instead.
            auto it = graphName.isEmpty() ? g.AutoGraphNames.constEnd() : g.AutoGraphNames.constFind(graphName);
            if (it != g.AutoGraphNames.constEnd()) {
                if (it.value() < int(g.AutoGraphs.size()))
                    g.AutoGraphs[it.value()]->UpdateData(g, list);
            } else {
                g.AutoGraphs.push_back(std::make_unique<AutoGraphY>(list));
                // The name is tied to a position in AutoGraphs, so the third graph is stored as 2;
                // graphs must keep their places for it to hold.
                if (!graphName.isEmpty())
                    g.AutoGraphNames.insert(graphName, int(g.AutoGraphs.size()) - 1);
                g.AutoGraphs.back()->Display(g);
            }
            return RunStatus::OK;
        });
        add("SetPosition", [](Call& c) {
            if (!c.Count(2, 2))
                return RunStatus::ErrorStop;
            const double x = c.Num(0), y = c.Num(1);
            c.g.SetPosition(x, y);
            return RunStatus::OK;
        });
        add("SetScale", scale);
        add("SetScaleWindow", scale);
        add("SetSize", [](Call& c) {
            if (!c.Count(2, 2))
                return RunStatus::ErrorStop;
            // Height comes first here, whereas SetPosition takes x before y.
            const double h = c.Num(0), w = c.Num(1);
            c.g.SetSize(h, w);
            return RunStatus::OK;
        });
        add("Update", [](Call& c) {
            if (!c.Count(0, 0))
                return RunStatus::ErrorStop;
            c.g.Update();
            return RunStatus::OK;
        });
        add("UseScale", [](Call& c) {
            if (!c.Count(1, 1))
                return RunStatus::ErrorStop;
            const QString mapName = c.Arg(0).AsString();
            auto it = c.g.Maps.constFind(mapName);
            // Only SetScale and SetScaleWindow create names. An unknown one leaves the current map
            // in use and reports an error with ErrorContinue, not the ErrorStop of a wrong
            // argument count.
            if (it == c.g.Maps.constEnd()) {
                c.Retval.SetError(32, QStringLiteral("No such map ") + mapName);
                return RunStatus::ErrorContinue;
            }
            c.g.Top()->Map = it.value();
            return RunStatus::OK;
        });
        // Methods that work beyond the names the text always gave.
        add("Clear", [](Call& c) {
            // Unlike Cls this keeps the pen, so a LineTo after it goes on from the old position.
            c.g.ClearCanvas();
            return RunStatus::OK;
        });
        add("Ellipse", circle);
        add("SetMoved", pointer);
        add("SetPressed", pointer);
        add("SetReleased", pointer);
        add("SetTapped", pointer);
        return t;
    }();
    return table;
}

RunStatus GraphicsControl::RunAsync(QvRunContext& context, const QString& name, const QvArgList& args, QvValue& Retval)
{
    RunStatus status = RunStatus::OK;
    // Run returns false when the table has no such name; a method that was found reports its own
    // outcome through status.
    if (!Methods().Run(*this, name, context, args, Retval, status)) {
        QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
        return RunStatus::ErrorContinue;
    }
    // Only a call that went well refreshes the view; after an error the result is returned without
    // a repaint.
    if (status == RunStatus::OK)
        RefreshView();
    return status;
}

} // namespace DuDuzod::Graphics
