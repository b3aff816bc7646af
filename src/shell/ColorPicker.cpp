/*
 * Lets the user pick a colour from a grid of swatches and its opacity from a slider. A mouse
 * release on a swatch arrives through the event filter, a slider move through valueChanged; both
 * update pickedColor and pass it with ColorTag to DoAppearance when one is set. The swatch
 * supplies red, green and blue, the slider supplies alpha. Swatches are found by their "fill"
 * property, and the chosen one is marked with a border.
 */
#include "shell/ColorPicker.h"
#include "shell/IDoAppearance.h"
#include "ui_ColorPicker.h"
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QSlider>
#include <cmath>

namespace Ruvududor {

namespace {
// The slider counts in hundredths so that positions such as 5.5 exist.
constexpr double SliderScale = 100.0;
} // namespace

ColorPicker::ColorPicker(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ColorPicker>())
{
    ui->setupUi(this);
    // Must be set before Swatches is called, which returns an empty list without a grid.
    uiColorGrid = ui->uiColorGrid;
    uiOpacity = ui->uiOpacity;
    for (QFrame* swatch : Swatches()) {
        swatch->installEventFilter(this);
        swatch->setCursor(Qt::PointingHandCursor);
        SetBorderThickness(swatch, 0);
    }
    connect(uiOpacity, &QSlider::valueChanged, this, [this] { OnChangeOpacity(); });
}

ColorPicker::ColorPicker(const QColor& init, QWidget* parent) : ColorPicker(parent)
{
    Init(init);
}

// Defined here because destroying the unique_ptr needs the complete Ui::ColorPicker type.
ColorPicker::~ColorPicker() = default;

// Maps byteMin to slider position 1 and byteMax to 10; SliderToByteOpacity is the inverse.
double ColorPicker::ByteOpacityToSlider(quint8 op)
{
    return (op - byteMin) / (byteMax - byteMin) * 9.0 + 1.0;
}

quint8 ColorPicker::SliderToByteOpacity(double slider)
{
    // Halves round to the even neighbour.
    const double value = std::nearbyint((slider - 1.0) / 9.0 * (byteMax - byteMin) + byteMin);
    // Written as a negation so that NaN also ends up as 0. Both limits are applied before the
    // cast, which is undefined for values outside the byte range.
    if (!(value > 0))
        return 0;
    if (value > 255)
        return 255;
    return static_cast<quint8>(value);
}

int ColorPicker::TestOpacityConversion_One(quint8 startValue)
{
    return SliderToByteOpacity(ByteOpacityToSlider(startValue)) != startValue ? 1 : 0;
}

// Counts the opacities from 0 to 127 that do not survive the trip to a slider position and back; 0
// means they all do.
int ColorPicker::TestOpacityConversion()
{
    int nerror = 0;
    for (int i = 0; i <= 127; ++i)
        nerror += TestOpacityConversion_One(static_cast<quint8>(i));
    return nerror;
}

// Alpha is ignored, since the picked colour carries the slider's opacity and would otherwise miss
// its swatch.
bool ColorPicker::ColorMatches(const QColor& A, const QColor& B)
{
    return A.red() == B.red() && A.green() == B.green() && A.blue() == B.blue();
}

QList<QFrame*> ColorPicker::Swatches() const
{
    QList<QFrame*> swatches;
    if (!uiColorGrid)
        return swatches;
    for (QObject* child : uiColorGrid->children()) {
        if (auto* frame = qobject_cast<QFrame*>(child); frame && frame->property("fill").isValid())
            swatches.append(frame);
    }
    return swatches;
}

QColor ColorPicker::SwatchColor(const QFrame* swatch)
{
    return QColor::fromString(swatch->property("fill").toString());
}

int ColorPicker::SwatchBorderThickness(const QFrame* swatch)
{
    return swatch->property("borderThickness").toInt();
}

// The thickness is also kept as a property so SwatchBorderThickness can read it back without
// parsing the style sheet.
void ColorPicker::SetBorderThickness(QFrame* swatch, int thickness)
{
    swatch->setProperty("borderThickness", thickness);
    const QColor fill = SwatchColor(swatch);
    swatch->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: %2px solid %3; }")
                              .arg(fill.name(QColor::HexRgb))
                              .arg(thickness)
                              // Dark ring, grey on the darkest swatches.
                              .arg(fill.lightness() > 40 ? QStringLiteral("#202020") : QStringLiteral("#A0A0A0")));
}

void ColorPicker::DeselectAll()
{
    for (QFrame* swatch : Swatches())
        SetBorderThickness(swatch, 0);
}

// Old borders are cleared first. Swatches sharing the colour are all marked, and none is when the
// colour is not in the grid.
void ColorPicker::SelectColor()
{
    if (!uiColorGrid)
        return;
    DeselectAll();
    for (QFrame* swatch : Swatches()) {
        if (ColorMatches(SwatchColor(swatch), pickedColor))
            SetBorderThickness(swatch, 2);
    }
}

void ColorPicker::SetPickedColor(const QColor& value)
{
    pickedColor = value;
    SelectColor();
}

double ColorPicker::OpacitySliderValue() const
{
    return uiOpacity->value() / SliderScale;
}

// Position 5.5 is stored as 550.
void ColorPicker::SetOpacitySliderValue(double value)
{
    // The slider keeps the value inside its limits, as any slider does.
    uiOpacity->setValue(static_cast<int>(std::lround(value * SliderScale)));
}

void ColorPicker::Init(const QColor& init)
{
    // Must come before the slider is moved: a changed slider value runs OnChangeOpacity at once,
    // which puts its alpha into pickedColor and may report that colour to DoAppearance.
    pickedColor = init;
    SetOpacitySliderValue(ByteOpacityToSlider(static_cast<quint8>(init.alpha())));
    SelectColor();
}

void ColorPicker::OnChangeColor(QFrame* swatch)
{
    // Replaces the whole colour including alpha, so the slider's opacity has to be put back
    // afterwards, before the colour is reported.
    SetPickedColor(SwatchColor(swatch));
    pickedColor.setAlpha(SliderToByteOpacity(OpacitySliderValue()));
    if (DoAppearance)
        DoAppearance->SetColor(ColorTag, pickedColor);
}

void ColorPicker::OnChangeOpacity()
{
    pickedColor.setAlpha(SliderToByteOpacity(OpacitySliderValue()));
    if (DoAppearance)
        DoAppearance->SetColor(ColorTag, pickedColor);
}

// Brings alpha in line with the slider without telling DoAppearance.
void ColorPicker::SetOpacity()
{
    pickedColor.setAlpha(SliderToByteOpacity(OpacitySliderValue()));
}

bool ColorPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // Release of any mouse button counts. Returning true ends the event here; other events
        // take the normal path.
        if (auto* swatch = qobject_cast<QFrame*>(watched); swatch && Swatches().contains(swatch)) {
            OnChangeColor(swatch);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Ruvududor
