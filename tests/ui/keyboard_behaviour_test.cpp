// What a key press does, the programmable keys' captions, and when a
// keyboard page wires its keyboards.
#include "keyboard_fixture.h"

#include "pages/KeyboardAdvancedControl.h"
#include "pages/KeyboardCalculatorControl.h"
#include "pages/KeyboardFourPanelControls.h"
#include "pages/KeyboardProgrammerControl.h"
#include "pages/ResultControl.h"
#include "pages/DisplayText.h"

#include <QLabel>
#include <QWidget>

using namespace Ruvududor;
using namespace KeyboardTestSupport;

namespace {
QPushButton* KeyTagged(KeyboardControlBase& keyboard, const QString& tag)
{
    // Compares the whole tag, prefix included, and returns the first match or null. The tests
    // below use the result at once, so the tag they pass must exist in the keyboard's layout.
    for (QPushButton* key : keyboard.Keys())
        if (TagOf(key) == tag)
            return key;
    return nullptr;
}
} // namespace

class KeyboardKeys : public FreshRoot {
protected:
    // Keyboards and pages are handed pointers to these four objects. They are fixture members so
    // that they outlive the keyboards, which are locals of the test bodies.
    SimpleCalculator calc;
    CalculatorLog log;
    CountingUpdate update;
    RecordingConnection connection;
};

TEST_F(KeyboardKeys, CommandTagsRunAndOnlyBareTagsAreLogged)
{
    KeyboardProgrammerControl keyboard;
    keyboard.Initialize(&log, &calc, &update);
    // The log may already hold text, so the checks below read only what is written after this
    // position.
    const int start = LogText().size();

    QPushButton plus;
    plus.setProperty("tag", QString("#KEY4func|p+"));
    // Clears the engine and enters 7, the left operand of the sum that the two keys below
    // complete.
    calc.DoButton("aC|n7");
    keyboard.OnButton(&plus);
    EXPECT_EQ(calc.PartialAction(), "+");
    EXPECT_FALSE(LogText().mid(start).contains("ERROR:"));

    QPushButton bare;
    // Without the leading "#KEY" piece the tag is logged as an error, yet its commands still run:
    // the pending 7 + takes 9 and "=" gives 16.
    bare.setProperty("tag", QString("n9|f="));
    keyboard.OnButton(&bare);
    EXPECT_EQ(calc.ResultDouble(), 16);
    EXPECT_TRUE(LogText().mid(start).contains("ERROR: invalid key sequence  n9|f=\r\n"));

    // Not a button, or a tag that is no text: nothing happens.
    QWidget notAButton;
    notAButton.setProperty("tag", QString("n1"));
    keyboard.OnButton(&notAButton);
    QPushButton numberTag;
    // Had either press got through, the finished 16 would have been replaced or extended, so the
    // unchanged result proves that both were ignored.
    numberTag.setProperty("tag", 42);
    keyboard.OnButton(&numberTag);
    EXPECT_EQ(calc.ResultDouble(), 16);
}

TEST_F(KeyboardKeys, DisplayKeysSetTheEngineAndAskForRecolouring)
{
    KeyboardProgrammerControl keyboard;
    keyboard.Initialize(&log, &calc, &update);
    // Changing the base asks for one recolouring. The size key further down changes the engine as
    // well but must leave the count at 1.
    KeyTagged(keyboard, "#KEYbase|base16")->click();
    EXPECT_EQ(calc.DisplaySpecifier(), "base16");
    EXPECT_EQ(update.Count, 1);
    KeyTagged(keyboard, "#KEYformat|1")->click();
    EXPECT_EQ(calc.DisplaySize(), "1");
    EXPECT_EQ(update.Count, 1);

    // The handler is called directly with a handmade key. It takes the second piece as it stands,
    // so "7" is the precision itself and carries no command letter.
    QPushButton precision;
    precision.setProperty("tag", QString("#KEYnum|7"));
    keyboard.OnDisplayPrecisionButton(&precision);
    EXPECT_EQ(calc.DisplayPrecision(), "7");
}

