// One editor row: its keys, its drawn lines and where a click puts the caret.
#include "editor_fixture.h"

using namespace editor_test;

namespace {
// Two UTF-16 units, so in "a" + Smile + "b" the pair lies between positions 1 and 3, and position
// 2 would split it.
const QString Smile = QStringLiteral("\U0001F600");

// One row of the key table: the text, the selection to start from, the keys pressed in order, and
// the text and selection expected afterwards. Positions count UTF-16 units, and equal start and
// end mean a plain caret.
struct RowCase {
    const char* name;
    QString text;
    int start, end;
    std::vector<Key> keys;
    QString expectText;
    int expectStart, expectEnd;
};
} // namespace

class EditorRow : public EditorTest {};

TEST_F(EditorRow, KeyTable)
{
    // Shifted arrows move one end and keep the anchor: from 5, two to the right give 5..7, and
    // three back to the left pass the anchor and give 4..5, with the smaller position stored as
    // the start. A plain arrow on 3..6 collapses it, Left to 3 and Right to 6. Ctrl with an arrow
    // crosses one run, either a word (0 to 5 in "PRINT abc+1") or blanks (5 to 8). Ctrl+[ adds
    // four blanks; Ctrl+] removes four, leaves a row with three as it is, and stops the caret at
    // 0.
    const RowCase cases[] = {
        {"backspace after a pair", "a" + Smile + "b", 3, 3, {K(Qt::Key_Backspace)}, "ab", 1, 1},
        {"delete before a pair", "a" + Smile + "b", 1, 1, {K(Qt::Key_Delete)}, "ab", 1, 1},
        {"right over a pair", "a" + Smile + "b", 1, 1, {K(Qt::Key_Right)}, "a" + Smile + "b", 3, 3},
        {"left over a pair", "a" + Smile + "b", 3, 3, {K(Qt::Key_Left)}, "a" + Smile + "b", 1, 1},
        {"shift right twice", "abcdefgh", 5, 5, {Shift(Qt::Key_Right), Shift(Qt::Key_Right)}, "abcdefgh", 5, 7},
        {"then shift left",
         "abcdefgh",
         5,
         5,
         {Shift(Qt::Key_Right), Shift(Qt::Key_Right), Shift(Qt::Key_Left)},
         "abcdefgh",
         5,
         6},
        {"back to the anchor",
         "abcdefgh",
         5,
         5,
         {Shift(Qt::Key_Right), Shift(Qt::Key_Right), Shift(Qt::Key_Left), Shift(Qt::Key_Left)},
         "abcdefgh",
         5,
         5},
        {"past the anchor",
         "abcdefgh",
         5,
         5,
         {Shift(Qt::Key_Right), Shift(Qt::Key_Right), Shift(Qt::Key_Left), Shift(Qt::Key_Left), Shift(Qt::Key_Left)},
         "abcdefgh",
         4,
         5},
        {"shift end", "abcdef", 2, 2, {Shift(Qt::Key_End)}, "abcdef", 2, 6},
        {"shift home", "abcdef", 2, 4, {Shift(Qt::Key_Home)}, "abcdef", 0, 4},
        {"outdent", "    ab", 2, 2, {Ctrl(Qt::Key_BracketRight)}, "ab", 0, 0},
        {"three blanks stay", "   ab", 2, 2, {Ctrl(Qt::Key_BracketRight)}, "   ab", 2, 2},
        {"indent empty", "", 0, 0, {Ctrl(Qt::Key_BracketLeft)}, "    ", 4, 4},
        {"select all then type", "PRINT 1", 3, 3, {Ctrl(Qt::Key_A), Type("x")}, "x", 1, 1},
        {"home with selection", "abcdefgh", 3, 6, {K(Qt::Key_Home)}, "abcdefgh", 0, 0},
        {"left with selection", "abcdefgh", 3, 6, {K(Qt::Key_Left)}, "abcdefgh", 3, 3},
        {"right with selection", "abcdefgh", 3, 6, {K(Qt::Key_Right)}, "abcdefgh", 6, 6},
        {"end", "abcdefgh", 3, 3, {K(Qt::Key_End)}, "abcdefgh", 8, 8},
        {"ctrl right over a word", "PRINT abc+1", 0, 0, {Ctrl(Qt::Key_Right)}, "PRINT abc+1", 5, 5},
        {"ctrl right over blanks", "PRINT   abc", 5, 5, {Ctrl(Qt::Key_Right)}, "PRINT   abc", 8, 8},
        {"ctrl left over a word", "PRINT abc", 9, 9, {Ctrl(Qt::Key_Left)}, "PRINT abc", 6, 6},
        {"ctrl left at the start", "abc", 0, 0, {Ctrl(Qt::Key_Left)}, "abc", 0, 0},
        {"ctrl right at the end", "abc", 3, 3, {Ctrl(Qt::Key_Right)}, "abc", 3, 3},
        {"ctrl shift right", "PRINT abc", 0, 0, {{Qt::Key_Right, true, true, {}}}, "PRINT abc", 0, 5},
        {"typing replaces the selection", "abcdef", 1, 4, {Type("XY")}, "aXYef", 3, 3},
        {"backspace deletes the selection", "abcdef", 1, 4, {K(Qt::Key_Backspace)}, "aef", 1, 1},
        {"space and page keys do nothing", "ab", 1, 1, {K(Qt::Key_Space), K(Qt::Key_PageDown)}, "ab", 1, 1},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.SetText(c.text + "\n");
        if (editor.ProgramLines.isEmpty())
            editor.SetText(QStringLiteral("\n"));
        Put(0, c.start, c.end);
        for (const Key& k : c.keys)
            Press(k);
        // An ASSERT leaves the test at once, which is needed here because the checks below
        // dereference the pointer.
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->Text(), c.expectText);
        EXPECT_EQ(Current()->storedSelection.StartCaretPosition, c.expectStart);
        EXPECT_EQ(Current()->storedSelection.EndCaretPosition, c.expectEnd);
    }
}

