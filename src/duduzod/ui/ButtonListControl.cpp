/*
 * Lets the user bind a programmable key to a program through three lists and a label box. Each
 * Fill method rebuilds one list together with an array of the objects behind its rows, and watches
 * those objects so that a change refills the list. Choosing a package refills the programs,
 * choosing a program fills the label box, and DoSave reads the three selections back through the
 * Selected methods. List and array must agree row by row, since a selection is turned into an
 * object by its index alone.
 */
#include "duduzod/ui/ButtonListControl.h"

#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/MenuIcon.h"
#include "platform/MessageDialog.h"

#include "ui_ButtonListControl.h"

#include <QItemSelection>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace DuDuzod {

namespace {

// Each refill connects anew, so the old connections have to go first; otherwise one change would
// trigger more and more refills.
void Disconnect(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& c : connections)
        QObject::disconnect(c);
    connections.clear();
}

int SelectedRow(const QListWidget* list)
{
    // Asks for the selection rather than the current row, because a list can have a current row
    // with nothing selected.
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.size() == 1 ? list->row(items.first()) : -1;
}

void SelectRow(QListWidget* list, int row)
{
    if (row >= 0)
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

} // namespace

ButtonListControl::ButtonListControl(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ButtonListControl>())
{
    ui->setupUi(this);
    ui->uiSave->SetMenuTextEZ(QStringLiteral("SAVE"));
    ui->uiSave->SetAltText(QStringLiteral("Save the key"));
    ui->uiSave->setProperty("tag", QVariant::fromValue<QObject*>(nullptr));
    // Queued: the message of a missing choice waits in its dialog; the press ends first.
    connect(
        ui->uiSave, &MenuIcon::Tapped, this, [this] { OnSaveT(ui->uiSave); }, Qt::QueuedConnection);
    connect(ui->uiProgramList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ButtonListControl::OnSelectedProgramChanged);
    // FillPackages blocks this signal while it rebuilds and calls FillPrograms itself.
    connect(ui->uiPackageList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FillPrograms(); });
}

ButtonListControl::~ButtonListControl()
{
    // QObject would drop these connections only in its own destructor, when ui and the row arrays
    // are already gone. Dropped here, a late signal cannot refill a half-destroyed panel.
    Disconnect(libraryWatch);
    Disconnect(packagesWatch);
    Disconnect(programsWatch);
    Disconnect(buttonsWatch);
}

QListWidget* ButtonListControl::uiButtonList() const
{
    return ui->uiButtonList;
}
QListWidget* ButtonListControl::uiPackageList() const
{
    return ui->uiPackageList;
}
QListWidget* ButtonListControl::uiProgramList() const
{
    return ui->uiProgramList;
}
QLineEdit* ButtonListControl::uiKeyName() const
{
    return ui->uiKeyName;
}
MenuIcon* ButtonListControl::uiSave() const
{
    return ui->uiSave;
}

void ButtonListControl::SetLibrary(QvLibrary* value)
{
    Disconnect(libraryWatch);
    library = value;
    if (library)
        libraryWatch.append(connect(library, &QvLibrary::PackagesChanged, this, [this] { FillPackages(); }));
    // With a null library this empties the package and program lists.
    FillPackages();
}

void ButtonListControl::SetButtonList(ButtonToProgramList* value)
{
    Disconnect(buttonsWatch);
    buttonList = value;
    // DoSave takes the list from this tag and not from buttonList, so the two are set together.
    ui->uiSave->setProperty("tag", QVariant::fromValue<QObject*>(value));
    FillButtons();
}

QString ButtonListControl::BindingText(const ButtonToProgram& binding)
{
    // Button "P1" with key name "Sine" and program "Wave" reads P1 “Sine”: Wave. A key name equal
    // to the button and an empty program are left out.
    QString text = binding.Button();
    if (binding.KeyName() != binding.Button())
        text += QStringLiteral(" \u201C") + binding.KeyName() + QStringLiteral("\u201D");
    if (!binding.Program().isEmpty())
        text += QStringLiteral(": ") + binding.Program();
    return text;
}

void ButtonListControl::FillButtons()
{
    // A counter and not a flag: FillPackages calls FillPrograms, and the inner call's end must not
    // end the outer refill.
    ++filling;
    // Has to be read before the list is cleared, since clearing loses the selection.
    ButtonToProgram* was = SelectedButton();
    Disconnect(buttonsWatch);
    ui->uiButtonList->clear();
    QList<QPointer<ButtonToProgram>> rows;
    int select = -1;
    if (buttonList) {
        buttonsWatch.append(
            connect(buttonList, &ButtonToProgramList::ButtonListChanged, this, [this] { FillButtons(); }));
        for (ButtonToProgram* binding : buttonList->ButtonList()) {
            if (binding == was)
                select = rows.size();
            rows.append(binding);
            auto* item = new QListWidgetItem(BindingText(*binding), ui->uiButtonList);
            item->setToolTip(binding->Package().isEmpty() ? item->text()
                                                          : item->text() + QStringLiteral("\n") + binding->Package());
            // Any property counts here, because the row's text and tooltip are built from button,
            // key name, program and package.
            buttonsWatch.append(connect(binding, &ButtonToProgram::PropertyChanged, this, [this] { FillButtons(); }));
        }
    }
    // Replaced before the selection is restored, so the selected row leads to the new objects.
    buttonRows = rows;
    SelectRow(ui->uiButtonList, select);
    --filling;
}

