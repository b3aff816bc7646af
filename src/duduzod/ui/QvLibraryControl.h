#pragma once
// The program library screen: the package list, a package's programs, the
// properties of packages and programs, the program and Sigma editors and
// the key-binding panel, one panel at a time with a stack of the panels
// it came from. Its commands are split by group over the
// QvLibraryControl*.cpp files named in the sections below.
#include "duduzod/library/QvPackage.h"
#include "duduzod/interpreter/CompileError.h"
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

enum class DisplayType { Library = 0, Sigma = 1, Quick = 2 };
enum class ProgramState { Running = 0, Stopped = 1 };

class QvLibraryControl : public QWidget {
    Q_OBJECT
public:
    explicit QvLibraryControl(QWidget* parent = nullptr);
    ~QvLibraryControl() override;

    // ---- state, panels, back stack, set-up (QvLibraryControl.cpp)

    IDoRunProgam* ProgramRunner() const { return programRunner; }
    void SetProgramRunner(IDoRunProgam* value) { programRunner = value; }
    ICalculator* Calculator = nullptr;
    std::shared_ptr<QvGlobalConnections> ExternalConnections() const { return externalConnections; }
    void SetExternalConnections(const std::shared_ptr<QvGlobalConnections>& value) { externalConnections = value; }

    // Notifying: each setter stores and then raises its name, also when
    // the value did not change. Library and key bindings, once both are
    // set, are attached to each other.
    QvLibrary* Library() const;
    void SetLibrary(QvLibrary* value);
    ButtonToProgramList* QvButtonList() const;
    void SetQvButtonList(ButtonToProgramList* value);
    QvPackagePtr Package() const { return package; }
    void SetPackage(const QvPackagePtr& value);
    QvProgramPtr Program() const { return program; }
    void SetProgram(const QvProgramPtr& value);
    QvProgramPtr Sigma() const { return sigma; }
    void SetSigma(const QvProgramPtr& value);
    DisplayType CurrDisplayType() const { return currDisplayType; }
    void SetCurrDisplayType(DisplayType value); // raises only on a change

    Ruvududor::IDoBack* MainBackFunction = nullptr;
    QObject* BackParameter = nullptr;
    // The back stack: the panels to return to, the most recent last.
    QList<QWidget*> BackAction;

    Edit::SyntaxHighlightEditorDuDuzodAdapter* EditSigmaCodeAdapter() const { return editSigmaCodeAdapter; }
    Edit::SyntaxHighlightEditorDuDuzodAdapter* EditProgramCodeAdapter() const { return editProgramCodeAdapter; }

    std::shared_ptr<Ruvududor::platform::CancellationTokenSource> ProgramRunCts;
    Edit::INeedToKnowWhenRunning* EditorForRunning = nullptr;
    QList<CompileError> Errors;
    // The last text handed to the clipboard.
    QString CurrentClipboard;

    void SetBack(Ruvududor::IDoBack* function, QObject* parameter);
    void InitializeExternals(const QvGlobalConnections& connections);
    // The ten panels in the order the current one is searched.
    const QList<QWidget*>& PotentialVisible();
    QWidget* CurrVisible();
    void MakeVisible(QWidget* el, bool addToBackStack);
    // One step back; from the first panel every marked package is saved
    // and, when all were, the host takes over. False when a save failed.
    bool DoBackAsync();
    void OnBack();
    void OnBackT();
    // Saves every marked package in list order (the library's one save
    // policy); the failures' texts.
    QStringList SaveMarkedPackages();
    // A command's save of the package it changed, by the same policy; a
    // failure is shown. The failures' texts.
    QStringList SavePackage(const QvPackagePtr& changed);
    // Shows the failures of a save in one message.
    void ShowSaveFailures(const QStringList& failures);
    // "program" and "sigma" (exactly) take the text into their editor.
    void SetStringAsync(const QString& partName, const QString& value);
    // The steps of the screen's load: new adapters for both editors with
    // their keys. The host runs them when it makes the screen.
    void OnLoaded();
    // Opens the Sigma editor on Sigma.
    void DoEditSigma();
    // Puts a program's code into the program editor, keeping what was
    // typed for the program shown before.
    void PutIntoEditor(const QvProgramPtr& shown);
    // What was typed in the program editor becomes its program's code (an
    // editable one), so leaving the editor or closing the window loses
    // nothing. The package is marked and written when the screen is left.
    void KeepEditedCode();

    // An icon for a toolbar of a panel, wired to its handler by the caller.
    MenuIcon* AddMenuIcon(QWidget* toolbar, const QString& name, const QString& keyword, const QString& altText);
    // Handlers the layout names in an element's "tapped" or "click"
    // property; each group registers its own in its wire function.
    void RegisterHandler(const QString& name, const std::function<void(QObject* sender)>& handler);
    // The names a layout element may give in its "tapped" or "click" property.
    QStringList HandlerNames() const { return handlers.keys(); }
    // What each group adds to a row of the program list (a run icon...).
    QList<std::function<void(QWidget* row, const QvProgramPtr& program)>> ProgramRowDecorators;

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

    // ---- package and program commands, key-binding command (QvLibraryControlCommands.cpp)

