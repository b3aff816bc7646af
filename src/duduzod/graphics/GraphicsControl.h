#pragma once
// A graphics window as a program sees it: the canvas model, named maps, the
// state stack and the pen. The object is not the widget: a view paints its
// model, and the object goes on drawing after the view has gone.
#include "duduzod/graphics/AutoGraph.h"
#include "duduzod/graphics/CanvasModel.h"
#include "duduzod/graphics/GraphicsMap.h"
#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/IGraphics.h"
#include "duduzod/values/MethodTable.h"
#include "duduzod/graphics/ScreenColors.h"
#include "duduzod/values/QvValue.h"
#include "platform/Cancellation.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

namespace DuDuzod {
class QvProgramRunContext;
}

namespace DuDuzod::Graphics {

class GraphicsControl : public IObjectValue, public IGraphics, public std::enable_shared_from_this<GraphicsControl> {
public:
    // One registered pointer handler; it keeps the registering run's token
    // and queues nothing once that run has ended.
    struct PointerData {
        QString FunctionName;
        QvValuePtr Arg;
        QvRunContext* Context = nullptr;
        std::weak_ptr<QvProgramRunContext> Run;
        Ruvududor::platform::CancellationToken RunEnd;
        quint64 Source = CallbackData::NewSource();
    };
    std::vector<PointerData> OnMovedCall, OnPressedCall, OnReleasedCall;
    // The point is in canvas pixels from the canvas's top-left corner;
    // answers whether the event is taken (only when there are handlers).
    bool OnPointerPressed(QPointF point) { return DoPointerCall(OnPressedCall, point); }
    bool OnPointerMoved(QPointF point) { return DoPointerCall(OnMovedCall, point); }
    bool OnPointerReleased(QPointF point) { return DoPointerCall(OnReleasedCall, point); }
    bool DoPointerCall(const std::vector<PointerData>& list, QPointF point);

    enum class GraphicsType { Window = 0, FullScreen = 1 };
    // The frame around the canvas: 1 px border and 5 px padding on each side.
    static constexpr double BorderThickness = 1;
    static constexpr double Padding = 5;
    static constexpr double Frame = 2 * (BorderThickness + Padding);
    static constexpr double InitialWidth = 300;
    static constexpr double InitialHeight = 200;

    GraphicsControl(GraphicsType gtype, const std::optional<QvColor>& background,
                    const std::optional<QvColor>& foreground);

    QString PreferredName() const override { return QStringLiteral("Graphics"); }
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;
    void InitializeForRun() override {}
    void RunComplete() override {}
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval) override;
    // The window's methods by name; "Methods" is made from it.
    static const MethodTable<GraphicsControl>& Methods();

    void SetAlignment() override {}
    void Update() override;

    CanvasElementPtr Line(double x1, double y1, double x2, double y2);
    // Moves a line drawn earlier to new ends converted with the top state.
    void UpdateLine(CanvasElement& line, double x1, double y1, double x2, double y2);
    std::vector<std::unique_ptr<AutoGraph>> AutoGraphs;
    QHash<QString, int> AutoGraphNames;
    void Push() { States.push_back(Top()->Dup()); }
    void Pop();
    void Cls();
    // Removes every element; the controls' objects are let go with them.
    void ClearCanvas();
    void SetPosition(double x, double y);
    void SetSize(double h, double w) override;

    // The widget that shows the window; it belongs to its Qt parent.
    void SetView(QWidget* view) { storedView = view; }
    QWidget* View() const { return storedView; }

    const GraphicsStatePtr& Top() const { return States.back(); }
    const CanvasModelPtr& Canvas() const { return canvas; }
    double PenX() const { return savedX1; }
    double PenY() const { return savedY1; }
    // The window's place in its container and its frame's colours.
    double Left = 0;
    double TopMargin = 0;
    QBrush BackgroundBrush{Qt::white};
    QBrush BorderBrush{Qt::black};
    QString Title, Footer;
    QBrush TitleBrush{Qt::black}, FooterBrush{Qt::black};
    bool MustSetBackground = false;

    QHash<QString, GraphicsMapPtr> Maps;
    std::vector<GraphicsStatePtr> States;

private:
    QPointer<QWidget> storedView;
    void SyncView();
    void RefreshView();
    // Controls on the canvas answer the user even when the program has let
    // go of them; kept until the canvas is cleared.
    std::vector<IObjectValuePtr> controls;
    CanvasModelPtr canvas = std::make_shared<CanvasModel>();
    double savedX1 = std::nan("");
    double savedY1 = std::nan("");
    void SetPen(double x, double y)
    {
        savedX1 = x;
        savedY1 = y;
    }
};

} // namespace DuDuzod::Graphics
