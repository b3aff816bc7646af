/*
 * Builds a grid of small frames, each showing one UTF-16 code unit as glyph and numbers, and lays
 * it out anew when the page's width crosses a limit. Initialize() has the cells created once and
 * stored in table order, the 128 codes first and the further characters after them. PlaceCells()
 * computes positions from a cell's index in that list, so the order must stay as built.
 */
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

// The last label holds octal below 256 and the U+ form from there on: ± (177) gives 261, α (945)
// gives U+3b1. The hexadecimal digits are lower case and not padded.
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
    for (char16_t c = 0; c < 128; ++c)
        cells.append(new AsciiEntryControl(c, ui->uiConversionsAsciiTableGrid));
    // Each QChar becomes a cell, so a character beyond U+FFFF would split into two cells, each
    // with half a surrogate pair.
    for (const QChar extra : ExtraCharacters())
        cells.append(new AsciiEntryControl(extra.unicode(), ui->uiConversionsAsciiTableGrid));
    PlaceCells(narrowCells);
}

void AsciiTableControl::PlaceCells(bool narrow)
{
    // Stored even before there are cells: a resize ahead of InitializeAsciiTable() sets just this
    // flag, and the first placement then follows it.
    narrowCells = narrow;
    auto* grid = qobject_cast<QGridLayout*>(ui->uiConversionsAsciiTableGrid->layout());
    if (!grid || cells.isEmpty())
        return;
    for (QWidget* cell : cells)
        grid->removeWidget(cell);
    const int rows = narrow ? 32 : 16;
    const int columns = 128 / rows;
    // The spacing and margins of the form are saved before they are first overwritten, so going
    // wide again restores them.
    if (wideSpacing < 0)
        wideSpacing = grid->horizontalSpacing();
    grid->setHorizontalSpacing(narrow ? 2 : wideSpacing);
    if (wideMargins.isNull())
        wideMargins = ui->uiAsciiLayout->contentsMargins();
    ui->uiAsciiLayout->setContentsMargins(narrow ? QMargins(2, 4, 2, 4) : wideMargins);
    // Wide, the extra characters stand in a column after an empty one;
    // narrow, in rows below the table after an empty row.
    for (int c = 0; c < cells.size(); ++c) {
        // Codes run down the columns: 65 is at row 1, column 4 when wide and at row 1, column 2
        // when narrow.
        const int e = c - 128;
        if (c < 128)
            grid->addWidget(cells[c], c % rows, c / rows);
        else if (narrow) // three to a row: their U+ codes make wider cells
            grid->addWidget(cells[c], rows + 1 + e / 3, e % 3);
        else
            grid->addWidget(cells[c], e, columns + 1);
    }
    // Every column and row is set, not just the gap, because the grid would otherwise keep the
    // other arrangement's gap: column 8 when wide, row 32 when narrow.
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnMinimumWidth(column, !narrow && column == columns ? 12 : 0);
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setRowMinimumHeight(row, narrow && row == rows ? 12 : 0);
}

void AsciiTableControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool narrow = width() < NarrowBelow;
    if (narrow != narrowCells)
        PlaceCells(narrow);
}

} // namespace Ruvududor
