// Typing on a hardware keyboard reaches the calculator; keys held with
// Ctrl, Alt or Meta are the window's shortcuts or nothing.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "screen_child.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "mainpage_fixture.h"
#include "support/TestDoubles.h"
#include "shell/FocusRing.h"
#include "shell/AppearancePopup.h"
#include "shell/TipPopup.h"

namespace RuvududorTest {
namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};
constexpr auto S = Qt::ShiftModifier;
constexpr auto K = Qt::KeypadModifier;
constexpr auto Ctrl = Qt::ControlModifier;

struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    // The engine's result after the last key of the sequence.
    double value;
};

class KeysTest : public MainPageTest {
protected:
    void Type(MainPage* page, const std::vector<Key>& keys)
    {
        // Keys go where the window's focus is, as typed keys do.
        for (const Key& k : keys) {
            // Looked up again for each key, since the key before may have moved the focus. With no
            // focus, or with the focus in another window, the page itself gets the key.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == page ? focus : page, k.key, k.mods);
        }
    }
    // A text box on the page that holds the keyboard focus, or null where
    // the platform gives it none.
    static QLineEdit* FocusedTextBox(MainPage* page)
    {
        // The page's widget tree owns the box, so it goes away with the page.
        auto* box = new QLineEdit(page->uiAllPages());
        box->show();
        page->activateWindow();
        box->setFocus();
        // Lets the activation and focus events arrive before the focus is checked. Callers skip
        // their text box checks on null, so those checks do not run on every platform.
        QApplication::processEvents();
        return QApplication::focusWidget() == box ? box : nullptr;
    }
};

TEST_F(KeysTest, KeySequencesTable)
{
    // Operators apply in the order typed: 9 - 3 / 2 gives 3, not 7.5, and the number pad case runs
    // 42, 84, 80, 40, 40.5. Parentheses group, as in 2 * (3 + 4) = 14. Cases about ignored keys
    // put digits around them: 1, the ignored keys and 3 must read 13. Shifted number pad digits
    // are sent as the navigation keys PageUp, Insert and End.
    const KeyCase cases[] = {
        {"digits and Enter", {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_Plus, S}, {Qt::Key_3}, {Qt::Key_Return}}, 15},
        {"shift = adds", {{Qt::Key_7}, {Qt::Key_Plus, S}, {Qt::Key_5}, {Qt::Key_Return}}, 12},
        {"shift 8 multiplies, = finishes", {{Qt::Key_7}, {Qt::Key_Asterisk, S}, {Qt::Key_6}, {Qt::Key_Equal}}, 42},
        {"minus and divide keys",
         {{Qt::Key_9}, {Qt::Key_Minus}, {Qt::Key_3}, {Qt::Key_Slash}, {Qt::Key_2}, {Qt::Key_Equal}},
         3},
        {"decimal point",
         {{Qt::Key_1}, {Qt::Key_Period}, {Qt::Key_5}, {Qt::Key_Plus, S}, {Qt::Key_1}, {Qt::Key_Return}},
         2.5},
        {"number pad",
         {{Qt::Key_4, K},
          {Qt::Key_2, K},
          {Qt::Key_Asterisk, K},
          {Qt::Key_2, K},
          {Qt::Key_Minus, K},
          {Qt::Key_4, K},
          {Qt::Key_Slash, K},
          {Qt::Key_2, K},
          {Qt::Key_Plus, K},
          {Qt::Key_Period, K},
          {Qt::Key_5, K},
          {Qt::Key_Enter, K}},
         40.5},
        {"shift 9 and 0 are parentheses",
         {{Qt::Key_2},
          {Qt::Key_Asterisk, S},
          {Qt::Key_ParenLeft, S},
          {Qt::Key_3},
          {Qt::Key_Plus, S},
          {Qt::Key_4},
          {Qt::Key_ParenRight, S},
          {Qt::Key_Return}},
         14},
        {"shifted number pad 9 and 0",
         {{Qt::Key_2},
          {Qt::Key_Asterisk, K},
          {Qt::Key_PageUp, K | S},
          {Qt::Key_1},
          {Qt::Key_Plus, K},
          {Qt::Key_1},
          {Qt::Key_Insert, K | S},
          {Qt::Key_Enter, K}},
         4},
        {"other shifted digits do nothing",
         {{Qt::Key_1}, {Qt::Key_At, S}, {Qt::Key_Exclam, S}, {Qt::Key_End, K | S}, {Qt::Key_3}},
         13},
        {"shift . and shift / do nothing", {{Qt::Key_1}, {Qt::Key_Greater, S}, {Qt::Key_Question, S}, {Qt::Key_5}}, 15},
        {"C clears with or without Shift", {{Qt::Key_5}, {Qt::Key_5}, {Qt::Key_C}, {Qt::Key_8}, {Qt::Key_C, S}}, 0},
        {"+ ( ) * typed without Shift on other layouts",
         {{Qt::Key_2},
          {Qt::Key_Asterisk},
          {Qt::Key_ParenLeft},
          {Qt::Key_1},
          {Qt::Key_Plus},
          {Qt::Key_2},
          {Qt::Key_ParenRight},
          {Qt::Key_Equal}},
         6},
        {"other letters are left alone", {{Qt::Key_6}, {Qt::Key_X}, {Qt::Key_A}, {Qt::Key_7}}, 67},
        {"Backspace removes the last digit", {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_Backspace}}, 12},
        {"Delete clears the entry, not the sum",
         {{Qt::Key_5}, {Qt::Key_Plus, S}, {Qt::Key_4}, {Qt::Key_Delete}, {Qt::Key_2}, {Qt::Key_Return}},
         7},
        {"Escape clears the entry, not the sum",
         {{Qt::Key_5}, {Qt::Key_Plus, S}, {Qt::Key_4}, {Qt::Key_Escape}, {Qt::Key_3}, {Qt::Key_Return}},
         8},
        {"keys held with Ctrl, Alt or Meta are no calculator keys",
         {{Qt::Key_4},
          {Qt::Key_2},
          {Qt::Key_C, Ctrl | S},
          {Qt::Key_5, Qt::AltModifier},
          {Qt::Key_Plus, Qt::MetaModifier},
          {Qt::Key_Backspace, Ctrl},
          {Qt::Key_Escape, Qt::AltModifier},
          {Qt::Key_Return, Ctrl}},
         42},
    };
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    for (const KeyCase& c : cases) {
        // One page serves all cases, so an open operator or parenthesis left by one must be
        // cleared before the next.
        calc->DoClearAll();
        Type(page, c.keys);
        EXPECT_DOUBLE_EQ(calc->ResultDouble(), c.value) << c.name;
    }
}

