// Buttons and sliders on a graphics window's canvas: their boxes and names,
// the slider's value rules, and the widgets that show them in drawing order.
#include "duduzod/graphics/CanvasControls.h"
#include "duduzod/graphics/GraphicsControl.h"
#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/interpreter/CallbackData.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/statements/Callbacks.h"

#include <QGraphicsView>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

using namespace DuDuzod;
using namespace DuDuzod::Graphics;

namespace {

constexpr double TwoPi = 6.283185307179586;

IExpressionPtr N(double v)
{
    return std::make_shared<NumericConstant>(v);
}
IExpressionPtr S(const char* text)
{
    return std::make_shared<StringConstant>(QString::fromLatin1(text));
}

// A window's object (and, when asked, its widget) drawn on by a live run.
struct LiveWindow {
    std::shared_ptr<QvProgramRunContext> program = std::make_shared<QvProgramRunContext>();
    std::shared_ptr<QvRunContext> context = std::make_shared<QvRunContext>();
    GraphicsWindowParts parts = MakeGraphicsWindow(std::nullopt, std::nullopt);
    std::unique_ptr<QWidget> widget{parts.Widget};
    GraphicsControl& g = static_cast<GraphicsControl&>(*parts.Object);
    LiveWindow() { context->ProgramRunContext = program; }

    QvValue Do(const char* method, QvArgList args, RunStatus expected = RunStatus::OK)
    {
        QvValue r;
        EXPECT_EQ(g.RunAsync(*context, QString::fromLatin1(method), args, r), expected) << method;
        return r;
    }
    IObjectValuePtr Control(const char* method, double x1, double y1, double x2, double y2, const char* text = "T",
                            const char* function = "F")
    {
        return Do(method, {N(x1), N(y1), N(x2), N(y2), S(text), S(function)}).ObjectValue;
    }
    // The values the queued callbacks would pass after the control itself.
    std::vector<double> Queued()
    {
        std::vector<double> values;
        for (const CallbackDataPtr& c : program->TakePendingCallbacks()) {
            EXPECT_EQ(c->AllowSuppression, CallbackData::Suppression::AllowSuppression);
            values.push_back(c->ArgList.size() > 1 ? c->ArgList[1]->EvalAsync(*context).AsDouble() : -1);
        }
        return values;
    }
};

CanvasElement& ElementOf(const IObjectValuePtr& o)
{
    return *static_cast<GraphicsPrimitiveRectangleShape&>(*o).Element();
}

} // namespace

