// The library screen's runs: the edited program, the Sigma sum, the result
// dialog, the background compiler and stopping a run.
#include "duduzod/ui/QvLibraryControl.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/IConsole.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/RunResult.h"
#include "duduzod/library/ConsoleAsTextblock.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/parser/ProgramParser.h"
#include "duduzod/ui/BackgroundCompiler.h"
#include "duduzod/ui/IDoRunProgam.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/RunResultDialog.h"
#include "duduzod/ui/SigmaSum.h"
#include "duduzod/values/QvColor.h"
#include "duduzod/values/QvValue.h"
#include "platform/Cancellation.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <exception>

namespace DuDuzod {

using Ruvududor::platform::CancellationTokenSource;

namespace {

// A press and release on the Sigma editor is a tap.
class TapFilter : public QObject {
public:
    // The callback is taken by value and moved in, so the filter owns it. The parent deletes the
    // filter, which needs no other owner.
    TapFilter(QObject* parent, std::function<void()> tapped) : QObject(parent), onTapped(std::move(tapped)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the release is looked at, so the callback runs once per click, when the button
        // comes up.
        if (event->type() == QEvent::MouseButtonRelease && onTapped)
            onTapped();
        // The event is passed on and not consumed, so the editor still gets the release for its
        // own cursor and selection handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onTapped;
};

// Builds a result for cases where no runner supplied one: a failed compile, bad bounds, a missing
// or busy runner, or an exception. The result dialog can then show them like any other run.
RunResult Failure(const QString& error)
{
    RunResult r;
    r.Status = RunStatus::ErrorStop;
    r.Error = error;
    return r;
}

QVariant Ref(QObject* object)
{
    // The variant stores a plain QObject pointer, whatever the object's real type, so readers must
    // ask for that type. It does not keep the object alive.
    return QVariant::fromValue(object);
}

} // namespace

// --- wiring -------------------------------------------------------------------

void QvLibraryControl::WireRunCommands()
{
    // Only the callbacks are set here; LoadedRunSteps starts the compiler later.
    constantlyCompileCode = new BackgroundCompiler(this);
    // The adapter is looked up on each call and not captured, so the compiler may ask before an
    // editor exists and gets an empty text.
    constantlyCompileCode->ProgramText = [this] {
        return editProgramCodeAdapter ? editProgramCodeAdapter->Text() : QString();
    };
    constantlyCompileCode->SigmaText = [this] {
        return editSigmaCodeAdapter ? editSigmaCodeAdapter->Text() : QString();
    };
    // The compiled program is dropped. A background compile is wanted for the errors it shows, and
    // each run compiles again for itself.
    constantlyCompileCode->CompileProgram = [this](const QString& code) { DoCompileProgramAsync(code); };
    constantlyCompileCode->CompileSigma = [this](const QString& code) { DoCompileSigmaAsync(code); };

    // The icons of the run commands, joined to their toolbars and commands.
    const auto icon = [this](QWidget* toolbar, const QString& name, const QString& keyword, const QString& alt,
                             void (QvLibraryControl::*command)()) {
        // The icon is returned for callers that must change it later; here only the stop icon is
        // kept.
        MenuIcon* added = AddMenuIcon(toolbar, name, keyword, alt);
        OnTapped(added, [this, command](QObject*) { (this->*command)(); });
        return added;
    };
    icon(uiEditProgramMenu, QStringLiteral("uiRunEditProgram"), QStringLiteral("RUN"),
         QStringLiteral("Run the program (F5)"), &QvLibraryControl::OnRunEditProgramT);
    icon(uiEditProgramMenu, QStringLiteral("uiClsEditProgram"), QStringLiteral("CLS"),
         QStringLiteral("Clear the screen"), &QvLibraryControl::OnRunClsT);
    icon(uiEditSigmaMenu, QStringLiteral("uiRunEditSigma"), QStringLiteral("RUN"), QStringLiteral("Run the sum (F5)"),
         &QvLibraryControl::OnRunEditSigmaT);
    icon(uiEditSigmaMenu, QStringLiteral("uiSaveSigma"), QStringLiteral("SAVE"), QStringLiteral("Save the formula"),
         &QvLibraryControl::OnSaveSigmaT);
    icon(uiEditSigmaMenu, QStringLiteral("uiClsEditSigma"), QStringLiteral("CLS"), QStringLiteral("Clear the screen"),
         &QvLibraryControl::OnRunClsT);
    // Kept in a member because PaintRunning shows and hides it. It starts hidden, as nothing is
    // running yet.
    uiStopSigma = icon(uiEditSigmaMenu, QStringLiteral("uiStopSigma"), QStringLiteral("STOP"),
                       QStringLiteral("Stop the sum (Escape)"), &QvLibraryControl::OnStopButtonT);
    uiStopSigma->setVisible(false);
    icon(uiProgramsMenu, QStringLiteral("uiClsPrograms"), QStringLiteral("CLS"), QStringLiteral("Clear the screen"),
         &QvLibraryControl::OnRunClsT);

    // Each row of the program list gets its run icon.
    programRowDecorators.append([this](QWidget* row, const QvProgramPtr& p) {
        auto* run = new MenuIcon(row);
        run->setObjectName(QStringLiteral("uiProgramRun"));
        run->SetIconFontSize(22);
        run->SetMenuTextEZ(QStringLiteral("RUN"));
        run->SetAltText(QStringLiteral("Run"));
        run->setToolTip(run->AltText());
        // The tag ties the icon to its row's program, and OnRunProgramT passes the icon to
        // ProgramOf to get that program back.
        run->setProperty("tag", Ref(p.get()));
        if (auto* layout = row->layout())
            layout->addWidget(run);
        // The queued connection starts the run from the event loop, after the icon's own mouse
        // handling has returned. A direct call would keep the whole run inside the icon's signal.
        connect(
            run, &MenuIcon::Tapped, this, [this, run] { OnRunProgramT(run); }, Qt::QueuedConnection);
    });

    // A tap lands on the editor's viewport.
    uiEditSigmaCode->viewport()->installEventFilter(new TapFilter(this, [this] { OnSigmaTapped(); }));
}

void QvLibraryControl::LoadedRunSteps()
{
    // The stop comes first so that every load begins with a stopped compiler, even if the screen
    // was loaded before.
    DoStopConstantlyCompileCodeAsync();
    StartConstantlyCompileCode();
}

void QvLibraryControl::PaintRunning(ProgramState state)
{
    // While something runs, Escape anywhere on the screen stops it; else
    // Escape is the editors' own key.
    if (!escapeStops) {
        // Made on the first call and kept; later calls only switch it on or off, so there is never
        // a second Escape shortcut to make the key ambiguous.
        escapeStops = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // With this context the shortcut works while the focus is on this screen or a widget
        // inside it, and leaves Escape alone in other windows.
        escapeStops->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escapeStops, &QShortcut::activated, this, &QvLibraryControl::StopProgram);
    }
    escapeStops->setEnabled(state == ProgramState::Running);
    SetupProgramUI(state);
    // The icon exists only once WireRunCommands has made it, hence the test.
    if (uiStopSigma)
        uiStopSigma->setVisible(state == ProgramState::Running);
}

// --- compiling ----------------------------------------------------------------

std::shared_ptr<DuDuzodProgram> QvLibraryControl::CompileInto(QLabel* block, const QvProgramPtr& record,
                                                              const QString& code, std::unique_ptr<IConsole>& console)
{
    // Cleared before the early return too, so that errors from an earlier compile do not linger
    // when there are no connections.
    block->clear();
    // Both edited runs report a null program as "Program did not compile".
    if (!externalConnections)
        return nullptr;
    // A new console each time; the last one stays alive for the compiler's
    // error logger, which keeps pointing at it.
    console = std::make_unique<ConsoleAsTextblock>(block);
    // Shown before the compile starts, so that whatever is written to the console has a visible
    // place.
    block->setVisible(true);
    CompileResult result = DuDuzodCompiler::CompileAsync(externalConnections, console.get(), record, code);
    // A program can come back although some of its statements are in error, so callers must look
    // at ErrorStatements before they run it.
    UpdateErrors(result.Errors);
    return result.Program;
}

std::shared_ptr<DuDuzodProgram> QvLibraryControl::DoCompileProgramAsync(const QString& code)
{
    // Programs and formulas each have their own label and console, so the messages of one do not
    // replace those of the other.
    return CompileInto(uiEditProgramError, model->Program(), code, programErrorConsole);
}

std::shared_ptr<DuDuzodProgram> QvLibraryControl::DoCompileSigmaAsync(const QString& code)
{
    // A formula is not a program by itself: FormulaProgram turns it into program text first, and
    // that text is what gets compiled.
    return CompileInto(uiEditSigmaError, model->Sigma(), SigmaSum::FormulaProgram(code), sigmaErrorConsole);
}

void QvLibraryControl::StartConstantlyCompileCode()
{
    constantlyCompileCode->Start();
}

void QvLibraryControl::DoStopConstantlyCompileCodeAsync()
{
    constantlyCompileCode->Stop();
}

// --- runs ---------------------------------------------------------------------

void QvLibraryControl::OnRunProgram(QObject* sender)
{
    DoRunProgram(ProgramOf(sender));
}

void QvLibraryControl::OnRunProgramT(QObject* sender)
{
    DoRunProgram(ProgramOf(sender));
}

void QvLibraryControl::DoRunProgram(const QvProgramPtr& p)
{
    // This run's editor, kept: a run started inside this one replaces
    // EditorForRunning, and each run must free its own editor.
    Edit::INeedToKnowWhenRunning* editor = EditorForRunning = uiEditProgramCode;
    // Start is paired with the Stop at the end. The catch below lets control reach that Stop after
    // a standard exception as well.
    editor->Start();
    bool running = false;
    // With no program the editor is started and stopped again, and nothing else happens.
    if (p) {
        try {
            // A run from the list reports to the shared console, not to the label under the
            // editor, which belongs to the edited program.
            CompileResult result = DuDuzodCompiler::CompileAsync(
                externalConnections, externalConnections ? externalConnections->DoConsole : nullptr, p, p->Code());
            UpdateErrors(result.Errors);
            // One compile error is enough to prevent the run. UpdateErrors has already passed the
            // errors on, so no dialog follows.
            if (result.Program && result.Errors.isEmpty() && programRunner) {
                // The local cts must outlive the run, because the runner is given only the raw
                // pointer.
                const auto cts = model->StartRun();
                ShowRunning(ProgramState::Running);
                // True only between the two ShowRunning calls. It tells the code after the catch
                // whether the Running display still has to be undone.
                running = true;
                programRunner->DoRunProgramAsync(result.Program, cts.get(), false);
                ShowRunning(ProgramState::Stopped);
                running = false;
            }
        } catch (const std::exception& e) {
            // The exception text goes in brackets: "disk full" becomes "Program stopped running
            // (disk full)".
            QvRunContext::AddError(QStringLiteral("Program stopped running (") + QString::fromUtf8(e.what()) +
                                   QLatin1Char(')'));
        }
    }
    // Reached with running true only when the run itself threw. After a failed compile the display
    // was never set to Running, so it is left alone.
    if (running)
        ShowRunning(ProgramState::Stopped);
    editor->Stop();
}

void QvLibraryControl::OnRunEditProgram()
{
    DoRunEditProgram();
}

void QvLibraryControl::OnRunEditProgramT()
{
    DoRunEditProgram();
}

RunResult QvLibraryControl::DoRunEditProgram()
{
    RunResult retval;
    Edit::INeedToKnowWhenRunning* editor = EditorForRunning = uiEditProgramCode;
    editor->Start();
    bool running = false;
    try {
        // A failed save is shown by the save; the run goes on with the text.
        DoSaveProgram();
        const QvProgramPtr program = model->Program();
        // The record's code comes first, then the editor's text if there is no current program,
        // then an empty text if there is no adapter either.
        const QString code = program                    ? program->Code()
                             : EditProgramCodeAdapter() ? EditProgramCodeAdapter()->Text()
                                                        : QString();
        const std::shared_ptr<DuDuzodProgram> compiled = DoCompileProgramAsync(code);
        FullStatementPtr firstError;
        if (compiled)
            for (const FullStatementPtr& line : compiled->ErrorStatements)
                if (line) {
                    // Null entries are skipped, and only the first real error is kept for the
                    // message.
                    firstError = line;
                    break;
                }
        // The order matters: a missing program must be caught first, since the running check
        // further down uses compiled. Each branch sets retval, so the dialog has something to show
        // for every outcome.
        if (!compiled) {
            retval = Failure(QStringLiteral("Program did not compile"));
        } else if (firstError) {
            retval =
                Failure(QStringLiteral("%1\nLine %2").arg(firstError->StatementError).arg(firstError->SourceCodeLine));
        } else if (!programRunner) {
            retval = Failure(QStringLiteral("No program to run"));
        } else if (programRunner->ProgramCurrentlyRunning(compiled.get())) {
            retval = Failure(QStringLiteral("A program is already running."));
        } else {
            const auto cts = model->StartRun();
            ShowRunning(ProgramState::Running);
            running = true;
            retval = programRunner->DoRunProgramAsync(compiled, cts.get(), false);
            // The display is set back before the result dialog opens, so the stop controls do not
            // stay visible behind a finished run.
            ShowRunning(ProgramState::Stopped);
            running = false;
        }
        DisplayReturnValueAsync(retval);
    } catch (const std::exception& e) {
        // If the dialog threw and not the run, running is already false and the display is not
        // changed twice.
        if (running)
            ShowRunning(ProgramState::Stopped);
        ShowException(retval, QStringLiteral("Program caused an exception "), e.what());
    }
    editor->Stop();
    return retval;
}

void QvLibraryControl::ShowException(RunResult& retval, const QString& prefix, const char* what)
{
    // Written through the reference before the dialog is tried, so the caller returns this failure
    // even if the dialog throws as well.
    retval = Failure(prefix + QString::fromUtf8(what));
    try {
        DisplayReturnValueAsync(retval);
    } catch (const std::exception&) {
        // The dialog itself failed: the result is still returned.
    }
}

void QvLibraryControl::DisplayReturnValueAsync(const RunResult& retval)
{
    RunResultDialog::Show(retval, Calculator);
}

void QvLibraryControl::OnRunClsT()
{
    if (externalConnections)
        externalConnections->ClsAsync(QvColor(0), QvColor(7), ClearType::Cls);
}

void QvLibraryControl::StopProgram()
{
    // The cancel is requested before the screen is closed, so that a run which reacts to the
    // closing can already see that it was cancelled.
    model->CancelRun();
    if (programRunner)
        programRunner->CloseScreen();
}

void QvLibraryControl::OnStopButtonT()
{
    StopProgram();
}

// --- the Sigma editor -----------------------------------------------------------

void QvLibraryControl::OnSigmaTapped()
{
    // The Qt focus goes to the widget first; SetFocusOnEditor then tells the editor itself, which
    // keeps its own notion of focus.
    uiEditSigmaCode->setFocus(Qt::OtherFocusReason);
    uiEditSigmaCode->SetFocusOnEditor(true);
}

void QvLibraryControl::OnInsertSigma(QObject* sender)
{
    if (!sender)
        return;
    // The tag takes precedence over the caption, so a button can insert something other than what
    // it shows. With no tag, a button labelled "sin" inserts "sin".
    QString snippet = sender->property("tag").toString();
    if (snippet.isEmpty())
        if (auto* button = qobject_cast<QAbstractButton*>(sender))
            snippet = button->text();
    // Only into a selected row that is shown; otherwise nothing happens.
    const Edit::StatementPtr oldest = uiEditSigmaCode->GetSelectedItemOldest();
    if (!oldest || !uiEditSigmaCode->RowControl(oldest.get()))
        return;
    uiEditSigmaCode->InsertText(snippet);
}

void QvLibraryControl::OnSaveSigmaT()
{
    DoSaveSigma();
}

void QvLibraryControl::OnRunEditSigma()
{
    DoRunEditSigma();
}

void QvLibraryControl::OnRunEditSigmaT()
{
    DoRunEditSigma();
}

RunResult QvLibraryControl::DoRunEditSigma()
{
    RunResult retval;
    Edit::INeedToKnowWhenRunning* editor = EditorForRunning = uiEditSigmaCode;
    editor->Start();
    bool running = false;
    try {
        // Saved before the code is read, since the lines below prefer the code of the Sigma record
        // to the editor's text.
        DoSaveSigma();
        const QvProgramPtr sigma = model->Sigma();
        const QString code = sigma ? sigma->Code() : editSigmaCodeAdapter ? editSigmaCodeAdapter->Text() : QString();
        const std::shared_ptr<DuDuzodProgram> compiled = DoCompileSigmaAsync(code);
        int start = 0, end = 0;
        QString boundsError;
        // A formula with errors would fail once for every n: it counts as
        // not compiled, before the bounds are looked at.
        if (!compiled || !compiled->ErrorStatements.isEmpty()) {
            retval = Failure(QStringLiteral("Program did not compile"));
        } else if (!SigmaSum::ReadBounds(uiSigmaStart->text(), uiSigmaEnd->text(), start, end, boundsError)) {
            // ReadBounds explains the problem in boundsError when it returns false, and that text
            // becomes the result.
            retval = Failure(boundsError);
        } else {
            // One token source covers the whole sum, not one for each n, so a single stop ends all
            // of it.
            const auto cts = model->StartRun();
            ShowRunning(ProgramState::Running);
            running = true;
            // One number value for the whole sum, set as "n" before each run.
            const auto nvalue = std::make_shared<QvValue>(0.0);
            // Read once, so that every step of the sum uses the same runner.
            IDoRunProgam* runner = programRunner;
            // The formula is compiled once and run again for each n. The token goes to Sum and its
            // source to each run, so a cancel can reach both the loop and the step in progress.
            retval = SigmaSum::Sum(start, end, cts->Token(), [&](int n) -> std::optional<RunResult> {
                QvRunContext& context = compiled->QvContext();
                // Values left by the step before are removed, so no step depends on an earlier
                // one. This comes before Set, or "n" would be cleared as well.
                context.ClearValues();
                // The same value object is changed in place: for n = 3 it holds 3.0, and the Set
                // below puts it back into the emptied context.
                nvalue->SetAsDouble(n);
                context.Set(QStringLiteral("n"), nvalue);
                // An empty optional means that there was no run at all, which differs from a run
                // that failed.
                if (!runner)
                    return std::nullopt;
                // The last argument is true here, while the single runs pass false.
                return runner->DoRunProgramAsync(compiled, cts.get(), true);
            });
            ShowRunning(ProgramState::Stopped);
            running = false;
        }
        DisplayReturnValueAsync(retval);
    } catch (const std::exception& e) {
        // An exception in one step leaves the lambda and Sum, skipping the Stopped call above, so
        // it is made up for here.
        if (running)
            ShowRunning(ProgramState::Stopped);
        ShowException(retval, QStringLiteral("Sigma caused an exception "), e.what());
    }
    // Reached on success, on failure and after a standard exception, which balances the Start at
    // the top. The local pointer is used because EditorForRunning may have been replaced by then.
    editor->Stop();
    return retval;
}

} // namespace DuDuzod
