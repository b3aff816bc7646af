#pragma once
// The sizes every page layout follows: key fonts, key sizes, the display's
// font, labels, border thickness, dice faces and the keys' font family. One
// set of values per window size class; every change is notified so bound
// widgets follow the size class.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ruvududor {

// A font family text with fallbacks after commas. Compared by identity:
// every font operation makes a new one.
class ButtonFontFamily {
public:
    explicit ButtonFontFamily(const QString& source) : Source(source) {}
    const QString Source;
    QStringList Families() const;
};
using ButtonFontFamilyPtr = std::shared_ptr<const ButtonFontFamily>;

class CommonButtonMeasures : public QObject {
    Q_OBJECT
public:
    enum class Size { NotSet = 0, Normal = 1, Smaller = 2, Tiny = 3, SmallerOld = 4, TinyOld = 5 };

    explicit CommonButtonMeasures(QObject* parent = nullptr);

    // The instance page layouts bind to: the one the main page registered,
    // else a shared default one.
    static CommonButtonMeasures* Current();
    static void SetCurrent(CommonButtonMeasures* measures);

    Size CurrSize = Size::NotSet;

    void Init(Size size);

    double FontSize() const { return fontSize; }
    void SetFontSize(double v) { SetValue(fontSize, v, "FontSize"); }
    double SmallFontSize() const { return smallFontSize; }
    void SetSmallFontSize(double v) { SetValue(smallFontSize, v, "SmallFontSize"); }
    double TinyFontSize() const { return tinyFontSize; }
    void SetTinyFontSize(double v) { SetValue(tinyFontSize, v, "TinyFontSize"); }
    double ResultFontSize() const { return resultFontSize; }
    void SetResultFontSize(double v) { SetValue(resultFontSize, v, "ResultFontSize"); }
    double LabelFontSize() const { return labelFontSize; }
    void SetLabelFontSize(double v) { SetValue(labelFontSize, v, "LabelFontSize"); }
    double SmallLabelFontSize() const { return smallLabelFontSize; }
    void SetSmallLabelFontSize(double v) { SetValue(smallLabelFontSize, v, "SmallLabelFontSize"); }
    double FeedbackFontSize() const { return feedbackFontSize; }
    void SetFeedbackFontSize(double v) { SetValue(feedbackFontSize, v, "FeedbackFontSize"); }
    double BorderThickness() const { return borderThickness; }
    void SetBorderThickness(double v) { SetValue(borderThickness, v, "BorderThickness"); }
    double ButtonWidth() const { return buttonWidth; }
    void SetButtonWidth(double v);
    double ButtonWidthWide() const { return buttonWidthWide; }
    void SetButtonWidthWide(double v) { SetValue(buttonWidthWide, v, "ButtonWidthWide"); }
    double ButtonWidthPartWide() const { return buttonWidthPartWide; }
    void SetButtonWidthPartWide(double v) { SetValue(buttonWidthPartWide, v, "ButtonWidthPartWide"); }
    double ButtonHeight() const { return buttonHeight; }
    void SetButtonHeight(double v) { SetValue(buttonHeight, v, "ButtonHeight"); }
    double DiceFontSize() const { return diceFontSize; }
    void SetDiceFontSize(double v) { SetValue(diceFontSize, v, "DiceFontSize"); }
    double SmallDiceFontSize() const { return smallDiceFontSize; }
    void SetSmallDiceFontSize(double v) { SetValue(smallDiceFontSize, v, "SmallDiceFontSize"); }
    double ButtonWidthDouble() const { return 2 * buttonWidth; }

    ButtonFontFamilyPtr FontFamily() const { return fontFamily; }
    void SetFontFamily(const ButtonFontFamilyPtr& value);

    void SetStandardFont();
    void Set7SegmentFont();
    void SetCarriageDot();
    void SetCarriageMonogram();

    static const QString StandardFontText;
    static const QString SevenSegmentFontText;
    static const QString CarriageDotFontText;
    static const QString CarriageMonogramFontText;

    // Adds the key fonts named in the installed fonts list to the
    // application's fonts once; missing files are skipped.
    static void LoadKeyFonts();

    void NotifyPropertyChanged(const QString& info);

signals:
    void PropertyChanged(const QString& name);

private:
    void SetValue(double& field, double value, const char* name);

    double fontSize = 40;
    double smallFontSize = 40;
    double tinyFontSize = 40;
    double resultFontSize = 40;
    double labelFontSize = 20;
    double smallLabelFontSize = 20;
    ButtonFontFamilyPtr fontFamily;
    double feedbackFontSize = 20;
    double borderThickness = 1;
    double buttonWidth = 40;
    double buttonWidthWide = 40;
    double buttonWidthPartWide = 40;
    double buttonHeight = 40;
    double diceFontSize = 40;
    double smallDiceFontSize = 40;

    static ButtonFontFamilyPtr StdFontFamily();
};

} // namespace Ruvududor
