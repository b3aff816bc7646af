#pragma once
// The program library screen: the package list, a package's programs, the
// properties of packages and programs, the program and Sigma editors and
// the key-binding panel, one panel at a time with a stack of the panels
// it came from. What it holds and does is its LibraryScreenModel; the
// screen paints it, asks the user and runs programs. Its commands are
// split by group over the QvLibraryControl*.cpp files named below.
#include "duduzod/interpreter/CompileError.h"
#include "duduzod/library/LibraryScreenModel.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"
#include "duduzod/library/TestRunner.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class QvLibraryControl;
}

namespace Ruvududor {
class IDoBack;
}

namespace Ruvududor::platform {
class CancellationToken;
class CancellationTokenSource;
} // namespace Ruvududor::platform

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QScrollArea;
class QShortcut;

namespace DuDuzod {

namespace Edit {
class INeedToKnowWhenRunning;
class LanguageEditor;
class SyntaxHighlightEditorDuDuzodAdapter;
} // namespace Edit

class ButtonListControl;
class ButtonToProgramList;
class ICalculator;
class IDoRunProgam;
class MenuIcon;
class QvGlobalConnections;
class QvLibrary;

class QvLibraryControl : public QWidget {
    Q_OBJECT
public:
    explicit QvLibraryControl(QWidget* parent = nullptr);
    ~QvLibraryControl() override;

    // What the screen holds and does; the members below forward to it.
    LibraryScreenModel& Model() const { return *model; }

    // ---- state, panels, back stack, set-up (QvLibraryControl.cpp)

    IDoRunProgam* ProgramRunner() const { return programRunner; }
    void SetProgramRunner(IDoRunProgam* value) { programRunner = value; }
    ICalculator* Calculator = nullptr;
    std::shared_ptr<QvGlobalConnections> ExternalConnections() const { return externalConnections; }
    void SetExternalConnections(const std::shared_ptr<QvGlobalConnections>& value) { externalConnections = value; }

    // Notifying: each setter stores and then raises its name, also when
    // the value did not change. Library and key bindings, once both are
    // set, are attached to each other.
    QvLibrary* Library() const { return model->Library(); }
    void SetLibrary(QvLibrary* value) { model->SetLibrary(value); }
    ButtonToProgramList* QvButtonList() const { return model->QvButtonList(); }
    void SetQvButtonList(ButtonToProgramList* value) { model->SetQvButtonList(value); }
    QvPackagePtr Package() const { return model->Package(); }
    void SetPackage(const QvPackagePtr& value) { model->SetPackage(value); }
    QvProgramPtr Program() const { return model->Program(); }
    void SetProgram(const QvProgramPtr& value) { model->SetProgram(value); }
    QvProgramPtr Sigma() const { return model->Sigma(); }
    void SetSigma(const QvProgramPtr& value) { model->SetSigma(value); }
    DisplayType CurrDisplayType() const { return model->CurrDisplayType(); }
    void SetCurrDisplayType(DisplayType value) { model->SetCurrDisplayType(value); }

    Ruvududor::IDoBack* MainBackFunction = nullptr;
    QObject* BackParameter = nullptr;
    // The back stack: the panels to return to, the most recent last.
    const QList<LibraryPanel>& BackAction() const { return model->BackAction(); }

    Edit::SyntaxHighlightEditorDuDuzodAdapter* EditSigmaCodeAdapter() const { return editSigmaCodeAdapter; }
    Edit::SyntaxHighlightEditorDuDuzodAdapter* EditProgramCodeAdapter() const { return editProgramCodeAdapter; }

    // The source of the latest run or test started on this screen.
    std::shared_ptr<Ruvududor::platform::CancellationTokenSource> ProgramRunCts() const { return model->ProgramRunCts; }
    Edit::INeedToKnowWhenRunning* EditorForRunning = nullptr;
    const QList<CompileError>& Errors() const { return model->Errors; }
    // The last text handed to the clipboard.
    QString CurrentClipboard() const { return model->CurrentClipboard; }

