/*
 * Builds the two small forms the editor opens for a search text and for a jump target, and keeps
 * what the user typed after they close. Each constructor lays out the widgets, connects the
 * signals and then fills the box with the starting text, selected so that typing replaces it.
 * Enter or the main button copies the box into the private text before accept(), while Cancel
 * rejects and leaves that text alone. The caller reads Text(), and for a jump also CurrGotoType,
 * once the dialog has closed.
 */
#include "duduzod/editor/EditDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace DuDuzod::Edit {

namespace {
// Enter in the text box is the text box's own; the buttons take clicks only.
QPushButton* DialogButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // QDialog makes its push buttons auto-default, so Enter in the line edit would also click one.
    // With both flags off, returnPressed is the one path for Enter.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

EditFindDialog::EditFindDialog(const QString& startingText, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Find"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Find text"), this));
    uiText = new QLineEdit(this);
    uiText->setObjectName(QStringLiteral("uiText"));
    layout->addWidget(uiText);
    auto* buttons = new QHBoxLayout();
    uiFind = DialogButton(tr("Find"), this);
    uiCancel = DialogButton(tr("Cancel"), this);
    buttons->addStretch(1);
    buttons->addWidget(uiFind);
    buttons->addWidget(uiCancel);
    layout->addLayout(buttons);
    connect(uiText, &QLineEdit::returnPressed, this, &EditFindDialog::OnKeyDown);
    connect(uiFind, &QPushButton::clicked, this, &EditFindDialog::ContentDialog_FindClick);
    connect(uiCancel, &QPushButton::clicked, this, &EditFindDialog::ContentDialog_CancelClick);

    text = startingText;
    uiText->setText(text);
    uiText->selectAll();
    uiText->setFocus();
}

void EditFindDialog::OnKeyDown()
{
    text = uiText->text();
    // LanguageEditor counts this flag as acceptance by itself, whatever result code its dialog
    // runner returns.
    ExitViaReturn = true;
    accept();
}

void EditFindDialog::ContentDialog_FindClick()
{
    if (text != uiText->text())
        text = uiText->text();
    accept();
}

void EditFindDialog::ContentDialog_CancelClick()
{
    reject();
}

EditGotoDialog::EditGotoDialog(const QString& startingText, GotoType gotoType, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Go to"));
    auto* layout = new QVBoxLayout(this);
    uiGoto = new QComboBox(this);
    uiGoto->setObjectName(QStringLiteral("uiGoto"));
    // SetCurrGotoType compares the item data, so the visible captions can be translated freely.
    // The order of the two items matters too, because the constructor selects them by index.
    uiGoto->addItem(tr("Line number"), QStringLiteral("line"));
    uiGoto->addItem(tr("Character position"), QStringLiteral("character"));
    layout->addWidget(uiGoto);
    uiText = new QLineEdit(this);
    uiText->setObjectName(QStringLiteral("uiText"));
    uiText->setPlaceholderText(tr("Number or FUNCTION name"));
    layout->addWidget(uiText);
    auto* buttons = new QHBoxLayout();
    uiFind = DialogButton(tr("Go"), this);
    uiCancel = DialogButton(tr("Cancel"), this);
    buttons->addStretch(1);
    buttons->addWidget(uiFind);
    buttons->addWidget(uiCancel);
    layout->addLayout(buttons);
    connect(uiText, &QLineEdit::returnPressed, this, &EditGotoDialog::OnKeyDown);
    connect(uiFind, &QPushButton::clicked, this, &EditGotoDialog::ContentDialog_FindClick);
    connect(uiCancel, &QPushButton::clicked, this, &EditGotoDialog::ContentDialog_CancelClick);

    // Must come before SetText, which reads the combo box back into CurrGotoType.
    uiGoto->setCurrentIndex(gotoType == GotoType::Line ? 0 : 1);
    SetText(startingText);
    uiText->setText(text);
    uiText->selectAll();
    uiText->setFocus();
}

void EditGotoDialog::SetCurrGotoType()
{
    CurrGotoType = uiGoto->currentData().toString() == QLatin1String("line") ? GotoType::Line : GotoType::Character;
}

void EditGotoDialog::SetText(const QString& value)
{
    text = value;
    SetCurrGotoType();
}

void EditGotoDialog::OnKeyDown()
{
    SetText(uiText->text());
    ExitViaReturn = true;
    accept();
}

void EditGotoDialog::ContentDialog_FindClick()
{
    if (text != uiText->text())
        text = uiText->text();
    // Read even when the text is unchanged, since the user may have switched the combo box alone.
    SetCurrGotoType();
    accept();
}

void EditGotoDialog::ContentDialog_CancelClick()
{
    reject();
}

} // namespace DuDuzod::Edit