TEST_F(EditorRow, WholeCharacters)
{
    // Each is one character on screen, made of several UTF-16 units.
    const QString characters[] = {
        QStringLiteral("\U0001F680"),                 // an emoji (a surrogate pair)
        QStringLiteral("\U0001F1E9\U0001F1EA"),       // a flag: two regional indicators
        QStringLiteral("\U0001F6A9"),                 // the flag a code flag uses
        QStringLiteral("e\u0301\u0323"),              // a letter with two combining marks
        QStringLiteral("\U0001F44D\U0001F3FD"),       // an emoji with a skin-tone modifier
        QStringLiteral("\U0001F469\u200D\U0001F4BB"), // a joined emoji sequence
        QStringLiteral("\U00020B9F"),                 // a CJK character outside the BMP
        QStringLiteral("\u6F22"),                     // a CJK character of one unit
    };
    for (const QString& x : characters) {
        SCOPED_TRACE(x.toStdString());
        // The length differs per character, for example 2 for the rocket, 4 for the flag, 5 for
        // the joined sequence and 1 for U+6F22, so the expected positions are worked out from n.
        const int n = int(x.size());
        const QString text = "a" + x + "b";
        // An end of -1 places a caret without a selection. An expectStart of -1 leaves the exact
        // stop open and asks for nothing more than a character boundary beyond 1.
        struct Step {
            const char* name;
            int start, end;
            std::vector<Key> keys;
            QString expectText;
            int expectStart, expectEnd;
        };
        // Positions inside a character are moved to its edges: a caret or a selection start goes
        // back, a selection end goes forward. With the flag, n is 4, so 1 + n / 2 = 3 lies inside
        // and the caret ends at 1; a selection 0..2 grows to 0..5. With n = 1 there is no inside,
        // so the formula gives 2, right after the character, and the caret stays there.
        const Step steps[] = {
            {"backspace after it", 1 + n, -1, {K(Qt::Key_Backspace)}, "ab", 1, 1},
            {"delete before it", 1, -1, {K(Qt::Key_Delete)}, "ab", 1, 1},
            {"right over it", 1, -1, {K(Qt::Key_Right)}, text, 1 + n, 1 + n},
            {"left over it", 1 + n, -1, {K(Qt::Key_Left)}, text, 1, 1},
            {"shift right takes it whole", 1, -1, {Shift(Qt::Key_Right)}, text, 1, 1 + n},
            {"shift left takes it whole", 1 + n, -1, {Shift(Qt::Key_Left)}, text, 1, 1 + n},
            {"a caret inside goes before it", 1 + n / 2 + (n > 1 ? 0 : 1), -1, {}, text, n > 1 ? 1 : 2, n > 1 ? 1 : 2},
            {"typing inside types before it",
             2,
             -1,
             {Type("x")},
             n > 1 ? "ax" + x + "b" : "a" + x + "xb",
             n > 1 ? 2 : 3,
             n > 1 ? 2 : 3},
            {"a selection into it takes it whole", 0, 2, {}, text, 0, n > 1 ? 1 + n : 2},
            {"ctrl right goes past it", 1, -1, {Ctrl(Qt::Key_Right)}, text, -1, -1},
        };
        for (const Step& st : steps) {
            SCOPED_TRACE(st.name);
            editor.SetText(text + "\n");
            Put(0, st.start, st.end);
            for (const Key& k : st.keys)
                Press(k);
            ASSERT_NE(Current(), nullptr);
            EXPECT_EQ(Current()->Text(), st.expectText);
            const CoreTextRange at = Current()->storedSelection;
            // Ctrl+Right lands here: wherever it stops, it must have left position 1 and must not
            // stand in the middle of a character.
            if (st.expectStart < 0) {
                EXPECT_TRUE(Graphemes::IsBoundary(Current()->Text(), at.StartCaretPosition));
                EXPECT_GT(at.StartCaretPosition, 1);
            } else {
                EXPECT_EQ(at.StartCaretPosition, st.expectStart);
                EXPECT_EQ(at.EndCaretPosition, st.expectEnd);
            }
        }

        // A click anywhere on the character puts the caret before it (or after, past its end).
        LanguageEditorLine line;
        // Ten pixels per UTF-16 unit makes the result independent of fonts: "a" covers 0 to 10 and
        // the character covers the next 10 * n.
        line.WidthFunction = [](const QString& t) { return 10.0 * t.size(); };
        line.AddToLeft(Inline{false, text, {}});
        // Clicks at the middle of each unit. For n = 4 these are 15, 25, 35 and 45, and they all
        // give 1, since the units after the first are no place for a caret.
        for (int unit = 0; unit < n; ++unit)
            EXPECT_EQ(line.MeasureClick(10.0 + 10 * unit + 5), 1) << unit;
        // For n = 4 this is a click at 51, just inside "b", which gives 5.
        EXPECT_EQ(line.MeasureClick(10.0 + 10 * n + 1), 1 + n);
    }
}