TEST_F(KeysTest, ShiftLetGoBeforeTheKeyStillCounts)
{
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    calc->DoClearAll();
    // The events are sent by hand here because Type presses and releases the same key, while this
    // test needs the two to differ.
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == page ? focus : page;
    QTest::keyClick(target, Qt::Key_7);
    // Shift down, "+" down, Shift up, then the key comes up as "=".
    QTest::keyPress(target, Qt::Key_Shift);
    QTest::keyPress(target, Qt::Key_Plus, Qt::ShiftModifier);
    QTest::keyRelease(target, Qt::Key_Shift);
    // The release names a different key from the press. Were it acted on as "=", the sum would be
    // cut short; the plus has to count once, from its press, so that 7 + 5 gives 12.
    QTest::keyRelease(target, Qt::Key_Equal);
    QTest::keyClick(target, Qt::Key_5);
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(calc->ResultDouble(), 12.0);
}

TEST_F(KeysTest, ShiftedFiveIsPercent)
{
    MainPage* page = NewPage();
    // A second engine that gets the same steps by direct calls. The page is its parent and deletes
    // it.
    SimpleCalculator* direct = new SimpleCalculator(page);
    for (SimpleCalculator* calc : {page->simpleCalculator(), direct})
        calc->DoClearAll();
    KeysTest::Type(
        page,
        {{Qt::Key_2}, {Qt::Key_0}, {Qt::Key_0}, {Qt::Key_Plus, S}, {Qt::Key_1}, {Qt::Key_0}, {Qt::Key_Percent, S}});
    // Enters 200 + 10 % as the keyboard did. The two results are compared with each other, so the
    // test does not fix what percent means, only that the key reaches the same operation.
    for (const char* k : {"2", "0", "0"})
        direct->DoNumericalButton(k);
    direct->DoPartialButton("+");
    direct->DoNumericalButton("1");
    direct->DoNumericalButton("0");
    direct->DoMonoOp("%");
    EXPECT_EQ(page->simpleCalculator()->ResultDouble(), direct->ResultDouble());
}

