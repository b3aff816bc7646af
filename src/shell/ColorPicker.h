#pragma once
// Seven colour swatches and an opacity slider; reports each choice to the
// IDoAppearance it is given, under the tag of the colour being edited.
#include <QColor>
#include <QList>
#include <QWidget>
#include <memory>

class QFrame;
class QSlider;

namespace Ui {
class ColorPicker;
}

namespace Ruvududor {

class IDoAppearance;

class ColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget* parent = nullptr);
    explicit ColorPicker(const QColor& init, QWidget* parent = nullptr);
    ~ColorPicker() override;

    QString ColorTag;
    IDoAppearance* DoAppearance = nullptr;

    QColor PickedColor() const { return pickedColor; }
    void SetPickedColor(const QColor& value);

    static constexpr double byteMin = 8.0;
    static constexpr double byteMax = 64.0;
    // Slider 1 is alpha 8, slider 10 is alpha 64.
    static double ByteOpacityToSlider(quint8 op);
    static quint8 SliderToByteOpacity(double slider);
    static int TestOpacityConversion_One(quint8 startValue);
    // Error count over every alpha from 0 to 127; 0 when the two mappings agree.
    static int TestOpacityConversion();

    static bool ColorMatches(const QColor& A, const QColor& B);
    void DeselectAll();
    void SelectColor();

    void Init(const QColor& init);
    void OnChangeColor(QFrame* swatch);
    void OnChangeOpacity();
    void SetOpacity();

    // The slider's position as a number (the slider itself counts hundredths).
    double OpacitySliderValue() const;
    void SetOpacitySliderValue(double value);

    QWidget* uiColorGrid = nullptr;
    QSlider* uiOpacity = nullptr;
    // The swatches in layout order.
    QList<QFrame*> Swatches() const;
    static QColor SwatchColor(const QFrame* swatch);
    static int SwatchBorderThickness(const QFrame* swatch);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetBorderThickness(QFrame* swatch, int thickness);
    std::unique_ptr<Ui::ColorPicker> ui;
    QColor pickedColor;
};

} // namespace Ruvududor
