#pragma once
// The resistor colour code: a static chart of what each band colour means
// as a digit, a multiplier and a tolerance, with one resistor read as an
// example. No solver and no calculator.
#include "uicontrols/PageInterfaces.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace Ruvududor {

class FourPanel;

struct ResistorBandColor {
    QString Name;
    QColor Color; // invalid: no band
    int Digit;    // -1: not a digit
    QString Multiplier;
    QString Tolerance; // empty: not a tolerance
};

class ColorCodeChart : public QWidget {
    Q_OBJECT
public:
    explicit ColorCodeChart(QWidget* parent = nullptr);
    // The thirteen rows of the chart, black to white, gold, silver, none.
    static QList<ResistorBandColor> Bands();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Narrower than the one-line form: drawn compact.
    bool Compact() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Metrics {
        int row, swatch, colName, colDigit, colMultiplier, colTolerance, example, width, height;
    };
    Metrics Measure(bool compact) const;
};

class ElectricalEngineeringColorCodeControl : public QWidget, public IInitializeCalculator {
    Q_OBJECT
public:
    explicit ElectricalEngineeringColorCodeControl(QWidget* parent = nullptr);
    // Places the frame's slots; the chart needs no calculator.
    void Initialize(SimpleCalculator* simpleCalculator) override;
    FourPanel* uiMain = nullptr;
};

} // namespace Ruvududor
