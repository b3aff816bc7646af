// The library screen's package and program commands and the key-binding
// command.
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/FilePicker.h"
#include "platform/MessageDialog.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>

namespace DuDuzod {

// --- packages ---------------------------------------------------------------

void QvLibraryControl::OnNewPackageT()
{
    // A false result ends the command here, so the list and its current row stay as they were.
    if (!model->NewPackage(true))
        return;
    RefreshPackageList();
    // The row is chosen after the refresh, so that it counts in the refreshed list. This command
    // selects the first row, OnNewPackage the last.
    uiPackageList->setCurrentRow(0);
}

void QvLibraryControl::OnNewPackage()
{
    if (!model->NewPackage(false))
        return;
    RefreshPackageList();
    // Rows count from 0: with four packages listed, this selects row 3. An empty list would give
    // -1, which Qt takes as no current row.
    uiPackageList->setCurrentRow(uiPackageList->count() - 1);
}

void QvLibraryControl::OnPackageClicked(QObject* sender)
{
    model->OpenPackage(PackageOf(sender, "package"));
}

void QvLibraryControl::OnEditPackageT(QObject* sender)
{
    model->EditPackage(PackageOf(sender, "tag"));
}

// An installed package is refused before any question.
void QvLibraryControl::OnDeletePackage(QObject* sender)
{
    auto* icon = qobject_cast<MenuIcon*>(sender);
    // The icon is needed because the question is asked through it, so a sender of another type
    // ends the command.
    if (!icon || !model->Package() || !model->Library())
        return;
    const bool refused = !model->DeletePackageRefusal().isEmpty();
    // When refused is true, the && stops before DoConfirmAsync and no question appears, yet the
    // model is still called, with false. Without a refusal, the argument is the user's answer.
    model->DeletePackage(!refused && icon->DoConfirmAsync());
}

void QvLibraryControl::OnUnlockPackage()
{
    model->UnlockPackage();
}

void QvLibraryControl::OnSaveAsPackage()
{
    const QvPackagePtr package = model->Package();
    if (!package)
        return;
    Ruvududor::platform::FilePickerRequest request;
    request.PickMode = Ruvududor::platform::FilePickerRequest::Mode::Save;
    request.Title = QStringLiteral("Save package as");
    request.FileTypes = {{QStringLiteral("DU Duzod"), {QStringLiteral(".duduzod")}}};
    request.SuggestedFileName = package->Filename();
    const std::optional<QString> picked = Ruvududor::platform::FilePicker::Current().PickAsync(request);
    // No value and an empty path are treated alike: nothing is saved and no message appears.
    if (!picked || picked->isEmpty())
        return;
    // The model returns the failure as text, and an empty text means that the save worked.
    if (const QString failure = model->SavePackageAs(*picked); !failure.isEmpty())
        Ruvududor::platform::MessageDialog::Current().ShowAsync(QStringLiteral("Unable to save"), failure,
                                                                {QStringLiteral("OK")});
}

// --- programs ---------------------------------------------------------------

void QvLibraryControl::OnAddNewProgramT()
{
    model->AddNewProgram();
}

void QvLibraryControl::OnAddNewProgram()
{
    OnAddNewProgramT();
}

void QvLibraryControl::OnEditProgramMetadataT(QObject* sender)
{
    model->EditProgramMetadata(ProgramOf(sender));
}

void QvLibraryControl::OnEditProgramMetadata(QObject* sender)
{
    OnEditProgramMetadataT(sender);
}

void QvLibraryControl::OnEditProgramT()
{
    model->EditProgram();
}

void QvLibraryControl::OnEditShortcutProgramT()
{
    model->EditShortcutProgram();
}

void QvLibraryControl::DoEditProgram()
{
    // With a current program this takes the shortcut route, EditShortcutProgram, and not
    // EditProgram. Without one it does nothing.
    if (model->Program())
        OnEditShortcutProgramT();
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
    const QvProgramPtr doomed = model->Program();
    // Each link is tested before the next is followed: the program, its package, then whether that
    // package is editable. A program in a package that is not editable never gets as far as the
    // question.
    if (!icon || !doomed || !doomed->Package() || !doomed->Package()->IsEditable())
        return;
    // The answer is passed on either way, so a declined question still reaches the model, as
    // false.
    model->DeleteProgram(icon->DoConfirmAsync());
}

void QvLibraryControl::OnCopyProgramT()
{
    model->CopyProgram();
}

void QvLibraryControl::OnCopyProgram()
{
    OnCopyProgramT();
}

// --- small commands ---------------------------------------------------------

void QvLibraryControl::OnProgramButtonT()
{
    model->OpenButtonList();
}

void QvLibraryControl::OnProgramButton()
{
    OnProgramButtonT();
}

void QvLibraryControl::OnLibraryProperties()
{
    // The text is fetched anew on each opening, before the panel opens, so that it shows the
    // folders of this moment.
    uiLibraryFolders->setText(model->LibraryFoldersText());
    model->OpenLibraryProperties();
}

void QvLibraryControl::SetupProgramUI(ProgramState state)
{
    // Any state other than Running hides the button. PaintRunning calls this along with its own
    // change to the Sigma stop icon.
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
    // Unlike the other close commands, which go through DoBackAsync, leaving the program editor is
    // decided by the model.
    model->CloseEditProgram();
}

} // namespace DuDuzod