TEST_F(KeysTest, TextBoxesKeepTheirKeysButShiftIsTracked)
{
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    calc->DoClearAll();
    // These calls pass key codes straight to the page. As the checks show, 16 sets Shift and 161
    // sets the right Shift.
    page->OnKeyDown(16);
    EXPECT_TRUE(page->isShift());
    // False says the page did not use the key, so it is left to the text box, and the calculator
    // stays at 0.
    EXPECT_FALSE(page->OnKeyUp(49, /*focusIsTextBox=*/true));
    EXPECT_EQ(calc->ResultDouble(), 0.0);
    // The page does not claim this key either, but it still notes that Shift is up. Otherwise a
    // Shift released inside a text box would stay set for the next calculator key.
    EXPECT_FALSE(page->OnKeyUp(16, true));
    EXPECT_FALSE(page->isShift());
    page->OnKeyDown(161);
    EXPECT_TRUE(page->isRightShift());
    page->OnKeyUp(161, true);
    EXPECT_FALSE(page->isShift());

    // A real text box with the focus: its digits stay in the box.
    if (QLineEdit* box = FocusedTextBox(page)) {
        QTest::keyClicks(box, "12");
        EXPECT_EQ(box->text(), "12");
        EXPECT_EQ(calc->ResultDouble(), 0.0);
    }
}

TEST_F(KeysTest, ShortcutsCopyPasteCloseAndOpenTheManual)
{
    // These doubles take the place of the system clipboard and the file opener. They are created
    // before any key is pressed, so the test reads and sets what the shortcuts see.
    platform::RecordingClipboard clipboard;
    platform::RecordingLauncher launcher;
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    calc->DoClearAll();
    Type(page, {{Qt::Key_4}, {Qt::Key_2}, {Qt::Key_C, Ctrl}});
    // C alone clears the calculator, so the surviving 42 shows that Ctrl+C copied and did nothing
    // else.
    EXPECT_EQ(calc->ResultString(), "42");
    EXPECT_EQ(clipboard.Text, "42");
    clipboard.Text = "7";
    Type(page, {{Qt::Key_V, Ctrl}});
    // Pasting replaces the entry: the result is 7, not 427.
    EXPECT_EQ(calc->ResultString(), "7");
    // The pasted 7 works as an operand, 7 + 1 = 8, and Ctrl+Insert copies like Ctrl+C.
    Type(page, {{Qt::Key_Plus, S}, {Qt::Key_1}, {Qt::Key_Return}, {Qt::Key_Insert, Ctrl}});
    EXPECT_EQ(clipboard.Text, "8");
    clipboard.Text = "3";
    Type(page, {{Qt::Key_Insert, S}});
    EXPECT_EQ(calc->ResultString(), "3");

    EXPECT_TRUE(launcher.Files.isEmpty());
    Type(page, {{Qt::Key_F1}});
    // Fatal, because the first entry is read next.
    ASSERT_EQ(launcher.Files.size(), 1);
    EXPECT_TRUE(launcher.Files[0].contains("RuvududorBasicReference")) << launcher.Files[0].toStdString();

    // Copy and paste of a text box stay the box's.
    if (QLineEdit* box = FocusedTextBox(page)) {
        clipboard.Text = "9";
        QTest::keyClick(box, Qt::Key_V, Ctrl);
        QTest::keyClick(box, Qt::Key_C, Ctrl);
        // Had the page taken the paste, the result would be 9; had it taken the copy, the recorded
        // text would be 3.
        EXPECT_EQ(calc->ResultString(), "3");
        EXPECT_EQ(clipboard.Text, "9");
    }

    // Checked first, since a page that was already hidden would pass the closing check for
    // nothing. Closing comes last because the steps above need the page open.
    ASSERT_TRUE(page->isVisible());
    Type(page, {{Qt::Key_Q, Ctrl}});
    EXPECT_FALSE(page->isVisible());
}

TEST_F(KeysTest, EscapeClosesAPopupAndKeepsTheEntry)
{
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    auto* connection = dynamic_cast<DuDuzod::CalculatorConnectionControl*>(page->CalculatorConnection());
    ASSERT_NE(connection, nullptr);
    connection->SetUp();
    // Two popups belong to the page itself and one sits inside the library screen, so Escape has
    // to find a popup at any depth.
    QWidget* popups[] = {page->uiTipPopup(), page->uiAppearancePopup1(),
                         RuvududorTest::Child<QWidget>(connection->LibraryScreen(), "uiCodePopup")};
    for (QWidget* popup : popups) {
        // Without this the digits of each round would be added to the entry left by the last one.
        calc->DoClearAll();
        Type(page, {{Qt::Key_4}, {Qt::Key_5}});
        // A widget is visible only when all its ancestors are, so the whole chain up to the window
        // is shown.
        for (QWidget* w = popup; w; w = w->parentWidget())
            w->show();
        ASSERT_TRUE(popup->isVisible()) << popup->objectName().toStdString();
        Type(page, {{Qt::Key_Escape}});
        EXPECT_FALSE(popup->isVisible()) << popup->objectName().toStdString();
        // Escape also clears the entry when no popup is open, so the kept 45 proves that one press
        // does one thing.
        EXPECT_EQ(calc->ResultString(), "45") << popup->objectName().toStdString();
    }
    Type(page, {{Qt::Key_Escape}}); // no popup: the entry goes
    EXPECT_EQ(calc->ResultDouble(), 0.0);
}

