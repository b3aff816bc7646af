// The connection control: the runs of the programmable keys, the console
// that opens the screen, the full-screen window's hide cycle; and the main
// page's "Calculator" and "Memory" objects reached by a key run.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/interpreter/IGraphics.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "duduzod/ui/QvScreenControl.h"
#include "language_app_fixture.h"
#include "platform/Cancellation.h"
#include "platform/Wait.h"
#include "shell/MemoryConverter.h"

namespace {

using DuDuzod::CalculatorConnectionControl;
using DuDuzod::QvPackage;
using DuDuzod::QvProgram;
using DuDuzod::Visibility;
using Ruvududor::AllPagesControl;

// Stands in for the calculator a key run writes to. The set counters let a test tell "not written"
// from "written again with the same value", and the start values 7 and "untouched" make a first
// write visible.
class RecordingCalculator : public DuDuzod::ICalculator {
public:
    double NumericValue() const override { return value; }
    void SetNumericValue(double v) override
    {
        // Throws before the value and the counter change, so a failed write leaves both as they
        // were.
        if (throwOnSet)
            throw std::runtime_error("display broke");
        value = v;
        ++numberSets;
    }
    QString MessageValue() const override { return message; }
    void SetMessageValue(const QString& v) override
    {
        message = v;
        ++messageSets;
    }
    QString ChangedMessageValue() const override { return changed; }
    void SetChangedMessageValue(const QString& v) override { changed = v; }
    double value = 7;
    QString message = "untouched", changed;
    int numberSets = 0, messageSets = 0;
    bool throwOnSet = false;
};

// Records how a run shows and hides the stop button. A run that pairs its calls brings the depth
// back to 0, whichever way it ended.
class RecordingStop : public DuDuzod::IDoStopProgram {
public:
    // Visible counts as +1 and every other value as -1, so two shows and one hide leave 1, and a
    // hide without a show leaves -1.
    void SetStopProgramVisibility(Visibility v) override { depth += v == Visibility::Visible ? 1 : -1; }
    void SetStopProgramCancellationTokenSource(Ruvududor::platform::CancellationTokenSource* s) override
    {
        sources.append(s);
    }
    int depth = 0; // shows less hides
    QList<Ruvududor::platform::CancellationTokenSource*> sources;
};

class KeyRuns : public RuvududorTest::MainPageTest {
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        window.resize(800, 600);
        // The window is the control's parent and deletes it, so the tests keep only a plain
        // pointer.
        control = new CalculatorConnectionControl(&window);
        control->Calculator = &calculator;
        control->SetDoStopProgram(&stop);
        window.show();
        control->SetUp();
        package = std::make_shared<QvPackage>();
        package->SetName("Test keys");
        // The library holds the same package object through the shared pointer, so programs that
        // Bind adds later can be found by key runs without adding the package again.
        control->Library->AddPackage(package);
    }
    // Binds P1 to a program of that code and presses it; returns once the run ended.
    void Run(const QString& code, const QString& key = "P1")
    {
        Bind(key, code);
        control->DoRunButtonProgramAsync(key);
        Settle(key);
    }
    // The counter makes each program name new, so binding a key again points it at the new code
    // and not at an earlier program. The first bind of P1 makes "prog P11", the second "prog P12".
    void Bind(const QString& key, const QString& code)
    {
        const QString name = "prog " + key + QString::number(++n);
        package->AddProgram(std::make_shared<QvProgram>(name, "", key, code));
        // The key stores names, not the program itself: the package name and the program name must
        // match what the library holds.
        control->QvButtonList->Set(key, package->Name(), name, key);
    }
    // Waits while the run goes on, but asserts nothing and drops the result of the wait. A test
    // for which the end of the run matters has to check IsRunning itself.
    void Settle(const QString& key)
    {
        Ruvududor::platform::WaitUntil([&] { return !control->IsRunning(key); }, {}, 5000, 1);
    }
    QWidget window;
    CalculatorConnectionControl* control = nullptr;
    RecordingCalculator calculator;
    RecordingStop stop;
    std::shared_ptr<QvPackage> package;
    int n = 0;
};

