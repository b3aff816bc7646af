/*
 * Keeps the state behind the library screen: the selected package and program, the panel shown
 * with a stack of earlier ones, the program text in the editor and the state of a run. Commands
 * change that state and tell the view by signals, while editor text comes and goes through
 * optional function hooks. MakeVisible changes panels and first takes over typed code when the
 * program editor is left. DoBackAsync walks the stack down and, once it is empty, saves the marked
 * packages before the screen may close.
 */
#include "duduzod/library/LibraryScreenModel.h"

#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/MdWriter.h"
#include "duduzod/library/QvLibrary.h"
#include "platform/Cancellation.h"
#include "platform/Clipboard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace DuDuzod {

namespace {

// Guards the file removal in DeletePackage: "a.md" passes, while "sub/a.md", "." and ".." do not.
// Both kinds of slash are refused on every platform.
bool IsBareName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Gets an owning pointer from the package's own weak reference. The result is null for a null
// argument and for a package that no shared pointer owns.
QvPackagePtr Shared(QvPackage* raw)
{
    return raw ? raw->weak_from_this().lock() : nullptr;
}

// A program without a package counts as not editable.
bool IsEditableProgram(const QvProgramPtr& p)
{
    return p && p->Package() && p->Package()->IsEditable();
}

} // namespace

LibraryScreenModel::LibraryScreenModel(QObject* parent) : QObject(parent) {}

// Ends the watches before the members are destroyed; the QObject base would end them only after
// that.
LibraryScreenModel::~LibraryScreenModel()
{
    for (const auto& c : packageWatch)
        disconnect(c);
    for (const auto& c : programWatch)
        disconnect(c);
}

// --- state --------------------------------------------------------------------

QvLibrary* LibraryScreenModel::Library() const
{
    return library;
}

ButtonToProgramList* LibraryScreenModel::QvButtonList() const
{
    return qvButtonList;
}

void LibraryScreenModel::SetLibrary(QvLibrary* value)
{
    // Cuts the old library's connections to this model and leaves those of other listeners.
    // Setting the same library again therefore does not double the signal.
    if (library)
        disconnect(library, nullptr, this, nullptr);
    library = value;
    if (library)
        connect(library, &QvLibrary::PackagesChanged, this, &LibraryScreenModel::PackagesChanged);
    emit PropertyChanged(QStringLiteral("Library"));
    AttachBindingsWhenBoth();
}

void LibraryScreenModel::SetQvButtonList(ButtonToProgramList* value)
{
    qvButtonList = value;
    emit PropertyChanged(QStringLiteral("QvButtonList"));
    AttachBindingsWhenBoth();
}

// Both setters call this, so they may come in either order: the second one does the attaching, and
// replacing either object later attaches again.
void LibraryScreenModel::AttachBindingsWhenBoth()
{
    if (library && qvButtonList)
        qvButtonList->Attach(library);
}

// Leaves the selected program as it is; a caller that wants one of the new package sets it
// afterwards, as OpenPackage does.
void LibraryScreenModel::SetPackage(const QvPackagePtr& value)
{
    // Without this, changes of the former package would still be reported as changes of the
    // current one.
    for (const auto& c : packageWatch)
        disconnect(c);
    packageWatch.clear();
    package = value;
    if (package) {
        packageWatch << connect(package.get(), &QvPackage::ProgramsChanged, this, &LibraryScreenModel::ProgramsChanged);
        packageWatch << connect(package.get(), &QvPackage::PropertyChanged, this, [this](const QString& name) {
            if (name != QLatin1String("MustSave"))
                emit PackagePropertiesChanged();
        });
    }
    emit PropertyChanged(QStringLiteral("Package"));
}

// Moves the selection but not the editor's text. The editor's program is tracked apart in
// editorProgram, so the two may differ until PutIntoEditor runs.
void LibraryScreenModel::SetProgram(const QvProgramPtr& value)
{
    for (const auto& c : programWatch)
        disconnect(c);
    programWatch.clear();
    program = value;
    if (program)
        programWatch << connect(program.get(), &QvProgram::PropertyChanged, this,
                                &LibraryScreenModel::ProgramPropertiesChanged);
    emit PropertyChanged(QStringLiteral("Program"));
}

