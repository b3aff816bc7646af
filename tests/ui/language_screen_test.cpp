// The character screen: its buffer's print rules, the key queue, the menu's
// steps, its place in the parent, the INPUT popup and its stored settings;
// and the menu icon's keywords and confirmation.
#include <QPointer>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "duduzod/graphics/GraphicsWidget.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/ui/FixedScreenBuffer.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvScreenControl.h"
#include "duduzod/values/QvColor.h"
#include "platform/ApplicationData.h"
#include "platform/Cancellation.h"

namespace {

using DuDuzod::FixedScreenBuffer;
using DuDuzod::MenuIcon;
using DuDuzod::PrintSpaceType;
using DuDuzod::QvScreenControl;
namespace platform = Ruvududor::platform;
using PST = PrintSpaceType;

// Reads one buffer row without its padding. Spaces at the start are trimmed too, so this can't
// show at which column a text begins, and a blank row gives an empty string.
QString Row(const FixedScreenBuffer& b, int row)
{
    return b.GetAt(row, 0, 80).trimmed();
}

// One starting state, one spacing rule and the cell where the next print must begin.
struct PrintCase {
    const char* name;
    int lastCol; // LastCol before the print (row 0), -1 after a clear
    PST pst;
    int expectRow, expectCol;
};

TEST(ScreenBuffer, ContinuedPrintsStartWhereTheSpacingRuleSays)
{
    const PrintCase cases[] = {
        {"Newline after a clear", -1, PST::Newline, 0, 0},
        {"Tab after a clear", -1, PST::Tab, -1, 0}, // row stays LastRow (-1): the row is held at 0
        {"Tab after col 3", 3, PST::Tab, 0, 16},
        {"Tab after col 15", 15, PST::Tab, 0, 32},
        {"NoSpace continues", 4, PST::NoSpace, 0, 5},
        {"Default starts the row anew", 9, PST::Default, 0, 0},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedScreenBuffer b;
        // Filling columns 0 to lastCol sets the state: lastCol 3 prints four dots. With -1 nothing
        // is printed and the buffer stays as if just cleared.
        if (c.lastCol >= 0)
            b.PrintAt(QString(c.lastCol + 1, QLatin1Char('.')), 0, 0);
        // Row and column -1 mean that no place is given, so the spacing rule picks the start. For
        // a tab after column 15 that is 32, although column 16 is free and a stop itself.
        b.Print(c.pst, QStringLiteral("Z"), -1, -1);
        const int row = c.expectRow < 0 ? 0 : c.expectRow;
        EXPECT_EQ(b.GetAt(row, c.expectCol, 1), QStringLiteral("Z"));
        EXPECT_EQ(b.LastRow, row);
        // The printed text is one character long, so the last column is also the column where it
        // started.
        EXPECT_EQ(b.LastCol, c.expectCol);
    }
}

TEST(ScreenBuffer, NoSpaceJoinsAndWrapsOnlyAtTheStart)
{
    FixedScreenBuffer b;
    b.Print(PST::Newline, QStringLiteral("AB"), -1, -1);
    b.Print(PST::NoSpace, QStringLiteral("C"), -1, -1);
    EXPECT_EQ(Row(b, 0), QStringLiteral("ABC"));

    // 20 columns shown: a continued print after column 24 goes to the next
    // row; columns 20 to 24 stay in the buffer but are not shown.
    FixedScreenBuffer small;
    small.MaxCol = 20;
    small.MaxRow = 10;
    // One print is not broken at the shown width: its 25 characters stay on row 0, in columns 0 to
    // 24. The width counts only when the next print looks for its start.
    small.Print(PST::Newline, QString(25, QLatin1Char('x')), -1, -1);
    small.Print(PST::NoSpace, QStringLiteral("y"), -1, -1);
    EXPECT_EQ(small.GetAt(1, 0, 1), QStringLiteral("y"));
    EXPECT_EQ(small.GetAt(0, 24, 1), QStringLiteral("x"));
    // The text form is cut to the shown width, so 20 of the 25 characters appear.
    EXPECT_EQ(small.ToString().section(QStringLiteral("\r\n"), 0, 0), QString(20, QLatin1Char('x')));
}

TEST(ScreenBuffer, ScrollsAtTheLastShownRowAndAfterASizeSwitch)
{
    FixedScreenBuffer b;
    // The first print after a clear goes to row 0, so these 24 prints fill rows 0 to 23 without
    // scrolling.
    for (int i = 0; i < 24; ++i)
        b.Print(PST::Newline, QString::number(i), -1, -1);
    b.Print(PST::Newline, QStringLiteral("next"), -1, -1);
    // The 25th line pushed everything up by one row: "0" is gone and "1" is at the top.
    EXPECT_EQ(Row(b, 0), QStringLiteral("1"));
    EXPECT_EQ(Row(b, 22), QStringLiteral("23"));
    EXPECT_EQ(Row(b, 23), QStringLiteral("next"));

    // From 80 by 24 to 20 by 10 with LastRow 23: scrolls until the row is 9.
    b.MaxRow = 10;
    b.MaxCol = 20;
    b.Print(PST::Newline, QStringLiteral("small"), -1, -1);
    EXPECT_EQ(b.LastRow, 9);
    EXPECT_EQ(Row(b, 9), QStringLiteral("small"));
    // Each shown row ends in a line break, the last one too, so 10 rows give 10 breaks.
    EXPECT_EQ(b.ToString().count(QStringLiteral("\r\n")), 10);
}

TEST(ScreenBuffer, APrintOfSeveralLinesScrollsForEachLine)
{
    // CR LF counts as one break, an empty line in the middle keeps its row, and a break at the end
    // adds no blank row of its own.
    const struct {
        const char* text;
        int before;                    // lines printed first
        std::vector<const char*> last; // the bottom rows afterwards, the last shown row last
    } rows[] = {
        {"A\nB\nC\nD\nE", 21, {"20", "A", "B", "C", "D", "E"}},
        {"A\r\nB\rC", 24, {"23", "A", "B", "C"}},
        {"A\n\nB", 24, {"23", "A", "", "B"}},
        {"A\n", 24, {"22", "23", "A"}},
    };
    for (const auto& r : rows) {
        FixedScreenBuffer b;
        for (int i = 0; i < r.before; ++i)
            b.Print(PST::Newline, QString::number(i), -1, -1);
        b.Print(PST::Newline, QString::fromUtf8(r.text), -1, -1);
        // The first row to compare. In the first case rows 0 to 20 are filled and five more lines
        // need rows 21 to 25, so the buffer scrolls twice; the six expected rows then start at 24
        // - 6 = 18.
        const int first = b.MaxRow - int(r.last.size());
        for (int i = 0; i < int(r.last.size()); ++i)
            EXPECT_EQ(Row(b, first + i), QString::fromUtf8(r.last[i])) << r.text << " row " << first + i;
    }
    // The next print goes right under the last printed line.
    FixedScreenBuffer b;
    for (int i = 0; i < 24; ++i)
        b.Print(PST::Newline, QString::number(i), -1, -1);
    b.Print(PST::Newline, QStringLiteral("A\nB"), -1, -1);
    b.Print(PST::Newline, QStringLiteral("C"), -1, -1);
    // "A" and "B" ended on rows 22 and 23, and "C" scrolled them up by one more.
    EXPECT_EQ(Row(b, 21), QStringLiteral("A"));
    EXPECT_EQ(Row(b, 22), QStringLiteral("B"));
    EXPECT_EQ(Row(b, 23), QStringLiteral("C"));
}

TEST(ScreenBuffer, PrintsOutsideAndReadBacksOutsideGiveNothing)
{
    FixedScreenBuffer b;
    const QString empty = b.ToString();
    // Includes the smallest int, where careless arithmetic on a row or column would overflow, and
    // places with just one bad coordinate. The buffer's last row is 24, one below the 24 shown, so
    // 25 is the first row outside.
    for (auto [row, col] : {std::pair{30, 0}, {0, -1}, {-2147483648, 5}, {5, -2147483648}, {-1, 3}, {25, 0}}) {
        b.Print(PST::At, QStringLiteral("no"), row, col);
        EXPECT_EQ(b.ToString(), empty) << row << "," << col;
    }
    // A row holds 80 characters, so the last 5 of the 85 have no place in it.
    b.PrintAt(QString(85, QLatin1Char('k')), 2, 0);
    EXPECT_EQ(b.GetAt(2, 0, 99999).size(), 80);
    // A read stops at the end of the row: from column 70 only 10 characters are left, however many
    // are asked for.
    EXPECT_EQ(b.GetAt(2, 70, 99999), QString(10, QLatin1Char('k')));
    EXPECT_EQ(b.GetAt(2, 80, 1), QString());
    EXPECT_EQ(b.GetAt(2, 0, 0), QString());
    EXPECT_EQ(b.GetAt(25, 0, 1), QString());
    // CR LF and CR are line breaks; a break past row 24 ends the print.
    b.PrintAt(QStringLiteral("a\r\nb\rc"), 22, 1);
    // Only the first line starts at the given column 1; the lines after a break start at column 0
    // of the next row.
    EXPECT_EQ(b.GetAt(22, 1, 1) + b.GetAt(23, 0, 1) + b.GetAt(24, 0, 1), QStringLiteral("abc"));
    b.PrintAt(QStringLiteral("z\nlost"), 24, 0);
    // A print at a given place does not scroll. If it did, "lost" would now be on row 24 in place
    // of "z".
    EXPECT_EQ(b.GetAt(24, 0, 1), QStringLiteral("z"));
}

// Gives each test its own empty settings folder, so that stored sizes and places neither come from
// the user's settings nor pass between tests.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Must come before a test makes a screen, because a new screen reads its stored settings.
        platform::ApplicationData::ReloadFrom(root.path());
    }
    platform::ApplicationDataContainer& Roaming() { return platform::ApplicationData::Current().RoamingSettings(); }
    QTemporaryDir root;
};

