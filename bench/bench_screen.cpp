// PRINT I and CONSOLE I in a 20,000-step loop, run from a package as a
// programmable key runs it: on the character screen of the connection
// control (shown, painted) against the plain text console.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/statements/TextConsole.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/QvScreenControl.h"
#include "platform/Cancellation.h"
#include "platform/NumberFormat.h"

using namespace DuDuzod;

namespace {

constexpr int Steps = 20000;

// Runs the loop program once and returns the seconds taken. The package is made anew for each call
// and before the timer starts, so building it is not measured.
double RunOnce(const std::shared_ptr<QvGlobalConnections>& connections, const QString& statement)
{
    auto package = std::make_shared<QvPackage>();
    package->SetName("bench");
    package->AddProgram(std::make_shared<QvProgram>(
        "loop", "", "L", QString("FOR I = 1 TO %1\n%2 I\nNEXT I\nSTOP I").arg(Steps).arg(statement)));
    Ruvududor::platform::CancellationTokenSource cts;
    QElapsedTimer timer;
    timer.start();
    const QvValue value = package->RunByNameAsync(connections, "loop", &cts);
    // Inside the timed part on purpose: work the run left queued for the event loop would
    // otherwise be missing from the screen's figure.
    QApplication::processEvents(); // the screen paints and the console takes its lines
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (value.AsDouble() != Steps + 1)
        std::printf("  (unexpected result %s)\n", qPrintable(value.AsString()));
    return seconds;
}

double Best(const std::shared_ptr<QvGlobalConnections>& connections, const QString& statement)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, RunOnce(connections, statement));
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application, so the folder is removed only after the window and the
    // application are gone. The variables are set first because Qt reads the platform name while
    // QApplication is constructed.
    QTemporaryDir root;
    qputenv("RUVUDUDOR_HOME", root.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());

    QWidget window;
    window.resize(900, 700);
    // The window owns the control and deletes it at the end of main.
    auto* control = new CalculatorConnectionControl(&window);
    window.show();
    control->SetUp();

    auto text = std::make_shared<QvGlobalConnections>();
    // The connections hold a plain pointer to this console, so it has to live through all the
    // runs.
    TextConsole console;
    text->DoConsole = &console;

    // Statements per step: FOR/NEXT and the loop's statement.
    const double statements = 2.0 * Steps;
    for (const char* word : {"PRINT", "CONSOLE"}) {
        const QString statement = QString::fromLatin1(word);
        // Both runs use the same program text and differ only in the connections. A screen/text
        // ratio above 1 means the screen is slower.
        const double onScreen = Best(control->ExternalConnections, statement);
        const double onText = Best(text, statement);
        std::printf("%-7s I x %d: screen %.3f s = %.0f statements/s; text console %.3f s = %.0f statements/s; "
                    "screen/text %.2f\n",
                    qPrintable(statement), Steps, onScreen, statements / onScreen, onText, statements / onText,
                    onScreen / onText);
    }
    return 0;
}