TEST_F(KeyRuns, StopValuesGoToTheCalculatorAndErrorsChangeNothing)
{
    Run("STOP 42");
    EXPECT_EQ(calculator.value, 42);
    Run("STOP \"x\"");
    EXPECT_EQ(calculator.message, "x");
    // Taken after the two good runs, so the failing programs below must add nothing to either
    // count. Comparing values alone would miss a rewrite of 42 or "x".
    const int numbers = calculator.numberSets, messages = calculator.messageSets;
    // Three ways to end without a value: a STOP with nothing after it, a program with an
    // unfinished expression, and a number divided by a string.
    for (const char* code : {"STOP", "GOTO nowhere\nSTOP 3 +", "x = 1 / \"a\""})
        Run(code);
    EXPECT_EQ(calculator.numberSets, numbers);
    EXPECT_EQ(calculator.messageSets, messages);
    // The failed runs too must have hidden the stop button as often as they showed it.
    EXPECT_EQ(stop.depth, 0);
    control->DoRunButtonProgramAsync("P9"); // no binding: nothing
    EXPECT_FALSE(control->IsRunning("P9"));
}

TEST_F(KeyRuns, ARunThatFailsBeforeItPrintsOpensTheScreenOnItsError)
{
    // Found by object name below the control, so renaming "uiScreen" makes the assertion that
    // follows fail.
    auto* screen = control->findChild<DuDuzod::QvScreenControl*>("uiScreen");
    ASSERT_TRUE(screen);
    const char* failing[] = {
        "FUNCTION f(n)\nRETURN f(n + 1)\nEND FUNCTION\nSTOP f(1)", // runaway recursion
        "STOP 3 +",                                                // does not compile
    };
    for (const char* code : failing) {
        SCOPED_TRACE(code);
        // The screen may still be open from the case before; closing it first means that only this
        // run can have opened it.
        control->CloseScreen();
        Run(code);
        EXPECT_FALSE(screen->isHidden());
    }
    // A run that ends well leaves the screen as it was.
    control->CloseScreen();
    Run("STOP 4");
    EXPECT_TRUE(screen->isHidden());
}

TEST_F(KeyRuns, TheScreensCloseIconStaysInTheWindowAtEverySize)
{
    // One print opens the screen before the loop. The sizes are then applied to the open screen,
    // so the test covers resizing and not only opening.
    Run("PRINT \"hello\"");
    auto* screen = control->findChild<DuDuzod::QvScreenControl*>("uiScreen");
    ASSERT_TRUE(screen);
    for (const QSize size : {QSize(320, 480), QSize(360, 640), QSize(1400, 900)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        // The window has no layout to pass its size on, so the control is resized by hand to
        // match.
        control->resize(size);
        QApplication::processEvents();
        ASSERT_FALSE(screen->isHidden());
        QWidget* close = screen->findChild<QWidget*>("uiClose");
        ASSERT_TRUE(close);
        EXPECT_TRUE(close->isVisible());
        // The icon may sit several widgets deep, so its corner is mapped to window coordinates
        // before the comparison with the window's rectangle.
        const QRect inWindow(close->mapTo(&window, QPoint(0, 0)), close->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(inWindow)) << inWindow.x() << "," << inWindow.y();
        // The whole screen fits: what does not scrolls inside it.
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(QRect(screen->mapTo(&window, QPoint(0, 0)), screen->size())));
        // Only the width decides here: the characters scroll exactly when the window is narrower
        // than the screen's natural width.
        EXPECT_EQ(screen->ScrollsCharacters(), size.width() < screen->NaturalSize().width());
    }
}

