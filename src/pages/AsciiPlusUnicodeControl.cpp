#include "pages/AsciiPlusUnicodeControl.h"

#include "ui_AsciiPlusUnicodeControl.h"

#include <QFont>

namespace Ruvududor {

AsciiPlusUnicodeControl::AsciiPlusUnicodeControl(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::AsciiPlusUnicodeControl>())
{
    ui->setupUi(this);
    ShowBorder();
}

AsciiPlusUnicodeControl::AsciiPlusUnicodeControl(const UnicodeData& data, QWidget* parent)
    : AsciiPlusUnicodeControl(parent)
{
    Set(data);
}

AsciiPlusUnicodeControl::~AsciiPlusUnicodeControl() = default;

QString AsciiPlusUnicodeControl::SymbolFontFamily()
{
    return QStringLiteral("Material Icons");
}

void AsciiPlusUnicodeControl::Set(const UnicodeData& value)
{
    ui->uiChar->setText(value.UnicodeString);
    ui->uiOther->setText(value.NeedsUPlusNameWindows()
                             ? QStringLiteral("%1 (%2)").arg(value.UPlusName, value.UPlusNameWindows())
                             : value.UPlusName);
    ui->uiName->setText(value.Name);
    ui->uiBlock->setText(value.Block);
    data = value;
    if (value.CharacterType == CharacterType::Symbol) {
        QFont font = ui->uiChar->font();
        font.setFamilies({SymbolFontFamily()});
        ui->uiChar->setFont(font);
    }
}

void AsciiPlusUnicodeControl::SetSelected(bool value)
{
    if (value == _Selected)
        return;
    _Selected = value;
    ShowBorder();
}

void AsciiPlusUnicodeControl::ShowBorder()
{
    ui->uiBorder->setStyleSheet(_Selected ? QStringLiteral("QFrame#uiBorder { border: 4px solid #1E5AA8; }")
                                          : QStringLiteral("QFrame#uiBorder { border: 0px; }"));
}

} // namespace Ruvududor