void LibraryScreenModel::SetSigma(const QvProgramPtr& value)
{
    sigma = value;
    emit PropertyChanged(QStringLiteral("Sigma"));
}

void LibraryScreenModel::SetCurrDisplayType(DisplayType value)
{
    if (currDisplayType == value)
        return;
    currDisplayType = value;
    emit PropertyChanged(QStringLiteral("CurrDisplayType"));
}

// Looks in the library's list first, then falls back on the package's weak reference to itself,
// which also finds a package outside the library. The fallback reads through raw, so raw must
// point to a living package.
QvPackagePtr LibraryScreenModel::PackageOf(const QvPackage* raw) const
{
    if (!raw)
        return nullptr;
    if (library)
        for (const QvPackagePtr& p : library->Packages())
            if (p.get() == raw)
                return p;
    return const_cast<QvPackage*>(raw)->weak_from_this().lock();
}

// Searches the program's own package, then the selected package, and last compares with the
// selected program, which covers one that neither list holds. raw is read for its owner and must
// be alive.
QvProgramPtr LibraryScreenModel::ProgramOf(const QvProgram* raw) const
{
    if (!raw)
        return nullptr;
    for (QvPackage* owner : {raw->Package(), package.get()})
        if (owner)
            for (const QvProgramPtr& p : owner->Programs())
                if (p.get() == raw)
                    return p;
    return program && program.get() == raw ? program : nullptr;
}

// --- panels and back ------------------------------------------------------------

const QList<LibraryPanel>& LibraryScreenModel::PotentialVisible()
{
    static const QList<LibraryPanel> panels = {LibraryPanel::LibraryProperties,
                                               LibraryPanel::Packages,
                                               LibraryPanel::Programs,
                                               LibraryPanel::ButtonListGrid,
                                               LibraryPanel::EditProgramMetadata,
                                               LibraryPanel::ShowProgramMetadata,
                                               LibraryPanel::EditProgram,
                                               LibraryPanel::EditSigma,
                                               LibraryPanel::EditPackage,
                                               LibraryPanel::ShowPackage};
    return panels;
}

void LibraryScreenModel::MakeVisible(LibraryPanel panel, bool addToBackStack)
{
    const LibraryPanel from = current;
    // Asking for the panel already shown emits the signal again with both arguments equal, but
    // stacks nothing, so going back does not stop twice at one panel.
    if (panel == from) {
        emit PanelChanged(from, panel);
        return;
    }
    // Leaving the editor loses nothing that was typed.
    if (from == LibraryPanel::EditProgram)
        KeepEditedCode();
    // Stacks the panel being left: going from Packages to Programs to EditProgram adds Packages
    // and then Programs, and the next step back shows Programs. DoBackAsync passes false, or going
    // back would itself be recorded.
    if (addToBackStack)
        backAction.append(from);
    // Set before the signal, so a listener that asks for the current panel gets the new one.
    current = panel;
    emit PanelChanged(from, panel);
}

// Returns false in one case: the stack is empty and a save failed. A step between panels saves no
// package.
bool LibraryScreenModel::DoBackAsync()
{
    if (!backAction.isEmpty()) {
        MakeVisible(backAction.takeLast(), false);
        return true;
    }
    // The screen stays when a save failed: the failed packages are still marked.
    if (const QStringList failures = SaveMarkedPackages(); !failures.isEmpty()) {
        emit SaveFailed(failures);
        return false;
    }
    emit Left();
    return true;
}

// With an empty stack DoBackAsync would save and emit Left, so the test keeps an import from
// closing the screen.
void LibraryScreenModel::StepBackWithinScreen()
{
    if (!backAction.isEmpty())
        DoBackAsync();
}

// --- saving -----------------------------------------------------------------------

QStringList LibraryScreenModel::SaveMarkedPackages()
{
    // Without a library the empty list reads as "nothing failed", and DoBackAsync goes on to
    // leave.
    return library ? library->SaveMarked() : QStringList();
}