TEST_F(EditorRow, NoEditLeavesHalfACharacter)
{
    // The two halves of U+1F680. Neither is valid text alone, so a row must not be left holding
    // one without the other.
    const QChar high(0xD83D), low(0xDE80);
    editor.SetText(QStringLiteral("PRINT \"\" \n"));
    // Position 7 lies between the two quotes, so the typed character ends up inside the string.
    Put(0, 7);
    // A character typed as its two halves arrives whole.
    Press(Type(QString(high)));
    // The second half completes the pair at 7 and 8, which moves the caret to 9.
    Press(Type(QString(low)));
    EXPECT_EQ(Current()->Text(), QStringLiteral("PRINT \"\U0001F680\" "));
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{9, 9}));
    // A lone half from the clipboard or an input method becomes U+FFFD.
    QGuiApplication::clipboard()->setText(QString(low) + "x");
    Press(Ctrl(Qt::Key_V));
    // Hands the row a lone high half for the empty range at its start, with the caret asked for
    // behind it.
    Current()->EditContext_TextUpdating({0, 0}, QString(high), {1, 1});
    const QString text = Current()->Text();
    // Walks the row by pairs: a high half must be followed by a low one, and the extra step skips
    // that low half so that it is not mistaken for a lone one.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            // Stops before the next line would read past the end of the string.
            ASSERT_LT(i + 1, text.size());
            EXPECT_TRUE(text.at(i + 1).isLowSurrogate());
            ++i;
        } else {
            EXPECT_FALSE(text.at(i).isLowSurrogate()) << i;
        }
    }
    // One from the pasted low half and one from the input method's high half; the "x" pasted along
    // with the first is untouched.
    EXPECT_EQ(text.count(QChar::ReplacementCharacter), 2);
}

TEST_F(EditorRow, CopyCutPasteInARow)
{
    editor.SetText(QStringLiteral("PRINT abc\n"));
    Put(0, 6, 9);
    Press(Ctrl(Qt::Key_C));
    EXPECT_EQ(Clipboard(), QStringLiteral("abc"));
    // Copying left the selection in place, so the cut takes the same "abc".
    Press(Ctrl(Qt::Key_X));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("PRINT ")});
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    Press(Ctrl(Qt::Key_V));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("PRINT xyz")});
    // The cut left the caret at 6, and three pasted characters move it to 9.
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{9, 9}));
}

