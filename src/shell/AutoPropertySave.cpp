/*
 * Keeps the properties of the main page, the calculator and the background in the roaming
 * settings, as one text per property. Each Init overload connects to its object's PropertyChanged
 * and then restores the stored texts through Set, which reads the text and hands it to Assign to
 * be checked and converted. Later changes come back through the matching change handler, which
 * formats the value and stores it. The page must be initialised before the calculator, because the
 * calculator's key prefix and its change handler depend on mainPage. Memory cells take a separate
 * path through MemoryPersistence.
 */
#include "shell/AutoPropertySave.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "calculator/SimpleCalculator.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "shell/AllPagesControl.h"
#include "shell/Background.h"
#include "shell/MainPage.h"
#include "shell/MemoryPersistence.h"
#include "utilities/CalculatorLog.h"

namespace Ruvududor {

using platform::ApplicationData;
using platform::NumberFormat;

namespace {

// Assign passes this name on without testing it, so it must stay the name of a page that
// AllPagesControl can create.
const QString kFallbackPage = QStringLiteral("uiCalculatorAlign");

platform::ApplicationDataContainer& Settings()
{
    return ApplicationData::Current().RoamingSettings();
}

// Writes the form that TryParseStored reads back in Assign; the two must stay a pair.
QString NumberText(double value)
{
    return NumberFormat::FormatStored(value);
}

// A page this build can show, under either width form of its name.
bool CanShowPage(const QString& name)
{
    // The name is tried as it stands first. Failing that, a name with Wide in it is tried with
    // Narrow in its place, or the reverse, so a page saved in one width form is still accepted
    // when only the other can be created.
    if (AllPagesControl::CanCreate(name))
        return true;
    QString other = name;
    if (name.contains("Wide"))
        other.replace("Wide", "Narrow");
    else if (name.contains("Narrow"))
        other.replace("Narrow", "Wide");
    // A name with neither word is unchanged by now and has already failed, so it is not tried
    // twice.
    return other != name && AllPagesControl::CanCreate(other);
}

// The whole number a text holds, when it holds one in [low, high].
std::optional<int> WholeNumberIn(const QString& text, int low, int high)
{
    // Spaces around the number are allowed, so " 7 " gives 7, while "7.5", an empty text or a
    // number too large for an int clears ok and gives no value.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

} // namespace

// The log is owned here: made with the object and deleted in the destructor.
AutoPropertySave::AutoPropertySave() : log(new CalculatorLog()) {}

AutoPropertySave::~AutoPropertySave()
{
    delete log;
}

QColor AutoPropertySave::StringToColor(const QString& colorString)
{
    // Drops the leading # and reads the rest as one hexadecimal number. Empty, unreadable or
    // larger than 32-bit input gives an invalid QColor, which callers test with isValid.
    const QString hex = colorString.mid(1).trimmed();
    bool ok = false;
    const qulonglong v = hex.toULongLong(&ok, 16);
    if (!ok || hex.isEmpty() || v > 0xFFFFFFFFull)
        return QColor();
    // The bytes run alpha, red, green, blue from the top: #FF102030 becomes red 16, green 32, blue
    // 48 with alpha 255, and QColor takes alpha last.
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, (v >> 24) & 0xFF);
}

QString AutoPropertySave::ColorToString(const QColor& c)
{
    // The reverse of StringToColor. Each part is padded to two digits, so alpha 5 is written as
    // 05; without the padding the later digits would shift into the wrong bytes.
    return QString("#%1%2%3%4")
        .arg(c.alpha(), 2, 16, QChar('0'))
        .arg(c.red(), 2, 16, QChar('0'))
        .arg(c.green(), 2, 16, QChar('0'))
        .arg(c.blue(), 2, 16, QChar('0'))
        .toUpper();
}

QString AutoPropertySave::GetSetting(const QString& SaveName) const
{
    // A missing key gives a null string, which Set and SetDouble treat like an empty one: the
    // owner keeps the value it has.
    const std::optional<QString> text = Settings().Text(SaveName);
    return text ? *text : QString();
}

void AutoPropertySave::Store(const QString& key, const QString& value)
{
    // A null string is stored as an empty text.
    Settings().SetText(key, value.isNull() ? QString("") : value);
}

// Assigns a stored text to the owner's property by the property name's form:
// "...Color" is a colour text, "Number..." a number in the user's culture,
// anything else plain text.
bool AutoPropertySave::Assign(QObject* obj, const QString& name, const QString& value)
{
    // The result tells only whether the owner's type has a property of this name. A known name
    // with an unusable value still returns true, and the owner then keeps its value or gets a
    // fallback.
    if (auto* page = qobject_cast<MainPage*>(obj)) {
        if (name == "SelectMain") {
            // A name ending in SubMenu is looked up among the page's own submenus; any other name
            // must be a page that can be created.
            if (value.endsWith("SubMenu") ? page->SubMenu(value) != nullptr : CanShowPage(value)) {
                page->SetSelectMain(value);
            } else {
                // Perhaps a later version's page, or a damaged file: a
                // window without any page would leave the user stranded.
                log->WriteWithTime("APS: Set: unknown page " + value + "; showing " + kFallbackPage + "\r\n");
                page->SetSelectMain(kFallbackPage);
            }
        } else if (name == "SelectSub") {
            if (CanShowPage(value))
                page->SetSelectSub(value);
            else
                log->WriteWithTime("APS: Set: unknown page " + value + "; not shown\r\n");
        } else if (name == "Alignment") {
            if (value == "Left" || value == "Center" || value == "Right")
                page->SetAlignment(value);
        } else if (name == "ColorScheme")
            page->SetColorScheme(value);
        else if (name == "Font")
            page->SetFont(value);
        else if (name == "BackgroundColor") {
            // Text that is no colour leaves the page's present colour alone.
            const QColor c = StringToColor(value);
            if (c.isValid())
                page->SetBackgroundColor(c);
        } else
            return false;
        return true;
    }
    if (auto* calc = qobject_cast<SimpleCalculator*>(obj)) {
        // Only these exact, case-sensitive texts are accepted as a display format; any other is
        // ignored.
        static const QStringList specifiers = {"std", "eng",   "F",     "E",      "N",     "G",
                                               "P",   "base2", "base8", "base10", "base16"};
        if (name == "DisplaySpecifier") {
            if (specifiers.contains(value))
                calc->SetDisplaySpecifier(value);
        } else if (name == "DisplayPrecision") {
            // The precision keys offer 0 to 9; anything else keeps the
            // default, which also replaces the stored text.
            if (const auto n = WholeNumberIn(value, MinPrecision, MaxPrecision))
                calc->SetDisplayPrecision(QString::number(*n));
            else
                Store(name, calc->DisplayPrecision());
        } else if (name == "DisplaySize") {
            if (value == "1" || value == "2" || value == "4")
                calc->SetDisplaySize(value);
        } else if (name == "StringTrigUnits")
            calc->SetStringTrigUnits(value);
        else if (name == "ResultDouble") {
            // Infinity and NaN are refused even if they parse, so a restored result is a finite
            // number.
            const auto d = NumberFormat::TryParseStored(value);
            if (d && std::isfinite(*d))
                calc->SetResultDouble(*d);
        } else
            return false;
        return true;
    }
    if (auto* bg = qobject_cast<Background*>(obj)) {
        if (name == "TextColor") {
            const QColor c = StringToColor(value);
            if (c.isValid())
                bg->SetTextColor(c);
            return true;
        }
        if (name == "BackgroundText") {
            // Keeps the first MaxBackgroundText characters, the limit the appearance panel sets on
            // typing.
            bg->SetBackgroundText(value.left(Background::MaxBackgroundText));
            return true;
        }
        // Tested before the number is parsed, so that an unknown name returns false even when its
        // text is no number.
        if (name != "NumberOfRows" && name != "NumberOfCols" && name != "NumberMargin" && name != "NumberOpacity")
            return false;
        const std::optional<double> d = NumberFormat::TryParseStored(value);
        if (!d || !std::isfinite(*d))
            return true;
        // Out-of-range numbers are pulled to the nearest limit rather than dropped, and columns
        // may reach twice the row maximum. Opacity must be whole, so 0.5 is ignored; it is clamped
        // while still a double, because converting a value too large for an int would be
        // undefined.
        if (name == "NumberOfRows")
            bg->SetNumberOfRows(std::clamp(*d, MinRows, MaxRows));
        else if (name == "NumberOfCols")
            bg->SetNumberOfCols(std::clamp(*d, MinRows, 2 * MaxRows));
        else if (name == "NumberMargin")
            bg->SetNumberMargin(std::clamp(*d, MinMargin, MaxMargin));
        else if (*d == std::trunc(*d))
            bg->SetNumberOpacity(int(std::clamp(*d, double(MinOpacity), double(MaxOpacity))));
        return true;
    }
    return false;
}

void AutoPropertySave::Set(QObject* obj, const QString& PropertyName, const QString& SaveName)
{
    // SaveName lets one property live under several keys, as the display specifier does; when it
    // is null the property's own name is the key.
    const QString key = SaveName.isNull() ? PropertyName : SaveName;
    const QString value = GetSetting(key);
    if (value.isEmpty())
        return;
    static const QStringList known = {
        "SelectMain",       "SelectSub",        "Alignment",    "ColorScheme",     "Font",         "BackgroundColor",
        "DisplaySpecifier", "DisplayPrecision", "DisplaySize",  "StringTrigUnits", "ResultDouble", "TextColor",
        "BackgroundText",   "NumberOfRows",     "NumberOfCols", "NumberMargin",    "NumberOpacity"};
    // This checks the name and the object's type separately. A known name on the wrong type, such
    // as Font on the calculator, gets past it and is caught by the false result of Assign.
    const bool ownerHasIt =
        known.contains(PropertyName) &&
        (qobject_cast<MainPage*>(obj) || qobject_cast<SimpleCalculator*>(obj) || qobject_cast<Background*>(obj));
    if (!ownerHasIt) {
        log->WriteWithTime("APS: Set: failed to get runtime property for name " + PropertyName + "\r\n");
        return;
    }
    log->WriteWithTime("APS: Set: start:  " + PropertyName + "\r\n");
    if (!Assign(obj, PropertyName, value)) {
        log->WriteWithTime("APS: Set: failed to get runtime property for name " + PropertyName + "\r\n");
        return;
    }
    log->WriteWithTime("APS: Set: end:  " + PropertyName + "\r\n");
}

void AutoPropertySave::SetDouble(QObject* obj, const QString& Name)
{
    const QString value = GetSetting(Name);
    if (value.isEmpty())
        return;
    // Text that is not a number is dropped here without a log entry. Assign parses it again and
    // also checks that it is finite.
    if (!NumberFormat::TryParseStored(value))
        return;
    Assign(obj, Name, value);
}

// While the programmer calculator is in view its display specifier has a key of its own, so
// changing it there leaves the other calculators' choice untouched. Without a main page the prefix
// is empty.
QString AutoPropertySave::Prefix() const
{
    return mainPage && mainPage->CalculatorInView() == "Programmer_" ? QString("Programmer_") : QString();
}

void AutoPropertySave::Init(MainPage* page)
{
    log->WriteWithTime("APS: Init: MainPage: called\r\n");
    mainPage = page;
    // Connected before the restore, so a fallback page that the setter reports as a change is
    // stored as well. Each call adds another connection, so a page should be passed in once.
    connect(page, &MainPage::PropertyChanged, this, &AutoPropertySave::OnMainPageChanged);
    log->WriteWithTime("APS: Init: MainPage: doing Set SelectMain\r\n");
    Set(page, "SelectMain");
    log->WriteWithTime("APS: Init: MainPage: doing Set SelectSub\r\n");
    // SelectMain has to be restored first: the sub page is restored only when the main selection
    // now in force is a submenu.
    if (page->SelectMain().contains("SubMenu"))
        Set(page, "SelectSub");
    log->WriteWithTime("APS: Init: MainPage: doing Alignment\r\n");
    Set(page, "Alignment");
    log->WriteWithTime("APS: Init: MainPage: doing ColorScheme\r\n");
    Set(page, "ColorScheme");
    log->WriteWithTime("APS: Init: MainPage: doing BackgroundColor\r\n");
    Set(page, "BackgroundColor");
    log->WriteWithTime("APS: Init: MainPage: doing Font\r\n");
    Set(page, "Font");
    log->WriteWithTime("APS: Init: MainPage: return\r\n");
}

void AutoPropertySave::Init(SimpleCalculator* calc)
{
    simpleCalculator = calc;
    connect(calc, &SimpleCalculator::PropertyChanged, this, &AutoPropertySave::OnCalculatorChanged);
    // The prefix is read from the page's current view, so the main page's Init must already have
    // chosen that view.
    Set(calc, "DisplaySpecifier", Prefix() + "DisplaySpecifier");
    Set(calc, "DisplayPrecision");
    Set(calc, "DisplaySize");
    Set(calc, "StringTrigUnits");
    SetDouble(calc, "ResultDouble");
    // Memory cells are not properties with one key each, so MemoryPersistence reads them from the
    // same settings container.
    MemoryPersistence::RestoreMemory(*calc, Settings(), log);
}

void AutoPropertySave::Init(Background* bg)
{
    log->WriteWithTime("APS: Init: Background: called\r\n");
    background = bg;
    // As with the page, listening starts before the restore, so a number that was clamped can be
    // stored in its corrected form when the setter reports it.
    connect(bg, &Background::PropertyChanged, this, &AutoPropertySave::OnBackgroundChanged);
    Set(bg, "TextColor");
    Set(bg, "BackgroundText");
    Set(bg, "NumberOfRows");
    Set(bg, "NumberMargin");
    Set(bg, "NumberOpacity");
    log->WriteWithTime("APS: Init: Background: return\r\n");
}

// Stores under the property's own name, except that a colour scheme change is announced as "cbc"
// and saved as ColorScheme, the key Init reads. Names not listed are ignored.
void AutoPropertySave::OnMainPageChanged(const QString& name)
{
    if (!mainPage)
        return;
    if (name == "SelectMain")
        Store(name, mainPage->SelectMain());
    else if (name == "SelectSub")
        Store(name, mainPage->SelectSub());
    else if (name == "Alignment")
        Store(name, mainPage->Alignment());
    else if (name == "Font")
        Store(name, mainPage->Font());
    else if (name == "cbc")
        Store("ColorScheme", mainPage->ColorScheme());
    else if (name == "BackgroundColor")
        Store(name, ColorToString(mainPage->BackgroundColor()));
}

// Nothing is stored until a main page is known, since the prefix comes from it. The prefix is
// worked out at each change, so the specifier goes to the key of the calculator in view at that
// moment.
void AutoPropertySave::OnCalculatorChanged(const QString& name)
{
    if (!mainPage || !simpleCalculator)
        return;
    if (name == "DisplaySpecifier")
        Store(Prefix() + name, simpleCalculator->DisplaySpecifier());
    else if (name == "DisplayPrecision")
        Store(name, simpleCalculator->DisplayPrecision());
    else if (name == "DisplaySize")
        Store(name, simpleCalculator->DisplaySize());
    else if (name == "StringTrigUnits")
        Store(name, simpleCalculator->StringTrigUnits());
    else if (name == "ResultDouble")
        Store(name, NumberText(simpleCalculator->ResultDouble()));
}

// Colours and numbers are stored in the same text forms that Assign reads back, so a format
// changed here must be changed there too.
void AutoPropertySave::OnBackgroundChanged(const QString& name)
{
    if (!background)
        return;
    if (name == "TextColor")
        Store(name, ColorToString(background->TextColor()));
    else if (name == "BackgroundText")
        Store(name, background->BackgroundText());
    else if (name == "NumberOfRows")
        Store(name, NumberText(background->NumberOfRows()));
    else if (name == "NumberMargin")
        Store(name, NumberText(background->NumberMargin()));
    else if (name == "NumberOpacity")
        Store(name, QString::number(background->NumberOpacity()));
}

// The change handlers do not write the memory cells, so they are stored only when this is called;
// before the calculator's Init it does nothing.
void AutoPropertySave::SaveMemory()
{
    if (!simpleCalculator)
        return;
    MemoryPersistence::SaveMemory(*simpleCalculator, Settings());
}

} // namespace Ruvududor