TEST(GraphicsControls, ButtonBoxColoursAndNames)
{
    LiveWindow run;
    IObjectValuePtr b = run.Control("Button", 10, 10, 110, 40, "Go");
    ASSERT_TRUE(b);
    const CanvasElement& e = ElementOf(b);
    EXPECT_EQ(e.Kind, ElementKind::Control);
    EXPECT_DOUBLE_EQ(*e.Width, 100);
    EXPECT_DOUBLE_EQ(*e.Height, 30);
    EXPECT_DOUBLE_EQ(e.Left, 10);
    EXPECT_DOUBLE_EQ(e.Top, 160); // y counts up from the bottom of 200
    EXPECT_EQ(e.Fill.color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(e.Stroke.color(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(run.g.PenX(), 110);
    EXPECT_DOUBLE_EQ(run.g.PenY(), 40);

    EXPECT_EQ(b->PreferredName(), QStringLiteral("Button"));
    EXPECT_EQ(b->GetValue(QStringLiteral("Text"))->AsString(), QStringLiteral("Go"));
    b->SetValue(QStringLiteral("Text"), QvValue(QStringLiteral("Stop")));
    EXPECT_EQ(e.Text, QStringLiteral("Stop"));
    const QStringList names = b->GetNames();
    EXPECT_EQ(names.size(), 14);
    EXPECT_EQ(names.first(), QStringLiteral("Text"));

    // Fill and Stroke leave a control alone; Opacity and Rotate work as for any shape.
    b->SetValue(QStringLiteral("Fill"), QvValue(QStringLiteral("red")));
    b->SetValue(QStringLiteral("Stroke"), QvValue(QStringLiteral("red")));
    EXPECT_EQ(e.Fill.color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(e.Stroke.color(), QColor(Qt::white));
    b->SetValue(QStringLiteral("Opacity"), QvValue(0.25));
    EXPECT_DOUBLE_EQ(e.Opacity, 0.25);
    b->SetValue(QStringLiteral("Rotate"), QvValue(TwoPi / 4));
    EXPECT_DOUBLE_EQ(e.Angle, -90);
    EXPECT_DOUBLE_EQ(e.CenterX, 50);
    EXPECT_DOUBLE_EQ(e.CenterY, 15);

    run.Do("Button", {N(1), N(2), N(3), N(4), S("x")}, RunStatus::ErrorStop);
    run.Do("Slider", {N(1), N(2), N(3), N(4), S("x"), S("F"), N(7)}, RunStatus::ErrorStop);
    EXPECT_EQ(run.g.Canvas()->Elements().size(), 1u);
}

TEST(GraphicsControls, SliderStandsUpUnlessWiderThanHigh)
{
    struct Case {
        double w, h;
        bool vertical;
    } cases[] = {{200, 30, false}, {30, 200, true}, {50, 50, true}};
    for (const Case& k : cases) {
        LiveWindow run;
        IObjectValuePtr s = run.Control("Slider", 0, 0, k.w, k.h);
        EXPECT_EQ(ElementOf(s).Vertical, k.vertical) << k.w << "x" << k.h;
    }
}

TEST(GraphicsControls, SliderValueKeepsItsRangeAndQueuesRealChanges)
{
    LiveWindow run;
    IObjectValuePtr s = run.Control("Slider", 10, 10, 210, 40, "Level", "OnLevel");
    EXPECT_EQ(s->PreferredName(), QStringLiteral("Slider"));
    EXPECT_EQ(s->GetValue(QStringLiteral("Text"))->AsString(), QStringLiteral("Level"));
    const QStringList names = s->GetNames();
    ASSERT_EQ(names.size(), 17);
    EXPECT_EQ(names.mid(0, 5), (QStringList{"Max", "Min", "Text", "Value", "Data"}));

    const double nan = std::nan("");
    struct Step {
        const char* name;
        double write;
        double min, max, value;
        std::vector<double> queued;
    } steps[] = {
        {"Value", 300, 0, 255, 255, {255}}, // kept within the range
        {"Value", 300, 0, 255, 255, {}},    // no change, no call
        {"Value", 12.5, 0, 255, 12.5, {12.5}}, {"Value", nan, 0, 255, 12.5, {}},
        {"Min", nan, 0, 255, 12.5, {}},        {"Max", nan, 0, 255, 12.5, {}},
        {"Min", 20, 20, 255, 20, {20}}, // a range write that moves the value calls too
        {"Min", 10, 10, 255, 20, {}},          {"Max", 15, 10, 15, 15, {15}},
        {"Max", 5, 10, 10, 10, {10}},  // a maximum below the minimum stops at it
        {"Min", 30, 30, 30, 30, {30}}, // a minimum above the maximum takes it along
        {"Value", -1, 30, 30, 30, {}},
    };
    for (const Step& k : steps) {
        s->SetValue(QString::fromLatin1(k.name), QvValue(k.write));
        const std::string at = std::string(k.name) + " " + std::to_string(k.write);
        EXPECT_DOUBLE_EQ(s->GetValue(QStringLiteral("Min"))->AsDouble(), k.min) << at;
        EXPECT_DOUBLE_EQ(s->GetValue(QStringLiteral("Max"))->AsDouble(), k.max) << at;
        EXPECT_DOUBLE_EQ(s->GetValue(QStringLiteral("Value"))->AsDouble(), k.value) << at;
        EXPECT_EQ(run.Queued(), k.queued) << at;
    }

    // The callback names the function and hands over the slider itself.
    s->SetValue(QStringLiteral("Max"), QvValue(100.0));
    s->SetValue(QStringLiteral("Value"), QvValue(50.0));
    const QList<CallbackDataPtr> calls = run.program->TakePendingCallbacks();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0]->FunctionName, QStringLiteral("OnLevel"));
    EXPECT_EQ(calls[0]->ArgList[0]->EvalAsync(*run.context).ObjectValue, s);

    // Once the run has ended the slider still moves but calls nothing.
    run.program->EndRun();
    s->SetValue(QStringLiteral("Value"), QvValue(60.0));
    EXPECT_DOUBLE_EQ(s->GetValue(QStringLiteral("Value"))->AsDouble(), 60);
    EXPECT_EQ(run.program->NPendingCallbacks(), 0);
}

TEST(GraphicsControls, WidgetsStackInDrawingOrderAndAnswerTheUser)
{
    LiveWindow run;
    run.g.SetValue(QStringLiteral("Background"), QvValue(QStringLiteral("white")));
    run.g.SetValue(QStringLiteral("Fill"), QvValue(QStringLiteral("blue")));
    IObjectValuePtr slider = run.Control("Slider", 10, 150, 210, 190, "Level", "OnLevel");
    IObjectValuePtr button = run.Control("Button", 10, 10, 110, 40, "Go", "OnGo");
    run.Do("Rectangle", {N(60), N(0), N(120), N(30)}); // over the button's right part
    run.widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.widget.get()));

    const std::vector<QWidget*> widgets = static_cast<GraphicsWidget*>(run.widget.get())->ControlWidgets();
    ASSERT_EQ(widgets.size(), 2u);
    auto* sliderWidget = qobject_cast<CanvasSliderWidget*>(widgets[0]);
    auto* buttonWidget = qobject_cast<QPushButton*>(widgets[1]);
    ASSERT_TRUE(sliderWidget && buttonWidget);
    EXPECT_EQ(buttonWidget->size(), QSize(100, 30));
    EXPECT_EQ(buttonWidget->text(), QStringLiteral("Go"));
    EXPECT_EQ(sliderWidget->Slider()->orientation(), Qt::Horizontal);

    const int inset = 6;
    QImage image = run.widget->grab().toImage();
    EXPECT_EQ(image.pixelColor(inset + 100, inset + 175), QColor(Qt::blue)); // the later rectangle covers the button
    EXPECT_EQ(image.pixelColor(inset + 20, inset + 175), QColor(0x80, 0x80, 0x80));
    button->SetValue(QStringLiteral("Opacity"), QvValue(0.0));
    run.g.Update();
    image = run.widget->grab().toImage();
    EXPECT_EQ(image.pixelColor(inset + 20, inset + 175), QColor(Qt::white));
    button->SetValue(QStringLiteral("Opacity"), QvValue(1.0));
    button->SetValue(QStringLiteral("X1"), QvValue(std::nan(""))); // not shown, not sized
    run.g.Update();
    EXPECT_EQ(buttonWidget->size(), QSize(100, 30));
    button->SetValue(QStringLiteral("X1"), QvValue(10.0));
    run.g.Update();

    // A drag steps by whole units; a written value keeps its fraction and moves the knob silently.
    sliderWidget->Slider()->setValue(40);
    EXPECT_DOUBLE_EQ(slider->GetValue(QStringLiteral("Value"))->AsDouble(), 40);
    EXPECT_EQ(run.Queued(), std::vector<double>{40});
    slider->SetValue(QStringLiteral("Value"), QvValue(12.5));
    run.Queued();
    run.g.Update();
    EXPECT_EQ(sliderWidget->Slider()->value(), 13);
    EXPECT_DOUBLE_EQ(slider->GetValue(QStringLiteral("Value"))->AsDouble(), 12.5);
    EXPECT_EQ(run.program->NPendingCallbacks(), 0);

    // A click on the button goes to the button; one on the bare canvas to the pointer handlers.
    run.Do("SetPressed", {S("OnPress")});
    QWidget* viewport = static_cast<GraphicsWidget*>(run.widget.get())->CanvasView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(inset + 30, inset + 175));
    QList<CallbackDataPtr> calls = run.program->TakePendingCallbacks();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0]->FunctionName, QStringLiteral("OnGo"));
    EXPECT_EQ(calls[0]->ArgList.size(), 1);
    EXPECT_EQ(calls[0]->ArgList[0]->EvalAsync(*run.context).ObjectValue, button);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(inset + 250, inset + 100));
    calls = run.program->TakePendingCallbacks();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0]->FunctionName, QStringLiteral("OnPress"));
    EXPECT_DOUBLE_EQ(calls[0]->ArgList[1]->EvalAsync(*run.context).AsDouble(), 250);
    EXPECT_DOUBLE_EQ(calls[0]->ArgList[2]->EvalAsync(*run.context).AsDouble(), 100);

    // The window outlives its run, but its controls call nothing once the run has ended.
    run.program->EndRun();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(inset + 30, inset + 175));
    sliderWidget->Slider()->setValue(90);
    EXPECT_DOUBLE_EQ(slider->GetValue(QStringLiteral("Value"))->AsDouble(), 90);
    EXPECT_EQ(run.program->NPendingCallbacks(), 0);

    // Cls takes the widgets away with the elements.
    run.Do("Cls", {});
    EXPECT_TRUE(static_cast<GraphicsWidget*>(run.widget.get())->ControlWidgets().empty());
}

