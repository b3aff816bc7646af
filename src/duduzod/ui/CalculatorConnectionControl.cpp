/*
 * Hosts a library panel, a character screen and at most one full-screen window in one area, and
 * serves as the console that programs print to. SetUp connects the parts once and then carries out
 * a Start request that came too early. Runs come in through DoRunProgramAsync from the library
 * screen, or through DoRunButtonProgramAsync and RunKey from a programmable key, and hand their
 * result to Calculator. When parts are shown, hidden or resized, PlaceScreen arranges screen and
 * library, and UpdateMask limits the pointer to what is shown and hides the control when nothing
 * is.
 */
#include "duduzod/ui/CalculatorConnectionControl.h"

#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/interpreter/IGraphics.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/rtl/RunTimeLibrary.h"
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/library/QvProgram.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "duduzod/ui/QvScreenControl.h"
#include "platform/MessageDialog.h"
#include "utilities/CalculatorLog.h"
#include "duduzod/values/QvColor.h"
#include "platform/Cancellation.h"
#include "platform/Wait.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QRegion>
#include <QTimer>
#include <algorithm>

#include "ui_CalculatorConnectionControl.h"

#include <QScopeGuard>

namespace DuDuzod {

using Ruvududor::platform::CancellationTokenSource;

CalculatorConnectionControl::CalculatorConnectionControl(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::CalculatorConnectionControl>())
{
    ui->setupUi(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ExternalConnections = std::make_shared<QvGlobalConnections>();
    // Made now, filled by the set-up: the keyboard takes it when it is made.
    QvButtonList = new ButtonToProgramList(this);
    // Showing, hiding and resizing of these three arrive in eventFilter, which places the screen
    // and renews the mask.
    ui->uiScreen->installEventFilter(this);
    ui->uiScreenPopup->installEventFilter(this);
    ui->uiLibraryPopup->installEventFilter(this);
    connect(ui->uiScreen, &QvScreenControl::LayoutChanged, this, [this] {
        PlaceScreen();
        UpdateMask(false);
    });
}

CalculatorConnectionControl::~CalculatorConnectionControl()
{
    // Runs still waiting in the event loop end with the control.
    for (const auto& source : runningProgramCancellationSource)
        if (source)
            source->Cancel();
}

QvScreenControl* CalculatorConnectionControl::Screen() const
{
    return ui->uiScreen;
}
QWidget* CalculatorConnectionControl::uiGrid() const
{
    return ui->uiGrid;
}
QWidget* CalculatorConnectionControl::uiLibraryPopup() const
{
    return ui->uiLibraryPopup;
}
QWidget* CalculatorConnectionControl::uiScreenPopup() const
{
    return ui->uiScreenPopup;
}

// The map keeps ownership. The source may belong to a run that has ended, since RunKey leaves it
// in the map until the key's next run replaces it.
CancellationTokenSource* CalculatorConnectionControl::CancellationSource(const QString& tag) const
{
    auto it = runningProgramCancellationSource.find(tag);
    return it == runningProgramCancellationSource.end() ? nullptr : it.value().get();
}

// --- set-up ---------------------------------------------------------------

void CalculatorConnectionControl::SetUp()
{
    if (setUpDone)
        return; // the table of objects takes each name once: set up once
    // Set before the work, so a nested call returns at once, and because Start parks its request
    // as long as this is false.
    setUpDone = true;
    ExternalConnections->DoConsole = this;
    RegisterRunTimeObjects(*ExternalConnections, this);
    Library = new QvLibrary(this);
    Library->InitAsync(QvButtonList);
    // The screen's own load first: its adapters take the external names.
    QvLibraryControl* screen = ui->uiQvLibraryControl;
    screen->OnLoaded();
    screen->SetLibrary(Library);
    screen->SetQvButtonList(QvButtonList);
    screen->SetBack(this, ui->uiLibraryPopup);
    screen->SetProgramRunner(this);
    // Copied at this moment, as DoStopProgram is further down: a later change of either member
    // does not reach the library screen or the connections.
    screen->Calculator = Calculator;
    screen->SetExternalConnections(ExternalConnections);
    if (screen->EditProgramCodeAdapter())
        screen->EditProgramCodeAdapter()->InitializeExternals(*ExternalConnections);
    ExternalConnections->DoStopProgram = DoStopProgram;
    // The top window's Close event is what triggers SaveAtQuit. If this control is itself the
    // window, no filter is set.
    if (QWidget* top = window(); top && top != this) {
        top->installEventFilter(this);
        watchedWindow = top;
    }
    // Cleared before the call, so that a request Start has to park again is not wiped out.
    const StartWhat parked = delayedStart;
    delayedStart = StartWhat::Nothing;
    Start(parked);
    emit AfterLoaded(this);
}

QvLibraryControl* CalculatorConnectionControl::LibraryScreen() const
{
    return ui->uiQvLibraryControl;
}

void CalculatorConnectionControl::Start(StartWhat what)
{
    QvLibraryControl* screen = ui->uiQvLibraryControl;
    // Before set-up there is no library to find or create the package in.
    if (!setUpDone || !screen->Library()) {
        delayedStart = what; // only the latest request counts
        return;
    }
    if (what == StartWhat::Nothing)
        return;
    const QvPackagePtr package = screen->CreatePackageIfNeeded(QStringLiteral("My DUDUZOD Programs"),
                                                               QStringLiteral("Quick programs that you have created"));
    if (!package)
        return;
    const QString name = what == StartWhat::Quick ? QStringLiteral("My Program") : QStringLiteral("My Sigma");
    QvProgramPtr program = package->GetProgram(name);
    // Only a missing program is created with the sample code; an existing one keeps what the user
    // wrote in it.
    if (!program) {
        const QString code =
            what == StartWhat::Sigma
                ? QStringLiteral("=n")
                : QStringLiteral("\r\nx=1 / SIN(Calculator.Value)\r\nSTOP x\r\nREM CoSecant calculation\r\n"
                                 "REM STOP x sets the calculator to the x value\r\n               ");
        program =
            std::make_shared<QvProgram>(name, QStringLiteral("Quick program that you can edit."), QString(), code);
        package->InsertProgram(0, program);
        // The save runs on a later turn of the event loop. Package, library and screen may be gone
        // by then, so each is held weakly; the control is the timer's context, so its own end
        // cancels the call.
        const std::weak_ptr<QvPackage> later = package;
        QPointer<QvLibrary> library = Library;
        QPointer<QvLibraryControl> shown = screen;
        QTimer::singleShot(0, this, [later, library, shown] {
            const QvPackagePtr saved = later.lock();
            if (!saved)
                return;
            const QStringList failures = QvLibrary::Save({saved}, library);
            if (shown)
                shown->ShowSaveFailures(failures);
        });
    }
    screen->SetPackage(package);
    if (what == StartWhat::Quick) {
        // StartLibrary edits the screen's current program and does nothing without one, so the
        // program is set first.
        screen->SetProgram(program);
        StartLibrary();
    } else {
        screen->SetSigma(program);
        screen->DoEditSigma();
    }
}

void CalculatorConnectionControl::StartLibrary()
{
    QvLibraryControl* screen = ui->uiQvLibraryControl;
    if (!screen->Program())
        return;
    screen->PutIntoEditor(screen->Program());
    screen->MakeVisible(LibraryPanel::EditProgram, true);
}

void CalculatorConnectionControl::SetAvailableWidth(double width)
{
    // A negative width counts as 0. If the layout gives the screen's layer its new size only
    // later, the Resize event places the screen again.
    ui->uiGrid->setFixedWidth(qMax(0, qRound(width)));
    PlaceScreen();
}

void CalculatorConnectionControl::CloseLibrary()
{
    ui->uiLibraryPopup->hide();
    // The Hide event may already have renewed the mask through eventFilter, but with hiding
    // postponed; this call may hide the control at once.
    UpdateMask();
}

void CalculatorConnectionControl::SetStringAsync(const QString& partName, const QString& value)
{
    if (partName == QLatin1String("program") || partName == QLatin1String("sigma"))
        ui->uiQvLibraryControl->SetStringAsync(partName, value);
}

QStringList CalculatorConnectionControl::SaveAtQuit()
{
    // Runs are cancelled first, then the editor's text is taken over, then the packages are saved.
    // With the last two swapped, the latest edits would miss the save.
    for (const auto& source : runningProgramCancellationSource)
        if (source)
            source->Cancel();
    QvLibraryControl* screen = ui->uiQvLibraryControl;
    screen->Model().CancelRun();
    screen->KeepEditedCode();
    const QStringList failures = screen->SaveMarkedPackages();
    // Logged as well as shown, so that a record remains when the window closes. The Close filter
    // ignores the returned list and lets the closing go on.
    if (!failures.isEmpty()) {
        Ruvududor::CalculatorLog log;
        for (const QString& failure : failures)
            log.WriteWithTime(QStringLiteral("Library: at quit: ") + failure);
        screen->ShowSaveFailures(failures);
    }
    return failures;
}

// --- the library screen's runs ----------------------------------------------

RunResult CalculatorConnectionControl::DoRunProgramAsync(const std::shared_ptr<DuDuzodProgram>& program,
                                                         CancellationTokenSource* cts, bool keepVariables)
{
    RunResult result;
    if (!program) {
        result.Status = RunStatus::ErrorStop;
        result.Error = QStringLiteral("No program to run");
        return result;
    }
    QvPackage* owner = program->QvProgramRecord ? program->QvProgramRecord->Package() : nullptr;
    // The record holds a plain pointer; this turns it into an owning one that keeps the package
    // alive during the run. A program without a package, or whose package is not held by a shared
    // pointer, runs directly below.
    const QvPackagePtr package = owner ? owner->weak_from_this().lock() : nullptr;
    QvRunContext& context = program->QvContext();
    QvValuePtr value;
    if (package) {
        // A start refused because the package runs already answers with
        // its error, while the context still belongs to the running one.
        const QvValue returned = package->RunAsync(ExternalConnections, program, cts, keepVariables);
        value = returned.CurrentType() == QvValue::ValueType::IsNoValue ? context.ReturnValue
                                                                        : std::make_shared<QvValue>(returned);
    } else {
        program->RunAsync(cts ? cts->Token() : Ruvududor::platform::CancellationToken(), keepVariables);
        value = context.ReturnValue;
    }
    // Numbers set the calculator's value, strings and errors its message. A key's run differs:
    // RunKey passes on no error values.
    if (value && Calculator) {
        switch (value->CurrentType()) {
        case QvValue::ValueType::IsDouble:
            Calculator->SetNumericValue(value->AsDouble());
            break;
        case QvValue::ValueType::IsString:
        case QvValue::ValueType::IsError:
            Calculator->SetMessageValue(value->AsString());
            break;
        default:
            break; // nothing and objects change nothing
        }
    }
    // Asked after the switch, so that a message set there can count.
    result.Message = Calculator ? Calculator->ChangedMessageValue() : QString();
    // The last assignment serves only the returned result. It comes after the calculator was
    // updated, so a program that merely assigns x reports x to the library screen but leaves the
    // calculator unchanged.
    if (!value || value->CurrentType() == QvValue::ValueType::IsNoValue)
        value = context.LastAssignment;
    // Copied, so that the result does not share its value object with the context. With no value
    // at all it is an empty string.
    result.Result = value ? std::make_shared<QvValue>(*value) : std::make_shared<QvValue>(QString());
    result.IsSilent = context.IsSilent;
    return result;
}

bool CalculatorConnectionControl::ProgramCurrentlyRunning(const DuDuzodProgram* program)
{
    if (!program || !program->QvProgramRecord || !program->QvProgramRecord->Package())
        return false;
    return program->QvProgramRecord->Package()->NPrograms() > 0;
}

void CalculatorConnectionControl::CloseScreen()
{
    ui->uiScreen->hide();
    UpdateMask();
}

void CalculatorConnectionControl::DoProgramButton()
{
    // An open character screen stays, docked beside the library.
    ui->uiLibraryPopup->show();
    // The page host may just have shown the control: its place is laid
    // out anew before the mask is taken from it.
    updateGeometry();
    if (layout())
        layout()->activate();
    UpdateMask();
}

void CalculatorConnectionControl::DoBack(QObject* param)
{
    if (param == ui->uiLibraryPopup) {
        // With a parent present, closing the library is left to it; otherwise the panel is hidden
        // here.
        if (ParentDoBack)
            ParentDoBack->DoBack(param);
        else
            ui->uiLibraryPopup->hide();
        UpdateMask();
    } else if (param == ui->uiScreenPopup) {
        // Only the screen is hidden, not its layer: PlaceScreen measures the layer and gives up
        // when that is not visible.
        ui->uiScreen->hide();
        UpdateMask();
    }
}

// --- programmable keys ----------------------------------------------------

void CalculatorConnectionControl::DoRunButtonProgramAsync(const QString& tag)
{
    if (!QvButtonList || !Library)
        return;
    ButtonToProgram* binding = QvButtonList->Get(tag);
    if (!binding)
        return;
    QvPackagePtr package = Library->GetPackage(binding->Package());
    if (!package)
        return;
    // The entry exists from the press until RunKey's clean-up, so a press during the wait for the
    // start also counts as a stop.
    if (runningPrograms.contains(tag)) {
        if (auto source = runningProgramCancellationSource.value(tag))
            source->Cancel(); // a second press stops the run, it starts no other
        return;
    }
    auto source = std::make_shared<CancellationTokenSource>();
    runningProgramCancellationSource.insert(tag, source);
    // False means waiting to start; RunKey sets true once it goes ahead.
    runningPrograms.insert(tag, false);
    if (DoStopProgram) {
        // A plain pointer, kept valid by the map entry and by the timer's copy of the shared
        // pointer.
        DoStopProgram->SetStopProgramCancellationTokenSource(source.get());
        DoStopProgram->SetStopProgramVisibility(Visibility::Visible);
    }
    // Copied now, because the binding may change or vanish before the timer fires.
    const QString program = binding->Program();
    // Starts on the next turn of the event loop, so the key press returns first. RunKey gets the
    // package's name and looks it up again, so a package that left the library in between is not
    // run.
    QTimer::singleShot(0, this,
                       [this, tag, package, program, source] { RunKey(tag, package->Name(), program, source); });
}

void CalculatorConnectionControl::RunKey(const QString& tag, const QString& packageName, const QString& program,
                                         const std::shared_ptr<CancellationTokenSource>& source)
{
    // However the run ends, the key is free again and the button hidden.
    const auto cleanUp = qScopeGuard([this, tag, source] {
        if (DoStopProgram)
            DoStopProgram->SetStopProgramVisibility(Visibility::Collapsed);
        // Only the busy mark goes; the source stays in its own map. The comparison keeps this run
        // from freeing a key that a different run has taken over.
        if (runningProgramCancellationSource.value(tag) == source)
            runningPrograms.remove(tag);
    });
    if (source->IsCancellationRequested())
        return; // pressed again before it started
    QvPackagePtr package = Library ? Library->GetPackage(packageName) : nullptr;
    if (!package)
        return;
    runningPrograms.insert(tag, true);
    // A run that fails before it printed anything wrote its error to a
    // screen nobody sees: the screen then opens, so the failure shows.
    ++keyRuns;
    keyRunError.clear();
    // Guards run in reverse order, so the screen opens before the stop button is hidden. Both come
    // after the catch below, whose message is then already recorded. Runs can overlap while one of
    // them serves the event loop; only the last to end opens the screen.
    const auto showFailure = qScopeGuard([this] {
        if (--keyRuns == 0 && !keyRunError.isEmpty() && ui->uiScreen->isHidden())
            OpenScreen();
    });
    try {
        const QvValue value = package->RunByNameAsync(ExternalConnections, program, source.get());
        // Checked only after the run, as a program can do its work without a calculator.
        if (!Calculator)
            return;
        if (value.CurrentType() == QvValue::ValueType::IsDouble)
            Calculator->SetNumericValue(value.AsDouble());
        else if (value.CurrentType() == QvValue::ValueType::IsString)
            Calculator->SetMessageValue(value.AsString());
        // nothing, an object or an error changes nothing
    } catch (const std::exception& e) {
        // Nothing may leave a slot of the event loop.
        Console(QStringLiteral("ERROR: ") + FailureMessage(e));
    }
}

// --- console --------------------------------------------------------------

void CalculatorConnectionControl::OpenScreen()
{
    // The screen first: showing the control alone would leave nothing shown.
    if (ui->uiScreen->isHidden()) {
        ui->uiScreen->show();
        ui->uiScreen->raise();
    }
    // A hidden control had no library on view, so the panel is hidden before the control appears;
    // otherwise it would come up together with the screen.
    if (isHidden()) {
        ui->uiLibraryPopup->hide();
        show();
        raise();
    }
    UpdateMask();
}

void CalculatorConnectionControl::ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType)
{
    // Done for CLS and PAPER alike, since the kind of clearing is not looked at.
    if (Calculator)
        Calculator->SetMessageValue(QString());
    OpenScreen();
    ui->uiScreen->ClsAsync(background, foreground, clearType);
}

QString CalculatorConnectionControl::GetInputAsync(const Ruvududor::platform::CancellationToken& ct,
                                                   const QString& prompt, const QString& defaultValue)
{
    return ui->uiScreen->GetInputAsync(ct, prompt, defaultValue);
}

void CalculatorConnectionControl::Console(const QString& str)
{
    // Remembered only while a key's run is under way. Unlike PrintAt and ClsAsync, this method
    // does not open the screen, which is why RunKey has to do so for a failure.
    if (keyRuns > 0 && str.startsWith(QLatin1String("ERROR: ")))
        keyRunError = str;
    ui->uiScreen->Console(str);
}

QString CalculatorConnectionControl::GetAt(int row, int col, int nchar)
{
    return ui->uiScreen->GetAt(row, col, nchar);
}

void CalculatorConnectionControl::PrintAt(PrintSpaceType pst, const QString& str, int row, int col)
{
    ui->uiScreen->PrintAt(pst, str, row, col);
    OpenScreen();
}

QString CalculatorConnectionControl::Inkeys()
{
    return ui->uiScreen->Inkeys();
}
QvColor CalculatorConnectionControl::GetBackground()
{
    return ui->uiScreen->GetBackground();
}
QvColor CalculatorConnectionControl::GetForeground()
{
    return ui->uiScreen->GetForeground();
}

// --- the Screen object's host ---------------------------------------------

void CalculatorConnectionControl::ClearLine(int row)
{
    ui->uiScreen->ClearLine(row);
}
void CalculatorConnectionControl::ClearLines(int rowStart, int rowEnd)
{
    ui->uiScreen->ClearLines(rowStart, rowEnd);
}
int CalculatorConnectionControl::NRows() const
{
    return ui->uiScreen->NRows();
}
int CalculatorConnectionControl::NCols() const
{
    return ui->uiScreen->NCols();
}
double CalculatorConnectionControl::BackgroundHeight() const
{
    return ui->uiScreen->BackgroundHeight();
}
double CalculatorConnectionControl::BackgroundWidth() const
{
    return ui->uiScreen->GW();
}
double CalculatorConnectionControl::ConsoleHeight() const
{
    return ui->uiScreen->ConsoleHeight();
}
bool CalculatorConnectionControl::ConsoleVisible() const
{
    return ui->uiScreen->ConsoleVisible();
}
void CalculatorConnectionControl::AddGraphics(IGraphics* graphics, QWidget* widget)
{
    ui->uiScreen->AddGraphics(graphics, widget);
}
void CalculatorConnectionControl::Update()
{
    ui->uiScreen->Update();
}

// --- place and pointer ----------------------------------------------------

namespace {

// The part of the screen's natural size that a room shows.
double ShownPart(QSize room, QSize natural)
{
    // An empty size shows nothing, and leaving here also avoids a division by zero. Otherwise the
    // shares of width and height are multiplied, each at most 1: a room of 200x300 for a screen of
    // 400x300 gives 0.5.
    if (room.isEmpty() || natural.isEmpty())
        return 0;
    return std::min(1.0, double(room.width()) / natural.width()) *
           std::min(1.0, double(room.height()) / natural.height());
}

} // namespace

void CalculatorConnectionControl::PlaceScreen()
{
    // Measuring the screen reports a layout change, which comes back here.
    if (placingScreen)
        return;
    placingScreen = true;
    const auto done = qScopeGuard([this] { placingScreen = false; });
    QvScreenControl* screen = ui->uiScreen;
    QWidget* layer = ui->uiScreenPopup;
    // isHidden asks whether the part itself was hidden, so the answer holds even while the whole
    // control is not on view.
    const bool docked = !ui->uiLibraryPopup->isHidden() && !screen->isHidden();
    const auto setLibraryInset = [this](const QMargins& inset) {
        // Set only on a real change, to spare the library a new layout on each pass.
        if (ui->libraryLayout->contentsMargins() != inset)
            ui->libraryLayout->setContentsMargins(inset);
    };
    // Comes before the size check, so the library gets its full area back even when the screen's
    // layer cannot be measured.
    if (!docked)
        setLibraryInset(QMargins());
    // A parent not yet laid out has no size to keep the screen in.
    const int w = layer->width(), h = layer->height();
    if (!layer->isVisible() || w <= 0 || h <= 0)
        return;
    if (!docked) {
        screen->Undock();
        screen->SetRoom(QSize(w, h));
        screen->MoveOnScreen(w, h);
        return;
    }
    // Each gets a part: the screen at most a half and at least a third, the
    // library what it needs within that. The side that shows more of the
    // screen wins; on a tie the window's shape decides.
    const QSize least = ui->uiQvLibraryControl->minimumSizeHint().expandedTo(QSize(0, 0));
    const auto part = [](int whole, int libraryLeast) {
        // For a width of 900, a library that needs 500 leaves the screen 400. One that needs 200
        // leaves it the half, 450, and one that needs 700 still leaves it the third, 300.
        return std::max(whole / 3, std::min(whole / 2, whole - libraryLeast));
    };
    const QSize besideRoom(part(w, least.width()), h);
    const QSize belowRoom(w, part(h, least.height()));
    const double besideShown = ShownPart(besideRoom, screen->NaturalSize());
    const double belowShown = ShownPart(belowRoom, screen->NaturalSize());
    // In an area of 900x600 with a library needing 500x200, the rooms are 400x600 beside and
    // 900x300 below. A 500x400 screen shows 0.8 of itself beside and 0.75 below, so it goes
    // beside.
    const bool beside = besideShown > belowShown || (besideShown == belowShown && w >= h);
    screen->SetRoom(beside ? besideRoom : belowRoom);
    // Read after SetRoom, as the screen may end up smaller than its room. It is docked at the
    // right or bottom edge, and the library's margin is exactly the space it takes.
    const QSize size = screen->size();
    screen->DockAt(beside ? QPoint(w - size.width(), 0) : QPoint(0, h - size.height()));
    setLibraryInset(beside ? QMargins(0, 0, size.width(), 0) : QMargins(0, 0, 0, size.height()));
}

// Only what is shown takes the pointer: the keys beside the floating
// screen stay usable. With nothing shown the control steps aside.
void CalculatorConnectionControl::UpdateMask(bool mayHideNow)
{
    // The screen's layer lies over the library: there too only the screen
    // itself takes the pointer.
    QWidget* layer = ui->uiScreenPopup;
    // With the screen hidden the layer would still catch every click meant for the library beneath
    // it.
    layer->setAttribute(Qt::WA_TransparentForMouseEvents, ui->uiScreen->isHidden());
    if (ui->uiScreen->isHidden())
        layer->clearMask();
    else
        layer->setMask(QRegion(ui->uiScreen->geometry()));
    // The rectangles are gathered in this control's coordinates. isHidden is asked instead of
    // isVisible, so a part waiting inside a control not yet shown still counts and keeps it from
    // being hidden again.
    QRegion region;
    if (!ui->uiLibraryPopup->isHidden())
        region += QRect(ui->uiLibraryPopup->mapTo(this, QPoint(0, 0)), ui->uiLibraryPopup->size());
    if (!ui->uiScreen->isHidden())
        region += QRect(ui->uiScreen->mapTo(this, QPoint(0, 0)), ui->uiScreen->size());
    if (fullScreenWidget && !fullScreenWidget->isHidden())
        region += QRect(fullScreenWidget->mapTo(this, QPoint(0, 0)), fullScreenWidget->size());
    // The mark counts even while the full-screen window is hidden by a tap. It stays clickable,
    // and alone it keeps the control from disappearing.
    if (fullScreenWindowX)
        region += QRect(fullScreenWindowX->mapTo(this, QPoint(0, 0)), fullScreenWindowX->size());
    if (region.isEmpty()) {
        clearMask();
        if (isHidden())
            return;
        // Hiding while a show is under way leaves the control half shown:
        // from an event of a child it is looked at again afterwards.
        if (mayHideNow)
            hide();
        else
            QTimer::singleShot(0, this, [this] { UpdateMask(); });
        return;
    }
    setMask(region);
}

void CalculatorConnectionControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height goes first in this call.
    if (fullScreenWindow)
        fullScreenWindow->SetSize(ui->uiGrid->height(), ui->uiGrid->width());
    PlaceScreen();
    UpdateMask(false);
}

