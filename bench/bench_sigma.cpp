// The library screen's own work, as the user meets it: a Sigma sum through
// the screen and its host (save, compile, one full run per n, the total),
// and one step of the compile-as-you-type loop on an edited program that
// changed, which the window waits for.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

#include "GeneratedProgram.h"
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/RunResult.h"
#include "duduzod/ui/BackgroundCompiler.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "support/TestDoubles.h"

using DuDuzod::CalculatorConnectionControl;
using DuDuzod::QvLibraryControl;

namespace {

void Sum(QvLibraryControl* screen, const QString& formula, int end)
{
    screen->EditSigmaCodeAdapter()->SetText(formula);
    screen->findChild<QLineEdit*>(QStringLiteral("uiSigmaStart"))->setText(QStringLiteral("1"));
    screen->findChild<QLineEdit*>(QStringLiteral("uiSigmaEnd"))->setText(QString::number(end));
    QElapsedTimer timer;
    timer.start();
    const DuDuzod::RunResult r = screen->DoRunEditSigma();
    const double s = double(timer.nsecsElapsed()) / 1e9;
    std::printf("sigma %-26s 1..%d: %8.3f s, %9.0f n/s, total %s\n",
                qPrintable(QString(formula).replace(QLatin1Char('\n'), QStringLiteral(" / "))), end, s, end / s,
                qPrintable(r.ToString()));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root; // never the user's data
    qputenv("RUVUDUDOR_HOME", root.path().toUtf8());
    qputenv("RUVUDUDOR_NO_AUDIO", "1");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    Ruvududor::platform::RecordingMessageDialog dialog; // answers every result box with nothing

    QWidget window;
    window.resize(900, 700);
    auto* control = new CalculatorConnectionControl(&window);
    window.show();
    control->SetUp();
    QvLibraryControl* screen = control->LibraryScreen();
    screen->DoStopConstantlyCompileCodeAsync();

    control->Start(DuDuzod::StartWhat::Sigma);
    Sum(screen, QStringLiteral("=n"), 20000);
    Sum(screen, QStringLiteral("=(1/n²)"), 20000);
    Sum(screen, QStringLiteral("=x = n * n\nSTOP SILENT x"), 20000);

    // One loop step after a change: what typing waits for, per program size.
    control->Start(DuDuzod::StartWhat::Quick);
    DuDuzod::BackgroundCompiler* loop = screen->ConstantlyCompileCode();
    for (int lines : {20, 200, 2000}) {
        const QString code = GeneratedProgram(lines);
        const int steps = lines >= 2000 ? 5 : 50;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < steps; ++i) {
            screen->EditProgramCodeAdapter()->SetText(code + QStringLiteral("REM %1\n").arg(i));
            loop->Step();
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6 / steps;
        std::printf("compile step, %4d lines changed: %8.2f ms (editor text set included)\n", lines, ms);
    }
    // A step with nothing changed: only the Sigma formula.
    control->Start(DuDuzod::StartWhat::Sigma);
    QElapsedTimer idle;
    idle.start();
    for (int i = 0; i < 200; ++i)
        loop->Step();
    std::printf("compile step, program unchanged:  %8.3f ms\n", double(idle.nsecsElapsed()) / 1e6 / 200);
    delete control;
    return 0;
}