// With the library open a printing run docks the screen beside the library
// (wide) or below it (tall): neither covers the other nor the library's
// popups, all stays in the window, and closing the library gives the screen
// back its own place.
TEST_F(KeyRuns, BesideTheLibraryTheScreenDocksAndAfterItGoesBackToItsPlace)
{
    DuDuzod::QvScreenControl* screen = control->Screen();
    QWidget* library = control->LibraryScreen();
    // The popup is shown by hand so that it has a real rectangle to compare with the screen's
    // further down.
    library->findChild<QWidget*>("uiPackagePopup")->show(); // the flags popup
    const auto inWindow = [this](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    // Prints 31 lines, "hello" and then 1 to 30.
    const QString printing = "PRINT \"hello\"\nFOR i = 1 TO 30\nPRINT i\nNEXT i";
    for (const QSize size : {QSize(320, 480), QSize(360, 640), QSize(900, 400), QSize(1400, 900)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // Set again for each size, since fitting the screen into a small window may have moved it
        // from this place.
        screen->SetMargin(QPointF(12, 34));
        window.resize(size);
        control->resize(size);
        Run(printing); // floating first, without the library
        QApplication::processEvents();
        // The floating position at this size, which the screen must take again once the library
        // has closed.
        const QPoint kept = screen->pos();
        control->DoProgramButton();
        // Closes the floating screen so that the next run opens it anew, this time with the
        // library already open.
        control->CloseScreen();
        Run(printing);
        QApplication::processEvents();
        ASSERT_FALSE(screen->isHidden());
        ASSERT_TRUE(library->isVisible());
        EXPECT_TRUE(screen->IsDocked());
        const QRect all(QPoint(0, 0), size), shown = inWindow(screen), beside = inWindow(library);
        EXPECT_FALSE(shown.intersects(beside)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                               << shown.height() << " / " << beside.width() << "x" << beside.height();
        EXPECT_TRUE(all.contains(shown));
        EXPECT_TRUE(all.contains(beside));
        for (const char* name : {"uiPackagePopup"}) {
            const QWidget* popup = library->findChild<QWidget*>(name);
            EXPECT_FALSE(inWindow(popup).intersects(shown)) << name;
        }
        const QWidget* close = screen->findChild<QWidget*>("uiClose");
        EXPECT_TRUE(close->isVisible());
        EXPECT_TRUE(all.contains(inWindow(close)));
        // Each gets room: wide windows side by side, tall ones one above the other.
        if (size.width() > size.height()) {
            // QRect::right() is left + width - 1, so a library at 0 that is 300 wide has right()
            // 299. This line alone would allow an overlap of one column; the intersects check
            // above rules that out.
            EXPECT_GE(shown.left(), beside.right());
            // At 900 by 400 the library must keep at least 300 pixels of width.
            EXPECT_GE(beside.width(), size.width() / 3);
        } else {
            EXPECT_GE(shown.top(), beside.bottom());
            // At 320 by 480 the library must keep at least 160 pixels of height.
            EXPECT_GE(beside.height(), size.height() / 3);
        }
        // A screen larger than its part scrolls its characters; the graphics
        // area a program measures keeps its size.
        EXPECT_EQ(screen->ScrollsCharacters(),
                  screen->NaturalSize().width() > shown.width() || screen->NaturalSize().height() > shown.height());
        EXPECT_GT(screen->GW(), 0);
        control->CloseLibrary();
        QApplication::processEvents();
        EXPECT_FALSE(screen->IsDocked());
        // Docking must not overwrite the floating place, or the screen would stay where the dock
        // had put it.
        EXPECT_EQ(screen->pos(), kept);
        EXPECT_TRUE(all.contains(inWindow(screen)));
        EXPECT_TRUE(all.contains(inWindow(close)));
    }
    // The desktop window has room for the whole screen at its own place.
    EXPECT_EQ(screen->pos(), QPoint(12, 34));
    EXPECT_FALSE(screen->ScrollsCharacters());
}

TEST_F(KeyRuns, ASecondPressBeforeTheStartCancelsItAndALaterPressRunsAfresh)
{
    Bind("P1", "STOP 42");
    // The press returns before the program has started, which leaves room for a second press to
    // cancel it.
    control->DoRunButtonProgramAsync("P1");
    EXPECT_TRUE(control->IsRunning("P1")); // the entry is made at the press
    Ruvududor::platform::CancellationTokenSource* first = control->CancellationSource("P1");
    control->DoRunButtonProgramAsync("P1");
    EXPECT_TRUE(first->IsCancellationRequested());
    Settle("P1");
    // The counter shows that STOP 42 never reached the calculator, so the cancelled start ran no
    // part of the program that writes.
    EXPECT_EQ(calculator.numberSets, 0); // started nothing
    EXPECT_EQ(stop.depth, 0);

    control->DoRunButtonProgramAsync("P1");
    // The later press must get its own source. With the cancelled one the new run would end at
    // once.
    EXPECT_NE(control->CancellationSource("P1"), first);
    Settle("P1");
    EXPECT_EQ(calculator.value, 42);
}

TEST_F(KeyRuns, ASecondPressDuringTheRunStopsIt)
{
    // This program never ends by itself, so only the second press can end the run.
    Bind("P2", "FOREVER WAIT");
    control->DoRunButtonProgramAsync("P2");
    // Queued before the wait, because Settle does not return until the run is over or the wait
    // gives up. The timer fires while that wait turns the event loop.
    QTimer::singleShot(30, control, [this] { control->DoRunButtonProgramAsync("P2"); });
    Settle("P2");
    // Settle may also return because its wait gave up, so this check is what proves that the run
    // stopped.
    EXPECT_FALSE(control->IsRunning("P2"));
    EXPECT_EQ(stop.depth, 0);
}

TEST_F(KeyRuns, AThrowingRunLeavesNoStuckKey)
{
    // The exception comes from the calculator object and not from the program, so it leaves the
    // run by another way than a program error does.
    calculator.throwOnSet = true;
    Run("STOP 5");
    EXPECT_FALSE(control->IsRunning("P1"));
    EXPECT_EQ(stop.depth, 0);
    calculator.throwOnSet = false;
    // Uses P1 again, the key whose run has just thrown. A leftover entry would make this press
    // cancel instead of run.
    Run("STOP 6");
    EXPECT_EQ(calculator.value, 6);
}

TEST_F(KeyRuns, OnlyClsAndPrintOpenTheScreen)
{
    // The order matters: CLS comes last because the checks after the loop look at the console and
    // the message it leaves, after the first case has written a console line.
    const struct {
        const char* code;
        bool opens;
    } cases[] = {
        {"CONSOLE \"line\"\nk = INKEY$\nSTOP 1", false},
        {"PRINT \"hi\"", true},
        {"CLS", true},
    };
    for (const auto& c : cases) {
        control->Screen()->hide();
        Run(c.code);
        EXPECT_EQ(control->Screen()->isVisible(), c.opens) << c.code;
    }
    EXPECT_TRUE(control->Screen()->ConsoleText().isEmpty()); // the CLS emptied it
    // The message starts as "untouched", so an empty text proves that it was written.
    EXPECT_EQ(calculator.message, "");                       // a clear empties the message line
}

// A graphics window that only remembers its size, for testing the full-screen handling without
// drawing.
class FakeWindow : public DuDuzod::IGraphics {
public:
    void SetAlignment() override {}
    void Update() override {}
    // The height comes first in the call, but QSizeF takes the width first, so the two are swapped
    // here.
    void SetSize(double h, double w) override { size = {w, h}; }
    QSizeF size;
};

TEST_F(KeyRuns, HideCycleAddsAPeriodPerTapAndEndsWhenTheWindowGoes)
{
    // Short steps keep the test quick. The hidden period stays long enough for the timer below to
    // add its taps while the cycle still runs.
    control->FadeStepMs = 1;
    control->HiddenPeriodMs = 20;
    FakeWindow graphics;
    auto* shown = new QWidget;
    control->AddFullScreenWindow(&graphics, shown);
    EXPECT_GT(graphics.size.width(), 0);
    FakeWindow second;
    control->AddFullScreenWindow(&second, nullptr); // one at a time
    EXPECT_EQ(control->FullScreenWindowWidget(), shown);

    int most = 0;
    // Fires inside the first tap's own wait. The two nested taps return at once and only raise the
    // count from 1 to 3; the outer call goes on with the cycle.
    QTimer::singleShot(15, control, [&] {
        control->FullScreenWindowX_Tapped();
        control->FullScreenWindowX_Tapped();
        most = control->InFullScreenWindowXTappedCount;
    });
    QElapsedTimer clock;
    clock.start();
    control->FullScreenWindowX_Tapped();
    EXPECT_EQ(most, 3);
    // Each tap adds a period of 20 ms, so three taps keep the window hidden for at least 60 ms.
    EXPECT_GE(clock.elapsed(), 3 * control->HiddenPeriodMs);
    EXPECT_EQ(control->InFullScreenWindowXTappedCount, 0);
    EXPECT_TRUE(shown->isVisible());
    // The effect used for the fade must be taken off again, or the window would go on being drawn
    // through it.
    EXPECT_EQ(shown->graphicsEffect(), nullptr);

    // Removed during the fade: the cycle ends and never touches it again.
    control->FadeStepMs = 10;
    // If the cycle missed the removal, it would sit in this long period instead of returning soon
    // after the timer fires.
    control->HiddenPeriodMs = 60000;
    QTimer::singleShot(25, control, [&] { control->RemoveFullScreenWindow(); });
    control->FullScreenWindowX_Tapped();
    EXPECT_EQ(control->InFullScreenWindowXTappedCount, 0);
    EXPECT_EQ(control->FullScreenWindowWidget(), nullptr);
    // Here the removal only detaches the widget, so the test owns it again and deletes it. A
    // window made by MakeGraphicsWindow is deleted instead, as the next test shows.
    EXPECT_EQ(shown->parent(), nullptr);
    delete shown;
}

TEST_F(KeyRuns, RemovedFullScreenGraphicsWindowIsDeleted)
{
    DuDuzod::GraphicsWindowParts parts = DuDuzod::Graphics::MakeGraphicsWindow(std::nullopt, std::nullopt);
    // A QPointer turns null when its widget is destroyed, and the weak pointer below does not keep
    // the object alive, so both can watch the deletion without changing it.
    QPointer<QWidget> shown = parts.Widget;
    std::weak_ptr<DuDuzod::IObjectValue> object = parts.Object;
    control->AddFullScreenWindow(parts.Graphics, shown);
    parts.Object.reset(); // the run's end lets go of the object
    control->RemoveFullScreenWindow();
    // A widget released with deleteLater goes only when its deferred delete event is delivered. No
    // event loop runs here, so the event is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(object.expired());
}

// The whole application: the page host makes the control, registers the
// page and the memory store and queues the set-up.
class LanguageHostApp : public RuvududorTest::LanguageAppTest {};

TEST_F(LanguageHostApp, AKeyRunReadsAndWritesCalculatorAndMemory)
{
    Ruvududor::MainPage* page = NewPage();
    // The page hands out its control under a more general type. The cast fails if a factory other
    // than the fixture's made it.
    auto* control = dynamic_cast<CalculatorConnectionControl*>(page->CalculatorConnection());
    ASSERT_NE(control, nullptr);
    // The set-up is only queued when the page is made, so the event loop has to turn before the
    // connections below exist.
    Ruvududor::platform::WaitUntil([&] { return control->IsSetUp(); }, {}, 2000, 1);
    ASSERT_TRUE(control->IsSetUp());
    EXPECT_TRUE(control->ExternalConnections->Externals.contains("Calculator"));
    EXPECT_TRUE(control->ExternalConnections->Externals.contains("Memory"));
    EXPECT_EQ(control->ExternalConnections->DoStopProgram, page);

    auto package = std::make_shared<QvPackage>();
    package->SetName("Mine");
    package->AddProgram(std::make_shared<QvProgram>(
        "double", "", "D",
        "Memory.kept = Calculator.Value\nCalculator.Message = \"seen \" + Calculator.ValueString\n"
        "Calculator.Value = Memory.kept * 2\nSTOP Calculator.ToString()"));
    control->Library->AddPackage(package);
    control->QvButtonList->Set("P3", "Mine", "double", "Dbl");
    // With 21 the program stores 21 in Memory.kept, writes "seen 21" as the message and 42 as the
    // value; its STOP then hands over a string.
    page->simpleCalculator()->SetResultDouble(21);
    control->DoRunButtonProgramAsync("P3");
    Ruvududor::platform::WaitUntil([&] { return !control->IsRunning("P3"); }, {}, 5000, 1);
    EXPECT_EQ(page->NumericValue(), 42);
    EXPECT_EQ(page->memoryConverter()->GetValue("kept")->AsDouble(), 21);
    EXPECT_EQ(page->MessageValue(), "Object Calculator"); // the STOP text
    // The program's own message is kept apart from the STOP text, so both can be checked after one
    // run. Only the start is compared, which leaves the number's format open.
    EXPECT_TRUE(page->ChangedMessageValue().startsWith("seen 21"));
    // Message can be written by a program but not read back: reading gives the code for a missing
    // property.
    EXPECT_EQ(page->GetValue("Message")->DoubleValue, DuDuzod::QvValue::NO_SUCH_PROPERTY);

    // Keys typed on the screen are for INKEY$, not for the calculator.
    control->OpenScreen();
    page->activateWindow();
    control->Screen()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), control->Screen());
    // The check above does not end the test, so this guard keeps the key from being sent to a
    // screen without the focus.
    if (QApplication::focusWidget() == control->Screen()) {
        QTest::keyClick(control->Screen(), Qt::Key_5);
        EXPECT_EQ(page->NumericValue(), 42);
        EXPECT_EQ(control->Screen()->Inkeys(), "5");
    }

    // An array named Memory hides the object for writes as for reads.
    package->AddProgram(std::make_shared<QvProgram>("shadow", "", "S", "DIM Memory(3)\nMemory(2) = 7\nSTOP Memory(2)"));
    control->QvButtonList->Set("P4", "Mine", "shadow", "Sh");
    control->DoRunButtonProgramAsync("P4");
    Ruvududor::platform::WaitUntil([&] { return !control->IsRunning("P4"); }, {}, 5000, 1);
    EXPECT_EQ(page->NumericValue(), 7);
    // The program's write to Memory(2) went to its own array, so the calculator's memory slot 2
    // must still be empty.
    EXPECT_EQ(page->simpleCalculator()->Memory()[2], "");
}

TEST_F(LanguageHostApp, TheStopButtonDuringAPauseEndsTheKeyRunBeforeItsNextStatement)
{
    Ruvududor::MainPage* page = NewPage();
    auto* control = dynamic_cast<CalculatorConnectionControl*>(page->CalculatorConnection());
    ASSERT_NE(control, nullptr);
    Ruvududor::platform::WaitUntil([&] { return control->IsSetUp(); }, {}, 2000, 1);
    ASSERT_TRUE(control->IsSetUp());
    auto package = std::make_shared<QvPackage>();
    package->SetName("Waits");
    // PAUSE 1500 is 25 seconds.
    package->AddProgram(
        std::make_shared<QvProgram>("wait", "", "W", "Calculator.Value = 1\nPAUSE 1500\nCalculator.Value = 2\nSTOP 3"));
    control->Library->AddPackage(package);
    control->QvButtonList->Set("P5", "Waits", "wait", "W");
    // Starts at 0, so the value 1 that the timer waits for can only come from the program's first
    // statement.
    page->simpleCalculator()->SetResultDouble(0);
    QAbstractButton* stop = page->uiStopProgram();
    ASSERT_NE(stop, nullptr);
    // Pressed once the run is in its PAUSE, as the user would (a timer, so
    // it fires inside the PAUSE's own wait).
    bool pressed = false;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        // The value 1 shows that the first statement has run, and the visible button shows that it
        // can be pressed. The flag limits the test to one click, since the timer goes on firing.
        if (!pressed && page->NumericValue() == 1 && !stop->isHidden()) {
            pressed = true;
            stop->click();
        }
    });
    presser.start(5);
    control->DoRunButtonProgramAsync("P5");
    Ruvududor::platform::WaitUntil([&] { return !control->IsRunning("P5"); }, {}, 10000, 5);
    presser.stop();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(control->IsRunning("P5"));
    // The last statement before the PAUSE set 1. A 2 would mean that the run went on to the next
    // line, a 3 that it reached the STOP.
    EXPECT_EQ(page->NumericValue(), 1); // neither the next line nor the STOP ran
    EXPECT_TRUE(stop->isHidden());
}

} // namespace
