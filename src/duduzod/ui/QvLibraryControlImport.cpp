// The library screen's package import with its conflict dialog, the flags
// and the code snippets.
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/library/CodeFlags.h"
#include "duduzod/library/PackageImportConflict.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/CodeSnippetPopup.h"
#include "duduzod/ui/ImportConflictControl.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/FilePicker.h"
#include "platform/MessageDialog.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace DuDuzod {

// The toolbars and the conflict popup's holder must exist before this runs, since it adds icons to
// the former and hides the latter.
void QvLibraryControl::WireImportCommands()
{
    packageMergeConflictDialog = new ImportConflictControl(this);
    packageMergeConflictDialog->setObjectName(QStringLiteral("uiPackageMergeConflictDialog"));
    // The dialog is a modal window of its own: it is the named element, and
    // the layout's holder stays empty and hidden.
    uiPackageMergeConflict = packageMergeConflictDialog;
    uiPopupImportPackageMergeConflict->setVisible(false);
    // This signal starts the second half of an import: OnReadPackage returns as soon as the dialog
    // is open, and the user's choice arrives here.
    connect(packageMergeConflictDialog, &ImportConflictControl::OnDialogDismiss, this,
            &QvLibraryControl::UiPackageMergeConflict_OnDialogDismiss);

    snippetPopup = new CodeSnippetPopup(this);
    snippetPopup->setObjectName(QStringLiteral("uiCodeSnippetPopup"));
    // Each lambda captures its own copy of the button pointer, because the loop variable is gone
    // by the time of a click.
    for (QAbstractButton* button : snippetPopup->SnippetButtons())
        connect(button, &QAbstractButton::clicked, this, [this, button] { OnInsertCode(button); });

    const auto icon = [this](QWidget* toolbar, const char* name, const char* keyword, const char* alt,
                             const std::function<void(QObject*)>& handler) {
        OnTapped(AddMenuIcon(toolbar, QString::fromLatin1(name), QString::fromLatin1(keyword), QString::fromUtf8(alt)),
                 handler);
    };
    icon(uiPackagesMenu, "uiReadPackage", "READ", "Import a package file", [this](QObject*) { OnReadPackage(); });
    icon(uiProgramsMenu, "uiShowProgramsWithFlags", "FLAGS", "Lines with flags in this package",
         [this](QObject*) { OnShowProgramsWithFlags(); });
    icon(uiEditProgramMenu, "uiShowFlag", "FLAGS", "Lines with flags in this program",
         [this](QObject*) { OnShowFlag(); });
    // This is the one icon here that passes its sender on, since the popup is placed below the
    // icon that was tapped.
    icon(uiEditProgramMenu, "uiShowSnippets", "+", "Insert code", [this](QObject* sender) { OnShowSnippets(sender); });
}

// ---- import

void QvLibraryControl::OnReadPackage()
{
    // Tested before the picker opens, so that the user is not asked for a file that has nowhere to
    // go.
    if (!model->Library())
        return;
    Ruvududor::platform::FilePickerRequest request;
    request.PickMode = Ruvududor::platform::FilePickerRequest::Mode::Open;
    request.Title = QStringLiteral("Import a package");
    // Exports in Markdown come back too; any file is read by its first character.
    request.FileTypes = {{QStringLiteral("DU DUZOD packages"), {QStringLiteral(".duduzod")}},
                         {QStringLiteral("Markdown"), {QStringLiteral(".md")}},
                         {QStringLiteral("All files"), {QStringLiteral("*")}}};
    const std::optional<QString> picked = Ruvududor::platform::FilePicker::Current().PickAsync(request);
    if (!picked || picked->isEmpty())
        return;

    // The file is read into a new package of its own, so a failed read leaves the library as it
    // was.
    auto imported = std::make_shared<QvPackage>();
    // After a failed read, the package's Description holds the text for the message.
    if (!PackageImportConflict::ReadPickedFile(*picked, *imported)) {
        Ruvududor::platform::MessageDialog::Current().ShowAsync(QStringLiteral("Unable to read that package"),
                                                                imported->Description());
        return;
    }
    if (!model->Library()) // the picker waited; the screen may have been reset meanwhile
        return;
    // A package returned here is the one already present that the import conflicts with. A null
    // result needs no dialog, and the command is done.
    if (const QvPackagePtr existing = model->Import(imported)) {
        // The comparison is filled in before the dialog opens, so that it appears with its
        // contents.
        packageMergeConflictDialog->DiffPackage(*existing, *imported);
        // The command ends here; the dialog's dismissal carries it on.
        packageMergeConflictDialog->open();
    }
}

