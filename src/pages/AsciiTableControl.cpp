#include "pages/AsciiTableControl.h"

#include "uicontrols/FourPanel.h"

#include "ui_AsciiEntryControl.h"
#include "ui_AsciiTableControl.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace Ruvududor {

AsciiEntryControl::AsciiEntryControl(QWidget* parent) : QFrame(parent), ui(std::make_unique<Ui::AsciiEntryControl>())
{
    ui->setupUi(this);
}

AsciiEntryControl::AsciiEntryControl(char16_t value, QWidget* parent) : AsciiEntryControl(parent)
{
    Set(value);
}

AsciiEntryControl::~AsciiEntryControl() = default;

void AsciiEntryControl::Set(char16_t value)
{
    const uint v = value;
    // Codes below 32 and DEL show their control pictures.
    const char16_t shown = v < 32 ? char16_t(0x2400 + v) : v == 127 ? char16_t(0x2421) : value;
    ui->uiChar->setText(QString(QChar(shown)));
    ui->uiDec->setText(QString::number(v));
    ui->uiHex->setText(QString::number(v, 16));
    ui->uiOther->setText(v < 256 ? QString::number(v, 8) : QStringLiteral("U+") + QString::number(v, 16));
}

AsciiTableControl::AsciiTableControl(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::AsciiTableControl>())
{
    auto* content = new QWidget;
    ui->setupUi(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    uiMain->setObjectName(QStringLiteral("uiMain"));
    uiMain->SetItemMain(content);
    layout->addWidget(uiMain);
}

AsciiTableControl::~AsciiTableControl() = default;

const QString& AsciiTableControl::ExtraCharacters()
{
    static const QString extra = QStringLiteral("±≥α∞☺☃⟲⬤ラ€");
    return extra;
}

void AsciiTableControl::Initialize(SimpleCalculator* simpleCalculator)
{
    Q_UNUSED(simpleCalculator);
    uiMain->Initialize();
    InitializeAsciiTable();
}

void AsciiTableControl::InitializeAsciiTable()
{
    if (asciiTableIsInitialized)
        return;
    asciiTableIsInitialized = true;
    auto* grid = qobject_cast<QGridLayout*>(ui->uiConversionsAsciiTableGrid->layout());
    for (char16_t c = 0; c < 128; ++c)
        grid->addWidget(new AsciiEntryControl(c, ui->uiConversionsAsciiTableGrid), c % 16, c / 16);
    const QString& extra = ExtraCharacters();
    for (int j = 0; j < extra.size(); ++j)
        grid->addWidget(new AsciiEntryControl(extra[j].unicode(), ui->uiConversionsAsciiTableGrid), j, 9);
    // Column 8 stays empty, a gap before the extra characters.
    grid->setColumnMinimumWidth(8, 12);
}

} // namespace Ruvududor
