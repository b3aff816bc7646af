// Preferences written on every change and restored at the next start.
#include <QLineEdit>
#include <functional>

#include "mainpage_fixture.h"
#include "shell/AppearancePopup.h"
#include "shell/AutoPropertySave.h"
#include "shell/Background.h"
#include "tools/JSon.h"

namespace RuvududorTest {
namespace {

using Ruvududor::AutoPropertySave;

// Tests plant stored text with SetRoaming, read it with Roaming, and get a page started on it from
// NewPage or Restart. The base SetUp runs before the two extra steps, which build on the fixture
// it prepares.
class PrefsTest : public MainPageTest {
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        StandInForMissingPages();
        StandInForConnection();
    }
};

// Follows each setting through both halves of its trip: the stored text is checked before the
// restart and the live value after it.
TEST_F(PrefsTest, FormatValueAndMemoryCellSurviveARestart)
{
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    calc->SetDisplaySpecifier("F");
    calc->SetDisplayPrecision("2");
    calc->SetStringTrigUnits("Radians");
    // The keys enter 12, plus, 3 and equals, so the stored result is 15.
    calc->DoButton("aC|n1|n2|p+|n3|f=");
    calc->MemorySet(3, "5");
    // Just one name is replaced; its neighbour must still read Memory1 after the restart.
    calc->MemoryNames().Replace(0, "rate");
    page->SetAlignment("Right");
    page->SetColorScheme("Plain");
    page->SetFont("Dots");
    // QColor takes alpha as its last argument, while the stored text puts it first: alpha 0x80
    // over 1E1E1E becomes #801E1E1E.
    page->SetBackgroundColor(QColor(0x1E, 0x1E, 0x1E, 0x80));
    EXPECT_EQ(Roaming("ResultDouble"), "15");
    EXPECT_EQ(Roaming("DisplaySpecifier"), "F");
    EXPECT_EQ(Roaming("ColorScheme"), "Plain");
    EXPECT_EQ(Roaming("BackgroundColor"), "#801E1E1E");

    page = Restart();
    // The calculator belongs to the page, so the pointer has to be fetched again after each
    // restart.
    calc = page->simpleCalculator();
    EXPECT_EQ(calc->ResultDouble(), 15.0);
    // This text depends on three restored values together: the number 15, the specifier F and the
    // precision 2.
    EXPECT_EQ(calc->ResultString(), "15.00");
    EXPECT_EQ(calc->DisplaySpecifier(), "F");
    EXPECT_EQ(calc->DisplayPrecision(), "2");
    EXPECT_EQ(calc->StringTrigUnits(), "Radians");
    EXPECT_EQ(calc->Memory()[3], "5");
    EXPECT_EQ(calc->Memory()[4], "");
    EXPECT_EQ(calc->MemoryNames()[0], "rate");
    EXPECT_EQ(calc->MemoryNames()[1], "Memory1");
    EXPECT_EQ(page->Alignment(), "Right");
    EXPECT_EQ(page->ColorScheme(), "Plain");
    EXPECT_EQ(page->Font(), "Dots");
    EXPECT_EQ(page->BackgroundColor(), QColor(0x1E, 0x1E, 0x1E, 0x80));
}

// The specifier is stored under one of two keys, depending on which keyboard is in view when it
// changes.
TEST_F(PrefsTest, ProgrammerKeyboardKeepsItsOwnSpecifier)
{
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    calc->SetDisplaySpecifier("eng");
    // The keyboard must be switched before the specifier is set; otherwise base16 would land under
    // the ordinary key and replace eng.
    page->DoSelectMain("uiCalculatorProgrammerAlign");
    calc->SetDisplaySpecifier("base16");
    EXPECT_EQ(Roaming("Programmer_DisplaySpecifier"), "base16");
    EXPECT_EQ(Roaming("DisplaySpecifier"), "eng");
    page->DoSelectMain("uiCalculatorAlign");
    EXPECT_EQ(calc->DisplaySpecifier(), "eng");

    // Entering it again, and starting on it, always shows base 10, size 4.
    page->DoSelectMain("uiCalculatorProgrammerAlign");
    EXPECT_EQ(calc->DisplaySpecifier(), "base10");
    // Sets a value that differs from the default, so that base10 after the restart shows the
    // stored base2 was not taken over.
    calc->SetDisplaySpecifier("base2");
    page = Restart();
    calc = page->simpleCalculator();
    EXPECT_EQ(ShownName(page), "uiCalculatorProgrammerAlign");
    EXPECT_EQ(calc->DisplaySpecifier(), "base10");
    EXPECT_EQ(calc->DisplaySize(), "4");
    // Starting on the programmer keyboard resets its own specifier and must not write base10 over
    // the ordinary one, which the next switch brings back.
    EXPECT_EQ(Roaming("DisplaySpecifier"), "eng");
    page->DoSelectMain("uiCalculatorAlign");
    EXPECT_EQ(calc->DisplaySpecifier(), "eng");
}

TEST_F(PrefsTest, SavedPagesAreShownAgain)
{
    SetRoaming("SelectMain", "uiMemoryAlign");
    SetRoaming("SelectSub", "uiConversionsWeight"); // ignored: the main selection is no sub-menu
    MainPage* page = NewPage();
    EXPECT_EQ(ShownName(page), "uiMemoryAlign");

    // The sub selection stored above is still there. Changing just the main selection to a
    // sub-menu is enough to make it count.
    SetRoaming("SelectMain", "uiConversionsSubMenu");
    page = Restart();
    EXPECT_EQ(ShownName(page), "uiConversionsWeight");
    // isHidden reports the widget's own state, so the check does not depend on whether its parents
    // are on screen.
    EXPECT_FALSE(page->SubMenu("uiConversionsSubMenu")->isHidden());
}

// Damage is handled in two ways. Text that cannot be read leaves the default in place, while a
// readable number beyond its limits is moved to the nearest limit. One bad value must not stop the
// ones after it from being restored.
TEST_F(PrefsTest, DamagedValuesAreIgnoredAndStartUpGoesOn)
{
    SetRoaming("Memory", "[\"1\", 2, \"3\"]"); // not all strings
    SetRoaming("MemoryNames", "{not json");
    SetRoaming("BackgroundColor", "#zz00");
    SetRoaming("ResultDouble", "twelve");
    // This parses as a number but is far too large, so it ends at MaxRows; the margin of -5
    // likewise ends at MinMargin. The opacity of 40 is within range and is kept.
    SetRoaming("NumberOfRows", "1e9");
    SetRoaming("NumberMargin", "-5");
    SetRoaming("NumberOpacity", "40");
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    EXPECT_EQ(calc->Memory()[0], "");
    EXPECT_EQ(calc->MemoryNames()[0], "Memory0");
    // The unreadable colour leaves the default: green 128 with alpha 32.
    EXPECT_EQ(page->BackgroundColor(), QColor(0, 128, 0, 32));
    EXPECT_EQ(calc->ResultDouble(), 0.0);
    EXPECT_EQ(page->MainBackground()->NumberOfRows(), AutoPropertySave::MaxRows);
    EXPECT_EQ(page->MainBackground()->NumberMargin(), AutoPropertySave::MinMargin);
    EXPECT_EQ(page->MainBackground()->NumberOpacity(), 40);
    const QString log = LogText();
    EXPECT_TRUE(log.contains("stored Memory is not a JSON array of strings"));
    EXPECT_TRUE(log.contains("stored MemoryNames is not a JSON array of strings"));
    // The closing log line shows that start-up ran to its end, and the check after it that no
    // exception was caught on the way.
    EXPECT_TRUE(log.contains("MainPage: end"));
    EXPECT_FALSE(log.contains("MainPage: Exception"));
}

// There are 20 cells. Of 25 stored texts the first 20 are used, so index 19 holds "19" and the
// rest have no cell. A list of three names fills the first three cells and leaves the others with
// their default names.
TEST_F(PrefsTest, MemoryListsLongerOrShorterThanTheCells)
{
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QString::number(i);
    SetRoaming("Memory", Vavidez::JSon::Serialize(many));
    SetRoaming("MemoryNames", Vavidez::JSon::Serialize(QStringList{"a", "b", "c"}));
    SimpleCalculator* calc = NewPage()->simpleCalculator();
    EXPECT_EQ(calc->Memory()[19], "19");
    EXPECT_EQ(calc->MemoryNames()[2], "c");
    EXPECT_EQ(calc->MemoryNames()[3], "Memory3");
}

// The text is a hexadecimal number of at most 32 bits, with alpha in the top byte, then red, green
// and blue. Text that does not fit this gives an invalid QColor.
TEST_F(PrefsTest, ColourTextTable)
{
    struct Row {
        const char* text;
        QColor color;
    };
    // Fewer digits still form one number: #1E1E1E is 0x001E1E1E, so its alpha byte is 0. Blanks
    // around the digits and lower-case letters are accepted, but nine digits exceed the 32 bits.
    const Row rows[] = {
        {"#FF102030", QColor(0x10, 0x20, 0x30, 0xFF)},
        {"#801E1E1E", QColor(0x1E, 0x1E, 0x1E, 0x80)},
        {"#1E1E1E", QColor(0x1E, 0x1E, 0x1E, 0x00)}, // six digits: fully transparent
        {"# ff102030 ", QColor(0x10, 0x20, 0x30, 0xFF)},
        {"#1FF102030", QColor()}, // more than 32 bits
        {"#green", QColor()},
        {"", QColor()},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AutoPropertySave::StringToColor(r.text), r.color) << r.text;
    // Each byte is written with two digits. Without the leading zero, alpha 0x0A would shorten the
    // text to seven digits and shift the bytes when it is read back.
    EXPECT_EQ(AutoPropertySave::ColorToString(QColor(0x10, 0x20, 0x30, 0x0A)), "#0A102030");
}

// Names are matched with their exact case, and a refused name must leave no trace in the settings,
// or it would come back at the next start.
TEST_F(PrefsTest, SchemeIsWrittenWhenTheKeyColoursChange)
{
    MainPage* page = NewPage();
    page->SetColorScheme("plain"); // not "Plain": stays Colorful, nothing written
    EXPECT_TRUE(Roaming("ColorScheme").isEmpty());
    page->SetColorScheme("Plain");
    EXPECT_EQ(Roaming("ColorScheme"), "Plain");
    // A font name that is not known is refused in the same way, so its key stays empty.
    page->SetFont("Comic");
    EXPECT_TRUE(Roaming("Font").isEmpty());
}

TEST_F(PrefsTest, SuspendWritesTheMemoryCells)
{
    MainPage* page = NewPage();
    // No cell was changed on this page, so the lists below show that suspending writes the
    // defaults too.
    page->OnSuspend();
    // A text that fails to parse becomes an empty list, so the test reports a size of 0 instead of
    // failing on an empty optional. In the next check value(7) likewise yields an empty string if
    // the list is too short.
    EXPECT_EQ(Vavidez::JSon::Deserialize<QStringList>(Roaming("Memory")).value_or(QStringList()).size(), 20);
    EXPECT_EQ(Vavidez::JSon::Deserialize<QStringList>(Roaming("MemoryNames")).value_or(QStringList()).value(7),
              "Memory7");
}

} // namespace

