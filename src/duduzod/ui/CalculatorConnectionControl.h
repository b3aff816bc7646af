#pragma once
// The host of the language beside the calculator: the console of every
// run (it opens the character screen when a program prints or clears),
// the runs of the programmable keys P1 to P5, and the full-screen graphics
// window with its close mark. Beside the library screen the character
// screen docks (beside it in a wide window, below it in a tall one) and
// each takes its own part; without the library it floats. Its empty area lets the pointer through to
// the keys beneath.
#include "calculator/ICalculatorConnection.h"
#include "duduzod/interpreter/IConsole.h"
#include "duduzod/rtl/ScreenHost.h"
#include "duduzod/ui/IDoRunProgam.h"
#include "uicontrols/IDoBack.h"
#include "uicontrols/PageInterfaces.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class CalculatorConnectionControl;
}

namespace Ruvududor::platform {
class CancellationTokenSource;
}

#include <QLabel>

namespace DuDuzod {

class ButtonToProgramList;
class ICalculator;
class IGraphics;
class QvGlobalConnections;
class QvLibrary;
class QvLibraryControl;
class QvScreenControl;

enum class StartWhat { Nothing = 0, Quick = 1, Sigma = 2 };

class CalculatorConnectionControl : public QWidget,
                                    public ICalculatorConnection,
                                    public Ruvududor::IDoBack,
                                    public IConsole,
                                    public IScreenHost,
                                    public IDoRunProgam,
                                    public Ruvududor::ISetStringAsync {
    Q_OBJECT
public:
    explicit CalculatorConnectionControl(QWidget* parent = nullptr);
    ~CalculatorConnectionControl() override;

    // --- ICalculatorConnection
    void DoProgramButton() override;
    // The entry is made now and the run starts from the event loop, so the
    // key handling returns first; a second press before or during the run
    // cancels it.
    void DoRunButtonProgramAsync(const QString& tag) override;
    ButtonToProgramList* GetButtonToProgramList() override { return QvButtonList; }
    void SetDoStopProgram(IDoStopProgram* dostop) override { DoStopProgram = dostop; }

    // --- IDoBack
    void DoBack(QObject* param) override;

    // --- IConsole
    void ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType) override;
    QString GetInputAsync(const Ruvududor::platform::CancellationToken& ct, const QString& prompt,
                          const QString& defaultValue) override;
    void Console(const QString& str) override;
    QString GetAt(int row, int col, int nchar) override;
    void PrintAt(PrintSpaceType pst, const QString& str, int row, int col) override;
    QString Inkeys() override;
    QvColor GetBackground() override;
    QvColor GetForeground() override;

    // --- hosting
    // "program" and "sigma" go to the library screen; other parts do nothing.
    void SetStringAsync(const QString& partName, const QString& value) override;
    // Opens the library screen on the Quick program or the Sigma editor;
    // before the set-up only the latest request is kept.
    void Start(StartWhat what);
    void StartQuickProgram() { Start(StartWhat::Quick); }
    void StartSigma() { Start(StartWhat::Sigma); }
    // The library view: the current program, when there is one, in the editor.
    void StartLibrary();
    void OpenLibrary() { DoProgramButton(); }
    void CloseLibrary();
    void SetAvailableWidth(double width);
    QvLibraryControl* LibraryScreen() const;
    // Saves the library screen's marked packages (the window closes): the
    // failures are logged and shown. Runs still going are cancelled first.
    QStringList SaveAtQuit();

    // --- IDoRunProgam (the library screen's runs)
    RunResult DoRunProgramAsync(const std::shared_ptr<DuDuzodProgram>& program,
                                Ruvududor::platform::CancellationTokenSource* cts, bool keepVariables) override;
    bool ProgramCurrentlyRunning(const DuDuzodProgram* program) override;
    void CloseScreen() override;
    // Runs the set-up once (the page host queues it right after wiring).
    void SetUp();
    bool IsSetUp() const { return setUpDone; }
    void OpenScreen();
    QvScreenControl* Screen() const;
    QWidget* uiGrid() const;
    QWidget* uiLibraryPopup() const;
    QWidget* uiScreenPopup() const;

    // --- IScreenHost (the Screen object's view of the screen)
    void ClearLine(int row) override;
    void ClearLines(int rowStart, int rowEnd) override;
    int NRows() const override;
    int NCols() const override;
    double BackgroundHeight() const override;
    double BackgroundWidth() const override;
    double ConsoleHeight() const override;
    bool ConsoleVisible() const override;
    void AddGraphics(IGraphics* graphics, QWidget* widget) override;
    void Update() override;
    IGraphics* FullScreenWindow() const override { return fullScreenWindow; }
    // The full-screen window: its graphics and the widget that shows it,
    // which the control parents while it is shown.
    void AddFullScreenWindow(IGraphics* graphicsWindow, QWidget* widget) override;
    void RemoveFullScreenWindow() override;
    QWidget* FullScreenWindowWidget() const { return fullScreenWidget; }
    QLabel* FullScreenWindowX() const { return fullScreenWindowX; }
    void FullScreenWindowX_Tapped();
    int InFullScreenWindowXTappedCount = 0;
    // The hide cycle's waits; tests shorten them.
    int FadeStepMs = 50;
    int HiddenPeriodMs = 5000;

    QvLibrary* Library = nullptr;
    ButtonToProgramList* QvButtonList = nullptr;
    ICalculator* Calculator = nullptr;
    Ruvududor::IDoBack* ParentDoBack = nullptr;
    IDoStopProgram* DoStopProgram = nullptr;
    std::shared_ptr<QvGlobalConnections> ExternalConnections;
    StartWhat delayedStart = StartWhat::Nothing;
    // The keys whose run is pending or in progress.
    bool IsRunning(const QString& tag) const { return runningPrograms.contains(tag); }
    Ruvududor::platform::CancellationTokenSource* CancellationSource(const QString& tag) const;

signals:
    void AfterLoaded(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override { return {320, 400}; }

private:
    void RunKey(const QString& tag, const QString& package, const QString& program,
                const std::shared_ptr<Ruvududor::platform::CancellationTokenSource>& source);
    void UpdateMask(bool mayHideNow = true);
    void PlaceScreen();

    std::unique_ptr<Ui::CalculatorConnectionControl> ui;
    QHash<QString, bool> runningPrograms; // true once the run has started
    int keyRuns = 0;                      // key runs under way
    QString keyRunError;                  // the latest error line a key run wrote
    QHash<QString, std::shared_ptr<Ruvududor::platform::CancellationTokenSource>> runningProgramCancellationSource;
    IGraphics* fullScreenWindow = nullptr;
    QPointer<QWidget> fullScreenWidget;
    QPointer<QLabel> fullScreenWindowX;
    bool setUpDone = false;
    bool placingScreen = false;
    QPointer<QWidget> watchedWindow; // its closing saves the marked packages
};

} // namespace DuDuzod