// Tab walks the menu and the keys with a visible frame; Enter presses a
// menu entry, Space a key.
TEST_F(KeysTest, TabReachesTheMenuAndTheKeys)
{
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    calc->DoClearAll();
    page->activateWindow();
    // Focus moves only in an active window, so a platform that never activates one skips the test
    // instead of failing it.
    if (!QTest::qWaitForWindowActive(page))
        GTEST_SKIP() << "no active window on this platform";
    auto* ring = page->findChild<Ruvududor::FocusRing*>();
    ASSERT_NE(ring, nullptr);
    QAbstractButton* menuEntry = page->MenuButton("uiMemoryAlign");
    ASSERT_NE(menuEntry, nullptr);
    QAbstractButton* seven = nullptr;
    QWidget* first = nullptr;
    bool menuReached = false;
    // Stops once both the menu entry and the 7 key have had the focus. The limit of 200 ends the
    // walk if Tab circles without reaching them.
    for (int n = 0; n < 200 && !(menuReached && seven); ++n) {
        Type(page, {{Qt::Key_Tab}});
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (!first)
            first = focus;
        // Holds at every stop of the walk, not just at the two widgets looked for.
        EXPECT_EQ(ring->Target(), focus);
        EXPECT_TRUE(ring->isVisible());
        menuReached = menuReached || focus == menuEntry;
        if (focus->property("tag").toString() == "#KEYnum|n7")
            seven = qobject_cast<QAbstractButton*>(focus);
    }
    EXPECT_TRUE(menuReached);
    ASSERT_NE(seven, nullptr);
    // The walk may have ended on another widget, so the focus is put on the key with the reason a
    // real Tab would give.
    seven->setFocus(Qt::TabFocusReason);
    Type(page, {{Qt::Key_Space}});
    EXPECT_EQ(calc->ResultString(), "7");
    Type(page, {{Qt::Key_Return}}); // on a key Enter stays "="
    // Had Enter pressed the focused key, a second 7 would have been entered; "=" with nothing
    // pending leaves 7.
    EXPECT_EQ(calc->ResultString(), "7");

    QWidget* before = QApplication::focusWidget();
    Type(page, {{Qt::Key_Tab}});
    // Qt reports Shift+Tab as Key_Backtab, so this steps back to where the Tab started.
    Type(page, {{Qt::Key_Backtab, S}});
    EXPECT_EQ(QApplication::focusWidget(), before);

    // A click ends the walk: the frame goes, and Enter is "=" again, not
    // the menu entry that had the focus.
    menuEntry->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(seven, Qt::LeftButton); // after "=": a new entry 7
    EXPECT_FALSE(ring->isVisible());
    EXPECT_NE(QApplication::focusWidget(), menuEntry);
    Type(page, {{Qt::Key_Plus, S}, {Qt::Key_1}, {Qt::Key_Return}});
    EXPECT_EQ(calc->ResultString(), "8");
    // The sum is finished and the screen has not changed, so Enter went to the calculator and not
    // to the menu entry.
    EXPECT_NE(page->SelectMain(), "uiMemoryAlign");

    // The opposite case: with the focus set as by Tab and no click after it, Enter opens the entry
    // and leaves the result at 8.
    menuEntry->setFocus(Qt::TabFocusReason);
    Type(page, {{Qt::Key_Return}});
    EXPECT_EQ(page->SelectMain(), "uiMemoryAlign");
    EXPECT_EQ(calc->ResultString(), "8");
}

TEST_F(KeysTest, TheKeysStayInPlaceWhileAProgramRuns)
{
    MainPage* page = NewPage();
    QWidget* key = nullptr;
    // Several keyboards may carry a key with this tag, so only one that is visible now will do.
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->property("tag").toString() == "#KEYnum|n5")
            key = b;
    ASSERT_NE(key, nullptr);
    // Measured in page coordinates, so a move of any container around the key shows up as well as
    // a change of its size.
    const QRect before(key->mapTo(page, QPoint(0, 0)), key->size());
    // Both showing and hiding the stop control must leave the key where it was.
    for (bool running : {true, false}) {
        page->SetStopProgramVisibility(running ? DuDuzod::Visibility::Visible : DuDuzod::Visibility::Collapsed);
        ASSERT_EQ(page->uiStopProgram()->isVisible(), running);
        // Layout changes are posted, not done at once. Without delivering them first, the
        // comparison would see the old geometry and pass whatever happened.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        EXPECT_EQ(QRect(key->mapTo(page, QPoint(0, 0)), key->size()), before) << "running " << running;
    }
}

} // namespace
} // namespace RuvududorTest
