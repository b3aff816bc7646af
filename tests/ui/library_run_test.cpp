// Runs on the library screen, hosted by the connection control as in the
// application: the edited program and its result dialog, the Sigma sum,
// a program of the list, stop and Escape, and the compile-as-you-type loop.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "screen_child.h"
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/interpreter/RunResult.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/ui/BackgroundCompiler.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "duduzod/ui/QvScreenControl.h"
#include "mainpage_fixture.h"
#include "platform/Cancellation.h"
#include "support/TestDoubles.h"
#include "platform/Wait.h"

namespace {

using DuDuzod::CalculatorConnectionControl;
using DuDuzod::QvLibraryControl;
using DuDuzod::QvPackage;
using DuDuzod::QvProgram;
using DuDuzod::RunResult;
using DuDuzod::RunStatus;
using DuDuzod::StartWhat;
using Ruvududor::platform::RecordingMessageDialog;
using Ruvududor::platform::Wait;
using Ruvududor::platform::WaitUntil;

// Each accepted write is kept in `sets` in order, so a test can tell how many values a run handed
// over and not just the last one. The two script members act inside the write itself: `throwOnSet`
// makes it fail, `onSet` lets a test act in the middle of a run.
class ScriptedCalculator : public DuDuzod::ICalculator {
public:
    double NumericValue() const override { return value; }
    void SetNumericValue(double v) override
    {
        // The throw comes before anything is stored, so a refused write leaves `value` and `sets`
        // as they were.
        if (throwOnSet)
            throw std::runtime_error("display broke");
        value = v;
        sets << v;
        // The hook runs on the caller's stack after the value is recorded. A stop requested from
        // it therefore reaches a run that is still going on, and `sets` already holds the value
        // that triggered it. The test for empty is needed because calling an empty std::function
        // throws.
        if (onSet)
            onSet(v);
    }
    QString MessageValue() const override { return message; }
    void SetMessageValue(const QString& v) override { message = v; }
    QString ChangedMessageValue() const override { return changed; }
    void SetChangedMessageValue(const QString& v) override { changed = v; }
    // The start value differs from the 4.5 and 42 that the tests expect, so finding one of those
    // proves that a run wrote it.
    double value = 0.5;
    QList<double> sets;
    QString message = "untouched", changed;
    bool throwOnSet = false;
    std::function<void(double)> onSet;
};

// Fixture for runs in a real but bare window: the control is set up before each test and the
// background loop is halted, so a test decides itself when something compiles.
class LibraryRuns : public RuvududorTest::MainPageTest {
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        window.resize(900, 700);
        control = new CalculatorConnectionControl(&window);
        // The control gets a plain pointer to a member of the fixture. TearDown deletes the
        // control while the members still exist.
        control->Calculator = &calculator;
        window.show();
        control->SetUp();
        // The screen pointer is fetched after SetUp of the control, which is when the other
        // helpers may start to use it.
        screen = control->LibraryScreen();
        // The loop would compile on its own while a test waits.
        screen->DoStopConstantlyCompileCodeAsync();
    }
    void TearDown() override
    {
        // The control goes before the base fixture is torn down. Deleting a child also takes it
        // off its parent's list in Qt, so the window's destructor does not delete it a second
        // time.
        delete control;
        MainPageTest::TearDown();
    }

    // The Quick program with this code in the program editor.
    void EditQuick(const QString& code)
    {
        // Start loads the program's stored code into the editor, so the text has to be set after
        // it; the other way round it would be overwritten. The text then stands in the editor
        // alone until a run or a save takes it over.
        control->Start(StartWhat::Quick);
        screen->EditProgramCodeAdapter()->SetText(code);
    }
    void EditSigma(const QString& formula, const QString& start, const QString& end)
    {
        // As with the Quick program, the request comes first and the texts after it. The limits
        // are passed as strings because the cases also put things such as "1.5" or "x" into the
        // fields.
        control->Start(StartWhat::Sigma);
        screen->EditSigmaCodeAdapter()->SetText(formula);
        RuvududorTest::Child<QLineEdit>(screen, "uiSigmaStart")->setText(start);
        RuvududorTest::Child<QLineEdit>(screen, "uiSigmaEnd")->setText(end);
    }
    QString ShownText(const RecordingMessageDialog& dialog) const
    {
        // last() must not be called on an empty list, so a missing dialog is reported as "(none)"
        // and the failing comparison stays readable.
        return dialog.Dialogs.isEmpty() ? QString("(none)") : dialog.Dialogs.last().Text;
    }

