/*
 * Declares a widget that owns a tap counter and displays its values, and a page that frames the
 * widget and lends it a calculator when shown.
 */
#pragma once
// The pulse counter: tap with each beat; the page shows the mean time
// between taps and the rate in beats per minute.
#include "statistics/TimeCounter.h"
#include "uicontrols/PageInterfaces.h"

#include <QWidget>
#include <memory>

class QAbstractButton;

namespace Ui {
class HealthPulseCounterOneControl;
}

namespace Ruvududor {

class FourPanel;

class HealthPulseCounterOneControl : public QWidget {
    Q_OBJECT
public:
    // The clock is moved into the counter, so a caller can supply its own time source; left out,
    // an empty one is passed.
    explicit HealthPulseCounterOneControl(Solvers::TimeCounter::Clock clock = {}, QWidget* parent = nullptr);
    ~HealthPulseCounterOneControl() override;

    // The reference is valid only as long as this widget lives.
    Solvers::TimeCounter& healthPulseCounter() { return *counter; }
    SimpleCalculator* simpleCalculator = nullptr;

    void OnHealthPulseCounterTap();
    void OnHealthPulseCounterClear();
    void OnToCalc(QAbstractButton* sender);

private:
    void ShowValues();

    std::unique_ptr<Ui::HealthPulseCounterOneControl> ui;
    std::unique_ptr<Solvers::TimeCounter> counter;
};

class HealthPulseCounterControl : public QWidget, public IInitializeCalculator {
    Q_OBJECT
public:
    explicit HealthPulseCounterControl(QWidget* parent = nullptr);
    void Initialize(SimpleCalculator* simpleCalculator) override;
    HealthPulseCounterOneControl* Counter() const { return counterControl; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    FourPanel* uiMain = nullptr;
    HealthPulseCounterOneControl* counterControl = nullptr;
    // Kept from Initialize until showEvent hands it to the counter widget; not owned.
    SimpleCalculator* calculator = nullptr;
};

} // namespace Ruvududor
