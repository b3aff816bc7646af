#pragma once
// The button and slider a program puts on a graphics window's canvas. They
// are shapes like the others (moved, faded, turned, stacked in drawing
// order); their state lives in the canvas element, and a view shows it with
// real widgets. Clicks and new values are queued as callbacks of the run
// that made the control, and of no later run.
#include "duduzod/graphics/GraphicsShapes.h"
#include "duduzod/interpreter/CallbackData.h"
#include "platform/Cancellation.h"

namespace DuDuzod {
class QvProgramRunContext;
class QvRunContext;
} // namespace DuDuzod

namespace DuDuzod::Graphics {

class GraphicsPrimitiveControl : public GraphicsPrimitiveRectangleShape,
                                 public CanvasControlHandler,
                                 public std::enable_shared_from_this<GraphicsPrimitiveControl> {
public:
    const QString& Function() const { return function; }

protected:
    GraphicsPrimitiveControl(QvRunContext& context, CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W,
                             double x1, double y1, double x2, double y2, const QString& fnc, ControlKind kind);
    // Hands the element a way back to this object; called once it is shared.
    void Attach() { fe->Handler = weak_from_this(); }
    // Queues the program's function with this object and the extra arguments.
    void Queue(QvArgList extra);

private:
    QvRunContext* context = nullptr;
    std::weak_ptr<QvProgramRunContext> run;
    Ruvududor::platform::CancellationToken runEnd;
    const quint64 callbackSource = CallbackData::NewSource();
    QString function;
};

class GraphicsPrimitiveButton : public GraphicsPrimitiveControl {
public:
    static std::shared_ptr<GraphicsPrimitiveButton> Make(QvRunContext& context, CanvasModelPtr canvas,
                                                         GraphicsStatePtr state, double H, double W, double x1,
                                                         double y1, double x2, double y2, const QString& txt,
                                                         const QString& fnc);
    GraphicsPrimitiveButton(QvRunContext& context, CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W,
                            double x1, double y1, double x2, double y2, const QString& txt, const QString& fnc);
    QString PreferredName() const override { return QStringLiteral("Button"); }
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;

    void ControlClicked() override { Queue({}); }
};

class GraphicsPrimitiveSlider : public GraphicsPrimitiveControl {
public:
    static std::shared_ptr<GraphicsPrimitiveSlider> Make(QvRunContext& context, CanvasModelPtr canvas,
                                                         GraphicsStatePtr state, double H, double W, double x1,
                                                         double y1, double x2, double y2, const QString& txt,
                                                         const QString& fnc);
    GraphicsPrimitiveSlider(QvRunContext& context, CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W,
                            double x1, double y1, double x2, double y2, const QString& txt, const QString& fnc);
    QString PreferredName() const override { return QStringLiteral("Slider"); }
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;

    void ControlMoved(double value) override { MoveTo(value); }

private:
    // Keeps the value within the range; a real change is queued.
    void MoveTo(double value);
};

} // namespace DuDuzod::Graphics