    QWidget window;
    CalculatorConnectionControl* control = nullptr;
    QvLibraryControl* screen = nullptr;
    ScriptedCalculator calculator;
};

// Each row of the table gives the code, the calculator's message line and the one dialog that
// should follow, or none for a silent STOP.
TEST_F(LibraryRuns, EditedProgramShowsItsOutcome)
{
    struct Case {
        const char* code;
        const char* message; // what the run left on the calculator's message line
        int dialogs;
        const char* title;
        const char* text;
    };
    // The row with the syntax error has to stay last: the checks after the loop read the error
    // label and the saved code that the last run left behind. The second row has no STOP, so its
    // outcome is the last assignment, 6 * 7 = 42. In the third the message "Hello" takes the place
    // of the usual title.
    const Case cases[] = {
        {"STOP 42", "", 1, "Program Result", "42"},
        {"x = 6 * 7", "", 1, "Program Result", "42"},
        {"STOP 3", "Hello", 1, "Hello", "3"},
        {"STOP SILENT 42", "", 0, "", ""},
        {"x = 1\ny = 2\nSTOP 3 +\nz = 4", "", 1, "", "\nLine 3"},
    };
    for (const Case& c : cases) {
        // A new recorder for each row starts its count at zero, so Dialogs[0] belongs to the row
        // being checked.
        RecordingMessageDialog dialog;
        // The message line is set before the run because the dialog's title is taken from it.
        calculator.changed = c.message;
        EditQuick(c.code);
        const RunResult r = screen->DoRunEditProgram();
        // ASSERT is used here because the lines below index the list; with a wrong count they
        // would read past its end.
        ASSERT_EQ(dialog.Dialogs.size(), c.dialogs) << c.code;
        if (!c.dialogs)
            continue;
        EXPECT_EQ(dialog.Dialogs[0].Title, c.title) << c.code;
        // The ending is compared because the syntax error puts the compiler's message in front of
        // "\nLine 3". The next check then pins the whole text to the result that the run returned.
        EXPECT_TRUE(dialog.Dialogs[0].Text.endsWith(c.text)) << c.code << " gave " << ShownText(dialog).toStdString();
        EXPECT_EQ(dialog.Dialogs[0].Text, r.ToString()) << c.code;
    }
    // The syntax error's text is the compiler's own, before the line.
    EXPECT_TRUE(RuvududorTest::Child<QLabel>(screen, "uiEditProgramError")->text().contains("ERROR: line 3"))
        << RuvududorTest::Child<QLabel>(screen, "uiEditProgramError")->text().toStdString();
    // The run saved the edited text into the program first.
    EXPECT_EQ(screen->Program()->Code(), screen->EditProgramCodeAdapter()->Text());
    EXPECT_TRUE(RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopProgram")->isHidden());
}

// The same code runs twice, with a calculator and without one. The second button of the dialog
// changes with that, and the recorded answer presses it both times.
TEST_F(LibraryRuns, ResultGoesToTheCalculatorOnlyThroughTheArrow)
{
    // The quotes make the STOP value a text, so the run itself sets the message line and leaves
    // the number to the button.
    EditQuick("STOP \"4.5\"");
    {
        RecordingMessageDialog dialog;
        // Answers are positions in the button list: 0 is OK, 1 the second button.
        dialog.Answers = {1}; // →▣
        screen->DoRunEditProgram();
        ASSERT_EQ(dialog.Dialogs.size(), 1);
        EXPECT_EQ(dialog.Dialogs[0].Buttons, (QStringList{"OK", "→▣"}));
    }
    EXPECT_EQ(calculator.message, "4.5"); // the run's text STOP
    EXPECT_EQ(calculator.value, 4.5);     // the arrow read it as a number

    // Without a calculator there is nowhere to send a number, so the second button becomes Copy
    // and position 1 now leads to the clipboard.
    screen->Calculator = nullptr;
    Ruvududor::platform::RecordingClipboard clipboard;
    RecordingMessageDialog dialog;
    dialog.Answers = {1}; // Copy
    screen->DoRunEditProgram();
    EXPECT_EQ(dialog.Dialogs[0].Buttons, (QStringList{"OK", "Copy"}));
    EXPECT_EQ(clipboard.Text, "4.5");
}

// The second run is started from inside the first one's waiting time, through a timer, because
// both share a thread and the first must still be in its PAUSE.
TEST_F(LibraryRuns, AProgramOfTheSamePackageAlreadyRunning)
{
    // This also makes the Quick program's package the screen's current one, which the waiting
    // program is then added to.
    EditQuick("STOP 1");
    // A key runs a waiting program of the Quick program's package.
    const auto package = screen->Package();
    package->AddProgram(std::make_shared<QvProgram>("waits", "", "P1", "PAUSE 300\nSTOP 9"));
    control->QvButtonList->Set("P1", package->Name(), "waits", "P1");
    RunResult inside;
    RecordingMessageDialog dialog;
    // The timer is set before the key's program starts and fires during its PAUSE. After the
    // refused attempt it cancels P1, so the test need not sit out the pause.
    QTimer::singleShot(50, screen, [&] {
        inside = screen->DoRunEditProgram();
        control->CancellationSource("P1")->Cancel();
    });
    control->DoRunButtonProgramAsync("P1");
    // The wait has a limit of 5000, so a cancellation that is ignored fails the test instead of
    // hanging it.
    ASSERT_TRUE(WaitUntil([&] { return !control->IsRunning("P1"); }, {}, 5000, 1));
    EXPECT_EQ(inside.Status, RunStatus::ErrorStop);
    EXPECT_EQ(ShownText(dialog), "A program is already running.");
}

// What can be seen only during the run is checked in the timer's function; what the run leaves
// behind is checked after the key press returns.
TEST_F(LibraryRuns, EscapeStopsTheRunAndClosesTheScreenF5Runs)
{
    EditQuick("PRINT \"waiting\"\nPAUSE 300\nSTOP 7");
    auto* editor = RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode");
    // The caret is put into the first row so that an accepted "a" would really change the text.
    // Without a selected row the last check could pass for the wrong reason.
    editor->SelectListOne(editor->ProgramLines.first(), 0);
    const QString before = screen->EditProgramCodeAdapter()->Text();
    RecordingMessageDialog dialog;
    bool stopShown = false;
    // `stopShown` starts as false, so the test also fails if this function does not get its turn
    // while the program runs.
    QTimer::singleShot(50, screen, [&] {
        stopShown = !RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopProgram")->isHidden();
        EXPECT_TRUE(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode")->ProgramIsRunning);
        // The editor takes no keys while its program runs, but Escape.
        QTest::keyClick(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode"), Qt::Key_A);
        QTest::keyClick(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode"),
                        Qt::Key_Escape);
    });
    // The key press starts the run and returns when it has ended; meanwhile the run lets the timer
    // fire. That is why the checks below need no wait.
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopProgram")->isHidden());
    EXPECT_FALSE(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode")->ProgramIsRunning);
    EXPECT_TRUE(screen->ProgramRunCts()->IsCancellationRequested());
    // PRINT brings the character screen up, so finding it hidden here shows that Escape closed it.
    EXPECT_TRUE(control->Screen()->isHidden());
    EXPECT_EQ(calculator.sets, QList<double>{}); // stopped before STOP 7
    EXPECT_EQ(dialog.Dialogs.size(), 1);
    EXPECT_EQ(screen->EditProgramCodeAdapter()->Text(), before); // the "a" was not typed
}

// Each row is a formula with its two limits and the exact text of the dialog, which for bad input
// is the reason for the refusal.
TEST_F(LibraryRuns, SigmaSums)
{
    struct Case {
        const char* formula;
        const char* start;
        const char* end;
        const char* shown;
    };
    // "  =n*n" from 1 to 3 gives 1 + 4 + 9 = 14, and a start above the end gives the empty sum 0.
    // With "a" and "b" the start is reported first, and a formula that does not compile is
    // reported before either limit. The last row ends at the largest 32-bit int, so a counter of
    // that type must not step past it; its total needs more than 32 signed bits. It also leaves
    // the "=n" that is checked after the loop.
    const Case cases[] = {
        {"=n", "1", "4", "10"},
        {"  =n*n", "1", "3", "14"},
        {"=n", "4", "1", "0"},
        {"=n", "1.5", "4", "Start must be a number"},
        {"=n", "1", "x", "End must be a number"},
        {"=n", "a", "b", "Start must be a number"},
        {"=n +", "a", "b", "Program did not compile"},
        // A formula is an expression, also when it starts with a number.
        {"=2*n", "1", "3", "12"},
        {"=1/4", "1", "2", "0.5"},
        {"= 10 - n", "1", "2", "17"},
        {"=n", "2147483646", "2147483647", "4294967293"},
    };
    for (const Case& c : cases) {
        RecordingMessageDialog dialog;
        EditSigma(c.formula, c.start, c.end);
        const RunResult r = screen->DoRunEditSigma();
        // Refusals and sums alike produce exactly one dialog.
        ASSERT_EQ(dialog.Dialogs.size(), 1) << c.formula << " " << c.start << ".." << c.end;
        EXPECT_EQ(dialog.Dialogs[0].Text, c.shown) << c.formula << " " << c.start << ".." << c.end;
        EXPECT_EQ(r.ToString(), c.shown);
    }
    // The formula was saved into the Sigma program, its output is under
    // the Sigma editor and none under the program editor.
    EXPECT_EQ(screen->Sigma()->Code(), "=n\n");
    // The label is filled although the last formula compiled, so text in it does not by itself
    // mean an error.
    EXPECT_FALSE(RuvududorTest::Child<QLabel>(screen, "uiEditSigmaError")->text().isEmpty());
    EXPECT_TRUE(RuvududorTest::Child<QLabel>(screen, "uiEditProgramError")->text().isEmpty());
    EXPECT_FALSE(screen->Package()->MustSave());
}

// Two ways a sum can end early: a stop, which counts as a good result with what was added so far,
// and an exception from the calculator, which must still put the screen back in order.
TEST_F(LibraryRuns, SigmaStopKeepsThePartialTotalAndFailuresAreShown)
{
    // Each run's STOP value reaches the calculator as it happens; the stop
    // comes while n = 2 runs.
    calculator.onSet = [this](double v) {
        // Small whole numbers are exact in a double, so comparing with == is reliable here.
        if (v == 2)
            screen->StopProgram();
    };
    RecordingMessageDialog dialog;
    // A full program is used in place of a formula, since its STOP hands each n to the calculator
    // and so calls the hook. The values 1 and 2 arrive, n = 3 is not begun, and the total shown is
    // 1 + 2 = 3.
    EditSigma("STOP n", "1", "100");
    RunResult r = screen->DoRunEditSigma();
    EXPECT_EQ(calculator.sets, (QList<double>{1, 2}));
    EXPECT_EQ(r.Status, RunStatus::OK);
    EXPECT_EQ(ShownText(dialog), "3");
    EXPECT_TRUE(RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopSigma")->isHidden());

    calculator.onSet = nullptr;
    // The exception leaves SetNumericValue in the middle of the run. The run turns it into an
    // ErrorStop whose text is a fixed beginning followed by what().
    calculator.throwOnSet = true;
    r = screen->DoRunEditSigma();
    EXPECT_EQ(r.Status, RunStatus::ErrorStop);
    EXPECT_EQ(ShownText(dialog), "Sigma caused an exception display broke");
    // The icon and the editor's lock are checked again because the normal end of the run was
    // skipped.
    EXPECT_TRUE(RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopSigma")->isHidden());
    EXPECT_FALSE(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditSigmaCode")->ProgramIsRunning);
    // `throwOnSet` is still on, so the program editor goes through the same failure; the text now
    // begins with "Program" instead of "Sigma".
    EditQuick("STOP 5");
    r = screen->DoRunEditProgram();
    EXPECT_EQ(ShownText(dialog), "Program caused an exception display broke");
    EXPECT_TRUE(RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopProgram")->isHidden());
}

// The snippet buttons are tried against no selected row, a caret in the row and a caret left by
// the insertion before, and then each one is summed.
TEST_F(LibraryRuns, SnippetsGoIntoTheSelectedRowOnly)
{
    EditSigma("=", "1", "2");
    auto* squares = screen->findChild<QPushButton*>("uiSigmaSnippet2");
    ASSERT_TRUE(squares);
    EXPECT_EQ(squares->text(), "n²");
    // With no row selected there is no place to insert at, so the click must leave the text alone.
    RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditSigmaCode")->UnselectAll();
    screen->OnInsertSigma(squares);
    EXPECT_EQ(screen->EditSigmaCodeAdapter()->Text(), "=\n");

    const auto row =
        RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditSigmaCode")->ProgramLines.first();
    // Position 1 is just behind the "=", so the snippet lands after it. The insertion moves the
    // caret on, which is why the "+1" below follows the n².
    RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditSigmaCode")->SelectListOne(row, 1);
    screen->OnInsertSigma(squares);
    EXPECT_EQ(screen->EditSigmaCodeAdapter()->Text(), "=n²\n");
    // A button without a tag inserts its caption.
    QPushButton plain("+1");
    screen->OnInsertSigma(&plain);
    EXPECT_EQ(screen->EditSigmaCodeAdapter()->Text(), "=n²+1\n");
    // Every snippet of the layout is a formula that sums.
    for (int i = 1; i <= 8; ++i) {
        auto* button = screen->findChild<QPushButton*>(QString("uiSigmaSnippet%1").arg(i));
        ASSERT_TRUE(button) << i;
        RecordingMessageDialog dialog;
        // The tag holds the text to insert and can differ from the caption, so the formula is
        // built from the tag.
        EditSigma("=" + button->property("tag").toString(), "1", "3");
        const RunResult r = screen->DoRunEditSigma();
        EXPECT_EQ(r.Status, RunStatus::OK) << button->text().toStdString() << ": " << r.ToString().toStdString();
        // A sum can finish with status OK and still be no number, so the value is checked as well.
        EXPECT_FALSE(std::isnan(r.Result->AsDouble()))
            << button->text().toStdString() << ": " << r.ToString().toStdString();
    }
}

TEST_F(LibraryRuns, ListProgramRunsWithoutADialogAndClsOpensTheScreen)
{
    const auto package = std::make_shared<QvPackage>();
    package->SetName("Listed");
    control->Library->AddPackage(package);
    const auto good = std::make_shared<QvProgram>("good", "", "", "STOP 42");
    const auto bad = std::make_shared<QvProgram>("bad", "", "", "STOP 3 +");
    package->AddProgram(good);
    package->AddProgram(bad);
    // The package is complete before it is handed over, so both of its programs have a row with a
    // run icon when the icons are looked up.
    screen->SetPackage(package);
    RecordingMessageDialog dialog;
    // The list's run icon of the first program.
    const auto icons =
        RuvududorTest::Child<QListWidget>(screen, "uiProgramList")->findChildren<DuDuzod::MenuIcon*>("uiProgramRun");
    ASSERT_EQ(icons.size(), 2);
    // The signal is sent directly, which leaves the icon's own mouse handling out of this test;
    // processEvents then delivers anything that was queued.
    emit icons[0]->Tapped();
    QApplication::processEvents();
    EXPECT_EQ(calculator.value, 42);
    // The list is emptied so that the later check counts the direct calls alone: one value from
    // the good program, none from the bad one or from null.
    calculator.sets.clear();
    screen->DoRunProgram(good);
    EXPECT_EQ(calculator.value, 42);
    screen->DoRunProgram(bad);
    screen->DoRunProgram(nullptr);
    EXPECT_EQ(calculator.sets, QList<double>{42});
    EXPECT_TRUE(dialog.Dialogs.isEmpty());
    EXPECT_FALSE(screen->Errors().isEmpty()); // the bad one's
    EXPECT_FALSE(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode")->ProgramIsRunning);

    // The screen is closed first, so that finding it open afterwards can be put down to the CLS
    // command.
    control->CloseScreen();
    screen->OnRunClsT();
    EXPECT_FALSE(control->Screen()->isHidden());
}

TEST_F(LibraryRuns, BackgroundCompilePutsErrorsUnderTheirEditor)
{
    // One editor gets an error in its second line and the other a good formula, so a message under
    // the wrong editor shows up at once.
    EditQuick("x = 1\nSTOP x +");
    control->Start(StartWhat::Sigma);
    screen->EditSigmaCodeAdapter()->SetText("=n");
    DuDuzod::BackgroundCompiler* loop = screen->ConstantlyCompileCode();
    // The delays are cut to their smallest before the loop starts, so the waits below end soon.
    loop->FirstDelayMs = 1;
    loop->CycleMs = 1;
    screen->StartConstantlyCompileCode();
    // The wait ends with the first text of any kind and the content is checked after it; that way
    // a wrong message is printed rather than reported as a timeout.
    ASSERT_TRUE(WaitUntil([&] { return !RuvududorTest::Child<QLabel>(screen, "uiEditProgramError")->text().isEmpty(); },
                          {}, 5000));
    EXPECT_TRUE(RuvududorTest::Child<QLabel>(screen, "uiEditProgramError")->text().contains("ERROR: line 2"))
        << RuvududorTest::Child<QLabel>(screen, "uiEditProgramError")->text().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !RuvududorTest::Child<QLabel>(screen, "uiEditSigmaError")->text().isEmpty(); },
                          {}, 5000));
    EXPECT_FALSE(RuvududorTest::Child<QLabel>(screen, "uiEditSigmaError")->text().contains("ERROR"))
        << RuvududorTest::Child<QLabel>(screen, "uiEditSigmaError")->text().toStdString();

    // Mended, the program compiles clean at the next step.
    screen->EditProgramCodeAdapter()->SetText("x = 1\nSTOP x + 1");
    ASSERT_TRUE(
        WaitUntil([&] { return !RuvududorTest::Child<QLabel>(screen, "uiEditProgramError")->text().contains("ERROR"); },
                  {}, 5000));
    // The label and the list of errors are separate outputs of a compile, so each gets its own
    // wait.
    ASSERT_TRUE(WaitUntil([&] { return screen->Errors().isEmpty(); }, {}, 5000));
    screen->DoStopConstantlyCompileCodeAsync();
    EXPECT_FALSE(loop->IsRunning());

    // A second load stops the first loop and leaves one running.
    screen->OnLoaded();
    // `loop` was fetched before either load and still serves for the check, so loading restarts
    // the same object.
    screen->OnLoaded();
    EXPECT_TRUE(loop->IsRunning());
    screen->DoStopConstantlyCompileCodeAsync();
}

} // namespace

namespace {

using LibraryInThePage = RuvududorTest::MainPageTest;

// The character screen's layer shares the library screen's grid cell: the
// pointer reaches the editor beneath it, and the screen where it is shown.
TEST_F(LibraryInThePage, PointerReachesTheEditorAndTheShownScreen)
{
    auto* page = NewPage(1080, 810);
    page->uiAllPages()->DisplayPage("uiCalculatorQuickConnectionPopupAlign");
    auto* control = page->findChild<CalculatorConnectionControl*>();
    ASSERT_TRUE(control);
    // The page sets up its control by itself and not at once, so the test has to wait before it
    // asks for the library screen.
    ASSERT_TRUE(WaitUntil([&] { return control->IsSetUp(); }, {}, 5000));
    QApplication::processEvents();
    auto* editor = RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(control->LibraryScreen(), "uiEditProgramCode");
    ASSERT_TRUE(editor->isVisible());
    QWidget* top = page->window();
    // childAt gives the innermost widget at a point, which may be a part of the wanted one. The
    // loop climbs the parents until it meets the widget, or runs out and answers false, as it does
    // when a layer on top takes the point.
    const auto hit = [top](QWidget* widget, QPoint at) {
        QWidget* found = top->childAt(widget->mapTo(top, at));
        while (found && found != widget)
            found = found->parentWidget();
        return found == widget;
    };
    EXPECT_TRUE(hit(editor, {100, 30}));

    control->OpenScreen();
    QApplication::processEvents();
    DuDuzod::QvScreenControl* screen = control->Screen();
    ASSERT_TRUE(screen->isVisible());
    EXPECT_TRUE(hit(screen, {screen->width() / 2, screen->height() / 2}));
    control->CloseScreen();
    QApplication::processEvents();
    // The same point as before the screen was opened, to show that closing it gives the pointer
    // back to the editor.
    EXPECT_TRUE(hit(editor, {100, 30}));
}

} // namespace

namespace {

TEST_F(LibraryRuns, ATapOnTheSigmaEditorGivesItTheKeyboard)
{
    EditSigma("=n", "1", "2");
    window.activateWindow();
    // The focus is first put on another field, so that the tap has something to change.
    RuvududorTest::Child<QLineEdit>(screen, "uiSigmaStart")->setFocus();
    auto* editor = RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditSigmaCode");
    editor->SelectListOne(editor->ProgramLines.first(), 2);
    editor->SetFocusOnEditor(false);
    screen->OnSigmaTapped();
    // focusWidget() of the window names the child that would take the keys even if the window
    // system has not made the window active, so the check does not depend on the desktop.
    EXPECT_EQ(window.focusWidget(), editor);
    EXPECT_TRUE(editor->SetFocusOnEditor(true)); // the row already acted as focused
}

} // namespace

namespace {

TEST_F(LibraryRuns, AFailedSaveIsShownAndTheSumStillRuns)
{
    EditSigma("=n", "1", "3");
    QApplication::processEvents(); // the new Sigma program's first save
    const auto package = screen->Package();
    // The save returns an error text that is empty on success. It has to succeed once so that the
    // package's file exists and can be replaced by a folder.
    ASSERT_TRUE(package->SaveAsync(control->Library).isEmpty());
    // A folder where the package's file goes: the next save fails.
    const QString path = QDir(package->Directory()).filePath(package->Filename());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));

    RecordingMessageDialog dialog;
    screen->OnSaveSigmaT();
    ASSERT_EQ(dialog.Dialogs.size(), 1);
    EXPECT_EQ(dialog.Dialogs[0].Title, "Unable to save");
    EXPECT_TRUE(dialog.Dialogs[0].Text.contains(package->Name()));
    // A failed save leaves the mark in place, so the next command tries again.
    EXPECT_TRUE(package->MustSave());

    // The run first tries to save, which adds the second dialog, and then shows the sum 1 + 2 + 3
    // = 6 in the third.
    const RunResult r = screen->DoRunEditSigma();
    ASSERT_EQ(dialog.Dialogs.size(), 3);
    EXPECT_EQ(dialog.Dialogs[1].Title, "Unable to save");
    EXPECT_EQ(dialog.Dialogs[2].Text, "6");
    EXPECT_EQ(r.ToString(), "6");
}

} // namespace
