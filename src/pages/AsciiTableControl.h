#pragma once
// The ASCII page: the 128 codes as cells (glyph, decimal, hexadecimal,
// octal) in eight columns of sixteen, and a column of ten further characters.
#include "uicontrols/PageInterfaces.h"

#include <QFrame>
#include <QMargins>
#include <QWidget>
#include <memory>

namespace Ui {
class AsciiTableControl;
class AsciiEntryControl;
} // namespace Ui

namespace Ruvududor {

class FourPanel;

class AsciiEntryControl : public QFrame {
    Q_OBJECT
public:
    explicit AsciiEntryControl(QWidget* parent = nullptr);
    explicit AsciiEntryControl(char16_t value, QWidget* parent = nullptr);
    ~AsciiEntryControl() override;
    void Set(char16_t value);

private:
    std::unique_ptr<Ui::AsciiEntryControl> ui;
};

class AsciiTableControl : public QWidget, public IInitializeCalculator {
    Q_OBJECT
public:
    explicit AsciiTableControl(QWidget* parent = nullptr);
    ~AsciiTableControl() override;

    // The calculator is not used.
    void Initialize(SimpleCalculator* simpleCalculator) override;
    // Builds the cells once for this page.
    void InitializeAsciiTable();

    static const QString& ExtraCharacters();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Eight columns of sixteen codes, or narrow four of thirty-two; the
    // extra characters after a gap.
    void PlaceCells(bool narrow);
    std::unique_ptr<Ui::AsciiTableControl> ui;
    FourPanel* uiMain = nullptr;
    bool asciiTableIsInitialized = false;
    bool narrowCells = false;
    int wideSpacing = -1;
    QMargins wideMargins;
    QList<QWidget*> cells;
    static constexpr int NarrowBelow = 640;
};

} // namespace Ruvududor
