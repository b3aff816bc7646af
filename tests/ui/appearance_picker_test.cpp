#include "calculator/SimpleCalculator.h"
#include "platform/NumberFormat.h"
#include "shell/AppearancePopup.h"
#include "shell/Background.h"
#include "shell/ColorPicker.h"
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <cmath>
#include <gtest/gtest.h>

using namespace Ruvududor;

namespace {

// Setters record the call without changing the fields, so the getters go on returning what a test
// put there.
struct RecordingAppearance : IDoAppearance {
    QString scheme = "Colorful";
    QString font = "Segoe";
    QColor background = QColor(0, 128, 0, 32);
    QColor symbol = QColor(0xA9, 0xA9, 0xA9, 32);
    QStringList calls;

    void DismissAppearancePopup() override {}
    QString ColorScheme() const override { return scheme; }
    void SetColorScheme(const QString& v) override { calls << "scheme:" + v; }
    void SetColor(const QString& tag, const QColor& c) override
    {
        // HexArgb puts alpha first: half-clear red with alpha 8 is recorded as #08FF0000.
        calls << "color:" + tag + ":" + c.name(QColor::HexArgb).toUpper();
    }
    QColor GetColor(const QString& tag) override { return tag == "BackgroundSymbol" ? symbol : background; }
    void SetFont(const QString& v) override { calls << "font:" + v; }
    QString GetFont() override { return font; }
};

QFrame* SwatchOf(ColorPicker& picker, const QString& color)
{
    // Compares alpha as well, so the text has to carry the swatch's own FF. Gives null when no
    // swatch matches.
    for (QFrame* s : picker.Swatches())
        if (ColorPicker::SwatchColor(s) == QColor::fromString(color))
            return s;
    return nullptr;
}

} // namespace

TEST(AppearancePicker, OpacityConversionSelfTestPasses)
{
    EXPECT_EQ(ColorPicker::TestOpacityConversion(), 0);
    // The values lie on a line through (1, 8) and (10, 64), 56/9 per slider step. So 5.5 gives 8 +
    // 4.5 * 56/9 = 36, and 0 gives 1.78, rounded to 2. Results outside a byte are held at 0 or
    // 255.
    struct {
        double slider;
        int alpha;
    } toAlpha[] = {{1, 8}, {10, 64}, {5.5, 36}, {0, 2}, {-3, 0}, {60, 255}};
    for (const auto& c : toAlpha)
        EXPECT_EQ(ColorPicker::SliderToByteOpacity(c.slider), c.alpha) << c.slider;
    EXPECT_DOUBLE_EQ(ColorPicker::ByteOpacityToSlider(8), 1.0);
    EXPECT_DOUBLE_EQ(ColorPicker::ByteOpacityToSlider(64), 10.0);
    // The way back is not held to the slider's range: 1 + (255 - 8) * 9/56 = 40.696.
    EXPECT_NEAR(ColorPicker::ByteOpacityToSlider(255), 40.696, 0.001);
    // Beyond 127 the round trip is not promised, but it never fails or wraps.
    for (int a = 128; a < 256; ++a)
        EXPECT_LE(std::abs(ColorPicker::SliderToByteOpacity(ColorPicker::ByteOpacityToSlider(a)) - a), 1);
}

TEST(AppearancePicker, SwatchesMatchOnRedGreenBlueOnly)
{
    ColorPicker picker;
    ASSERT_EQ(picker.Swatches().size(), 7);
    auto selected = [&] {
        int n = 0;
        // A border of 2 marks a selected swatch.
        for (QFrame* s : picker.Swatches())
            n += ColorPicker::SwatchBorderThickness(s) == 2 ? 1 : 0;
        return n;
    };
    picker.SetPickedColor(QColor(1, 2, 3));
    EXPECT_EQ(selected(), 0);
    picker.SetPickedColor(QColor(0, 0, 255, 17)); // the blue swatch, another alpha
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(ColorPicker::SwatchBorderThickness(SwatchOf(picker, "#FF0000FF")), 2);
    // Two swatches of one colour are both selected.
    picker.Swatches()[0]->setProperty("fill", "#FF0000FF");
    // The property was set behind the picker's back, so the marks must be worked out again; the
    // picked colour is still the blue from above.
    picker.SelectColor();
    EXPECT_EQ(selected(), 2);
}

