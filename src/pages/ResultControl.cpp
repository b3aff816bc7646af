/*
 * Shows a calculator engine's notified properties in a value text and five small labels, and sizes
 * their fonts to the window. Bind connects the engine's PropertyChanged to Refresh, which updates
 * just the parts a property name concerns. Font sizes come from CommonButtonMeasures times
 * HeightScale. ApplyMeasures remembers the scale it used in appliedScale, and the show and resize
 * handlers compare against it to skip needless font work.
 */
#include "pages/ResultControl.h"

#include "calculator/SimpleCalculator.h"
#include "pages/DisplayText.h"
#include "pages/MessageLine.h"
#include "uicontrols/CommonButtonMeasures.h"
#include "ui_ResultControl.h"

namespace Ruvududor {

namespace {
void SetOpacity(QLabel* label, double opacity)
{
    // The clamp keeps the alpha within 0 to 255; an opacity of 0.5 gives 127.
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
    // Without a parent the control is its own window here, so HeightScale gives 1.0; showEvent
    // corrects the fonts once the real window is known.
    ApplyMeasures();
}

ResultControl::~ResultControl() = default;

QLabel* ResultControl::uiTitle() const
{
    return ui->uiTitle;
}
DisplayText* ResultControl::uiResult() const
{
    return ui->uiResult;
}
QLabel* ResultControl::uiMessage() const
{
    return ui->uiMessage;
}
QLabel* ResultControl::uiPrecision() const
{
    return ui->uiPrecision;
}
QLabel* ResultControl::uiSize() const
{
    return ui->uiSize;
}
QLabel* ResultControl::uiTrigUnits() const
{
    return ui->uiTrigUnits;
}

// In a low window the display gives up height, down to half its size, so
// that the keys below it keep a finger's height.
double ResultControl::HeightScale() const
{
    const auto* m = CommonButtonMeasures::Current();
    const QWidget* w = window();
    // When the control is itself the window, its height says nothing about room shared with keys,
    // so 0 selects the unscaled size below.
    const int windowHeight = w && w != this ? w->height() : 0;
    // Estimated full height: one value line, two lines of small labels and a margin. With fonts of
    // 40 and 12 this is 54 + 33.6 + 8 = 95.6; a window 300 high allows 66, so the scale is about
    // 0.69.
    const double natural = m->ResultFontSize() * 1.35 + 2 * m->SmallLabelFontSize() * 1.4 + 8;
    if (windowHeight <= 0 || natural <= 0)
        return 1.0;
    return std::clamp(windowHeight * MaxShareOfWindowHeight / natural, 0.5, 1.0);
}

void ResultControl::ApplyMeasures()
{
    const auto* m = CommonButtonMeasures::Current();
    const double scale = HeightScale();
    appliedScale = scale;
    ui->uiResult->SetPreferredPixelSize(int(m->ResultFontSize() * scale));
    ui->uiResult->SetFamilies(m->FontFamily()->Families());
    for (QLabel* label :
         {ui->uiTitle, ui->uiPrecision, ui->uiSize, ui->uiTrigUnits, static_cast<QLabel*>(ui->uiMessage)}) {
        QFont f = label->font();
        // Small labels stop shrinking at 10 pixels: a size of 12 at scale 0.5 would give 6.
        f.setPixelSize(std::max(10, int(m->SmallLabelFontSize() * scale)));
        label->setFont(f);
    }
}

void ResultControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* w = window();
    // The control may sit in another window than at its last show, so the filter moves along with
    // it. The QPointer is null if the old window has been destroyed, and then there is nothing to
    // remove the filter from.
    if (w != watchedWindow) {
        if (watchedWindow)
            watchedWindow->removeEventFilter(this);
        watchedWindow = w != this ? w : nullptr;
        if (watchedWindow)
            watchedWindow->installEventFilter(this);
    }
    if (!qFuzzyCompare(HeightScale(), appliedScale))
        ApplyMeasures();
}

bool ResultControl::eventFilter(QObject* watched, QEvent* event)
{
    // A resize that leaves the scale as it was, for instance at the 0.5 or 1.0 limit, changes no
    // fonts. The event is only observed and goes on through the base class.
    if (watched == watchedWindow && event->type() == QEvent::Resize && !qFuzzyCompare(HeightScale(), appliedScale))
        ApplyMeasures();
    return QWidget::eventFilter(watched, event);
}

void ResultControl::Bind(SimpleCalculator* engine)
{
    // Drops the former engine's connections first, so that binding twice neither doubles the
    // updates nor lets the old engine write into the labels. Binding null leaves the last shown
    // texts in place.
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
    // The text and its opacity arrive under separate names but are refreshed together.
    // UpdateToolTip has to follow setText, because it measures the label's current text.
    if (all || name == "ErrorMessage" || name == "ErrorOpacity") {
        ui->uiMessage->setText(calculator->ErrorMessage());
        ui->uiMessage->UpdateToolTip();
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