TEST_F(ScreenTest, ClearLinesOutsideTheBufferStopTheRun)
{
    QvScreenControl screen;
    screen.PrintAt(PST::At, QStringLiteral("keep"), 3, 0);
    EXPECT_THROW(screen.ClearLine(25), DuDuzod::QvRunError);
    EXPECT_THROW(screen.ClearLine(-1), DuDuzod::QvRunError);
    // One end outside the buffer is enough to fail, even though row 0 is valid.
    EXPECT_THROW(screen.ClearLines(0, 30), DuDuzod::QvRunError);
    // Both ends are included, so 3 to 3 clears one row.
    screen.ClearLines(3, 3);
    EXPECT_EQ(screen.GetAt(3, 0, 4), QStringLiteral("    "));
    // The last row becomes the one above the cleared range, so the next line printed goes to row
    // 3.
    EXPECT_EQ(screen.LastRow(), 2);
    screen.ClearLines(5, 4); // nothing when the start lies after the end
}

TEST_F(ScreenTest, KeysQueueTheirNamesOnlyWhenPressedOnTheScreen)
{
    QvScreenControl screen;
    screen.show();
    QTest::keyClick(&screen, Qt::Key_A);
    QTest::keyClick(&screen, Qt::Key_1);
    QTest::keyClick(&screen, Qt::Key_Space);
    QTest::keyClick(&screen, Qt::Key_Return);
    // A release without its press adds nothing. The queue must therefore be empty after the four
    // clicked keys have been read.
    QTest::keyRelease(&screen, Qt::Key_B); // pressed elsewhere
    // Each read takes the oldest name off the queue, and an empty queue gives an empty string
    // without waiting.
    EXPECT_EQ(screen.Inkeys(), QStringLiteral("A"));
    EXPECT_EQ(screen.Inkeys(), QStringLiteral("1"));
    EXPECT_EQ(screen.Inkeys(), QStringLiteral(" "));
    EXPECT_EQ(screen.Inkeys(), QStringLiteral("Enter"));
    EXPECT_EQ(screen.Inkeys(), QString());

    // These are the names programs compare with INKEY$. Some differ from Qt's: Alt is "Menu" and
    // Backspace is "Back". Digits on the keypad have names of their own, while Enter there is the
    // same as Return.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char* name;
    } names[] = {
        {Qt::Key_Left, {}, "Left"},
        {Qt::Key_Escape, {}, "Escape"},
        {Qt::Key_Shift, {}, "Shift"},
        {Qt::Key_Control, {}, "Control"},
        {Qt::Key_Alt, {}, "Menu"},
        {Qt::Key_Backspace, {}, "Back"},
        {Qt::Key_F1, {}, "F1"},
        {Qt::Key_F12, {}, "F12"},
        {Qt::Key_5, Qt::KeypadModifier, "NumberPad5"},
        {Qt::Key_0, Qt::KeypadModifier, "NumberPad0"},
        {Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
        {Qt::Key_Z, {}, "Z"},
    };
    for (const auto& n : names)
        EXPECT_EQ(QvScreenControl::KeyName(n.key, n.mods), QString::fromLatin1(n.name)) << n.name;
    // A key without a name of its own falls back to Qt's text for it.
    EXPECT_EQ(QvScreenControl::KeyName(Qt::Key_Question, {}), QKeySequence(Qt::Key_Question).toString());
}