// Failures are both emitted and returned. Callers use the list to choose their next step or to
// show its text and need not emit SaveFailed again.
QStringList LibraryScreenModel::SavePackage(const QvPackagePtr& changed)
{
    const QStringList failures = QvLibrary::Save({changed}, library);
    if (!failures.isEmpty())
        emit SaveFailed(failures);
    return failures;
}

// --- the program editor's text ------------------------------------------------------

void LibraryScreenModel::PutIntoEditor(const QvProgramPtr& shown)
{
    if (!SetEditorText || !shown)
        return;
    // Must come before SetEditorText, which replaces whatever was typed for the previous program.
    // When the same editable program is shown again, its typed text is stored first and then
    // loaded back.
    KeepEditedCode();
    SetEditorText(shown->Code());
    editorProgram = shown;
    // Read back from the editor because a text edit may change what it is given, such as "\r\n"
    // into "\n". Compared with the raw code, an untouched program would then look edited.
    editorLoadedText = EditorText ? EditorText() : shown->Code();
}

void LibraryScreenModel::KeepEditedCode()
{
    if (!editorProgram || !EditorText)
        return;
    const QString text = EditorText();
    // Untouched text ends here, so merely looking at a program does not call SetCode, and its code
    // keeps its own line breaks.
    if (text == editorLoadedText)
        return;
    editorLoadedText = text;
    // Typed text is stored only for a program whose package is editable; for others it is dropped.
    QvPackage* owner = editorProgram->Package();
    if (owner && owner->IsEditable())
        editorProgram->SetCode(text);
}

// --- runs ---------------------------------------------------------------------------

std::shared_ptr<Ruvududor::platform::CancellationTokenSource> LibraryScreenModel::StartRun()
{
    // Replaces the source of the run before, so CancelRun reaches the latest run only. The earlier
    // source is not cancelled here and lives on while someone else holds it.
    ProgramRunCts = std::make_shared<Ruvududor::platform::CancellationTokenSource>();
    return ProgramRunCts;
}

void LibraryScreenModel::SetRunState(ProgramState state)
{
    runState = state;
    emit RunStateChanged(state);
}

void LibraryScreenModel::UpdateErrors(const QList<CompileError>& errors)
{
    if (errors != Errors)
        Errors = errors;
}

void LibraryScreenModel::CancelRun()
{
    if (ProgramRunCts)
        ProgramRunCts->Cancel();
}

// --- package commands ---------------------------------------------------------------

QvPackagePtr LibraryScreenModel::NewPackage(bool atTop)
{
    if (!library)
        return nullptr;
    auto made = std::make_shared<QvPackage>();
    made->SetName(library->NewPackageName(QStringLiteral("New Package"), QStringLiteral("New Package ({0})")));
    made->SetDescription(QStringLiteral("New Package for you to update with programs"));
    // Needed for the package to be of use: otherwise EditPackage would open the read-only panel
    // and KeepEditedCode would drop typed code.
    made->SetIsEditable(true);
    if (atTop)
        library->InsertPackage(0, made);
    else
        library->AddPackage(made);
    return made;
}

QvPackagePtr LibraryScreenModel::CreatePackageIfNeeded(const QString& name, const QString& description)
{
    if (!library)
        return nullptr;
    // A package found by name is returned as it stands: its description is not updated, and it may
    // be one that is not editable.
    if (QvPackagePtr found = library->GetPackage(name))
        return found;
    auto made = std::make_shared<QvPackage>();
    made->SetName(name);
    made->SetDescription(description);
    made->SetIsEditable(true);
    library->InsertPackage(0, made);
    return made;
}

void LibraryScreenModel::OpenPackage(const QvPackagePtr& opened)
{
    if (!opened)
        return;
    SetPackage(opened);
    // Follows SetPackage so that listeners to the program's change already see its package. An
    // empty package clears the selection, or a program of the former package would stay selected.
    SetProgram(opened->Programs().isEmpty() ? nullptr : opened->Programs().first());
    MakeVisible(LibraryPanel::Programs, true);
}