TEST(AppearancePicker, ChoicesReportTheColourWithTheSlidersAlpha)
{
    ColorPicker picker;
    RecordingAppearance appearance;
    picker.ColorTag = "Background";
    picker.Init(QColor(0, 128, 0, 8)); // nobody to report to yet
    EXPECT_DOUBLE_EQ(picker.OpacitySliderValue(), 1.0);

    picker.DoAppearance = &appearance;
    // The swatch is opaque, but the slider at 1 supplies alpha 8. Moving the slider then reports
    // again: 10 gives 40 hex and 5.5 gives 36, which is 24 hex.
    picker.OnChangeColor(SwatchOf(picker, "#FFFF0000"));
    picker.SetOpacitySliderValue(10);
    picker.SetOpacitySliderValue(5.5);
    EXPECT_EQ(appearance.calls,
              (QStringList{"color:Background:#08FF0000", "color:Background:#40FF0000", "color:Background:#24FF0000"}));
    EXPECT_EQ(picker.PickedColor(), QColor(255, 0, 0, 36));

    // Opening on an opaque colour: the slider stops at its end, alpha 64.
    appearance.calls.clear();
    // Alpha 255 would need slider position 40.696, which is held at 10. Init itself reports the
    // lowered alpha, with no swatch or slider touched by the test.
    picker.Init(QColor(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(picker.OpacitySliderValue(), 10.0);
    EXPECT_EQ(appearance.calls, QStringList{"color:Background:#40000000"});
}

namespace {

class AppearancePopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init reads the current settings through these pointers, so they are set first.
        popup.simpleCalculator = &calculator;
        popup.DoAppearance = &appearance;
        popup.Init(&background);
    }
    SimpleCalculator calculator;
    RecordingAppearance appearance;
    Background background;
    // Declared last and so destroyed first, while the objects it points to still exist.
    AppearancePopup popup;
};

} // namespace

TEST_F(AppearancePopupTest, InitShowsTheCurrentSettingsWithoutApplyingThem)
{
    appearance.font = "Dots";
    popup.Init(&background);
    EXPECT_EQ(popup.FontTag(popup.uiSelectFont->currentIndex()), "Dots");
    EXPECT_EQ(popup.uiBackgroundText->text(), background.BackgroundText());
    EXPECT_EQ(popup.uiBackgroundNumberOfRows->text(), "10");
    EXPECT_TRUE(appearance.calls.isEmpty());

    // A combo box signals only a changed index, so this relies on "Dots" not being at index 1.
    popup.uiSelectFont->setCurrentIndex(1);
    EXPECT_EQ(appearance.calls, QStringList{"font:7seg"});
}

TEST_F(AppearancePopupTest, RowCountsAreClampedAndUnreadableTextKeepsTheCount)
{
    QWidget grid;
    background.Redraw(&grid);
    background.SetNumberOfRows(4);
    // The cases run in order and share one count. Readable numbers are held between 1 and 10; "x"
    // and a number too large for an int leave the 7 set just before them.
    struct {
        QString typed;
        double rows;
    } cases[] = {
        {"12", 10}, {"0", 1}, {"-5", 1}, {"", 1}, {"7", 7}, {"x", 7}, {"99999999999999", 7}, {"3", 3},
    };
    for (const auto& c : cases) {
        popup.uiBackgroundNumberOfRows->setText(c.typed);
        EXPECT_EQ(background.NumberOfRows(), c.rows) << c.typed.toStdString();
    }
    popup.uiBackgroundText->setText("1|2");
    EXPECT_EQ(background.BackgroundText(), "1|2");
}

TEST_F(AppearancePopupTest, ButtonsReachTheSchemeTheEngineAndThePicker)
{
    for (QPushButton* b : popup.findChildren<QPushButton*>()) {
        const QString tag = b->property("tag").toString();
        // The tag ending in the downward hand turns the display by 180 degrees and goes to the
        // calculator, so the scheme call stays the only one recorded.
        if (tag == "Plain" || tag.endsWith("☟"))
            b->click();
    }
    EXPECT_EQ(appearance.calls, QStringList{"scheme:Plain"});
    EXPECT_EQ(calculator.PreferredDisplayRotation(), 180);

    popup.OnChangeSymbolColor();
    EXPECT_EQ(popup.uiColorPicker->ColorTag, "BackgroundSymbol");
    // rgb() leaves alpha out, so this compares the colour alone.
    EXPECT_EQ(popup.uiColorPicker->PickedColor().rgb(), appearance.symbol.rgb());
    EXPECT_TRUE(popup.uiColorPickerPopup->isVisible());
    // Drops whatever was recorded while the picker opened.
    appearance.calls.clear();
    // The symbol's alpha of 32 passed through the slider and back, so purple is reported with 20
    // hex instead of the swatch's FF.
    popup.uiColorPicker->OnChangeColor(SwatchOf(*popup.uiColorPicker, "#FF800080"));
    EXPECT_EQ(appearance.calls, QStringList{"color:BackgroundSymbol:#20800080"});
}
