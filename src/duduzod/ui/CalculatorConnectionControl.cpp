#include "duduzod/ui/CalculatorConnectionControl.h"

#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/interpreter/IGraphics.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/rtl/RunTimeLibrary.h"
#include "duduzod/ui/QvScreenControl.h"
#include "duduzod/values/QvColor.h"
#include "platform/Cancellation.h"
#include "platform/Wait.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QRegion>
#include <QTimer>

#include "ui_CalculatorConnectionControl.h"

namespace DuDuzod {

using Ruvududor::platform::CancellationTokenSource;

namespace {

template <typename F>
class ScopeGuard {
public:
    explicit ScopeGuard(F f) : action(std::move(f)) {}
    ~ScopeGuard() { action(); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    F action;
};

} // namespace

CalculatorConnectionControl::CalculatorConnectionControl(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::CalculatorConnectionControl>())
{
    ui->setupUi(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ExternalConnections = std::make_shared<QvGlobalConnections>();
    // Made now, filled by the set-up: the keyboard takes it when it is made.
    QvButtonList = new ButtonToProgramList(this);
    ui->uiScreen->installEventFilter(this);
    ui->uiScreenPopup->installEventFilter(this);
    connect(ui->uiScreen, &QvScreenControl::LayoutChanged, this, [this] {
        MoveScreenOnParent();
        UpdateMask();
    });
}

CalculatorConnectionControl::~CalculatorConnectionControl()
{
    // Runs still waiting in the event loop end with the control.
    for (const auto& source : RunningProgramCancellationSource)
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

CancellationTokenSource* CalculatorConnectionControl::CancellationSource(const QString& tag) const
{
    auto it = RunningProgramCancellationSource.find(tag);
    return it == RunningProgramCancellationSource.end() ? nullptr : it.value().get();
}

// --- set-up ---------------------------------------------------------------

void CalculatorConnectionControl::SetUp()
{
    if (setUpDone)
        return; // the table of objects takes each name once: set up once
    setUpDone = true;
    ExternalConnections->DoConsole = this;
    RegisterRunTimeObjects(*ExternalConnections, this);
    Library = new QvLibrary(this);
    Library->InitAsync(QvButtonList);
    ExternalConnections->DoStopProgram = DoStopProgram;
    Start(delayedStart);
    emit AfterLoaded(this);
}

void CalculatorConnectionControl::Start(StartWhat what)
{
    // The library screen opens the Quick program or the Sigma editor; until
    // the set-up has run the request is parked.
    if (!setUpDone)
        delayedStart = what;
}

void CalculatorConnectionControl::SetStringAsync(const QString& partName, const QString& value)
{
    // Only the library screen's "program" and "sigma" parts take text.
    Q_UNUSED(partName);
    Q_UNUSED(value);
}

void CalculatorConnectionControl::DoProgramButton()
{
    ui->uiLibraryPopup->show();
    UpdateMask();
}

void CalculatorConnectionControl::DoBack(QObject* param)
{
    if (param == ui->uiLibraryPopup) {
        if (ParentDoBack)
            ParentDoBack->DoBack(param);
        else
            ui->uiLibraryPopup->hide();
        UpdateMask();
    } else if (param == ui->uiScreenPopup) {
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
    if (RunningPrograms.contains(tag)) {
        if (auto source = RunningProgramCancellationSource.value(tag))
            source->Cancel(); // a second press stops the run, it starts no other
        return;
    }
    auto source = std::make_shared<CancellationTokenSource>();
    RunningProgramCancellationSource.insert(tag, source);
    RunningPrograms.insert(tag, false);
    if (DoStopProgram) {
        DoStopProgram->SetStopProgramCancellationTokenSource(source.get());
        DoStopProgram->SetStopProgramVisibility(Visibility::Visible);
    }
    const QString program = binding->Program();
    QTimer::singleShot(0, this,
                       [this, tag, package, program, source] { RunKey(tag, package->Name(), program, source); });
}

void CalculatorConnectionControl::RunKey(const QString& tag, const QString& packageName, const QString& program,
                                         const std::shared_ptr<CancellationTokenSource>& source)
{
    // However the run ends, the key is free again and the button hidden.
    const ScopeGuard cleanUp([this, tag, source] {
        if (DoStopProgram)
            DoStopProgram->SetStopProgramVisibility(Visibility::Collapsed);
        if (RunningProgramCancellationSource.value(tag) == source)
            RunningPrograms.remove(tag);
    });
    if (source->IsCancellationRequested())
        return; // pressed again before it started
    QvPackagePtr package = Library ? Library->GetPackage(packageName) : nullptr;
    if (!package)
        return;
    RunningPrograms.insert(tag, true);
    try {
        const QvValue value = package->RunByNameAsync(ExternalConnections, program, source.get());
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
    if (isHidden()) {
        ui->uiLibraryPopup->hide();
        show();
        raise();
    }
    UpdateMask();
}

void CalculatorConnectionControl::ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType)
{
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

void CalculatorConnectionControl::MoveScreenOnParent()
{
    // A parent not yet laid out has no size to keep the screen in.
    if (!ui->uiScreenPopup->isVisible())
        return;
    ui->uiScreen->MoveOnScreen(ui->uiScreenPopup->width(), ui->uiScreenPopup->height());
}

// Only what is shown takes the pointer: the keys beside the floating
// screen stay usable. With nothing shown the control steps aside.
void CalculatorConnectionControl::UpdateMask()
{
    QRegion region;
    if (!ui->uiLibraryPopup->isHidden())
        region += QRect(ui->uiLibraryPopup->mapTo(this, QPoint(0, 0)), ui->uiLibraryPopup->size());
    if (!ui->uiScreen->isHidden())
        region += QRect(ui->uiScreen->mapTo(this, QPoint(0, 0)), ui->uiScreen->size());
    if (fullScreenWidget && !fullScreenWidget->isHidden())
        region += QRect(fullScreenWidget->mapTo(this, QPoint(0, 0)), fullScreenWidget->size());
    if (fullScreenWindowX)
        region += QRect(fullScreenWindowX->mapTo(this, QPoint(0, 0)), fullScreenWindowX->size());
    if (region.isEmpty()) {
        clearMask();
        if (!isHidden())
            hide();
        return;
    }
    setMask(region);
}

void CalculatorConnectionControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fullScreenWindow)
        fullScreenWindow->SetSize(ui->uiGrid->height(), ui->uiGrid->width());
    MoveScreenOnParent();
    UpdateMask();
}

bool CalculatorConnectionControl::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == fullScreenWindowX.data() && type == QEvent::MouseButtonRelease) {
        QTimer::singleShot(0, this, [this] { FullScreenWindowX_Tapped(); });
        return true;
    }
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize) {
        if (watched == ui->uiScreenPopup && type == QEvent::Resize)
            MoveScreenOnParent();
        if (watched == ui->uiScreen || watched == ui->uiScreenPopup)
            UpdateMask();
    }
    return QWidget::eventFilter(watched, event);
}

// --- full-screen window ---------------------------------------------------

void CalculatorConnectionControl::AddFullScreenWindow(IGraphics* graphicsWindow, QWidget* widget)
{
    if (fullScreenWindow || !graphicsWindow)
        return; // one at a time
    fullScreenWindow = graphicsWindow;
    fullScreenWidget = widget;
    graphicsWindow->SetSize(ui->uiGrid->height(), ui->uiGrid->width());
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
        fullScreenWidget->setGraphicsEffect(nullptr);
        fullScreenWidget->setParent(nullptr);
    }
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
    if (InFullScreenWindowXTappedCount > 0) {
        ++InFullScreenWindowXTappedCount;
        return;
    }
    InFullScreenWindowXTappedCount = 1;
    IGraphics* const window = fullScreenWindow;
    const QPointer<QWidget> widget = fullScreenWidget;
    const auto stillThere = [this, window, widget] { return fullScreenWindow == window && window && widget; };
    if (!stillThere()) {
        InFullScreenWindowXTappedCount = 0;
        return;
    }
    widget->setGraphicsEffect(new QGraphicsOpacityEffect(widget));
    for (int step = 10; step >= 0; --step) {
        if (!stillThere()) {
            InFullScreenWindowXTappedCount = 0;
            return;
        }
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
        UpdateMask();
        Ruvududor::platform::Wait(HiddenPeriodMs);
        --InFullScreenWindowXTappedCount;
    }
    InFullScreenWindowXTappedCount = 0;
    if (!stillThere())
        return;
    widget->setGraphicsEffect(nullptr);
    widget->show();
    UpdateMask();
}

} // namespace DuDuzod
