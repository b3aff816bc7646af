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

    double FontSize() const { return _FontSize; }
    void SetFontSize(double v) { SetValue(_FontSize, v, "FontSize"); }
    double SmallFontSize() const { return _SmallFontSize; }
    void SetSmallFontSize(double v) { SetValue(_SmallFontSize, v, "SmallFontSize"); }
    double TinyFontSize() const { return _TinyFontSize; }
    void SetTinyFontSize(double v) { SetValue(_TinyFontSize, v, "TinyFontSize"); }
    double ResultFontSize() const { return _ResultFontSize; }
    void SetResultFontSize(double v) { SetValue(_ResultFontSize, v, "ResultFontSize"); }
    double LabelFontSize() const { return _LabelFontSize; }
    void SetLabelFontSize(double v) { SetValue(_LabelFontSize, v, "LabelFontSize"); }
    double SmallLabelFontSize() const { return _SmallLabelFontSize; }
    void SetSmallLabelFontSize(double v) { SetValue(_SmallLabelFontSize, v, "SmallLabelFontSize"); }
    double FeedbackFontSize() const { return _FeedbackFontSize; }
    void SetFeedbackFontSize(double v) { SetValue(_FeedbackFontSize, v, "FeedbackFontSize"); }
    double BorderThickness() const { return _BorderThickness; }
    void SetBorderThickness(double v) { SetValue(_BorderThickness, v, "BorderThickness"); }
    double ButtonWidth() const { return _ButtonWidth; }
    void SetButtonWidth(double v);
    double ButtonWidthWide() const { return _ButtonWidthWide; }
    void SetButtonWidthWide(double v) { SetValue(_ButtonWidthWide, v, "ButtonWidthWide"); }
    double ButtonWidthPartWide() const { return _ButtonWidthPartWide; }
    void SetButtonWidthPartWide(double v) { SetValue(_ButtonWidthPartWide, v, "ButtonWidthPartWide"); }
    double ButtonHeight() const { return _ButtonHeight; }
    void SetButtonHeight(double v) { SetValue(_ButtonHeight, v, "ButtonHeight"); }
    double DiceFontSize() const { return _DiceFontSize; }
    void SetDiceFontSize(double v) { SetValue(_DiceFontSize, v, "DiceFontSize"); }
    double SmallDiceFontSize() const { return _SmallDiceFontSize; }
    void SetSmallDiceFontSize(double v) { SetValue(_SmallDiceFontSize, v, "SmallDiceFontSize"); }
    double ButtonWidthDouble() const { return 2 * _ButtonWidth; }

    ButtonFontFamilyPtr FontFamily() const { return _FontFamily; }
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

    double _FontSize = 40;
    double _SmallFontSize = 40;
    double _TinyFontSize = 40;
    double _ResultFontSize = 40;
    double _LabelFontSize = 20;
    double _SmallLabelFontSize = 20;
    ButtonFontFamilyPtr _FontFamily;
    double _FeedbackFontSize = 20;
    double _BorderThickness = 1;
    double _ButtonWidth = 40;
    double _ButtonWidthWide = 40;
    double _ButtonWidthPartWide = 40;
    double _ButtonHeight = 40;
    double _DiceFontSize = 40;
    double _SmallDiceFontSize = 40;

    static ButtonFontFamilyPtr StdFontFamily();
};

} // namespace Ruvududor