bool CalculatorConnectionControl::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Saves before the window closes, then passes the event on, so that the closing is not held
    // up.
    if (watched == watchedWindow.data() && type == QEvent::Close) {
        SaveAtQuit();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == fullScreenWindowX.data() && type == QEvent::MouseButtonRelease) {
        // The handler waits in the event loop, and the mark may be removed meanwhile, so it must
        // not run inside the mark's own event.
        QTimer::singleShot(0, this, [this] { FullScreenWindowX_Tapped(); });
        return true;
    }
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize) {
        const bool shown = type == QEvent::Show || type == QEvent::Hide;
        // Moving the screen does not place it again; only its mask follows, so it keeps the spot
        // it was moved to.
        if ((watched == ui->uiScreenPopup && (type == QEvent::Resize || type == QEvent::Show)) ||
            ((watched == ui->uiScreen || watched == ui->uiLibraryPopup) && shown))
            PlaceScreen();
        // These events can arrive in the middle of a show or hide, hence no hiding of the control
        // right here.
        if (watched == ui->uiScreen || watched == ui->uiScreenPopup || watched == ui->uiLibraryPopup)
            UpdateMask(false);
    }
    return QWidget::eventFilter(watched, event);
}

// --- full-screen window ---------------------------------------------------

void CalculatorConnectionControl::AddFullScreenWindow(IGraphics* graphicsWindow, QWidget* widget)
{
    // A second window is ignored until RemoveFullScreenWindow has run.
    if (fullScreenWindow || !graphicsWindow)
        return; // one at a time
    fullScreenWindow = graphicsWindow;
    fullScreenWidget = widget;
    graphicsWindow->SetSize(ui->uiGrid->height(), ui->uiGrid->width());
    // Unchecked: the form has to give uiGrid a grid layout.
    auto* grid = static_cast<QGridLayout*>(ui->uiGrid->layout());
    if (widget) {
        widget->setParent(ui->uiGrid);
        grid->addWidget(widget, 0, 0);
        widget->show();
        widget->raise();
    }
    auto* mark = new QLabel(QStringLiteral("X"), ui->uiGrid);
    mark->setObjectName(QStringLiteral("FullScreenWindowX"));
    mark->setStyleSheet(QStringLiteral("QLabel { color: white; background: black; font-size: 20px;"
                                       " padding: 3px 10px 3px 10px; }"));
    mark->setCursor(Qt::PointingHandCursor);
    mark->installEventFilter(this);
    // Same cell as the window, so the two overlap. The mark is raised last and thus lies on top.
    grid->addWidget(mark, 0, 0, Qt::AlignTop | Qt::AlignRight);
    mark->show();
    mark->raise();
    fullScreenWindowX = mark;
    if (isHidden())
        show();
    raise();
    UpdateMask();
}

