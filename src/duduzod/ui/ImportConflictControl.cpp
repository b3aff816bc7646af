/*
 * Fills a two-column grid with the comparison of two packages and turns the user's choice into one
 * signal. DiffPackage empties the grid and adds its rows through CompareStrings, which lets equal
 * values share one cell across both columns. OnOk, OnCancel and reject close the dialog first and
 * then go through DoDialogDismiss, so listeners of OnDialogDismiss run when it is already closed.
 */
#include "duduzod/ui/ImportConflictControl.h"

#include "duduzod/library/QvPackage.h"
#include "ui_ImportConflictControl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QRadioButton>

#include <algorithm>

namespace DuDuzod {

namespace {
QLabel* RowText(const QString& text)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText); // names and descriptions are the user's text
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(text);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    return label;
}
} // namespace

ImportConflictControl::ImportConflictControl(QWidget* parent) : QDialog(parent), ui(new Ui::ImportConflictControl)
{
    ui->setupUi(this);
    connect(ui->uiOk, &QPushButton::clicked, this, &ImportConflictControl::OnOk);
    connect(ui->uiCancel, &QPushButton::clicked, this, &ImportConflictControl::OnCancel);
}

ImportConflictControl::~ImportConflictControl() = default;

QGridLayout* ImportConflictControl::uiDiffGrid() const
{
    return ui->uiDiffGrid;
}

QWidget* ImportConflictControl::uiResolution() const
{
    return ui->uiResolution;
}

void ImportConflictControl::DiffPackage(const QvPackage& a, const QvPackage& b)
{
    DiffPackage(ui->uiDiffGrid, a, b);
    // Every import asks afresh: an earlier choice is not offered again.
    for (QRadioButton* radio : ui->uiResolution->findChildren<QRadioButton*>()) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the
        // exclusivity is lifted for the moment of clearing and then restored.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

void ImportConflictControl::DiffPackage(QGridLayout* grid, const QvPackage& a, const QvPackage& b)
{
    if (!grid)
        return;
    // takeAt passes ownership to the caller, and deleting a layout item does not delete its
    // widget, so both are deleted here, the widget first while the item can still name it.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    CompareStrings(grid, QStringLiteral("Name"), a.Name(), b.Name());
    CompareStrings(grid, QStringLiteral("Description"), a.Description(), b.Description());
    CompareStrings(grid, QStringLiteral("Number of programs"), QString::number(a.Programs().size()),
                   QString::number(b.Programs().size()));
    CompareStrings(grid, QStringLiteral("Filename"), a.Filename(), b.Filename());
}

void ImportConflictControl::CompareStrings(QGridLayout* grid, const QString& title, const QString& a, const QString& b)
{
    if (!grid)
        return;
    // The row after the last one in use: a grid never forgets its row count,
    // so after a clear the rows start from the top again.
    int rowIndex = 0;
    for (int i = 0; i < grid->count(); ++i) {
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        rowIndex = std::max(rowIndex, r + rs);
    }
    const PackageDiffRow row = PackageImportConflict::CompareStrings(title, a, b);
    if (row.Same) {
        grid->addWidget(RowText(row.Text), rowIndex, 0, 1, 2);
    } else {
        grid->addWidget(RowText(row.Text), rowIndex, 0);
        grid->addWidget(RowText(row.Imported), rowIndex, 1);
    }
}

void ImportConflictControl::OnOk()
{
    // Cancel stands unless a checked radio button is found, so OK without a choice changes nothing
    // in the meaning of the dialog: it reports a cancel.
    DuDuzod::ConflictResolution resolution = DuDuzod::ConflictResolution::Cancel;
    for (QObject* child : ui->uiResolution->children()) {
        auto* radio = qobject_cast<QRadioButton*>(child);
        if (radio && radio->isChecked()) {
            resolution = ConflictResolutionFromString(radio->property("tag").toString());
            break;
        }
    }
    QDialog::accept();
    DoDialogDismiss(resolution);
}

void ImportConflictControl::OnCancel()
{
    // The base class is named explicitly because this class's own reject calls OnCancel; a plain
    // reject() here would recurse without end.
    QDialog::reject();
    DoDialogDismiss(DuDuzod::ConflictResolution::Cancel);
}

void ImportConflictControl::reject()
{
    OnCancel();
}

void ImportConflictControl::DoDialogDismiss(DuDuzod::ConflictResolution resolution)
{
    DismissArgs args;
    args.ConflictResolution = resolution;
    emit OnDialogDismiss(this, args);
}

} // namespace DuDuzod
