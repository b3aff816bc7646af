// Typing on a hardware keyboard reaches the calculator.
#include <QLineEdit>
#include <QTest>

#include "mainpage_fixture.h"

namespace RuvududorTest {
namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};
constexpr auto S = Qt::ShiftModifier;
constexpr auto K = Qt::KeypadModifier;

struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    double value;
};

class KeysTest : public MainPageTest {
protected:
    void Type(MainPage* page, const std::vector<Key>& keys)
    {
        // Keys go where the window's focus is, as typed keys do.
        for (const Key& k : keys) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == page ? focus : page, k.key, k.mods);
        }
    }
};

TEST_F(KeysTest, KeySequencesTable)
{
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
    };
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    for (const KeyCase& c : cases) {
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
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == page ? focus : page;
    QTest::keyClick(target, Qt::Key_7);
    // Shift down, "+" down, Shift up, then the key comes up as "=".
    QTest::keyPress(target, Qt::Key_Shift);
    QTest::keyPress(target, Qt::Key_Plus, Qt::ShiftModifier);
    QTest::keyRelease(target, Qt::Key_Shift);
    QTest::keyRelease(target, Qt::Key_Equal);
    QTest::keyClick(target, Qt::Key_5);
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(calc->ResultDouble(), 12.0);
}

TEST_F(KeysTest, ShiftedFiveIsPercent)
{
    MainPage* page = NewPage();
    SimpleCalculator* direct = new SimpleCalculator(page);
    for (SimpleCalculator* calc : {page->simpleCalculator(), direct})
        calc->DoClearAll();
    KeysTest::Type(
        page,
        {{Qt::Key_2}, {Qt::Key_0}, {Qt::Key_0}, {Qt::Key_Plus, S}, {Qt::Key_1}, {Qt::Key_0}, {Qt::Key_Percent, S}});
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
    page->OnKeyDown(16);
    EXPECT_TRUE(page->isShift());
    EXPECT_FALSE(page->OnKeyUp(49, /*focusIsTextBox=*/true));
    EXPECT_EQ(calc->ResultDouble(), 0.0);
    EXPECT_FALSE(page->OnKeyUp(16, true));
    EXPECT_FALSE(page->isShift());
    page->OnKeyDown(161);
    EXPECT_TRUE(page->isRightShift());
    page->OnKeyUp(161, true);
    EXPECT_FALSE(page->isShift());

    // A real text box with the focus: its digits stay in the box.
    auto* box = new QLineEdit(page->uiAllPages());
    box->show();
    page->activateWindow();
    box->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() == box) {
        QTest::keyClicks(box, "12");
        EXPECT_EQ(box->text(), "12");
        EXPECT_EQ(calc->ResultDouble(), 0.0);
    }
}

} // namespace
} // namespace RuvududorTest