void CalculatorConnectionControl::RemoveFullScreenWindow()
{
    if (!fullScreenWindow)
        return;
    if (fullScreenWidget) {
        ui->uiGrid->layout()->removeWidget(fullScreenWidget);
        fullScreenWidget->hide();
        // Drops a fade in progress, so the widget does not stay half transparent wherever it is
        // used next.
        fullScreenWidget->setGraphicsEffect(nullptr);
        // Without a parent it is no longer destroyed along with the grid; its lifetime is again up
        // to its owner.
        fullScreenWidget->setParent(nullptr);
    }
    // Deleted later, because the removal may happen while an event of the mark is still being
    // handled.
    if (fullScreenWindowX)
        fullScreenWindowX->deleteLater();
    fullScreenWindow = nullptr;
    fullScreenWidget = nullptr;
    fullScreenWindowX = nullptr;
    UpdateMask();
}

// The mark hides the window for a while; every further tap adds another
// hidden period. After each wait the window is looked at again: one
// removed (or replaced) meanwhile ends the cycle and is never touched.
void CalculatorConnectionControl::FullScreenWindowX_Tapped()
{
    // The counter is both a lock against a second cycle and the number of hidden periods left.
    // Taps get here while the first call sits in a wait: one tap gives one period, two more during
    // it make three in all.
    if (InFullScreenWindowXTappedCount > 0) {
        ++InFullScreenWindowXTappedCount;
        return;
    }
    InFullScreenWindowXTappedCount = 1;
    IGraphics* const window = fullScreenWindow;
    const QPointer<QWidget> widget = fullScreenWidget;
    // Compares with the window present at the tap and checks that its widget still exists. The
    // pointer is only compared, so a window destroyed meanwhile does no harm.
    const auto stillThere = [this, window, widget] { return fullScreenWindow == window && window && widget; };
    if (!stillThere()) {
        InFullScreenWindowXTappedCount = 0;
        return;
    }
    widget->setGraphicsEffect(new QGraphicsOpacityEffect(widget));
    // Eleven steps, from opacity 1.0 down to 0.0, with a wait after each.
    for (int step = 10; step >= 0; --step) {
        if (!stillThere()) {
            InFullScreenWindowXTappedCount = 0;
            return;
        }
        // Looked up afresh in each step: a widget deletes its effect when another is set, so a
        // pointer kept across the wait could dangle.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        if (!fade) {
            fade = new QGraphicsOpacityEffect(widget);
            widget->setGraphicsEffect(fade);
        }
        fade->setOpacity(step / 10.0);
        Ruvududor::platform::Wait(FadeStepMs);
    }
    while (InFullScreenWindowXTappedCount > 0) {
        if (!stillThere()) {
            InFullScreenWindowXTappedCount = 0;
            return;
        }
        widget->hide();
        // Takes the hidden widget out of the mask, so the keys or panels below can be used while
        // only the mark remains.
        UpdateMask();
        Ruvududor::platform::Wait(HiddenPeriodMs);
        // Counted down after the wait, so a tap during the last period still adds another one.
        --InFullScreenWindowXTappedCount;
    }
    InFullScreenWindowXTappedCount = 0;
    if (!stillThere())
        return;
    // The effect stands at opacity 0 after the fade; left in place, the widget would come back
    // invisible.
    widget->setGraphicsEffect(nullptr);
    widget->show();
    UpdateMask();
}

} // namespace DuDuzod