// Stored numbers use a dot whatever the current culture is, so a file written under one culture
// can be read under another.
TEST_F(PrefsTest, SavedNumbersReadTheSameUnderAnotherCulture)
{
    using platform::Culture;
    Culture::SetCurrent(Culture::DeDE());
    MainPage* page = NewPage();
    // One divided by four is 0.25, and the last key copies it to the first memory cell. German
    // would show a comma, but both stored forms must have a dot.
    page->simpleCalculator()->DoButton("aC|n1|p/|n4|f=|a→M");
    EXPECT_EQ(Roaming("ResultDouble"), "0.25");
    EXPECT_EQ(page->simpleCalculator()->Memory()[0], "0.25");

    Culture::SetCurrent(Culture::EnUS());
    page = Restart();
    EXPECT_EQ(page->simpleCalculator()->ResultDouble(), 0.25);
    // Clearing first removes the restored result, so the 0.25 that follows can come only from the
    // memory cell.
    page->simpleCalculator()->DoButton("aC|cM→");
    EXPECT_EQ(page->simpleCalculator()->ResultDouble(), 0.25);

    // Texts an older version wrote in the user's culture.
    struct Case {
        const char* culture;
        const char* stored;
        double expected;
    };
    // The dot form gives 0.25 under both cultures, even German, where a dot groups digits. The
    // comma form works just where the comma is the decimal sign: "0,25" is 0.25 in German, while
    // in English the result stays 0 and does not become 25.
    const Case cases[] = {{"de-DE", "0,25", 0.25},
                          {"en-US", "0,25", 0},
                          {"en-US", "0.25", 0.25},
                          {"de-DE", "0.25", 0.25},
                          {"de-DE", "1234,5", 1234.5}};
    for (const Case& c : cases) {
        // The culture must be set before the restart, because the stored text is read while the
        // page starts.
        Culture::SetCurrent(Culture::FromName(c.culture));
        platform::ApplicationData::Current().RoamingSettings().Clear();
        SetRoaming("ResultDouble", c.stored);
        page = Restart();
        EXPECT_EQ(page->simpleCalculator()->ResultDouble(), c.expected) << c.culture << " " << c.stored;
    }
}
} // namespace RuvududorTest

