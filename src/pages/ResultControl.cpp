#include "pages/ResultControl.h"

#include "calculator/SimpleCalculator.h"
#include "pages/DisplayText.h"
#include "uicontrols/CommonButtonMeasures.h"
#include "ui_ResultControl.h"

namespace Ruvududor {

namespace {
void SetOpacity(QLabel* label, double opacity)
{
    const int alpha = int(std::clamp(opacity, 0.0, 1.0) * 255);
    label->setStyleSheet(QString("color: rgba(0,0,0,%1);").arg(alpha));
}
} // namespace

ResultControl::ResultControl(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ResultControl>())
{
    ui->setupUi(this);
    setObjectName("ResultControl");
    // A light panel keeps the display readable over the background pattern.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#ResultControl { background: rgba(255, 255, 255, 190); border-radius: 8px; }");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(CommonButtonMeasures::Current(), &CommonButtonMeasures::PropertyChanged, this, [this](const QString& name) {
        if (name == "ResultFontSize" || name == "FontFamily" || name == "SmallLabelFontSize")
            ApplyMeasures();
    });
    ApplyMeasures();
}

ResultControl::~ResultControl() = default;

QLabel* ResultControl::uiTitle() const { return ui->uiTitle; }
DisplayText* ResultControl::uiResult() const { return ui->uiResult; }
QLabel* ResultControl::uiMessage() const { return ui->uiMessage; }
QLabel* ResultControl::uiPrecision() const { return ui->uiPrecision; }
QLabel* ResultControl::uiSize() const { return ui->uiSize; }
QLabel* ResultControl::uiTrigUnits() const { return ui->uiTrigUnits; }

void ResultControl::ApplyMeasures()
{
    const auto* m = CommonButtonMeasures::Current();
    ui->uiResult->SetPreferredPixelSize(int(m->ResultFontSize()));
    ui->uiResult->SetFamilies(m->FontFamily()->Families());
    for (QLabel* label : {ui->uiTitle, ui->uiPrecision, ui->uiSize, ui->uiTrigUnits, ui->uiMessage}) {
        QFont f = label->font();
        f.setPixelSize(int(m->SmallLabelFontSize()));
        label->setFont(f);
    }
}

void ResultControl::Bind(SimpleCalculator* engine)
{
    if (calculator)
        disconnect(calculator, nullptr, this, nullptr);
    calculator = engine;
    if (!calculator)
        return;
    connect(calculator, &SimpleCalculator::PropertyChanged, this, &ResultControl::Refresh);
    Refresh(QString());
}

// An empty name refreshes everything.
void ResultControl::Refresh(const QString& name)
{
    if (!calculator)
        return;
    const bool all = name.isEmpty();
    if (all || name == "ResultString")
        ui->uiResult->SetText(calculator->ResultString());
    if (all || name == "PreferredDisplayRotation")
        ui->uiResult->SetRotation(calculator->PreferredDisplayRotation());
    if (all || name == "ErrorMessage" || name == "ErrorOpacity") {
        ui->uiMessage->setText(calculator->ErrorMessage());
        SetOpacity(ui->uiMessage, calculator->ErrorOpacity());
    }
    if (all || name == "DisplaySpecifierUI" || name == "DisplaySpecifier")
        ui->uiTitle->setText(calculator->DisplaySpecifierUI());
    if (all || name == "DisplayPrecision" || name == "PrecisionOpacity") {
        ui->uiPrecision->setText(" " + calculator->DisplayPrecision());
        SetOpacity(ui->uiPrecision, calculator->PrecisionOpacity());
    }
    if (all || name == "DisplaySizeUI" || name == "DisplaySize" || name == "SizeOpacity") {
        ui->uiSize->setText(" " + calculator->DisplaySizeUI());
        SetOpacity(ui->uiSize, calculator->SizeOpacity());
    }
    if (all || name == "StringTrigUnits" || name == "VisibleTrigUnits")
        ui->uiTrigUnits->setText(calculator->StringTrigUnits());
}

} // namespace Ruvududor