TEST_F(KeyboardKeys, ProgrammableKeyCaptionsFollowTheBindings)
{
    // The last argument is the caption. These two bindings are set before Initialize, so they test
    // the captions read at wiring; the later ones test changes to a live keyboard.
    connection.List.Set("P1", "Pkg", "Add them", "Sum");
    connection.List.Set("P3", "Pkg", "Mean", "Average");
    KeyboardCalculatorControl keyboard;
    keyboard.Initialize(&log, &calc, &update, &connection);

    QPushButton* p1 = KeyTagged(keyboard, "#KEYprog|bP1");
    QPushButton* p2 = KeyTagged(keyboard, "#KEYprog|bP2");
    QPushButton* p3 = KeyTagged(keyboard, "#KEYprog|bP3");
    EXPECT_EQ(p1->text(), "Sum");
    // The short caption "Sum" keeps its size, while the longer "Average" is marked to be scaled to
    // the key's width.
    EXPECT_EQ(p1->property("captionStretch").toString(), "None");
    EXPECT_EQ(p2->text(), "Cal."); // the default binding's label
    EXPECT_EQ(p3->text(), "Average");
    EXPECT_EQ(p3->property("captionStretch").toString(), "Uniform");

    // A later binding shows at once, and a shrinking caption never grows
    // past the measured key font.
    connection.List.Set("P2", "Pkg", "Count", "Count");
    // Nothing is called on the keyboard between Set and this check, so the key has to pick up the
    // change by itself.
    EXPECT_EQ(p2->text(), "Count");
    keyboard.resize(500, 700);
    keyboard.show();
    // Equal sizes are allowed, because a caption that already fits need not shrink; only a scaled
    // caption larger than the plain one is wrong.
    EXPECT_LE(p3->font().pixelSize(), p1->font().pixelSize());

    // Binding lists changed after loading still reach the keys.
    connection.List.Set("P5", "Pkg", "Five", "5th");
    EXPECT_EQ(KeyTagged(keyboard, "#KEYprog|bP5")->text(), "5th");
}

TEST_F(KeyboardKeys, PageWiresItsKeyboardsOnlyOnceLoaded)
{
    KeyboardAdvancedWideFourPanelControl page;
    page.Initialize(&log, &calc, &update, &connection);
    ASSERT_NE(page.Advanced(), nullptr);
    // Initialize only hands the objects to the page. The inner keyboard exists by now but gets its
    // engine when the page loads.
    EXPECT_EQ(page.Advanced()->simpleCalculator, nullptr);
    EXPECT_FALSE(page.IsLoaded());

    QWidget host;
    page.setParent(&host); // added to the page host: loaded
    EXPECT_TRUE(page.IsLoaded());
    EXPECT_EQ(page.Advanced()->simpleCalculator, &calc);
    EXPECT_EQ(page.Calculator()->simpleCalculator, &calc);
    EXPECT_EQ(page.Calculator()->QvButtonList, &connection.List);
    // The host is declared after the page and so is destroyed first, and a QWidget deletes its
    // children. Detaching the page keeps it from being deleted once by the host and again at the
    // end of its own scope.
    page.setParent(nullptr);
}

TEST_F(KeyboardKeys, DisplayFollowsTheEngine)
{
    KeyboardCalculatorFourPanelControl page;
    page.Initialize(&log, &calc, &update, &connection);
    // Clears, enters 12, adds 3 and finishes, so the display must read 15. The page is never shown
    // here: the display follows the engine from Initialize on.
    calc.DoButton("aC|n1|n2|p+|n3|f=");
    EXPECT_EQ(page.uiResult->uiResult()->Text(), "15");
    EXPECT_EQ(page.uiResult->uiTitle()->text(), calc.DisplaySpecifierUI());
    calc.DoButton("a☟");
    EXPECT_EQ(page.uiResult->uiResult()->Rotation(), 180);
    calc.SetErrorMessage("Invalid input");
    EXPECT_EQ(page.uiResult->uiMessage()->text(), "Invalid input");
    // Plain text keeps a message that contains angle brackets from being read as markup.
    EXPECT_EQ(page.uiResult->uiMessage()->textFormat(), Qt::PlainText);
    // The display sits in the top slot, outside the scaled keys.
    EXPECT_EQ(page.uiMain->ItemTop(), page.uiResult);
}