namespace RuvududorTest {
namespace {

// Covers what one bad setting does on its own, with a good value beside the refused ones for
// several keys, so that a reader which refused everything would fail too.
TEST_F(PrefsTest, RestoredValuesOutsideTheirRangeAreNotUsed)
{
    // The settings live on the page, its calculator and its background, so each row brings its own
    // reader. Each reader returns text, which lets one column hold the expected values.
    struct Case {
        const char* key;
        QString stored;
        std::function<QString(MainPage*)> read;
        QString expected;
    };
    // Turns a pointer to a calculator getter into a reader that takes a page, so the calculator
    // rows need no lambda of their own.
    auto calc = [](auto member) { return [member](MainPage* p) { return (p->simpleCalculator()->*member)(); }; };
    auto bg = [](MainPage* p) { return p->MainBackground(); };
    // Calculator settings outside their range fall back to their defaults, such as precision 4 for
    // "100000". Background numbers are clamped instead: opacity 1000 becomes 255 and -3 becomes 0,
    // but NaN has no nearest limit and gives 32. Pattern text is cut, from 100000 characters to
    // 1000.
    const Case cases[] = {
        {"DisplayPrecision", "NaN", calc(&SimpleCalculator::DisplayPrecision), "4"},
        {"DisplayPrecision", "1e308", calc(&SimpleCalculator::DisplayPrecision), "4"},
        {"DisplayPrecision", "-5", calc(&SimpleCalculator::DisplayPrecision), "4"},
        {"DisplayPrecision", "100000", calc(&SimpleCalculator::DisplayPrecision), "4"},
        {"DisplayPrecision", "2.5", calc(&SimpleCalculator::DisplayPrecision), "4"},
        {"DisplayPrecision", "9", calc(&SimpleCalculator::DisplayPrecision), "9"},
        {"DisplayPrecision", "0", calc(&SimpleCalculator::DisplayPrecision), "0"},
        {"DisplaySpecifier", "Q", calc(&SimpleCalculator::DisplaySpecifier), "std"},
        {"DisplaySpecifier", "E", calc(&SimpleCalculator::DisplaySpecifier), "E"},
        {"DisplaySize", "8", calc(&SimpleCalculator::DisplaySize), "2"},
        {"DisplaySize", "1", calc(&SimpleCalculator::DisplaySize), "1"},
        {"ResultDouble", "NaN", calc(&SimpleCalculator::ResultString), "0"},
        {"ResultDouble", "1e999", calc(&SimpleCalculator::ResultString), "0"},
        {"ResultDouble", "-2.5", calc(&SimpleCalculator::ResultString), "-2.5"},
        {"Alignment", "Sideways", [](MainPage* p) { return p->Alignment(); }, "Center"},
        {"Alignment", "Left", [](MainPage* p) { return p->Alignment(); }, "Left"},
        {"NumberOpacity", "1000", [bg](MainPage* p) { return QString::number(bg(p)->NumberOpacity()); }, "255"},
        {"NumberOpacity", "-3", [bg](MainPage* p) { return QString::number(bg(p)->NumberOpacity()); }, "0"},
        {"NumberOpacity", "NaN", [bg](MainPage* p) { return QString::number(bg(p)->NumberOpacity()); }, "32"},
        {"NumberOfRows", "Infinity", [bg](MainPage* p) { return QString::number(bg(p)->NumberOfRows()); }, "10"},
        {"NumberMargin", "1e300", [bg](MainPage* p) { return QString::number(bg(p)->NumberMargin()); }, "100"},
        {"BackgroundText", QString(100000, 'x'),
         [bg](MainPage* p) { return QString::number(bg(p)->BackgroundText().size()); }, "1000"},
    };
    for (const Case& c : cases) {
        // Each row starts from empty settings, so a value planted by an earlier row cannot affect
        // it.
        platform::ApplicationData::Current().RoamingSettings().Clear();
        SetRoaming(c.key, c.stored);
        MainPage* page = Restart(400, 700);
        // The stored text is shortened in the failure message because one row holds 100000
        // characters.
        EXPECT_EQ(c.read(page), c.expected) << c.key << " = " << c.stored.left(20).toStdString();
    }
    // A refused precision is replaced in the file too.
    platform::ApplicationData::Current().RoamingSettings().Clear();
    // The specifier F makes the precision visible: with the fallback of 4, a result of zero reads
    // 0.0000.
    SetRoaming("DisplaySpecifier", "F");
    SetRoaming("DisplayPrecision", "100000");
    MainPage* page = Restart(400, 700);
    EXPECT_EQ(page->simpleCalculator()->ResultString(), "0.0000");
    EXPECT_EQ(Roaming("DisplayPrecision"), "4");
}

// A saved name may not match any page. The start then shows the calculator and logs the name
// exactly as stored, even with a line break in it.
TEST_F(PrefsTest, AnUnknownSavedPageFallsBackToTheCalculator)
{
    for (const QString& name :
         {QString("uiSelectMain"), QString("uiSomeLaterPageAlign"), QString("garbage\n"), QString("uiNoSuchSubMenu")}) {
        SetRoaming("SelectMain", name);
        MainPage* page = Restart();
        EXPECT_EQ(ShownName(page), "uiCalculatorAlign") << name.toStdString();
        // The property must name the page really shown, not the stored text that was refused.
        EXPECT_EQ(page->SelectMain(), "uiCalculatorAlign");
        EXPECT_TRUE(LogText().contains("APS: Set: unknown page " + name + "; showing uiCalculatorAlign"));
    }
    // An unknown sub page under a known sub-menu leaves the first keyboard in view.
    SetRoaming("SelectMain", "uiConversionsSubMenu");
    // Here the main selection is valid and just the sub selection is refused, so the log says "not
    // shown" and names no replacement.
    SetRoaming("SelectSub", "uiConversionsLater");
    MainPage* page = Restart();
    EXPECT_EQ(ShownName(page), "uiCalculatorAlign");
    EXPECT_TRUE(LogText().contains("APS: Set: unknown page uiConversionsLater; not shown"));
    // A page this build knows is still shown as saved.
    SetRoaming("SelectMain", "uiFormatAlign");
    page = Restart();
    EXPECT_EQ(ShownName(page), "uiFormatAlign");
}

TEST_F(PrefsTest, TheAppearanceBoxTakesNoLongerPatternText)
{
    MainPage* page = NewPage();
    QLineEdit* box = page->uiAppearancePopup1()->uiBackgroundText;
    // The limit must hold for text set from code as well as for typing. The background is checked
    // too, since it receives its text from the box.
    box->setText(QString(5000, 'y'));
    EXPECT_EQ(box->text().size(), Ruvududor::Background::MaxBackgroundText);
    EXPECT_EQ(page->MainBackground()->BackgroundText().size(), Ruvududor::Background::MaxBackgroundText);
}

} // namespace
} // namespace RuvududorTest