TEST_F(ScreenTest, SizeAndFontStepsHoldTheirLimitsAndAreSaved)
{
    QvScreenControl screen;
    EXPECT_EQ(screen.CurrentScreen().ScreenType, DuDuzod::ScreenType::LARGE);
    screen.OnScreenSize(QStringLiteral("1"));
    EXPECT_EQ(screen.NCols(), 80); // held at the largest
    // Index 0 is 20 columns and index 1 is 40, so the single step of "-1" can't bring 80 down to
    // 20. At least one of the other two tags steps down as well.
    for (const char* tag : {"-1", "not a number", "0"})
        screen.OnScreenSize(QString::fromLatin1(tag));
    EXPECT_EQ(screen.NCols(), 20);
    EXPECT_EQ(screen.NRows(), 10);
    // The buffer has to follow the size, since it scrolls and wraps by its own limits.
    EXPECT_EQ(screen.ScreenBuffer.MaxCol, 20);
    EXPECT_EQ(*Roaming().Integer(QStringLiteral("ScreenTypeIndex")), 0);
    EXPECT_EQ(screen.SizeLabel(), QStringLiteral("10x20 (%1)").arg(screen.ScreenFontSize()));

    // 40 steps of -2 go far past the lower limit, and both fonts stop at 6.
    for (int i = 0; i < 40; ++i)
        screen.OnFontSize(QStringLiteral("-2"));
    EXPECT_EQ(screen.ConsoleFontSize(), 6);
    EXPECT_EQ(screen.ScreenFontSize(), 6);
    // 40 steps of 3 add up to 120, more than either range. Console and screen stop at different
    // limits, 40 and 80, though one step moves both.
    for (int i = 0; i < 40; ++i)
        screen.OnFontSize(QStringLiteral("3"));
    EXPECT_EQ(screen.ConsoleFontSize(), 40);
    EXPECT_EQ(screen.ScreenFontSize(), 80);
    screen.OnFontSize(QStringLiteral("x")); // no change, still saved
    EXPECT_EQ(*Roaming().Number(QStringLiteral("ScreenFontSize")), 80);

    screen.OnConsoleToggle();
    EXPECT_FALSE(screen.ConsoleVisible());
    // A stored 1 means that the console is hidden, not that it is shown.
    EXPECT_EQ(*Roaming().Integer(QStringLiteral("ConsoleVisibility")), 1);
}