    void SetBack(Ruvududor::IDoBack* function, QObject* parameter);
    void InitializeExternals(const QvGlobalConnections& connections);
    // The ten panels in the order the current one is searched.
    static const QList<LibraryPanel>& PotentialVisible() { return LibraryScreenModel::PotentialVisible(); }
    LibraryPanel CurrVisible() const { return model->CurrVisible(); }
    void MakeVisible(LibraryPanel panel, bool addToBackStack) { model->MakeVisible(panel, addToBackStack); }
    // One step back; from the first panel every marked package is saved
    // and, when all were, the host takes over. False when a save failed.
    bool DoBackAsync() { return model->DoBackAsync(); }
    void OnBack();
    void OnBackT();
    // Saves every marked package in list order (the library's one save
    // policy); the failures' texts.
    QStringList SaveMarkedPackages() { return model->SaveMarkedPackages(); }
    // A command's save of the package it changed, by the same policy; a
    // failure is shown. The failures' texts.
    QStringList SavePackage(const QvPackagePtr& changed) { return model->SavePackage(changed); }
    // Shows the failures of a save in one message.
    void ShowSaveFailures(const QStringList& failures);
    // "program" and "sigma" (exactly) take the text into their editor.
    void SetStringAsync(const QString& partName, const QString& value);
    // The steps of the screen's load: new adapters for both editors with
    // their keys. The host runs them when it makes the screen.
    void OnLoaded();
    // Opens the Sigma editor on Sigma.
    void DoEditSigma() { model->DoEditSigma(); }
    // Puts a program's code into the program editor, keeping what was
    // typed for the program shown before.
    void PutIntoEditor(const QvProgramPtr& shown);
    // What was typed in the program editor becomes its program's code (an
    // editable one), so leaving the editor or closing the window loses
    // nothing. The package is marked and written when the screen is left.
    void KeepEditedCode() { model->KeepEditedCode(); }

    // ---- package and program commands, key-binding command (QvLibraryControlCommands.cpp)

    void OnNewPackageT();
    void OnNewPackage();
    QvPackagePtr CreatePackageIfNeeded(const QString& name, const QString& description)
    {
        return model->CreatePackageIfNeeded(name, description);
    }
    void OnPackageClicked(QObject* sender);
    void OnEditPackageT(QObject* sender);
    void OnAddNewProgramT();
    void OnAddNewProgram();
    void OnEditProgramMetadataT(QObject* sender);
    void OnEditProgramMetadata(QObject* sender);
    void OnEditProgramT();
    void OnEditShortcutProgramT();
    void DoEditProgram();
    void OnSaveProgramT();
    void OnSaveProgram();
    // Takes the editor's text into the program and saves its package; the
    // failure's text ("" when saved).
    QString DoSaveProgram() { return model->DoSaveProgram(); }
    void OnDeleteProgramT(QObject* sender);
    void OnDeletePackage(QObject* sender);
    void OnUnlockPackage();
    void OnCopyProgramT();
    void OnCopyProgram();
    void OnSaveAsPackage();
    void OnProgramButtonT();
    void OnProgramButton();
    void OnLibraryProperties();
    void SetupProgramUI(ProgramState state);
    void OnDismissPackagePopup();
    void OnDismissCodePopup();
    void OnCloseEditPackage();
    void OnCloseEditProgramMetadata();
    void OnCloseShowProgramMetadata();
    void OnCloseEditProgram();

    // ---- running, results, Sigma, background compile (QvLibraryControlRun.cpp)
    // (elaborated names: the types are declared in their own headers)

    // A program of the library (the sender's tag): compiled and run, its
    // value goes to the calculator; no dialog.
    void OnRunProgram(QObject* sender);
    void OnRunProgramT(QObject* sender);
    void DoRunProgram(const QvProgramPtr& p);
    // The edited program: saved, compiled and run, then the result dialog.
    void OnRunEditProgram();
    void OnRunEditProgramT();
    class RunResult DoRunEditProgram();
    void DisplayReturnValueAsync(const class RunResult& retval);
    void OnRunClsT();
    // Cancels the latest run and closes the character screen.
    void StopProgram();
    void OnStopButtonT();
    void OnSigmaTapped();
    void OnInsertSigma(QObject* sender);
    void OnSaveSigmaT();
    // Takes the Sigma editor's text into Sigma and saves the package; the
    // failure's text ("" when saved), which is also shown.
    QString DoSaveSigma() { return model->DoSaveSigma(); }
    void OnRunEditSigma();
    void OnRunEditSigmaT();
    class RunResult DoRunEditSigma();
    // Compile with the output under the editor; nothing without connections.
    std::shared_ptr<class DuDuzodProgram> DoCompileProgramAsync(const QString& code);
    std::shared_ptr<class DuDuzodProgram> DoCompileSigmaAsync(const QString& code);
    void UpdateErrors(const QList<CompileError>& errors) { model->UpdateErrors(errors); }
    // The background compiler: started on every load after the last one
    // has been stopped.
    class BackgroundCompiler* ConstantlyCompileCode() const { return constantlyCompileCode; }
    void StartConstantlyCompileCode();
    void DoStopConstantlyCompileCodeAsync();

    // ---- tests, help and web (QvLibraryControlTests.cpp)

