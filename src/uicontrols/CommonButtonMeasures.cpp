/*
 * Holds the size table for key layouts and tells bound widgets about changes. The constructor
 * loads the key fonts and applies the normal size; later Init calls pick a column of values and
 * send them through setters that store and signal only a differing value. A size change thus
 * reaches listeners as a run of single signals, and they may see old and new sizes mixed until
 * Init returns.
 */
#include "uicontrols/CommonButtonMeasures.h"

#include "platform/InstalledAssets.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QTextStream>

namespace Ruvududor {

// Fallbacks after the first family keep every glyph the keys use drawable.
const QString CommonButtonMeasures::StandardFontText = "Segoe UI,DejaVu Sans";
const QString CommonButtonMeasures::SevenSegmentFontText = "DSEG7 Classic,Segoe UI,DejaVu Sans";
const QString CommonButtonMeasures::CarriageDotFontText = "GNUTypewriter,Segoe UI,DejaVu Sans";
const QString CommonButtonMeasures::CarriageMonogramFontText = "Nimbus Mono PS,DejaVu Sans Mono,Segoe UI,DejaVu Sans";

// Blank parts are dropped and the order is kept, since it is the fallback order: "A, ,B" gives A,
// then B.
QStringList ButtonFontFamily::Families() const
{
    QStringList result;
    for (const QString& part : Source.split(','))
        if (!part.trimmed().isEmpty())
            result.append(part.trimmed());
    return result;
}

namespace {
// A QPointer turns null when the registered object is destroyed, so Current then goes to the
// fallback instead of returning a dangling pointer.
QPointer<CommonButtonMeasures> currentMeasures;
}

CommonButtonMeasures* CommonButtonMeasures::Current()
{
    if (!currentMeasures) {
        static CommonButtonMeasures* fallback = nullptr;
        if (!fallback)
            fallback = new CommonButtonMeasures(qApp);
        return fallback;
    }
    return currentMeasures;
}

void CommonButtonMeasures::SetCurrent(CommonButtonMeasures* measures)
{
    currentMeasures = measures;
}

// One object shared by all instances, so asking for the standard font twice compares equal in
// SetFontFamily and stays silent.
ButtonFontFamilyPtr CommonButtonMeasures::StdFontFamily()
{
    static const ButtonFontFamilyPtr family = std::make_shared<const ButtonFontFamily>(StandardFontText);
    return family;
}

CommonButtonMeasures::CommonButtonMeasures(QObject* parent) : QObject(parent)
{
    fontFamily = StdFontFamily();
    LoadKeyFonts();
    // Takes effect because CurrSize starts as NotSet; Init ignores a size that is already current.
    Init(Size::Normal);
}

void CommonButtonMeasures::NotifyPropertyChanged(const QString& info)
{
    emit PropertyChanged(info);
}

void CommonButtonMeasures::SetValue(double& field, double value, const char* name)
{
    if (field == value)
        return;
    field = value;
    NotifyPropertyChanged(QString::fromLatin1(name));
}

void CommonButtonMeasures::SetButtonWidth(double v)
{
    if (buttonWidth == v)
        return;
    buttonWidth = v;
    NotifyPropertyChanged("ButtonWidth");
    // The double width is computed from buttonWidth and has no setter, so its change must be
    // announced here.
    NotifyPropertyChanged("ButtonWidthDouble");
}

void CommonButtonMeasures::SetFontFamily(const ButtonFontFamilyPtr& value)
{
    // Compares pointers, not the family text: calling Set7SegmentFont twice makes two objects and
    // notifies twice.
    if (fontFamily == value)
        return;
    fontFamily = value;
    NotifyPropertyChanged("FontFamily");
}

void CommonButtonMeasures::SetStandardFont()
{
    SetFontFamily(StdFontFamily());
}
void CommonButtonMeasures::Set7SegmentFont()
{
    SetFontFamily(std::make_shared<const ButtonFontFamily>(SevenSegmentFontText));
}
void CommonButtonMeasures::SetCarriageDot()
{
    SetFontFamily(std::make_shared<const ButtonFontFamily>(CarriageDotFontText));
}
void CommonButtonMeasures::SetCarriageMonogram()
{
    SetFontFamily(std::make_shared<const ButtonFontFamily>(CarriageMonogramFontText));
}

namespace {
struct Column {
    double font, smallFont, tinyFont, resultFont, label, smallLabel, dice, smallDice, feedback, height, width, border;
};
} // namespace

void CommonButtonMeasures::Init(Size size)
{
    if (size == CurrSize)
        return;
    CurrSize = size;
    Column c{};
    bool modern = false;
    switch (size) {
    case Size::Normal:
        c = {40, 30, 24, 60, 30, 20, 400, 200, 20, 100, 100, 2};
        modern = true;
        break;
    case Size::Smaller:
        c = {40, 30, 24, 60, 30, 20, 320, 160, 20, 100, 100, 2};
        modern = true;
        break;
    case Size::Tiny:
        c = {40, 30, 24, 60, 30, 20, 160, 80, 20, 100, 100, 2};
        modern = true;
        break;
    case Size::SmallerOld:
        c = {32, 24, 20, 48, 24, 18, 320, 160, 20, 80, 80, 2};
        break;
    case Size::TinyOld:
        c = {16, 8, 6, 30, 15, 10, 160, 80, 20, 50, 50, 1};
        break;
    default:
        return;
    }
    SetFontSize(c.font);
    SetSmallFontSize(c.smallFont);
    SetTinyFontSize(c.tinyFont);
    SetResultFontSize(c.resultFont);
    SetLabelFontSize(c.label);
    SetSmallLabelFontSize(c.smallLabel);
    SetDiceFontSize(modern ? 400 : c.dice);
    SetSmallDiceFontSize(modern ? 200 : c.smallDice);
    SetFeedbackFontSize(c.feedback);
    SetButtonHeight(c.height);
    SetButtonWidth(c.width);
    // Both widths derive from the key width, so that must be set first: 100 gives 100 and 150, 50
    // gives 50 and 75.
    SetButtonWidthPartWide(ButtonWidth());
    SetButtonWidthWide(1.5 * ButtonWidth());
    SetBorderThickness(c.border);
    // The modern sizes differ only in their dice fonts, which pass through 400 and 200 before
    // taking the column's values: Tiny ends at 160 and 80.
    if (modern) {
        SetDiceFontSize(c.dice);
        SetSmallDiceFontSize(c.smallDice);
    }
}

void CommonButtonMeasures::LoadKeyFonts()
{
    static bool loaded = false;
    if (loaded || !qGuiApp)
        return;
    // Set before the list is opened, so an unreadable list is not tried again. A call made before
    // the GUI application exists has already returned and leaves the flag clear for a later one.
    loaded = true;
    QFile list(InstalledAssetsFolder() + "/fonts/fonts.txt");
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (QFile::exists(line))
            QFontDatabase::addApplicationFont(line);
    }
}

} // namespace Ruvududor