    void OnNewPackageT();
    void OnNewPackage();
    QvPackagePtr CreatePackageIfNeeded(const QString& name, const QString& description);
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
    QString DoSaveProgram();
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
    QString DoSaveSigma();
    void OnRunEditSigma();
    void OnRunEditSigmaT();
    class RunResult DoRunEditSigma();
    // Compile with the output under the editor; nothing without connections.
    std::shared_ptr<class DuDuzodProgram> DoCompileProgramAsync(const QString& code);
    std::shared_ptr<class DuDuzodProgram> DoCompileSigmaAsync(const QString& code);
    void UpdateErrors(const QList<CompileError>& errors);
    // The background compiler: started on every load after the last one
    // has been stopped.
    class BackgroundCompiler* ConstantlyCompileCode() const { return constantlyCompileCode; }
    void StartConstantlyCompileCode();
    void DoStopConstantlyCompileCodeAsync();
    MenuIcon* uiStopSigma = nullptr; // the stop icon of the Sigma panel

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
    void uiPackageMergeConflict_OnDialogDismiss(QObject* sender, const struct DismissArgs& e);
    // The package read by the last import, waiting for the user's choice.
    QvPackagePtr TempImportPackage;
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
    // The rows of a list take its width and the height their texts need.
    void FitRows(QListWidget* list);
    void FitRow(QListWidget* list, QListWidgetItem* item);
    void BuildVisibleProgramRows();
    QWidget* BuildProgramRow(const QvProgramPtr& p);
    static QString ProgramRowTitle(const QvProgram& p);
    static QString ShownPackageName(const QvPackage& p);
    // A property change redraws its own row, not the whole list.
    void UpdateProgramRow(QvProgram* changed);
    void ConnectLayoutHandlers();
    void RegisterOwnHandlers();
    void ApplyIconProperties();
    void AttachBindingsWhenBoth();
    void RefreshPackageList();
    // Many changes in a row (a whole library loaded) rebuild the list once.
    void RefreshPackageListSoon();
    void RefreshProgramList();
    void ShowPackageProperties();
    void ShowProgramProperties();
    void NotifyPropertyChanged(const QString& name) { emit PropertyChanged(name); }
    QvPackagePtr PackageOf(QObject* sender, const char* property) const;
    QvProgramPtr ProgramOf(QObject* sender) const;

    std::unique_ptr<Ui::QvLibraryControl> ui;
    IDoRunProgam* programRunner = nullptr;
    std::shared_ptr<QvGlobalConnections> externalConnections;
    QPointer<QvLibrary> library;
    QPointer<ButtonToProgramList> qvButtonList;
    QvPackagePtr package;
    QvProgramPtr program;
    QvProgramPtr sigma;
    DisplayType currDisplayType = DisplayType::Library;
    QList<QWidget*> potentialVisible;
    Edit::SyntaxHighlightEditorDuDuzodAdapter* editSigmaCodeAdapter = nullptr;
    Edit::SyntaxHighlightEditorDuDuzodAdapter* editProgramCodeAdapter = nullptr;
    QHash<QString, std::function<void(QObject*)>> handlers;
    QList<QMetaObject::Connection> packageWatch;
    QList<QMetaObject::Connection> programWatch;
    bool filling = false; // the properties fields are being filled from the model
    bool packageListPending = false;
    QObject* programRowsContext = nullptr; // owns the rows' watches of their programs
    QHash<QvProgram*, QListWidgetItem*> programItems;
    QList<QvProgramPtr> listedPrograms; // in the list's row order
    int programRowHeightEstimate = 48;
    QvProgramPtr editorProgram; // whose code the program editor holds
    QString editorLoadedText;   // the editor's text as it was loaded or saved

    // ---- package and program commands, key-binding command (QvLibraryControlCommands.cpp)

    bool IsInUserFolder(const QvPackage& package) const;

    // ---- running, results, Sigma, background compile (QvLibraryControlRun.cpp)

    void wireRunCommands();
    // Runs first in every load of the screen.
    void loadedRunSteps();
    void showRunning(ProgramState state);
    std::shared_ptr<class DuDuzodProgram> compileInto(QLabel* block, const QvProgramPtr& record, const QString& code,
                                                      std::unique_ptr<class IConsole>& console);
    // The result dialog for a failure that escaped a run.
    void showException(class RunResult& retval, const QString& prefix, const char* what);

    class BackgroundCompiler* constantlyCompileCode = nullptr;
    QShortcut* escapeStops = nullptr;
    std::unique_ptr<class IConsole> programErrorConsole;
    std::unique_ptr<class IConsole> sigmaErrorConsole;

    // ---- tests, help and web (QvLibraryControlTests.cpp)

    void wireTestCommands();
    // Runs a walk of tests as a run: stop icons shown, Escape and stop cancel it.
    TestRunner::TestResult
    runTests(const std::function<TestRunner::TestResult(const Ruvududor::platform::CancellationToken&)>& walk);

    // ---- import, conflicts, flags and snippets (QvLibraryControlImport.cpp)

    void wireImportCommands();
    void StepBackWithinScreen();
    void ShowFlagRows(QFrame* popup, QLabel* title, QScrollArea* content, const QString& titleText,
                      const QStringList& rows, const QString& noneText);

    class ImportConflictControl* packageMergeConflictDialog = nullptr;
    class CodeSnippetPopup* snippetPopup = nullptr;

    // ---- HTML, RTF and Markdown exports (QvLibraryControlExport.cpp)

    void wireExportCommands();
};

} // namespace DuDuzod
