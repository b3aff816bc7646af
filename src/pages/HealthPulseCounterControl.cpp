/*
 * Counts taps on a button and shows their mean interval, its inverse as the rate, and the
 * counter's N. Taps and clears only change the counter; its PropertyChanged signal then brings
 * ShowValues to refresh all three fields. The outer page frames this widget and passes on the
 * calculator that the to-calculator button works with.
 */
#include "pages/HealthPulseCounterControl.h"

#include "uicontrols/CalculatorExchange.h"
#include "uicontrols/FourPanel.h"

#include "ui_HealthPulseCounterOneControl.h"

#include <QVBoxLayout>

namespace Ruvududor {

HealthPulseCounterOneControl::HealthPulseCounterOneControl(Solvers::TimeCounter::Clock clock, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::HealthPulseCounterOneControl>()),
      counter(std::make_unique<Solvers::TimeCounter>(std::move(clock)))
{
    ui->setupUi(this);
    connect(ui->uiPulseTap, &QPushButton::clicked, this, &HealthPulseCounterOneControl::OnHealthPulseCounterTap);
    connect(ui->uiPulseClear, &QPushButton::clicked, this, &HealthPulseCounterOneControl::OnHealthPulseCounterClear);
    connect(ui->uiPulseRateToCalc, &QPushButton::clicked, this, [this] { OnToCalc(ui->uiPulseRateToCalc); });
    connect(counter.get(), &Solvers::TimeCounter::PropertyChanged, this, &HealthPulseCounterOneControl::ShowValues);
    // No signal has come yet, so the starting values are shown by hand.
    ShowValues();
}

HealthPulseCounterOneControl::~HealthPulseCounterOneControl() = default;

void HealthPulseCounterOneControl::OnHealthPulseCounterTap()
{
    counter->IncrementMinutes();
}

void HealthPulseCounterOneControl::OnHealthPulseCounterClear()
{
    counter->Init();
}

void HealthPulseCounterOneControl::OnToCalc(QAbstractButton* sender)
{
    // The calculator is null until the page has been shown after Initialize, and it is passed on
    // as it is.
    CalculatorExchange::DoToCalc(sender, simpleCalculator);
}

void HealthPulseCounterOneControl::ShowValues()
{
    ui->uiPulseRate->setText(counter->InverseMeanString());
    ui->uiPulseMean->setText(counter->MeanString());
    ui->uiPulseCount->setText(QString::number(counter->N()));
}

HealthPulseCounterControl::HealthPulseCounterControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    uiMain->setObjectName(QStringLiteral("uiMain"));
    counterControl = new HealthPulseCounterOneControl;
    counterControl->setObjectName(QStringLiteral("uiHealthPulseCounterOne"));
    uiMain->SetItemMain(counterControl);
    layout->addWidget(uiMain);
}

void HealthPulseCounterControl::Initialize(SimpleCalculator* simpleCalculator)
{
    uiMain->Initialize();
    calculator = simpleCalculator;
}

void HealthPulseCounterControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done at every show, so a calculator given to Initialize while the page is visible reaches
    // the counter only at the next show.
    counterControl->simpleCalculator = calculator;
}

} // namespace Ruvududor
