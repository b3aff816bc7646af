#include "duduzod/graphics/GraphicsControl.h"

#include "duduzod/core/IExpression.h"
#include "duduzod/graphics/CanvasControls.h"
#include "duduzod/graphics/GraphicsShapes.h"
#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValueList.h"

#include <cmath>

namespace DuDuzod::Graphics {

namespace {
QvValuePtr Num(double v)
{
    return std::make_shared<QvValue>(v);
}

QvValue Eval(QvRunContext& context, const QvArgList& args, int i)
{
    return i < args.size() && args[i] ? args[i]->EvalAsync(context) : QvValue();
}
} // namespace

GraphicsControl::GraphicsControl(GraphicsType gtype, const std::optional<QvColor>& background,
                                 const std::optional<QvColor>& foreground)
    : CurrGraphicsType(gtype)
{
    canvas->Width = InitialWidth;
    canvas->Height = InitialHeight;
    auto state = GraphicsState::ForCanvas(canvas->Height, canvas->Width);
    Maps.insert(QStringLiteral("pixel"), state->Map->Copy());
    if (background) {
        state->Background = background->Brush();
        MustSetBackground = true;
        BackgroundBrush = state->Background;
    }
    if (foreground)
        state->Stroke = foreground->Brush();
    States.push_back(state);
}

QvValuePtr GraphicsControl::GetValue(const QString& name)
{
    if (name == QLatin1String("H"))
        return Num(canvas->Height);
    if (name == QLatin1String("W"))
        return Num(canvas->Width);
    if (name == QLatin1String("Methods"))
        return std::make_shared<QvValue>(QStringLiteral(
            "Arc,Canvas,Circle,ClearGoTo,Cls,GoTo,Line,LineTo,Polygon,Pop,Push,Rectangle,Button,Slider,Text,GraphXY,"
            "GraphY,SetPosition,SetScale,SetScaleWindow,SetSize,Update,UseScale,ToString"));
    return QvValue::MakeNoSuchProperty(this, name, QvValue::NO_SUCH_PROPERTY);
}

void GraphicsControl::SetValue(const QString& name, const QvValue& value)
{
    const GraphicsStatePtr& top = Top();
    if (name == QLatin1String("Title")) {
        Title = value.AsString();
        TitleBrush = top->Stroke;
    } else if (name == QLatin1String("Footer")) {
        Footer = value.AsString();
        FooterBrush = top->Stroke;
    } else if (name == QLatin1String("Background")) {
        BackgroundBrush = QvColor(value.AsString()).Brush();
        MustSetBackground = false;
    } else if (name == QLatin1String("Border")) {
        BorderBrush = QvColor(value.AsString()).Brush();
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

void GraphicsControl::UpdateLine(CanvasElement& line, double x1, double y1, double x2, double y2)
{
    if (line.Kind != ElementKind::Line)
        return;
    const GraphicsStatePtr& s = Top();
    const double H = canvas->Height, W = canvas->Width;
    line.P1 = QPointF(s->XY2X(x1, y1, H, W), s->XY2Y(x1, y1, H, W));
    line.P2 = QPointF(s->XY2X(x2, y2, H, W), s->XY2Y(x2, y2, H, W));
}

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
    if (States.empty())
        States.push_back(GraphicsState::ForCanvas(canvas->Height, canvas->Width));
}

void GraphicsControl::Cls()
{
    SetPen(std::nan(""), std::nan(""));
    ClearCanvas();
}

void GraphicsControl::ClearCanvas()
{
    canvas->Clear();
    controls.clear();
}

void GraphicsControl::RefreshView()
{
    if (auto* w = qobject_cast<GraphicsWidget*>(view_.data()))
        w->Refresh();
    else if (view_)
        view_->update();
}

void GraphicsControl::SetPosition(double x, double y)
{
    Left = x;
    TopMargin = y;
    SyncView();
}

void GraphicsControl::SyncView()
{
    if (auto* w = qobject_cast<GraphicsWidget*>(view_.data()))
        w->SyncGeometry();
}

void GraphicsControl::SetSize(double h, double w)
{
    h = std::max(0.0, h);
    w = std::max(0.0, w);
    GraphicsMap& map = *Top()->Map;
    const bool pixelMap = map.YMap.PixelMax == canvas->Height && map.XMap.PixelMax == canvas->Width;
    const double ch = h - Frame;
    const double cw = w - Frame;
    if (!(ch >= 0) || !(cw >= 0) || !std::isfinite(ch) || !std::isfinite(cw)) // NaN and infinity too
        return;
    canvas->Height = ch;
    canvas->Width = cw;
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

bool GraphicsControl::DoPointerCall(const std::vector<PointerData>& list, QPointF point)
{
    if (list.empty())
        return false;
    const IObjectValuePtr self = weak_from_this().lock();
    for (const PointerData& h : list) {
        auto run = h.Run.lock();
        if (h.FunctionName.isEmpty() || !h.Context || !run || h.RunEnd.IsCancellationRequested())
            continue;
        auto data = std::make_shared<CallbackData>();
        data->Context = h.Context;
        data->FunctionName = h.FunctionName;
        data->ArgList = {std::make_shared<ObjectConstant>(std::make_shared<QvValue>(self)),
                         std::make_shared<NumericConstant>(point.x()),
                         std::make_shared<NumericConstant>(canvas->Height - point.y()),
                         std::make_shared<ObjectConstant>(h.Arg)};
        data->AllowSuppression = CallbackData::Suppression::AllowSuppression;
        data->RunEnd = h.RunEnd;
        run->AddCallback(data);
    }
    return true;
}

void GraphicsControl::Update()
{
    // Without graphs the canvas keeps everything.
    if (!AutoGraphs.empty()) {
        Cls();
        for (const auto& graph : AutoGraphs)
            graph->Display(*this);
    }
    RefreshView();
}

RunStatus GraphicsControl::RunAsync(QvRunContext& context, const QString& name, const QvArgList& args, QvValue& Retval)
{
    auto count = [&](int min, int max) { return QvObjectUtilities::CheckArgs(min, max, name, args, Retval); };
    auto num = [&](int i) { return Eval(context, args, i).AsDouble(); };
    const double H = canvas->Height, W = canvas->Width;
    const GraphicsStatePtr top = Top();

    if (name == QLatin1String("Line")) {
        if (!count(4, 4))
            return RunStatus::ErrorStop;
        const double x1 = num(0), y1 = num(1), x2 = num(2), y2 = num(3);
        Line(x1, y1, x2, y2);
        SetPen(x2, y2);
    } else if (name == QLatin1String("LineTo")) {
        if (!count(2, 2))
            return RunStatus::ErrorStop;
        const double x = num(0), y = num(1);
        if (!std::isnan(saved_x1) && !std::isnan(saved_y1))
            Line(saved_x1, saved_y1, x, y);
        SetPen(x, y);
    } else if (name == QLatin1String("GoTo")) {
        if (!count(2, 2))
            return RunStatus::ErrorStop;
        const double x = num(0), y = num(1);
        SetPen(x, y);
    } else if (name == QLatin1String("ClearGoTo")) {
        SetPen(std::nan(""), std::nan(""));
    } else if (name == QLatin1String("Clear")) {
        ClearCanvas();
    } else if (name == QLatin1String("Cls")) {
        Cls();
    } else if (name == QLatin1String("Rectangle")) {
        if (!count(4, 4))
            return RunStatus::ErrorStop;
        const double x1 = num(0), y1 = num(1), x2 = num(2), y2 = num(3);
        Retval =
            QvValue(IObjectValuePtr(std::make_shared<GraphicsPrimitiveRectangle>(canvas, top, H, W, x1, y1, x2, y2)));
        SetPen(x2, y2);
    } else if (name == QLatin1String("Circle") || name == QLatin1String("Ellipse")) {
        if (!count(3, 4))
            return RunStatus::ErrorStop;
        const double cx = num(0), cy = num(1), r = num(2);
        const double ry = args.size() > 3 ? num(3) : r;
        Retval = QvValue(IObjectValuePtr(
            std::make_shared<GraphicsPrimitiveEllipse>(canvas, top, H, W, cx - r, cy - ry, cx + r, cy + ry)));
        SetPen(cx, cy);
    } else if (name == QLatin1String("Arc")) {
        if (!count(6, 6))
            return RunStatus::ErrorStop;
        double a[6];
        for (int i = 0; i < 6; ++i)
            a[i] = num(i);
        Retval = QvValue(IObjectValuePtr(
            std::make_shared<GraphicsPrimitiveArc>(canvas, top, H, W, a[0], a[1], a[2], a[3], a[4], a[5])));
        SetPen(a[0] + a[3], a[1] + a[3]);
    } else if (name == QLatin1String("Text")) {
        if (!count(6, 6))
            return RunStatus::ErrorStop;
        const double x1 = num(0), y1 = num(1), x2 = num(2), y2 = num(3);
        const QString text = Eval(context, args, 4).AsString();
        const double size = num(5);
        Retval = QvValue(
            IObjectValuePtr(std::make_shared<GraphicsPrimitiveText>(canvas, top, H, W, x1, y1, x2, y2, text, size)));
        SetPen(x2, y2);
    } else if (name == QLatin1String("Button") || name == QLatin1String("Slider")) {
        if (!count(6, 6))
            return RunStatus::ErrorStop;
        const double x1 = num(0), y1 = num(1), x2 = num(2), y2 = num(3);
        const QString text = Eval(context, args, 4).AsString();
        const QString function = Eval(context, args, 5).AsString();
        IObjectValuePtr control;
        if (name == QLatin1String("Button"))
            control = GraphicsPrimitiveButton::Make(context, canvas, top, H, W, x1, y1, x2, y2, text, function);
        else
            control = GraphicsPrimitiveSlider::Make(context, canvas, top, H, W, x1, y1, x2, y2, text, function);
        controls.push_back(control);
        Retval = QvValue(control);
        SetPen(x2, y2);
    } else if (name == QLatin1String("Polygon")) {
        if (!count(0, 0))
            return RunStatus::ErrorStop;
        Retval = QvValue(IObjectValuePtr(std::make_shared<GraphicsPrimitivePolygon>(canvas, top, H, W)));
    } else if (name == QLatin1String("Push")) {
        if (!count(0, 0))
            return RunStatus::ErrorStop;
        Push();
    } else if (name == QLatin1String("Pop")) {
        if (!count(0, 0))
            return RunStatus::ErrorStop;
        Pop();
    } else if (name == QLatin1String("SetScale") || name == QLatin1String("SetScaleWindow")) {
        if (!count(5, 5))
            return RunStatus::ErrorStop;
        const QString mapName = Eval(context, args, 0).AsString();
        const double x1 = num(1), y1 = num(2), x2 = num(3), y2 = num(4);
        GraphicsMapPtr& map = Maps[mapName];
        if (!map)
            map = Top()->Map->Copy();
        if (name == QLatin1String("SetScale"))
            map->SetMap(x1, y1, x2, y2);
        else
            map->SetMapWindow(x1, y1, x2, y2);
    } else if (name == QLatin1String("UseScale")) {
        if (!count(1, 1))
            return RunStatus::ErrorStop;
        const QString mapName = Eval(context, args, 0).AsString();
        auto it = Maps.constFind(mapName);
        if (it == Maps.constEnd()) {
            Retval.SetError(32, QStringLiteral("No such map ") + mapName);
            return RunStatus::ErrorContinue;
        }
        Top()->Map = it.value();
    } else if (name == QLatin1String("SetPressed") || name == QLatin1String("SetTapped") ||
               name == QLatin1String("SetMoved") || name == QLatin1String("SetReleased")) {
        if (!count(1, 2))
            return RunStatus::ErrorStop;
        PointerData data;
        data.FunctionName = Eval(context, args, 0).AsString();
        data.Arg = std::make_shared<QvValue>(args.size() > 1 ? Eval(context, args, 1) : QvValue());
        data.Context = &context;
        data.Run = context.ProgramRunContext;
        if (context.ProgramRunContext) {
            data.RunEnd = context.ProgramRunContext->RunEndToken();
            context.KeepAliveForRun();
        }
        auto& list = name == QLatin1String("SetMoved")      ? OnMovedCall
                     : name == QLatin1String("SetReleased") ? OnReleasedCall
                                                            : OnPressedCall;
        list.push_back(std::move(data));
    } else if (name == QLatin1String("GraphY")) {
        if (!count(1, 2))
            return RunStatus::ErrorStop;
        std::shared_ptr<QvValueList> list = Eval(context, args, 0).AsArray();
        const QString graphName = args.size() > 1 ? Eval(context, args, 1).AsString() : QString();
        auto it = graphName.isEmpty() ? AutoGraphNames.constEnd() : AutoGraphNames.constFind(graphName);
        if (it != AutoGraphNames.constEnd()) {
            if (it.value() < int(AutoGraphs.size()))
                AutoGraphs[it.value()]->UpdateData(*this, list);
        } else {
            AutoGraphs.push_back(std::make_unique<AutoGraphY>(list));
            if (!graphName.isEmpty())
                AutoGraphNames.insert(graphName, int(AutoGraphs.size()) - 1);
            AutoGraphs.back()->Display(*this);
        }
    } else if (name == QLatin1String("GraphXY")) {
        if (!count(1, 1))
            return RunStatus::ErrorStop;
        AutoGraphs.push_back(std::make_unique<AutoGraphXY>(Eval(context, args, 0).AsArray()));
        AutoGraphs.back()->Display(*this);
    } else if (name == QLatin1String("SetPosition")) {
        if (!count(2, 2))
            return RunStatus::ErrorStop;
        const double x = num(0), y = num(1);
        SetPosition(x, y);
    } else if (name == QLatin1String("SetSize")) {
        if (!count(2, 2))
            return RunStatus::ErrorStop;
        const double h = num(0), w = num(1);
        SetSize(h, w);
    } else if (name == QLatin1String("Update")) {
        if (!count(0, 0))
            return RunStatus::ErrorStop;
        Update();
    } else {
        QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
        return RunStatus::ErrorContinue;
    }
    RefreshView();
    return RunStatus::OK;
}

} // namespace DuDuzod::Graphics
