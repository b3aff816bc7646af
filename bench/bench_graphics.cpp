// Redraw of a 10,000-point GraphY as the wait loops do it: the window's
// Update (model rebuilt from the list) and a paint of its widget offscreen.
#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvValueList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

using namespace DuDuzod;
using namespace DuDuzod::Graphics;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GraphicsWindowParts parts = MakeGraphicsWindow(std::nullopt, std::nullopt);
    // Takes ownership of the widget. Being declared after app, it is destroyed before it, as Qt
    // requires of widgets.
    std::unique_ptr<QWidget> widget(parts.Widget);
    auto list = std::make_shared<QvValueList>();
    for (int i = 0; i < 10000; ++i)
        list->data().append(std::make_shared<QvValue>(std::sin(i * 0.01) * 100));
    QvRunContext context;
    QvValue ignored;
    // Hands the list to the window once, outside the timing; the rounds below only redraw.
    parts.Object->RunAsync(context, QStringLiteral("GraphY"), {std::make_shared<ObjectConstant>(IObjectValuePtr(list))},
                           ignored);
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    const int rounds = 50;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        parts.Graphics->Update();
        // The painter ends with each round, which it must, since an image can have just one active
        // painter at a time.
        QPainter painter(&image);
        widget->render(&painter);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / rounds;
    std::printf("graphy_10000_redraw_ms %.3f (target < 10)\n", ms);
    return 0;
}