void ButtonListControl::FillPackages()
{
    ++filling;
    const QvPackagePtr was = SelectedPackage();
    Disconnect(packagesWatch);
    QList<QvPackagePtr> rows;
    int select = -1;
    {
        // Clearing and re-selecting would otherwise start FillPrograms while list and packageRows
        // disagree. The single call after this block takes their place.
        const QSignalBlocker blocker(ui->uiPackageList->selectionModel());
        ui->uiPackageList->clear();
        if (library) {
            for (const QvPackagePtr& package : library->Packages()) {
                if (package == was)
                    select = rows.size();
                rows.append(package);
                ui->uiPackageList->addItem(package->Name());
                packagesWatch.append(
                    connect(package.get(), &QvPackage::PropertyChanged, this, [this](const QString& name) {
                        if (name == QLatin1String("Name"))
                            FillPackages();
                    }));
            }
        }
        packageRows = rows;
        SelectRow(ui->uiPackageList, select);
    }
    FillPrograms();
    --filling;
}

void ButtonListControl::FillPrograms()
{
    ++filling;
    // Still answered from the old programRows, which match the list until it is cleared. If the
    // new package does not hold this program, nothing is selected afterwards.
    const QvProgramPtr was = SelectedProgram();
    Disconnect(programsWatch);
    ui->uiProgramList->clear();
    QList<QvProgramPtr> rows;
    int select = -1;
    if (const QvPackagePtr package = SelectedPackage()) {
        programsWatch.append(connect(package.get(), &QvPackage::ProgramsChanged, this, [this] { FillPrograms(); }));
        for (const QvProgramPtr& program : package->Programs()) {
            if (program == was)
                select = rows.size();
            rows.append(program);
            ui->uiProgramList->addItem(program->Name());
            programsWatch.append(connect(program.get(), &QvProgram::PropertyChanged, this, [this](const QString& name) {
                if (name == QLatin1String("Name"))
                    FillPrograms();
            }));
        }
    }
    programRows = rows;
    SelectRow(ui->uiProgramList, select);
    --filling;
}

ButtonToProgram* ButtonListControl::SelectedButton() const
{
    const int row = SelectedRow(ui->uiButtonList);
    // The range check covers the time within a refill when list and array differ in length. A
    // binding destroyed in the meantime reads as null.
    return row >= 0 && row < buttonRows.size() ? buttonRows[row].data() : nullptr;
}

QvPackagePtr ButtonListControl::SelectedPackage() const
{
    const int row = SelectedRow(ui->uiPackageList);
    return row >= 0 && row < packageRows.size() ? packageRows[row] : nullptr;
}

QvProgramPtr ButtonListControl::SelectedProgram() const
{
    const int row = SelectedRow(ui->uiProgramList);
    return row >= 0 && row < programRows.size() ? programRows[row] : nullptr;
}

void ButtonListControl::OnSelectedProgramChanged(const QItemSelection& selected, const QItemSelection&)
{
    // Without this, any refill that re-selects a program would overwrite a label the user has
    // typed.
    if (filling)
        return;
    // Holds only the newly selected rows, so a mere deselection ends here and leaves the label as
    // it is.
    const QModelIndexList added = selected.indexes();
    if (added.size() != 1)
        return;
    const int row = added.first().row();
    if (row < 0 || row >= programRows.size() || !programRows[row])
        return;
    ui->uiKeyName->setText(programRows[row]->KeyName());
}

void ButtonListControl::OnSaveT(QObject* sender)
{
    DoSave(sender);
}

void ButtonListControl::OnSave(QObject* sender)
{
    DoSave(sender);
}

void ButtonListControl::DoSave(QObject* sender)
{
    ButtonToProgram* binding = SelectedButton();
    const QvPackagePtr package = SelectedPackage();
    const QvProgramPtr program = SelectedProgram();
    // A missing sender, an unset tag or an object of another class all give null, and then nothing
    // is saved.
    auto* list = sender ? qobject_cast<ButtonToProgramList*>(sender->property("tag").value<QObject*>()) : nullptr;
    if (binding && package && program && list) {
        // Copies: Set changes the binding, which refills the lists.
        const QString button = binding->Button();
        list->Set(button, package->Name(), program->Name(), ui->uiKeyName->text());
        list->SaveAsync(nullptr);
        return;
    }
    // Names the first missing choice only. If all three are chosen and just the bindings list is
    // absent, the text stays empty and no dialog appears.
    QString content;
    if (!binding)
        content = QStringLiteral("Please select a button to set");
    else if (!package)
        content = QStringLiteral("Please select a package and program to set");
    else if (!program)
        content = QStringLiteral("Please select a program to set");
    if (!content.isEmpty())
        Ruvududor::platform::MessageDialog::Current().ShowAsync(QStringLiteral("Unable to set button"), content);
}

} // namespace DuDuzod