TEST(GraphicsControls, ClicksOfTwoButtonsOnOneFunctionEachRun)
{
    LiveWindow run;
    run.Control("Button", 10, 10, 110, 40, "One", "OnGo");
    run.Control("Button", 10, 60, 110, 90, "Two", "OnGo");
    run.widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.widget.get()));
    const std::vector<QWidget*> widgets = static_cast<GraphicsWidget*>(run.widget.get())->ControlWidgets();
    ASSERT_EQ(widgets.size(), 2u);
    for (QWidget* w : {widgets[0], widgets[1], widgets[0]})
        QTest::mouseClick(w, Qt::LeftButton);
    ASSERT_EQ(run.program->NPendingCallbacks(), 3);
    // The second click of the first button replaces its first; the other button keeps its own.
    EXPECT_EQ(Callbacks::CallAllCallbacksAsync(*run.program), 2);
    EXPECT_EQ(run.program->Tracing->CurrCount.NCallbackSuppressed, 1);
}

TEST(GraphicsControls, ReleasesOnTheCanvasReachTheReleaseHandlers)
{
    LiveWindow run;
    run.Control("Button", 10, 10, 110, 40, "Go", "OnGo");
    run.Do("SetReleased", {S("OnUp"), N(3)});
    run.widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.widget.get()));
    QWidget* viewport = static_cast<GraphicsWidget*>(run.widget.get())->CanvasView()->viewport();
    const int inset = 6;
    const double height = run.g.Canvas()->Height;
    // Four clicks on the bare canvas: four releases, each with its point from the bottom-left corner.
    for (int i = 0; i < 4; ++i) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(inset + 200 + i, inset + 50));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(inset + 200 + i, inset + 50));
    }
    QList<CallbackDataPtr> calls = run.program->TakePendingCallbacks();
    ASSERT_EQ(calls.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i]->FunctionName, QStringLiteral("OnUp"));
        EXPECT_DOUBLE_EQ(calls[i]->ArgList[1]->EvalAsync(*run.context).AsDouble(), 200 + i);
        EXPECT_DOUBLE_EQ(calls[i]->ArgList[2]->EvalAsync(*run.context).AsDouble(), height - 50);
        EXPECT_DOUBLE_EQ(calls[i]->ArgList[3]->EvalAsync(*run.context).AsDouble(), 3);
    }
    // A release on the button belongs to the button, also one that ends off it after a press on it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(inset + 30, inset + 175));
    calls = run.program->TakePendingCallbacks();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0]->FunctionName, QStringLiteral("OnGo"));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(inset + 30, inset + 175));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(inset + 250, inset + 100));
    for (const CallbackDataPtr& c : run.program->TakePendingCallbacks())
        EXPECT_NE(c->FunctionName, QStringLiteral("OnUp"));
}