void LibraryScreenModel::EditPackage(const QvPackagePtr& edited)
{
    if (!edited)
        return;
    SetPackage(edited);
    MakeVisible(edited->IsEditable() ? LibraryPanel::EditPackage : LibraryPanel::ShowPackage, true);
}

bool LibraryScreenModel::IsInUserFolder(const QvPackage& p) const
{
    const QString userFolder = QvLibrary::PreferredDataStorageDirectory();
    // An unknown folder on either side counts as "not in the user folder".
    if (userFolder.isEmpty() || p.Directory().isEmpty())
        return false;
    const QFileInfo a(p.Directory()), b(userFolder);
    // Canonical paths resolve links, so two spellings of one folder compare equal. They are empty
    // for a folder that does not exist, in which case the tidied absolute paths are compared
    // instead. The match is exact: a subfolder of the user folder does not count.
    const QString ca = a.canonicalFilePath(), cb = b.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

QString LibraryScreenModel::SavePackageAs(const QString& path) const
{
    // No selected package gives the same empty text as a written file, so the caller checks for a
    // package first if it must tell the two apart.
    if (!package)
        return {};
    QSaveFile file(path);
    const QByteArray bytes = MdWriter::PackageToMd(*package).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("ERROR: unable to save package %1 to %2: %3")
            .arg(package->Name(), path, file.errorString());
    return {};
}

QString LibraryScreenModel::DeletePackageRefusal() const
{
    // The empty directory is tested apart because IsInUserFolder answers false for it, which would
    // refuse a package that has no folder yet.
    if (!package || package->Directory().isEmpty() || IsInUserFolder(*package))
        return {};
    return QStringLiteral("Package ") + package->Name() +
           QStringLiteral(" is installed with Ruvududor and cannot be deleted. You can make an editable copy"
                          " of it and change or delete that.");
}

// Only a package of the user folder loses its file, and only a bare file
// name inside that folder is ever removed.
void LibraryScreenModel::DeletePackage(bool confirmed)
{
    if (!package || !library)
        return;
    if (const QString refusal = DeletePackageRefusal(); !refusal.isEmpty()) {
        emit Told(QStringLiteral("Unable to delete package"), refusal);
        return;
    }
    // Keeps the package alive after RemovePackage, since its file name and directory are still
    // read below.
    const QvPackagePtr doomed = package;
    if (confirmed) {
        library->RemovePackage(doomed);
        const QString filename = doomed->Filename();
        if (!doomed->Directory().isEmpty() && IsBareName(filename)) {
            const QFileInfo file(QDir(doomed->Directory()).filePath(filename));
            // isFile follows links and is false for a link whose target is gone, hence the second
            // test. Removing a link leaves its target in place.
            if (file.isFile() || file.isSymLink())
                QFile::remove(file.filePath());
        }
    }
    // Taken whether or not the delete was confirmed. With Packages and Programs stacked below
    // EditPackage, this step shows Programs, and a confirmed delete then takes a second one to
    // Packages.
    DoBackAsync();
    // The programs of a package that is gone are no place to stay.
    if (confirmed && current == LibraryPanel::Programs && !backAction.isEmpty())
        DoBackAsync();
}

QvPackagePtr LibraryScreenModel::UnlockPackage()
{
    if (!package || !library)
        return nullptr;
    const QString name = package->Name();
    QString candidate;
    // For a package "Tools" the names tried are "My Tools", "My Tools (2)" and so on up to "My
    // Tools (998)"; the first one free is taken.
    for (int n = 1; n <= 998; ++n) {
        const QString tried = n == 1 ? QStringLiteral("My ") + name : QStringLiteral("My %1 (%2)").arg(name).arg(n);
        if (!library->GetPackage(tried)) {
            candidate = tried;
            break;
        }
    }
    if (candidate.isEmpty()) {
        emit Told(QStringLiteral("Error while copying package"),
                  QStringLiteral("Package ") + name + QStringLiteral(" has already been copied too many times!"));
        return nullptr;
    }
    const QvPackagePtr copy = package->Duplicate();
    // Renamed and made editable before it enters the library, where a second package of the same
    // name would be a clash.
    copy->SetName(candidate);
    copy->SetIsEditable(true);
    library->InsertPackage(0, copy);
    // SavePackage has already emitted the failure, so only the success message is left out. The
    // copy stays in the library and is returned either way.
    if (!SavePackage(copy).isEmpty())
        return copy;
    emit Told(QStringLiteral("Copied package"), QStringLiteral("Copied to ") + candidate);
    return copy;
}

QString LibraryScreenModel::LibraryFoldersText() const
{
    QString text =
        QStringLiteral("Your packages: ") + QDir::toNativeSeparators(QvLibrary::PreferredDataStorageDirectory());
    if (library) {
        int mine = 0, installed = 0;
        // The conditional yields the counter itself, not its value, so the increment reaches the
        // chosen one. Packages are told apart by being editable, not by their folder.
        for (const QvPackagePtr& p : library->Packages())
            ++(p->IsEditable() ? mine : installed);
        text += QStringLiteral("\nInstalled packages: ") + QDir::toNativeSeparators(library->InstalledDirectory) +
                QStringLiteral("\n\n%1 packages of your own, %2 installed.").arg(mine).arg(installed);
    }
    return text;
}

void LibraryScreenModel::OpenLibraryProperties()
{
    MakeVisible(LibraryPanel::LibraryProperties, true);
}

void LibraryScreenModel::OpenButtonList()
{
    MakeVisible(LibraryPanel::ButtonListGrid, true);
}

// --- program commands -----------------------------------------------------------------

QvProgramPtr LibraryScreenModel::AddNewProgram()
{
    if (!package)
        return nullptr;
    auto made = std::make_shared<QvProgram>(
        QStringLiteral("NewProgram"), QStringLiteral("A new program for you to edit"), QString(),
        QStringLiteral("value = Calculator.Value\r\nretval=value * value\r\nSTOP retval\r\n"));
    package->InsertProgram(0, made);
    SetProgram(made);
    return made;
}

void LibraryScreenModel::EditProgramMetadata(const QvProgramPtr& shown)
{
    if (!shown)
        return;
    SetProgram(shown);
    MakeVisible(IsEditableProgram(shown) ? LibraryPanel::EditProgramMetadata : LibraryPanel::ShowProgramMetadata, true);
}

void LibraryScreenModel::EditProgram()
{
    // Leaves the panel the command came from, so the way back from the editor skips it. From
    // EditProgramMetadata opened over Programs, this shows Programs, and Programs is then stacked
    // below the editor.
    DoBackAsync();
    if (!program)
        return;
    PutIntoEditor(program);
    MakeVisible(LibraryPanel::EditProgram, true);
}

// Takes no step back first, unlike EditProgram: the panel it is called from is stacked and is
// where going back leads. The editor panel opens even with no program selected.
void LibraryScreenModel::EditShortcutProgram()
{
    if (program)
        PutIntoEditor(program);
    MakeVisible(LibraryPanel::EditProgram, true);
}

QString LibraryScreenModel::DoSaveProgram()
{
    if (!program)
        return {};
    if (EditorText) {
        program->SetCode(EditorText());
        // The saved code becomes the base that KeepEditedCode compares with when the editor is
        // left.
        if (editorProgram == program)
            editorLoadedText = program->Code();
    }
    // The program's own package wins over the selected one, as the two can differ and the wrong
    // file would be written. The selected package serves when the program names none.
    QvPackagePtr owner = package;
    if (QvPackage* own = program->Package(); own && own != package.get())
        owner = Shared(own);
    if (!owner)
        return {};
    return SavePackage(owner).join(QLatin1Char('\n'));
}

void LibraryScreenModel::DeleteProgram(bool confirmed)
{
    // Holds the program through its removal, and keeps to this one should the selection change
    // meanwhile.
    const QvProgramPtr doomed = program;
    if (!IsEditableProgram(doomed))
        return;
    const QvPackagePtr owner = Shared(doomed->Package());
    if (confirmed && owner) {
        owner->RemoveProgram(doomed);
        SavePackage(owner);
    }
    // Also taken when the delete was not confirmed; a program that is not editable returned above
    // and leaves the panel as it is.
    DoBackAsync();
}

void LibraryScreenModel::CopyProgram()
{
    if (!program)
        return;
    CurrentClipboard = program->Code();
    Ruvududor::platform::Clipboard::Current().SetText(CurrentClipboard);
}

void LibraryScreenModel::CloseEditProgram()
{
    MakeVisible(LibraryPanel::EditProgram, true);
    if (IsEditableProgram(program))
        SavePackage(Shared(program->Package()));
}

// --- the Sigma editor -------------------------------------------------------------------

void LibraryScreenModel::DoEditSigma()
{
    // No loaded text is remembered for this editor, and MakeVisible does not collect it: typed
    // text reaches the program through DoSaveSigma.
    if (SetSigmaEditorText && sigma)
        SetSigmaEditorText(sigma->Code());
    MakeVisible(LibraryPanel::EditSigma, true);
}

QString LibraryScreenModel::DoSaveSigma()
{
    if (!sigma)
        return {};
    if (SigmaEditorText)
        sigma->SetCode(SigmaEditorText());
    if (!package)
        return {};
    return SavePackage(package).join(QLatin1Char('\n'));
}

// --- import -------------------------------------------------------------------------------

QvPackagePtr LibraryScreenModel::Import(const QvPackagePtr& imported)
{
    if (!library || !imported)
        return nullptr;
    // A name already in use is not settled here. The new package is parked in TempImportPackage
    // and the existing one returned, so that the caller can ask what to do and then call
    // ResolveImport. A null result means there is no question to ask: the package was added,
    // adding it failed, or there was nothing to import.
    if (const QvPackagePtr existing = library->GetPackage(imported->Name())) {
        PackageImportConflict::PrepareConflict(*existing, *imported);
        TempImportPackage = imported;
        return existing;
    }
    const QString error = PackageImportConflict::AddNew(*library, imported);
    if (!error.isEmpty())
        emit SaveFailed({error});
    StepBackWithinScreen();
    return nullptr;
}

void LibraryScreenModel::ResolveImport(ConflictResolution resolution)
{
    // Comes before the tests, so the step back is taken even when no package is parked.
    StepBackWithinScreen();
    if (!library || !TempImportPackage)
        return;
    const QString error = PackageImportConflict::Resolve(*library, resolution, TempImportPackage);
    if (!error.isEmpty())
        emit SaveFailed({error});
}

// --- how the lists show packages and programs ----------------------------------------------

QString LibraryScreenModel::ShownPackageName(const QvPackage& p)
{
    return p.Name().isEmpty() ? QStringLiteral("(no name)") : p.Name();
}

// A program "Area" with the key name "Sq" shows as "Area  [Sq]"; without a key name the brackets
// are left out.
QString LibraryScreenModel::ProgramRowTitle(const QvProgram& p)
{
    QString title = p.Name();
    if (!p.KeyName().isEmpty())
        title += QStringLiteral("  [") + p.KeyName() + QLatin1Char(']');
    return title;
}

QStringList LibraryScreenModel::NameClashNotes() const
{
    QStringList notes;
    if (!library)
        return notes;
    // Counted in a pass of its own, because the first holder of a name can be told of a clash only
    // once the later ones are known.
    QHash<QString, int> nameCount;
    for (const QvPackagePtr& p : library->Packages())
        ++nameCount[p->Name()];
    QSet<QString> seen;
    for (const QvPackagePtr& p : library->Packages()) {
        if (nameCount.value(p->Name()) < 2) {
            // An empty note keeps the list in step with the packages, so note i belongs to package
            // i. Packages named A, B, A get the "this one is used" note, an empty one and the
            // "earlier package" note.
            notes.append(QString());
            continue;
        }
        // Keys and IMPORT find a package by its name: only the first counts.
        const bool first = !seen.contains(p->Name());
        seen.insert(p->Name());
        const QString file = p->Filename().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(p->Filename());
        notes.append(first ? QStringLiteral("Another package has this name; this one is used") + file
                           : QStringLiteral("An earlier package has this name and is used instead") + file);
    }
    return notes;
}

} // namespace DuDuzod