TEST_F(EditorRow, LinesAreCutAtTheSelection)
{
    editor.SetText(QStringLiteral("PRINT abc  \nx\n"));
    // Row 1 does not act as focused: one left part, no caret.
    LanguageEditorStatement* other = editor.RowControl(Row(1).get());
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->uiBorderPanel.size(), 1);
    EXPECT_FALSE(other->uiBorderPanel[0].CaretText);
    EXPECT_TRUE(other->uiBorderPanel[0].uiSelection.isEmpty());
    EXPECT_TRUE(other->uiBorderPanel[0].uiRight.isEmpty());

    Put(0, 7, 8); // inside "abc"
    // Position 7..8 is the "b" of "abc", so a single word is cut into three inlines spread over
    // the left, selected and right parts.
    const LanguageEditorLine& line = Current()->uiBorderPanel.at(0);
    ASSERT_EQ(line.uiSelection.size(), 1);
    EXPECT_EQ(line.uiSelection[0].Text, QStringLiteral("b"));
    EXPECT_EQ(line.uiLeft.last().Text, QStringLiteral("a"));
    EXPECT_EQ(line.uiRight.first().Text, QStringLiteral("c"));
    // Both pieces of the cut word must keep the word's colour, or selecting text would recolour
    // its neighbours.
    EXPECT_EQ(line.uiLeft.last().Foreground, line.uiRight.first().Foreground);
    // Trailing blanks keep their width when drawn; the row text does not change.
    EXPECT_TRUE(line.uiRight.last().Text.endsWith(QChar(0x0332)));
    // The mark that keeps the width exists in the drawn inlines alone: both the line's Text() and
    // the stored statement must give back two plain blanks.
    EXPECT_EQ(line.Text(), QStringLiteral("PRINT abc  "));
    EXPECT_EQ(Row(0)->AsSimpleText(), QStringLiteral("PRINT abc  "));
}

TEST_F(EditorRow, OnlyTheCaretLineShowsTheCaret)
{
    editor.SetText(QStringLiteral("PRINT 1 \u21B2\nPRINT 2\n"));
    ASSERT_EQ(Rows().size(), 1);
    // The first line takes positions 0 to 9, with U+21B2 at 8 and the line feed at 9. Position 12
    // is therefore the third place on the second line, while 2 below is on the first.
    Put(0, 12);
    const auto& lines = Current()->uiBorderPanel;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].CaretText);
    EXPECT_TRUE(lines[1].CaretText);
    EXPECT_EQ(Current()->LineWithCaret(), 1);
    Put(0, 2);
    EXPECT_TRUE(Current()->uiBorderPanel[0].CaretText);
    EXPECT_FALSE(Current()->uiBorderPanel[1].CaretText);
}

TEST_F(EditorRow, MeasureClick)
{
    auto tenEach = [](const QString& t) { return 10.0 * t.size(); };
    LanguageEditorLine one;
    one.WidthFunction = tenEach;
    one.AddToLeft(Inline{false, QStringLiteral("A"), {}});
    // The "A" is ten pixels wide and the caret moves behind it from 4.0 on, so the clicks sit on
    // both sides of that point.
    EXPECT_EQ(one.MeasureClick(3.9), 0);
    EXPECT_EQ(one.MeasureClick(4.0), 1);

    LanguageEditorLine four;
    four.WidthFunction = tenEach;
    four.AddToLeft(Inline{false, QStringLiteral("ab"), {}});
    // Text split over the left and right parts is measured as one run, with "cd" starting at 20.
    four.AddToRight(Inline{false, QStringLiteral("cd"), {}});
    EXPECT_EQ(four.MeasureClick(0), 0);
    // 25 falls on "c", which covers 20 to 30, so the caret goes before it at 2; 39.9 is still on
    // "d" and gives 3.
    EXPECT_EQ(four.MeasureClick(25), 2);
    EXPECT_EQ(four.MeasureClick(39.9), 3);
    EXPECT_EQ(four.MeasureClick(500), 4); // past the end

    // A prefix ending in a blank measures as it is drawn.
    LanguageEditorLine blanks;
    blanks.WidthFunction = tenEach;
    blanks.AddToLeft(Inline{false, QStringLiteral("x = 1"), {}});
    // The blank covers 10 to 20 and "=" covers 20 to 30, so 22 gives the position before "=", and
    // 12 the one before the blank.
    EXPECT_EQ(blanks.MeasureClick(22), 2);
    EXPECT_EQ(blanks.MeasureClick(12), 1);

    // Line 2 of a continuation row counts the line before and its line feed.
    editor.SetText(QStringLiteral("A\u21B2\nBCD\n"));
    Put(0, 0);
    // The width function is set before the update, so that the lines the clicks are measured on
    // use ten pixels per unit.
    Current()->WidthFunction = tenEach;
    Current()->UpdateTextAndCaret();
    EXPECT_EQ(Current()->ClickIndex(1, 15), 4);
    Current()->OnPointerPressed(1, 15);
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{4, 4}));
}