TEST_F(ScreenTest, SettingsAreReadGroupByGroupAndWrongTypesAreSkipped)
{
    struct Case {
        const char* name;
        std::function<void(platform::ApplicationDataContainer&)> store;
        int cols;
        QPointF margin;
        double screenFont;
        bool console;
    };
    // Made while nothing is stored, so its margin and font size are the defaults that the cases
    // below fall back to.
    QvScreenControl defaults;
    const QPointF m0 = defaults.Margin();
    const double f0 = defaults.ScreenFontSize();
    const Case cases[] = {
        {"all typed right",
         [](auto& s) {
             // Index 1 is the 40 column size. The last value stored here, a visibility of 1, hides
             // the console.
             s.SetInteger("ScreenTypeIndex", 1);
             s.SetNumber("ScreenMarginX", 33);
             s.SetNumber("ScreenMarginY", 44);
             s.SetNumber("ScreenFontSize", 20);
             s.SetNumber("ConsoleFontSize", 9);
             s.SetInteger("ConsoleVisibility", 1);
         },
         40,
         {33, 44},
         20,
         false},
        {"index out of range, a margin without its companion",
         [](auto& s) {
             s.SetInteger("ScreenTypeIndex", 7);
             // A margin counts only when both halves are there, so X alone leaves the default
             // place. The two font sizes are both present and are used, although the index is out
             // of range.
             s.SetNumber("ScreenMarginX", 33);
             s.SetNumber("ScreenFontSize", 20);
             s.SetNumber("ConsoleFontSize", 9);
         },
         80, m0, 20, true},
        {"wrong types",
         [](auto& s) {
             // A number stored as text is not converted, so the index is skipped and the screen
             // keeps its 80 columns.
             s.SetText("ScreenTypeIndex", "1");
             s.SetText("ScreenMarginX", "3");
             s.SetNumber("ScreenMarginY", 4);
             // An integer does not pass for a number here, so the font size stays at its default
             // and does not become 20.
             s.SetInteger("ScreenFontSize", 20);
             s.SetNumber("ConsoleFontSize", 9);
             s.SetText("ConsoleVisibility", "1");
         },
         80, m0, f0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a value stored by the case before would fill in for one that this case
        // leaves out on purpose.
        Roaming().Clear();
        c.store(Roaming());
        // Made after the values are stored, because they are read when the screen is constructed.
        QvScreenControl screen;
        EXPECT_EQ(screen.NCols(), c.cols);
        EXPECT_EQ(screen.Margin(), c.margin);
        EXPECT_EQ(screen.ScreenFontSize(), c.screenFont);
        EXPECT_EQ(screen.ConsoleVisible(), c.console);
    }
}

TEST_F(ScreenTest, MoveOnScreenKeepsTheScreenInsideItsParent)
{
    QWidget parent;
    parent.resize(2000, 1500);
    auto* screen = new QvScreenControl(&parent);
    parent.show();
    screen->show();
    // Measured from the shown screen, so the cases below hold for whatever size the fonts give it.
    const double w = screen->width(), h = screen->height();
    const double W = 2000, H = 1500;
    const struct {
        QPointF before;
        double pw, ph;
        QPointF after;
    } cases[] = {
        {{W - w + 100, 10}, W, H, {W - w, 10}}, // past the right edge: back to the rightmost fit
        {{10, H - h + 100}, W, H, {10, H - h}}, // past the bottom
        {{40 - w, 20}, W, H, {0, 0}},           // right edge under 50: back to the corner
        {{100, 100}, W, H, {100, 100}},         // inside: unchanged
        {{100, 100}, 0, H, {100, 100}},         // no parent size: nothing
        {{100, 100}, w / 2, h / 2, {0, 0}},     // parent smaller than the screen
    };
    for (const auto& c : cases) {
        screen->SetMargin(c.before);
        // Works on the margin just set. The corner cases reset both coordinates: a left edge at 40
        // - w puts the right edge at 40, and y goes from 20 to 0 as well.
        screen->MoveOnScreen(c.pw, c.ph);
        EXPECT_EQ(screen->Margin(), c.after) << c.before.x() << "," << c.before.y();
    }
    screen->hide();
    // This place lies wholly outside the parent, so an open screen would be moved back from it.
    screen->SetMargin({W, 10});
    screen->MoveOnScreen(W, H);
    EXPECT_EQ(screen->Margin(), QPointF(W, 10)); // a closed screen keeps its place
}

TEST_F(ScreenTest, InputPopupEndsOnOkOnATypedLineBreakOrOnCancel)
{
    QWidget window;
    window.resize(600, 400);
    auto* screen = new QvScreenControl(&window);
    window.show();
    platform::CancellationTokenSource never;

    // The timers are set before the call because GetInputAsync returns only when the popup ends.
    // They fire while it waits: first the typing, then the click.
    QTimer::singleShot(10, [&] { screen->InputBox()->insertPlainText(QStringLiteral(" more")); });
    QTimer::singleShot(30, [&] { screen->InputPopup()->findChild<QPushButton*>()->click(); });
    // The given default stands in the box and the typed text goes after it, so "15" and " more"
    // come back joined.
    EXPECT_EQ(screen->GetInputAsync(never.Token(), QStringLiteral("Rate?"), QStringLiteral("15")),
              QStringLiteral("15 more"));

    // The line break ends the input without a click on OK. The break and the spaces before it are
    // not part of the answer.
    QTimer::singleShot(10, [&] { screen->InputBox()->insertPlainText(QStringLiteral("20  \n")); });
    EXPECT_EQ(screen->GetInputAsync(never.Token(), QStringLiteral("Rate?"), QString()), QStringLiteral("20"));

    platform::CancellationTokenSource cancel;
    QTimer::singleShot(10, [&] { screen->InputBox()->insertPlainText(QStringLiteral("7")); });
    // Cancelling ends the wait but still returns what is in the box: the default "1" with the
    // typed "7" after it.
    QTimer::singleShot(30, [&] { cancel.Cancel(); });
    EXPECT_EQ(screen->GetInputAsync(cancel.Token(), QStringLiteral("<b>x</b>"), QStringLiteral("1")),
              QStringLiteral("17"));
    EXPECT_EQ(screen->InputPopup(), nullptr);
}

TEST_F(ScreenTest, ConsoleKeepsItsLastLinesAndClsEmptiesEverything)
{
    QvScreenControl screen;
    for (int i = 0; i < QvScreenControl::ConsoleLineLimit + 5; ++i)
        screen.Console(QString::number(i));
    const QStringList lines = screen.ConsoleText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), QvScreenControl::ConsoleLineLimit);
    EXPECT_EQ(lines.last(), QString::number(QvScreenControl::ConsoleLineLimit + 4));
    screen.PrintAt(PST::At, QStringLiteral("x"), 0, 0);
    screen.ClsAsync(DuDuzod::QvColor(2), DuDuzod::QvColor(7), DuDuzod::ClearType::Cls);
    EXPECT_EQ(screen.ConsoleText(), QString());
    // A cleared cell reads as a space, not as an empty string.
    EXPECT_EQ(screen.GetAt(0, 0, 1), QStringLiteral(" "));
    EXPECT_EQ(screen.GetBackground(), DuDuzod::QvColor(2));
    // PAPER recolours only.
    screen.PrintAt(PST::At, QStringLiteral("y"), 0, 0);
    // A default colour means that none is given, so the foreground set by the CLS before must
    // stay.
    screen.ClsAsync(DuDuzod::QvColor(4), DuDuzod::QvColor(), DuDuzod::ClearType::Paper);
    EXPECT_EQ(screen.GetAt(0, 0, 1), QStringLiteral("y"));
    EXPECT_EQ(screen.GetForeground(), DuDuzod::QvColor(7));
}

