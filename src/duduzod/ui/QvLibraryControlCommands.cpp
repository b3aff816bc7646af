// The library screen's package and program commands and the key-binding
// command.
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/library/MdWriter.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/Clipboard.h"
#include "platform/FilePicker.h"
#include "platform/MessageDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QSaveFile>
#include <QScrollArea>

namespace DuDuzod {

namespace {

void Tell(const QString& title, const QString& text)
{
    Ruvududor::platform::MessageDialog::Current().ShowAsync(title, text, {QStringLiteral("OK")});
}

void TellFailedSave(const QString& failure)
{
    if (!failure.isEmpty())
        Tell(QStringLiteral("Unable to save"), failure);
}

bool IsBareName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

// --- packages ---------------------------------------------------------------

namespace {
QvPackagePtr MakeNewPackage(const QvLibrary& library)
{
    auto made = std::make_shared<QvPackage>();
    made->SetName(library.NewPackageName(QStringLiteral("New Package"), QStringLiteral("New Package ({0})")));
    made->SetDescription(QStringLiteral("New Package for you to update with programs"));
    made->SetIsEditable(true);
    return made;
}
} // namespace

void QvLibraryControl::OnNewPackageT()
{
    if (!library)
        return;
    library->InsertPackage(0, MakeNewPackage(*library));
    RefreshPackageList();
    uiPackageList->setCurrentRow(0);
}

void QvLibraryControl::OnNewPackage()
{
    if (!library)
        return;
    library->AddPackage(MakeNewPackage(*library));
    RefreshPackageList();
    uiPackageList->setCurrentRow(uiPackageList->count() - 1);
}

QvPackagePtr QvLibraryControl::CreatePackageIfNeeded(const QString& name, const QString& description)
{
    if (!library)
        return nullptr;
    if (QvPackagePtr found = library->GetPackage(name))
        return found;
    auto made = std::make_shared<QvPackage>();
    made->SetName(name);
    made->SetDescription(description);
    made->SetIsEditable(true);
    library->InsertPackage(0, made);
    return made;
}

void QvLibraryControl::OnPackageClicked(QObject* sender)
{
    const QvPackagePtr clicked = PackageOf(sender, "package");
    if (!clicked)
        return;
    SetPackage(clicked);
    SetProgram(clicked->Programs().isEmpty() ? nullptr : clicked->Programs().first());
    MakeVisible(uiPrograms, true);
}

void QvLibraryControl::OnEditPackageT(QObject* sender)
{
    const QvPackagePtr tagged = PackageOf(sender, "tag");
    if (!tagged)
        return;
    SetPackage(tagged);
    MakeVisible(tagged->IsEditable() ? uiEditPackage : uiShowPackage, true);
}

bool QvLibraryControl::IsInUserFolder(const QvPackage& p) const
{
    const QString userFolder = QvLibrary::PreferredDataStorageDirectory();
    if (userFolder.isEmpty() || p.Directory().isEmpty())
        return false;
    const QFileInfo a(p.Directory()), b(userFolder);
    const QString ca = a.canonicalFilePath(), cb = b.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

// Only a package of the user folder loses its file, and only a bare file
// name inside that folder is ever removed.
void QvLibraryControl::OnDeletePackage(QObject* sender)
{
    auto* icon = qobject_cast<MenuIcon*>(sender);
    if (!icon || !package || !library)
        return;
    const QvPackagePtr doomed = package;
    if (!doomed->Directory().isEmpty() && !IsInUserFolder(*doomed)) {
        Tell(QStringLiteral("Unable to delete package"),
             QStringLiteral("Package ") + doomed->Name() +
                 QStringLiteral(" is installed with Ruvududor and cannot be deleted. You can make an editable copy"
                                " of it and change or delete that."));
        return;
    }
    const bool confirmed = icon->DoConfirmAsync();
    if (confirmed) {
        library->RemovePackage(doomed);
        const QString filename = doomed->Filename();
        if (!doomed->Directory().isEmpty() && IsBareName(filename)) {
            const QFileInfo file(QDir(doomed->Directory()).filePath(filename));
            if (file.isFile() || file.isSymLink())
                QFile::remove(file.filePath());
        }
    }
    DoBackAsync();
    // The programs of a package that is gone are no place to stay.
    if (confirmed && CurrVisible() == uiPrograms && !BackAction.isEmpty())
        DoBackAsync();
}

void QvLibraryControl::OnUnlockPackage()
{
    if (!package || !library)
        return;
    const QString name = package->Name();
    QString candidate;
    for (int n = 1; n <= 998; ++n) {
        const QString tried = n == 1 ? QStringLiteral("My ") + name : QStringLiteral("My %1 (%2)").arg(name).arg(n);
        if (!library->GetPackage(tried)) {
            candidate = tried;
            break;
        }
    }
    if (candidate.isEmpty()) {
        Tell(QStringLiteral("Error while copying package"),
             QStringLiteral("Package ") + name + QStringLiteral(" has already been copied too many times!"));
        return;
    }
    const QvPackagePtr copy = package->Duplicate();
    copy->SetName(candidate);
    copy->SetIsEditable(true);
    library->InsertPackage(0, copy);
    if (!SavePackage(copy).isEmpty())
        return;
    Tell(QStringLiteral("Copied package"), QStringLiteral("Copied to ") + candidate);
}

void QvLibraryControl::OnSaveAsPackage()
{
    if (!package)
        return;
    const QString text = MdWriter::PackageToMd(*package);
    Ruvududor::platform::FilePickerRequest request;
    request.PickMode = Ruvududor::platform::FilePickerRequest::Mode::Save;
    request.Title = QStringLiteral("Save package as");
    request.FileTypes = {{QStringLiteral("DU Duzod"), {QStringLiteral(".duduzod")}}};
    request.SuggestedFileName = package->Filename();
    const std::optional<QString> picked = Ruvududor::platform::FilePicker::Current().PickAsync(request);
    if (!picked || picked->isEmpty())
        return;
    QSaveFile file(*picked);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        TellFailedSave(QStringLiteral("ERROR: unable to save package %1 to %2: %3")
                           .arg(package->Name(), *picked, file.errorString()));
}

// --- programs ---------------------------------------------------------------

void QvLibraryControl::OnAddNewProgramT()
{
    if (!package)
        return;
    auto made = std::make_shared<QvProgram>(
        QStringLiteral("NewProgram"), QStringLiteral("A new program for you to edit"), QString(),
        QStringLiteral("value = Calculator.Value\r\nretval=value * value\r\nSTOP retval\r\n"));
    package->InsertProgram(0, made);
    SetProgram(made);
}

void QvLibraryControl::OnAddNewProgram()
{
    OnAddNewProgramT();
}

void QvLibraryControl::OnEditProgramMetadataT(QObject* sender)
{
    const QvProgramPtr tagged = ProgramOf(sender);
    if (!tagged)
        return;
    SetProgram(tagged);
    const bool editable = tagged->Package() && tagged->Package()->IsEditable();
    MakeVisible(editable ? uiEditProgramMetadata : uiShowProgramMetadata, true);
}

void QvLibraryControl::OnEditProgramMetadata(QObject* sender)
{
    OnEditProgramMetadataT(sender);
}

void QvLibraryControl::OnEditProgramT()
{
    DoBackAsync();
    if (!program)
        return;
    PutIntoEditor(program);
    MakeVisible(uiEditProgram, true);
}

void QvLibraryControl::OnEditShortcutProgramT()
{
    if (program && editProgramCodeAdapter && editProgramCodeAdapter->Editor())
        PutIntoEditor(program);
    MakeVisible(uiEditProgram, true);
}

void QvLibraryControl::DoEditProgram()
{
    if (!program)
        return;
    OnEditShortcutProgramT();
}

QString QvLibraryControl::DoSaveProgram()
{
    if (!program)
        return {};
    if (editProgramCodeAdapter) {
        program->SetCode(editProgramCodeAdapter->Text());
        if (editorProgram == program)
            editorLoadedText = program->Code();
    }
    QvPackagePtr owner = package;
    if (QvPackage* own = program->Package(); own && own != package.get())
        owner = own->weak_from_this().lock();
    if (!owner)
        return {};
    return SavePackage(owner).join(QLatin1Char('\n'));
}

void QvLibraryControl::OnSaveProgramT()
{
    DoSaveProgram();
}

void QvLibraryControl::OnSaveProgram()
{
    DoSaveProgram();
}

void QvLibraryControl::OnDeleteProgramT(QObject* sender)
{
    auto* icon = qobject_cast<MenuIcon*>(sender);
    const QvProgramPtr doomed = program;
    if (!icon || !doomed || !doomed->Package() || !doomed->Package()->IsEditable())
        return;
    const QvPackagePtr owner = doomed->Package()->weak_from_this().lock();
    if (icon->DoConfirmAsync() && owner) {
        owner->RemoveProgram(doomed);
        SavePackage(owner);
    }
    DoBackAsync();
}

void QvLibraryControl::OnCopyProgramT()
{
    if (!program)
        return;
    CurrentClipboard = program->Code();
    Ruvududor::platform::Clipboard::Current().SetText(CurrentClipboard);
}

void QvLibraryControl::OnCopyProgram()
{
    OnCopyProgramT();
}

// --- small commands ---------------------------------------------------------

void QvLibraryControl::OnProgramButtonT()
{
    MakeVisible(uiButtonListGrid, true);
}

void QvLibraryControl::OnProgramButton()
{
    OnProgramButtonT();
}

void QvLibraryControl::OnLibraryProperties()
{
    QString text =
        QStringLiteral("Your packages: ") + QDir::toNativeSeparators(QvLibrary::PreferredDataStorageDirectory());
    if (library) {
        int mine = 0, installed = 0;
        for (const QvPackagePtr& p : library->Packages())
            ++(p->IsEditable() ? mine : installed);
        text += QStringLiteral("\nInstalled packages: ") + QDir::toNativeSeparators(library->InstalledDirectory) +
                QStringLiteral("\n\n%1 packages of your own, %2 installed.").arg(mine).arg(installed);
    }
    uiLibraryFolders->setText(text);
    MakeVisible(uiLibraryProperties, true);
}

void QvLibraryControl::SetupProgramUI(ProgramState state)
{
    uiStopProgram->setVisible(state == ProgramState::Running);
}

void QvLibraryControl::OnDismissPackagePopup()
{
    uiPackagePopup->setVisible(false);
}

void QvLibraryControl::OnDismissCodePopup()
{
    uiCodePopup->setVisible(false);
}

void QvLibraryControl::OnCloseEditPackage()
{
    DoBackAsync();
}

void QvLibraryControl::OnCloseEditProgramMetadata()
{
    DoBackAsync();
}

void QvLibraryControl::OnCloseShowProgramMetadata()
{
    DoBackAsync();
}

void QvLibraryControl::OnCloseEditProgram()
{
    MakeVisible(uiEditProgram, true);
    if (program && program->Package() && program->Package()->IsEditable())
        SavePackage(program->Package()->weak_from_this().lock());
}

} // namespace DuDuzod
