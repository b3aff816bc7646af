// The library screen with big files, as a user meets them: start-up with a
// 4.5 MB package of 5,000 programs and a 100,000-entry key-binding file in
// the user folder, a tap on that package (its program list opens), a tap on
// a program (its properties open) and keys typed into the program's name.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"

using namespace DuDuzod;

namespace {

constexpr int Programs = 5000;
constexpr int Bindings = 100000;

// Replaces a file that already exists. A failure is reported but does not stop the benchmark; it
// shows up later, when the package is looked for in the list.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::printf("unable to write %s\n", qPrintable(path));
}

// Builds the JSON by hand, with a comma before each element but the first. A program gets 16 REM
// lines and a closing STOP x, so 17 lines of code.
QByteArray BigPackage()
{
    QByteArray json = R"({"Name":"Big","Description":"5,000 programs","Programs":[)";
    for (int i = 0; i < Programs; ++i) {
        json += i ? "," : "";
        json += R"({"Name":"Program )" + QByteArray::number(i) +
                R"(","Description":"Adds up the numbers it is given )"
                R"(and shows the total on the calculator.","CodeLines":[)";
        for (int line = 0; line < 16; ++line)
            json += QByteArray(line ? "," : "") + R"("REM step )" + QByteArray::number(line) +
                    R"( of the sum: x = x + SIN(x) * COS(x) / 2")";
        json += R"(,"STOP x"]})";
    }
    return json + "]}";
}

// Key numbers wrap round the programs, so K4999 is bound to Program 4999 and K5000 to Program 0
// again. With 100,000 keys for 5,000 programs, each program has 20.
QByteArray ManyBindings()
{
    QByteArray json = R"({"Buttons":[)";
    for (int i = 0; i < Bindings; ++i)
        json += QByteArray(i ? "," : "") + R"({"Button":"K)" + QByteArray::number(i) +
                R"(","Package":"Big","Program":"Program )" + QByteArray::number(i % Programs) + R"(","KeyName":"k"})";
    return json + "]}";
}

// Runs the event loop until nothing is left to do (paints included).
void Settle()
{
    // More than one pass, as the work done in one can set off more for the next.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

double Ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Gives null for an index past the end, which covers an empty list, and for an item that has no
// widget set. Callers have to check for it.
QWidget* RowOf(QListWidget* list, int index)
{
    return index < list->count() ? list->itemWidget(list->item(index)) : nullptr;
}

// Sends the press and release directly to the row, at its middle, without Qt's search for the
// widget under the pointer. The release names the left button as its cause but lists no buttons as
// held, as a real one does.
void Tap(QWidget* row)
{
    const QPointF middle(row->width() / 2.0, row->height() / 2.0);
    const QPointF global = row->mapToGlobal(middle);
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(row, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(row, &release);
}

// Works for the letters a to z: the key code is counted from Key_A, so 'r' gives Key_A + 17, which
// is Key_R. The text passed along is what a line edit inserts, and it keeps the letter in lower
// case.
void Type(QWidget* field, char c)
{
    const QString text(QLatin1Char{c});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), {}, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c - 'a'), {}, text);
    QApplication::sendEvent(field, &release);
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first so that the folder outlives the window and the application that use it.
    QTemporaryDir root;
    qputenv("RUVUDUDOR_HOME", root.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    // Asked for after RUVUDUDOR_HOME is set, and both files are written before SetUp, so that the
    // start-up being timed finds them.
    const QString user = QvLibrary::PreferredDataStorageDirectory();
    const QByteArray package = BigPackage();
    Write(QDir(user).filePath("big.duduzod"), package);
    Write(QDir(user).filePath("buttonlist.duduzod_buttondefinitions"), ManyBindings());

    QWidget window;
    window.resize(900, 700);
    // The window is its parent and deletes it, so there is no delete here.
    auto* control = new CalculatorConnectionControl(&window);
    auto* fill = new QVBoxLayout(&window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(control);
    window.show();
    // Gets the first showing of the window out of the way before the timer starts.
    Settle();

    QElapsedTimer timer;
    timer.start();
    control->SetUp();
    Settle();
    std::printf("start-up with a %.1f MB package of %d programs and %d key bindings: %.0f ms\n", package.size() / 1e6,
                Programs, Bindings, Ms(timer));

    control->SetAvailableWidth(window.width()); // as the main page gives it
    control->show();                            // as the main page's program key shows it
    control->DoProgramButton();
    Settle();
    QvLibraryControl* screen = control->LibraryScreen();
    // findChild gives null if no child has that name. The loop below tests packages itself, and
    // programs is tested after it.
    auto* packages = screen->findChild<QListWidget*>("uiPackageList");
    auto* programs = screen->findChild<QListWidget*>("uiProgramList");
    QWidget* bigRow = nullptr;
    // Finds the row by the name of the package object it carries, "Big" as written in BigPackage,
    // and not by its position, since other packages may be listed too. The property is tested for
    // null before it is cast, and the search stops at the first match.
    for (int i = 0; packages && i < packages->count() && !bigRow; ++i)
        if (QWidget* row = RowOf(packages, i);
            row && row->property("package").value<QObject*>() &&
            qobject_cast<QvPackage*>(row->property("package").value<QObject*>())->Name() == QLatin1String("Big"))
            bigRow = row;
    if (!bigRow || !programs) {
        std::printf("the big package is not in the list\n");
        return 1;
    }

    timer.restart();
    Tap(bigRow);
    Settle();
    // Read before the line is printed, so the output doesn't count.
    const double open = Ms(timer);
    std::printf("open the package (%d programs listed): %.1f ms\n", programs->count(), open);

    // This list was filled by the tap on the package, so the row can't be fetched any earlier.
    QWidget* first = RowOf(programs, 0);
    if (!first) {
        std::printf("the program list has no first row\n");
        return 1;
    }
    timer.restart();
    Tap(first);
    Settle();
    std::printf("open a program's properties: %.1f ms\n", Ms(timer));

    auto* name = screen->findChild<QLineEdit*>("uiEditProgramName");
    // Visibility is tested as well, because findChild also finds hidden fields. The sizes and
    // positions in the message help to tell a tap that missed from a panel that did not open.
    if (!name || !name->isVisible()) {
        std::printf("the program's name field is not shown (row %dx%d at %d,%d, list viewport %dx%d, panel %d)\n",
                    first->width(), first->height(), first->x(), first->y(), programs->viewport()->width(),
                    programs->viewport()->height(), int(screen->CurrVisible()));
        return 1;
    }
    name->setFocus();
    // Puts the cursor at the end without selecting, so the letters are added to the name and don't
    // replace it.
    name->end(false);
    std::vector<double> keys;
    // Looping over a QByteArray gives the seven letters; looping over the bare literal would also
    // give its closing zero, which Type can't turn into a key.
    for (const char c : QByteArray("renamed")) {
        timer.restart();
        Type(name, c);
        Settle();
        keys.push_back(Ms(timer));
    }
    std::sort(keys.begin(), keys.end());
    std::printf("a key typed in the program's name (%zu keys): median %.1f ms, worst %.1f ms\n", keys.size(),
                keys[keys.size() / 2], keys.back());
    // Looks at the program object and not at the field, so it shows whether the typing got through
    // to the program itself. A failure is printed but leaves the exit code at 0.
    if (!screen->Program() || !screen->Program()->Name().endsWith(QLatin1String("renamed")))
        std::printf("  (the name did not take the keys)\n");
    return 0;
}