TEST_F(ScreenTest, GraphicsWindowsTakeThePointer)
{
    QvScreenControl screen;
    screen.resize(700, 600);
    screen.show();
    DuDuzod::GraphicsWindowParts parts = DuDuzod::Graphics::MakeGraphicsWindow(std::nullopt, std::nullopt);
    screen.AddGraphics(parts.Graphics, parts.Widget);
    QWidget* window = parts.Widget;
    // A point 20 pixels inside the graphics window, in the screen's coordinates, where both
    // childAt calls look.
    const QPoint inside = window->mapTo(&screen, QPoint(20, 20));
    QWidget* hit = screen.childAt(inside);
    ASSERT_NE(hit, nullptr);
    // The hit may be a child of the graphics window, which serves as well as the window itself.
    EXPECT_TRUE(hit == window || window->isAncestorOf(hit));

    // CLS takes the window off the screen at once, before any wait lets the event loop turn.
    QPointer<QWidget> kept = window;
    screen.ClsAsync(DuDuzod::QvColor(), DuDuzod::QvColor(), DuDuzod::ClearType::Cls);
    // The window is hidden at once but not yet deleted, so the pointer must still be set before
    // the next lines use it.
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->isVisible());
    QWidget* after = screen.childAt(inside);
    EXPECT_FALSE(after == kept || (after && kept->isAncestorOf(after)));
}

