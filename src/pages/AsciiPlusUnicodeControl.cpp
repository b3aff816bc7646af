/*
 * Fills a form's labels from a UnicodeData entry and keeps a copy of it for Data(). The
 * constructor that takes an entry delegates to the plain one, so the form exists before Set()
 * writes to it. Selection is separate state: SetSelected() changes the flag and ShowBorder() turns
 * it into a style sheet.
 */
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

// Counting in code points makes a character stored as a surrogate pair count as one. Text that is
// empty or longer than one code point comes back unchanged; a lone tab, 0x09, becomes U+2409.
QString AsciiPlusUnicodeControl::GlyphText(const QString& text)
{
    // A control character draws nothing (a tab even moves the row): its
    // picture from the Control Pictures block stands in for it.
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() != 1)
        return text;
    const uint c = codePoints.front();
    if (c < 0x20)
        return QString(QChar(char16_t(0x2400 + c)));
    if (c == 0x7F)
        return QString(QChar(char16_t(0x2421)));
    return text;
}

void AsciiPlusUnicodeControl::Set(const UnicodeData& value)
{
    ui->uiChar->setText(GlyphText(value.UnicodeString));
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
    if (value == selected)
        return;
    selected = value;
    ShowBorder();
}

// The selector names the frame itself, so the border does not spread to the widgets inside it.
void AsciiPlusUnicodeControl::ShowBorder()
{
    ui->uiBorder->setStyleSheet(selected ? QStringLiteral("QFrame#uiBorder { border: 4px solid #1E5AA8; }")
                                         : QStringLiteral("QFrame#uiBorder { border: 0px; }"));
}

} // namespace Ruvududor
