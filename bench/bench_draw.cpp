// A program drawing 100,000 rectangles into a shown graphics window, from
// its text through the compiler and the run loop, with the repaints the run
// lets happen on the way and the last one after it. Prints the whole time.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/RunResult.h"
#include "duduzod/rtl/RunTimeLibrary.h"
#include "duduzod/rtl/ScreenHost.h"
#include "duduzod/statements/TextConsole.h"
#include "platform/Cancellation.h"
#include "platform/NumberFormat.h"
#include "support/LanguageDoubles.h"

using namespace DuDuzod;

namespace {
// Shows each graphics window on the screen widget, as the app's host does.
class ShowingHost : public RecordingScreenHost {
public:
    explicit ShowingHost(QWidget* screen) : screen(screen) {}
    void AddGraphics(IGraphics* g, QWidget* widget) override
    {
        RecordingScreenHost::AddGraphics(g, widget);
        if (widget) {
            widget->setParent(screen);
            widget->show();
        }
    }

private:
    QWidget* screen;
};

double Seconds(int count)
{
    const QString code = QStringLiteral("g = Screen.Graphics(0, 0, 400, 600)\n"
                                        "FOR i = 1 TO %1\n"
                                        "x = (i * 7) - INT(i * 7 / 590) * 590\n"
                                        "y = (i * 13) - INT(i * 13 / 390) * 390\n"
                                        "g.Rectangle(x, y, x + 10, y + 10)\n"
                                        "NEXT i\n"
                                        "STOP i\n")
                             .arg(count);
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    ShowingHost host(&screen);
    TextConsole console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    RegisterRunTimeObjects(*connections, &host);
    QElapsedTimer timer;
    timer.start();
    const CompileResult compiled = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr, code);
    Ruvududor::platform::CancellationTokenSource source;
    compiled.Program->RunAsync(source.Token(), false);
    QApplication::processEvents(); // the repaint after the run
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (compiled.Program->GetRunResult().Status != RunStatus::OK || host.graphics.isEmpty())
        std::fprintf(stderr, "bench_draw: the run failed: %s\n",
                     qPrintable(compiled.Program->GetRunResult().ToString()));
    return seconds;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    Graphics::InstallGraphicsWindows();
    InstallRunTimeLibrary();
    const double small = Seconds(10000);
    const double large = Seconds(100000);
    std::printf("rectangles_10000_s %.3f\nrectangles_100000_s %.3f (target < 1)\n", small, large);
    return 0;
}