    // F7 in the program editor too: saves, then tests the edited program.
    void OnTestEditProgramT();
    // Tests the program in the sender's tag (none: the runner says so).
    void OnTestProgramT(QObject* sender);
    void DoTestProgram(const QvProgramPtr& p);
    // Always the current package, whatever raised it.
    void OnTestPackageT();
    void DoTestPackage(const QvPackagePtr& p);
    void OnTestLibraryT();
    // The test dialog: the summary as title, the outcomes as selectable text.
    void ShowTestResults(TestRunner::TestResult& result);
    void OnHelpButtonT();
    void OnWebButtonT();
    // Where help and web lead; the shell fills them in. Without a manual
    // the help icon says so.
    static inline std::function<QString()> ManualPath;
    static inline QString WebSite;

    // ---- import, conflicts, flags and snippets (QvLibraryControlImport.cpp)

    // Reads a package file the user picks into the library; a name the
    // library already has opens the conflict dialog.
    void OnReadPackage();
    void UiPackageMergeConflict_OnDialogDismiss(QObject* sender, const struct DismissArgs& e);
    // The package read by the last import, waiting for the user's choice.
    QvPackagePtr TempImportPackage() const { return model->TempImportPackage; }
    class ImportConflictControl* PackageMergeConflictDialog() const { return packageMergeConflictDialog; }
    void OnShowProgramsWithFlags();
    void OnShowFlag();
    class CodeSnippetPopup* SnippetPopup() const { return snippetPopup; }
    void OnShowSnippets(QObject* sender);
    void OnInsertCode(QObject* sender);

    // ---- HTML, RTF and Markdown exports (QvLibraryControlExport.cpp)

    // The whole library as an HTML or RTF document.
    void OnWriteHTML();
    // The current package as an HTML, Markdown or RTF document.
    void OnWriteHTMLPackage();

signals:
    void PropertyChanged(const QString& name);

private:
    // ---- state, panels, back stack, set-up (QvLibraryControl.cpp)

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The model's changes, painted.
    void ConnectModel();
    QWidget* PanelWidget(LibraryPanel panel) const;
    void ShowPanel(LibraryPanel from, LibraryPanel to);
    // The layout's icons and buttons, each joined to its handler.
    void ConnectLayoutElements();
    // An icon for a toolbar of a panel, before its closing stretch.
    MenuIcon* AddMenuIcon(QWidget* toolbar, const QString& name, const QString& keyword, const QString& altText);
    // Joins an icon's tap to a command, queued: a command may wait in a
    // dialog, and the press ends first.
    void OnTapped(MenuIcon* icon, const std::function<void(QObject* sender)>& handler);
    // The rows of a list take its width and the height their texts need.
    void FitRows(QListWidget* list);
    void FitRow(QListWidget* list, QListWidgetItem* item);
    void BuildVisibleProgramRows();
    QWidget* BuildProgramRow(const QvProgramPtr& p);
    // A property change redraws its own row, not the whole list.
    void UpdateProgramRow(QvProgram* changed);
    void ApplyIconProperties();
    void RefreshPackageList();
    // Many changes in a row (a whole library loaded) rebuild the list once.
    void RefreshPackageListSoon();
    void RefreshProgramList();
    void ShowPackageProperties();
    void ShowProgramProperties();
    QvPackagePtr PackageOf(QObject* sender, const char* property) const;
    QvProgramPtr ProgramOf(QObject* sender) const;
    // What each group adds to a row of the program list (a run icon...).
    QList<std::function<void(QWidget* row, const QvProgramPtr& program)>> programRowDecorators;

