/*
 * Puts buttons and sliders on the canvas and turns the user's work on them into callbacks of the
 * program. Each object fills in a canvas element, appends it to the canvas and later changes that
 * same element in place. Make creates the object, attaches it and then returns it, because the
 * element's way back to the object exists only once a shared_ptr owns it. Clicks and slider moves
 * end in Queue, which drops them when the run that made the control has ended or gone.
 */
#include "duduzod/graphics/CanvasControls.h"

#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"

#include <cmath>

namespace DuDuzod::Graphics {

GraphicsPrimitiveControl::GraphicsPrimitiveControl(QvRunContext& context_, CanvasModelPtr canvas,
                                                   GraphicsStatePtr state_, double H_, double W_, double x1_,
                                                   double y1_, double x2_, double y2_, const QString& fnc,
                                                   ControlKind kind)
    : GraphicsPrimitiveRectangleShape(std::move(canvas), std::move(state_), H_, W_, x1_, y1_, x2_, y2_),
      context(&context_), run(context_.ProgramRunContext), function(fnc)
{
    // Without a run the weak pointer stays empty, so the control still appears on the canvas but
    // Queue finds nothing to lock and drops each event.
    if (context_.ProgramRunContext) {
        runEnd = context_.ProgramRunContext->RunEndToken();
        context_.KeepAliveForRun();
    }
    MakeElement(ElementKind::Control, false); // Fill and Stroke writes leave a control alone
    fe->Control = kind;
    Place(true);
}

// The program's function gets this object first and the extra arguments after it, so a slider
// moved to 40 calls it with the slider and 40. shared_from_this throws when no shared_ptr owns the
// object, so this must not be reached from a constructor.
void GraphicsPrimitiveControl::Queue(QvArgList extra)
{
    // The locked pointer holds the run until AddCallback has returned. The raw context pointer is
    // used only after this check has passed.
    auto r = run.lock();
    if (!r || !context || runEnd.IsCancellationRequested())
        return;
    auto data = std::make_shared<CallbackData>();
    data->Context = context;
    data->FunctionName = function;
    data->ArgList = {std::make_shared<ObjectConstant>(IObjectValuePtr(shared_from_this()))};
    for (IExpressionPtr& e : extra)
        data->ArgList.push_back(std::move(e));
    data->AllowSuppression = CallbackData::Suppression::AllowSuppression;
    data->RunEnd = runEnd;
    data->Source = callbackSource;
    r->AddCallback(data);
}

// Button

GraphicsPrimitiveButton::GraphicsPrimitiveButton(QvRunContext& context, CanvasModelPtr canvas, GraphicsStatePtr state,
                                                 double H, double W, double x1, double y1, double x2, double y2,
                                                 const QString& txt, const QString& fnc)
    : GraphicsPrimitiveControl(context, std::move(canvas), std::move(state), H, W, x1, y1, x2, y2, fnc,
                               ControlKind::Button)
{
    fe->Fill = QBrush(QColor(0x80, 0x80, 0x80));
    fe->Stroke = QBrush(Qt::white);
    fe->Text = txt;
    // Append raises the revision that views watch, so it comes after the colours and the text are
    // in place.
    uiCanvas->Append(fe);
}

std::shared_ptr<GraphicsPrimitiveButton> GraphicsPrimitiveButton::Make(QvRunContext& context, CanvasModelPtr canvas,
                                                                       GraphicsStatePtr state, double H, double W,
                                                                       double x1, double y1, double x2, double y2,
                                                                       const QString& txt, const QString& fnc)
{
    auto b = std::make_shared<GraphicsPrimitiveButton>(context, std::move(canvas), std::move(state), H, W, x1, y1, x2,
                                                       y2, txt, fnc);
    // weak_from_this is still empty inside a constructor; attaching there would leave the element
    // with no handler.
    b->Attach();
    return b;
}

QvValuePtr GraphicsPrimitiveButton::GetValue(const QString& name)
{
    if (name == QLatin1String("Text"))
        return std::make_shared<QvValue>(fe->Text);
    return GraphicsPrimitiveRectangleShape::GetValue(name);
}

void GraphicsPrimitiveButton::SetValue(const QString& name, const QvValue& value)
{
    if (name == QLatin1String("Text"))
        fe->Text = value.AsString();
    else
        GraphicsPrimitiveRectangleShape::SetValue(name, value);
}

QStringList GraphicsPrimitiveButton::GetNames()
{
    return QStringList{QStringLiteral("Text")} + GraphicsPrimitiveRectangleShape::GetNames();
}

// Slider

GraphicsPrimitiveSlider::GraphicsPrimitiveSlider(QvRunContext& context, CanvasModelPtr canvas, GraphicsStatePtr state,
                                                 double H, double W, double x1, double y1, double x2, double y2,
                                                 const QString& txt, const QString& fnc)
    : GraphicsPrimitiveControl(context, std::move(canvas), std::move(state), H, W, x1, y1, x2, y2, fnc,
                               ControlKind::Slider)
{
    fe->Text = txt;
    fe->Minimum = 0;
    fe->Maximum = 255;
    // Written straight to the element, so building a slider queues no callback.
    fe->Value = 0;
    // Equal sides stand up; a box with a non-finite side does too.
    fe->Vertical = !(*fe->Width > *fe->Height);
    uiCanvas->Append(fe);
}

std::shared_ptr<GraphicsPrimitiveSlider> GraphicsPrimitiveSlider::Make(QvRunContext& context, CanvasModelPtr canvas,
                                                                       GraphicsStatePtr state, double H, double W,
                                                                       double x1, double y1, double x2, double y2,
                                                                       const QString& txt, const QString& fnc)
{
    auto s = std::make_shared<GraphicsPrimitiveSlider>(context, std::move(canvas), std::move(state), H, W, x1, y1, x2,
                                                       y2, txt, fnc);
    s->Attach();
    return s;
}

// User moves and program writes to Value, Min and Max all pass through here, so a change made by
// the program calls its function too.
void GraphicsPrimitiveSlider::MoveTo(double value)
{
    // NaN would come out of std::clamp unchanged and differ from the stored value, so it would be
    // kept and queued.
    if (std::isnan(value))
        return;
    // std::clamp requires Minimum <= Maximum, an order the constructor sets up and SetValue keeps.
    value = std::clamp(value, fe->Minimum, fe->Maximum);
    // Compared after clamping: with the value already at a maximum of 255, a move to 300 queues
    // nothing.
    if (value == fe->Value)
        return;
    fe->Value = value;
    Queue({std::make_shared<NumericConstant>(value)});
}

QvValuePtr GraphicsPrimitiveSlider::GetValue(const QString& name)
{
    if (name == QLatin1String("Min"))
        return std::make_shared<QvValue>(fe->Minimum);
    if (name == QLatin1String("Max"))
        return std::make_shared<QvValue>(fe->Maximum);
    if (name == QLatin1String("Text"))
        return std::make_shared<QvValue>(fe->Text);
    if (name == QLatin1String("Value"))
        return std::make_shared<QvValue>(fe->Value);
    return GraphicsPrimitiveRectangleShape::GetValue(name);
}

void GraphicsPrimitiveSlider::SetValue(const QString& name, const QvValue& value)
{
    const bool min = name == QLatin1String("Min");
    if (min || name == QLatin1String("Max")) {
        const double v = value.AsDouble();
        if (std::isnan(v))
            return;
        // The range never turns over: the other end gives way to a minimum
        // and holds against a maximum. A value left outside moves in.
        if (min) {
            // With a range of 0 to 255, a Min of 300 makes both ends 300, while a Max of -5 gives
            // a maximum of 0.
            fe->Minimum = v;
            fe->Maximum = std::max(fe->Maximum, v);
        } else {
            fe->Maximum = std::max(v, fe->Minimum);
        }
        // Both ends are settled by now, so the clamp sees a valid range. A value of 100 under a
        // new minimum of 300 becomes 300 and is queued; one still inside the range queues nothing.
        MoveTo(fe->Value);
    } else if (name == QLatin1String("Value")) {
        MoveTo(value.AsDouble());
    } else if (name == QLatin1String("Text")) {
        fe->Text = value.AsString();
    } else {
        GraphicsPrimitiveRectangleShape::SetValue(name, value);
    }
}

QStringList GraphicsPrimitiveSlider::GetNames()
{
    return QStringList{QStringLiteral("Max"), QStringLiteral("Min"), QStringLiteral("Text"), QStringLiteral("Value")} +
           GraphicsPrimitiveRectangleShape::GetNames();
}

} // namespace DuDuzod::Graphics