TEST(MenuIconKeywords, GlyphsFactorsAndTheUnknownMark)
{
    MenuIcon icon;
    EXPECT_EQ(icon.MenuText(), QStringLiteral("!!"));
    EXPECT_EQ(icon.IconFontSize(), 35);
    // Keywords are matched exactly, so a lower-case one counts as unknown and shows the mark for
    // that.
    icon.SetMenuTextEZ(QStringLiteral("edit")); // case counts
    EXPECT_EQ(icon.MenuText(), QStringLiteral("!YYY!"));
    EXPECT_EQ(MenuIcon::GlyphOf(QStringLiteral("S+")), MenuIcon::GlyphOf(QStringLiteral("+")));
    EXPECT_EQ(MenuIcon::GlyphOf(QString()), QStringLiteral("!YYY!"));
    EXPECT_EQ(MenuIcon::GlyphOf(QStringLiteral("STOP")), QStringLiteral("\u2755"));
    // This character lies above U+FFFF and takes two QChars, so it is built from UCS-4. The one
    // for STOP fits in a single QChar.
    EXPECT_EQ(MenuIcon::GlyphOf(QStringLiteral("FLAGS")), QString::fromUcs4(U"\U0001F38C"));
    icon.SetMenuTextEZ(QStringLiteral("oldABCD"));
    EXPECT_DOUBLE_EQ(icon.IconFontSize(), 35 / 1.8); // divided once
    EXPECT_EQ(icon.uiButton()->text(), icon.MenuText());
}

TEST(MenuIconConfirm, OnlyATappedYesConfirms)
{
    QWidget window;
    auto* icon = new MenuIcon(&window);
    window.show();
    // Without a question the answer is no, so a caller must set the text before it can get a yes.
    EXPECT_FALSE(icon->DoConfirmAsync()); // no question, no flyout
    EXPECT_EQ(icon->Flyout(), nullptr);

    icon->SetConfirmText(QStringLiteral("Delete the package?"));
    // Set before the call, because DoConfirmAsync waits for the flyout. The button is looked up
    // when the timer fires, when the flyout is already open.
    QTimer::singleShot(20, [icon] { icon->FlyoutYesButton()->click(); });
    EXPECT_TRUE(icon->DoConfirmAsync());
    QTimer::singleShot(20, [icon] { icon->Flyout()->hide(); }); // dismissed
    // The yes from the call before must not carry over: each question needs its own tap.
    EXPECT_FALSE(icon->DoConfirmAsync());
    EXPECT_FALSE(icon->FlyoutShowing());
}

} // namespace
