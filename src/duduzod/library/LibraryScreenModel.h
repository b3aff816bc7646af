#pragma once
// What the program library screen holds and does, without a widget: the
// panel shown and the stack of panels it came from, the current package,
// program and Sigma, the run in progress, and the package and program
// commands. The screen paints it and asks the user (confirmations, file
// picks); the model changes the library and saves it by the one policy.
#include "duduzod/interpreter/CompileError.h"
#include "duduzod/library/PackageImportConflict.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ruvududor::platform {
class CancellationTokenSource;
} // namespace Ruvududor::platform

namespace DuDuzod {

class ButtonToProgramList;
class QvLibrary;

enum class DisplayType { Library = 0, Sigma = 1, Quick = 2 };
enum class ProgramState { Running = 0, Stopped = 1 };

// The ten panels, in the order the current one is searched.
enum class LibraryPanel {
    LibraryProperties,
    Packages,
    Programs,
    ButtonListGrid,
    EditProgramMetadata,
    ShowProgramMetadata,
    EditProgram,
    EditSigma,
    EditPackage,
    ShowPackage,
};

class LibraryScreenModel : public QObject {
    Q_OBJECT
public:
    explicit LibraryScreenModel(QObject* parent = nullptr);
    ~LibraryScreenModel() override;

    // ---- state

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

    // The shared pointer of a package or program the screen shows by its
    // address (a row's tag); null when it is no longer in the library.
    QvPackagePtr PackageOf(const QvPackage* raw) const;
    QvProgramPtr ProgramOf(const QvProgram* raw) const;

    // ---- panels and back

    LibraryPanel CurrVisible() const { return current; }
    static const QList<LibraryPanel>& PotentialVisible();
    // The back stack: the panels to return to, the most recent last.
    const QList<LibraryPanel>& BackAction() const { return backAction; }
    void MakeVisible(LibraryPanel panel, bool addToBackStack);
    // One step back; from the first panel every marked package is saved
    // and, when all were, Left is raised. False when a save failed.
    bool DoBackAsync();
    // A back step that never leaves the screen.
    void StepBackWithinScreen();

    // ---- saving

    // Every marked package in list order; the failures' texts (the caller
    // shows them).
    QStringList SaveMarkedPackages();
    // A command's save of the package it changed, by the same policy; its
    // failures are raised as SaveFailed.
    QStringList SavePackage(const QvPackagePtr& changed);

    // ---- the program editor's text

    // The editors' texts are the screen's; it lends them to the model.
    std::function<QString()> EditorText;
    std::function<void(const QString&)> SetEditorText;
    std::function<QString()> SigmaEditorText;
    std::function<void(const QString&)> SetSigmaEditorText;

    // Puts a program's code into the program editor, keeping what was
    // typed for the program shown before.
    void PutIntoEditor(const QvProgramPtr& shown);
    // What was typed in the program editor becomes its program's code (an
    // editable one); the package is marked and written when the screen is left.
    void KeepEditedCode();
    QvProgramPtr EditorProgram() const { return editorProgram; }

    // ---- runs

    ProgramState RunState() const { return runState; }
    // A new source for a run or test that starts, the latest one's.
    std::shared_ptr<Ruvududor::platform::CancellationTokenSource> StartRun();
    void SetRunState(ProgramState state);
    std::shared_ptr<Ruvududor::platform::CancellationTokenSource> ProgramRunCts;
    // Cancels the latest run.
    void CancelRun();

    // The latest compile's errors.
    QList<CompileError> Errors;
    void UpdateErrors(const QList<CompileError>& errors);

    // ---- package commands

    // A new editable package at the top (or the end) of the library.
    QvPackagePtr NewPackage(bool atTop);
    QvPackagePtr CreatePackageIfNeeded(const QString& name, const QString& description);
    // The package's programs, the first one current.
    void OpenPackage(const QvPackagePtr& opened);
    // Its properties, editable or read-only.
    void EditPackage(const QvPackagePtr& edited);
    // Why the current package cannot be deleted ("" when it can).
    QString DeletePackageRefusal() const;
    // Deletes the current package (when confirmed) with its file in the user
    // folder, then steps back, past its programs panel.
    void DeletePackage(bool confirmed);
    // An editable copy of the current package, named "My …", saved.
    QvPackagePtr UnlockPackage();
    bool IsInUserFolder(const QvPackage& package) const;
    // The current package in its Markdown form, written to a file the user
    // picked; the failure's text ("" when written).
    QString SavePackageAs(const QString& path) const;
    // The text of the library properties panel.
    QString LibraryFoldersText() const;
    void OpenLibraryProperties();
    void OpenButtonList();

    // ---- program commands

    QvProgramPtr AddNewProgram();
    void EditProgramMetadata(const QvProgramPtr& shown);
    // From the properties panel: back, then the editor on the program.
    void EditProgram();
    // Straight into the editor on the current program.
    void EditShortcutProgram();
    // Takes the editor's text into the program and saves its package; the
    // failure's text ("" when saved).
    QString DoSaveProgram();
    void DeleteProgram(bool confirmed);
    // The current program's code, handed to the clipboard.
    void CopyProgram();
    QString CurrentClipboard;
    void CloseEditProgram();

    // ---- the Sigma editor

    void DoEditSigma();
    QString DoSaveSigma();

    // ---- import

    // The package read by the last import, waiting for the user's choice.
    QvPackagePtr TempImportPackage;
    // A package read from a file: added, or the package of its name it
    // clashes with (then held as TempImportPackage).
    QvPackagePtr Import(const QvPackagePtr& imported);
    // The user's choice for the held import.
    void ResolveImport(ConflictResolution resolution);

    // ---- how the lists show packages and programs

    static QString ShownPackageName(const QvPackage& p);
    static QString ProgramRowTitle(const QvProgram& p);
    // For each package of the library in order, "" or the note that another
    // package has its name (keys and IMPORT find only the first).
    QStringList NameClashNotes() const;

signals:
    void PropertyChanged(const QString& name);
    // The panel shown changed (or was asked for again: from == to).
    void PanelChanged(LibraryPanel from, LibraryPanel to);
    // The back step from the first panel: the host takes over.
    void Left();
    void SaveFailed(const QStringList& failures);
    // A message for the user (a refusal, a copy made).
    void Told(const QString& title, const QString& text);
    void RunStateChanged(ProgramState state);
    // The current package's programs or properties, or the library's
    // packages changed.
    void ProgramsChanged();
    void PackagePropertiesChanged();
    void ProgramPropertiesChanged();
    void PackagesChanged();

private:
    void AttachBindingsWhenBoth();

    QPointer<QvLibrary> library;
    QPointer<ButtonToProgramList> qvButtonList;
    QvPackagePtr package;
    QvProgramPtr program;
    QvProgramPtr sigma;
    DisplayType currDisplayType = DisplayType::Library;
    LibraryPanel current = LibraryPanel::Packages;
    QList<LibraryPanel> backAction;
    ProgramState runState = ProgramState::Stopped;
    QList<QMetaObject::Connection> packageWatch;
    QList<QMetaObject::Connection> programWatch;
    QvProgramPtr editorProgram; // whose code the program editor holds
    QString editorLoadedText;   // the editor's text as it was loaded or saved
};

} // namespace DuDuzod