void QvLibraryControl::UiPackageMergeConflict_OnDialogDismiss(QObject* sender, const DismissArgs& e)
{
    Q_UNUSED(sender);
    // The dialog may still be on screen when the signal arrives. It is hidden before the import
    // goes on, so that a modal window does not cover what follows.
    if (packageMergeConflictDialog->isVisible())
        packageMergeConflictDialog->hide();
    // Hands the user's choice to the model, which finishes the import begun in OnReadPackage.
    model->ResolveImport(e.ConflictResolution);
}

// ---- flags

void QvLibraryControl::ShowFlagRows(QFrame* popup, QLabel* title, QScrollArea* content, const QString& titleText,
                                    const QStringList& rows, const QString& noneText)
{
    // The rows are built in a new widget on each call. It has no parent until setWidget at the end
    // gives it to the scroll area, which then deletes the widget it held before.
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    const auto addRow = [column](const QString& text) {
        auto* label = new QLabel(text);
        label->setTextFormat(Qt::PlainText); // program lines are shown as written
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    };
    for (const QString& row : rows)
        addRow(row);
    // An empty list still yields one label, so the popup is never blank.
    if (rows.isEmpty())
        addRow(noneText);
    // The stretch takes up the spare height, which keeps a short list at the top instead of
    // spreading it out.
    column->addStretch(1);
    popup->setVisible(true);
    // Raising puts the popup above its sibling widgets, which might otherwise cover it.
    popup->raise();
    title->setText(titleText);
    content->setWidget(stack);
}

void QvLibraryControl::OnShowProgramsWithFlags()
{
    const QvPackagePtr package = model->Package();
    if (!package)
        return;
    ShowFlagRows(uiPackagePopup, uiPackagePopupTitle, uiPackagePopupContent, QStringLiteral("Programs with code flags"),
                 CodeFlags::PackageRows(*package), QStringLiteral("No programs with flags"));
}

void QvLibraryControl::OnShowFlag()
{
    const QvProgramPtr program = model->Program();
    if (!program)
        return;
    // While the program is being edited its lines are the editor's.
    const bool editing = CurrVisible() == LibraryPanel::EditProgram && editProgramCodeAdapter;
    // The editor's text can hold changes that are not yet in the program record, so CodeRows reads
    // it directly. On another panel, or without an adapter, the rows come from the record.
    const QStringList rows =
        editing ? CodeFlags::CodeRows(editProgramCodeAdapter->Text()) : CodeFlags::ProgramRows(*program);
    ShowFlagRows(uiCodePopup, uiCodePopupTitle, uiCodePopupContent, QStringLiteral("Code Flags"), rows,
                 QStringLiteral("This program has no flags"));
}

// ---- snippets

void QvLibraryControl::OnShowSnippets(QObject* sender)
{
    snippetPopup->ShowBelow(qobject_cast<QWidget*>(sender));
}

void QvLibraryControl::OnInsertCode(QObject* sender)
{
    auto* button = qobject_cast<QAbstractButton*>(sender);
    if (!button)
        return;
    // Without an editor adapter nothing is inserted, but the popup below still closes.
    if (editProgramCodeAdapter)
        CodeSnippetPopup::InsertSnippet(editProgramCodeAdapter->Editor(), CodeSnippetPopup::SnippetText(button));
    CodeSnippetPopup::CloseEnclosingPopup(button);
}

} // namespace DuDuzod