    LibraryScreenModel* model = nullptr;
    std::unique_ptr<Ui::QvLibraryControl> ui;
    // Named elements of the layout.
    QWidget* uiMainGrid = nullptr;
    QWidget* uiLibraryProperties = nullptr;
    QWidget* uiPackages = nullptr;
    QWidget* uiPrograms = nullptr;
    QWidget* uiButtonListGrid = nullptr;
    QWidget* uiEditProgramMetadata = nullptr;
    QWidget* uiShowProgramMetadata = nullptr;
    QWidget* uiEditProgram = nullptr;
    QWidget* uiEditSigma = nullptr;
    QWidget* uiEditPackage = nullptr;
    QWidget* uiShowPackage = nullptr;
    QLabel* uiEditSigmaError = nullptr;
    Edit::LanguageEditor* uiEditSigmaCode = nullptr;
    QLineEdit* uiSigmaStart = nullptr;
    QLineEdit* uiSigmaEnd = nullptr;
    Edit::LanguageEditor* uiEditProgramCode = nullptr;
    QLabel* uiEditProgramError = nullptr;
    QFrame* uiCodePopup = nullptr;
    QLabel* uiCodePopupTitle = nullptr;
    QScrollArea* uiCodePopupContent = nullptr;
    QWidget* uiCodePopupMenu = nullptr;
    QFrame* uiPackagePopup = nullptr;
    QLabel* uiPackagePopupTitle = nullptr;
    QScrollArea* uiPackagePopupContent = nullptr;
    QWidget* uiPackagePopupMenu = nullptr;
    ButtonListControl* uiButtonList = nullptr;
    QFrame* uiPopupImportPackageMergeConflict = nullptr;
    QWidget* uiPackageMergeConflict = nullptr;
    QListWidget* uiPackageList = nullptr;
    QListWidget* uiProgramList = nullptr;
    MenuIcon* uiStopProgram = nullptr;
    MenuIcon* uiStopSigma = nullptr; // the stop icon of the Sigma panel
    // The toolbar row of each panel.
    QWidget* uiLibraryPropertiesMenu = nullptr;
    QWidget* uiPackagesMenu = nullptr;
    QWidget* uiProgramsMenu = nullptr;
    QWidget* uiButtonListGridMenu = nullptr;
    QWidget* uiEditProgramMetadataMenu = nullptr;
    QWidget* uiShowProgramMetadataMenu = nullptr;
    QWidget* uiEditProgramMenu = nullptr;
    QWidget* uiEditSigmaMenu = nullptr;
    QWidget* uiEditPackageMenu = nullptr;
    QWidget* uiShowPackageMenu = nullptr;
    // The properties panels' fields.
    QLineEdit* uiEditPackageName = nullptr;
    QPlainTextEdit* uiEditPackageDescription = nullptr;
    QLabel* uiShowPackageName = nullptr;
    QLabel* uiShowPackageDescription = nullptr;
    QLineEdit* uiEditProgramName = nullptr;
    QPlainTextEdit* uiEditProgramDescription = nullptr;
    QLineEdit* uiEditProgramKeyName = nullptr;
    QLabel* uiShowProgramName = nullptr;
    QLabel* uiShowProgramDescription = nullptr;
    QLabel* uiShowProgramCode = nullptr;
    QLabel* uiProgramsTitle = nullptr;
    QLabel* uiEditProgramTitle = nullptr;
    QLabel* uiLibraryFolders = nullptr;

    IDoRunProgam* programRunner = nullptr;
    std::shared_ptr<QvGlobalConnections> externalConnections;
    Edit::SyntaxHighlightEditorDuDuzodAdapter* editSigmaCodeAdapter = nullptr;
    Edit::SyntaxHighlightEditorDuDuzodAdapter* editProgramCodeAdapter = nullptr;
    bool filling = false; // the properties fields are being filled from the model
    bool packageListPending = false;
    QObject* programRowsContext = nullptr; // owns the rows' watches of their programs
    QHash<QvProgram*, QListWidgetItem*> programItems;
    QList<QvProgramPtr> listedPrograms; // in the list's row order
    int programRowHeightEstimate = 48;

    // ---- running, results, Sigma, background compile (QvLibraryControlRun.cpp)

    void WireRunCommands();
    // Runs first in every load of the screen.
    void LoadedRunSteps();
    void ShowRunning(ProgramState state) { model->SetRunState(state); }
    // The stop icons and Escape follow the run state.
    void PaintRunning(ProgramState state);
    std::shared_ptr<class DuDuzodProgram> CompileInto(QLabel* block, const QvProgramPtr& record, const QString& code,
                                                      std::unique_ptr<class IConsole>& console);
    // The result dialog for a failure that escaped a run.
    void ShowException(class RunResult& retval, const QString& prefix, const char* what);

    class BackgroundCompiler* constantlyCompileCode = nullptr;
    QShortcut* escapeStops = nullptr;
    std::unique_ptr<class IConsole> programErrorConsole;
    std::unique_ptr<class IConsole> sigmaErrorConsole;

    // ---- tests, help and web (QvLibraryControlTests.cpp)

    void WireTestCommands();
    // Runs a walk of tests as a run: stop icons shown, Escape and stop cancel it.
    TestRunner::TestResult
    RunTests(const std::function<TestRunner::TestResult(const Ruvududor::platform::CancellationToken&)>& walk);

    // ---- import, conflicts, flags and snippets (QvLibraryControlImport.cpp)

    void WireImportCommands();
    void ShowFlagRows(QFrame* popup, QLabel* title, QScrollArea* content, const QString& titleText,
                      const QStringList& rows, const QString& noneText);

    class ImportConflictControl* packageMergeConflictDialog = nullptr;
    class CodeSnippetPopup* snippetPopup = nullptr;

    // ---- HTML, RTF and Markdown exports (QvLibraryControlExport.cpp)

    void WireExportCommands();
};

} // namespace DuDuzod
