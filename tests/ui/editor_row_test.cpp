// One editor row: its keys, its drawn lines and where a click puts the caret.
#include "editor_fixture.h"

using namespace editor_test;

namespace {
const QString Smile = QStringLiteral("\U0001F600");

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
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->Text(), c.expectText);
        EXPECT_EQ(Current()->_selection.StartCaretPosition, c.expectStart);
        EXPECT_EQ(Current()->_selection.EndCaretPosition, c.expectEnd);
    }
}

TEST_F(EditorRow, CopyCutPasteInARow)
{
    editor.SetText(QStringLiteral("PRINT abc\n"));
    Put(0, 6, 9);
    Press(Ctrl(Qt::Key_C));
    EXPECT_EQ(Clipboard(), QStringLiteral("abc"));
    Press(Ctrl(Qt::Key_X));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("PRINT ")});
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    Press(Ctrl(Qt::Key_V));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("PRINT xyz")});
    EXPECT_EQ(Current()->_selection, (CoreTextRange{9, 9}));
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
    const LanguageEditorLine& line = Current()->uiBorderPanel.at(0);
    ASSERT_EQ(line.uiSelection.size(), 1);
    EXPECT_EQ(line.uiSelection[0].Text, QStringLiteral("b"));
    EXPECT_EQ(line.uiLeft.last().Text, QStringLiteral("a"));
    EXPECT_EQ(line.uiRight.first().Text, QStringLiteral("c"));
    EXPECT_EQ(line.uiLeft.last().Foreground, line.uiRight.first().Foreground);
    // Trailing blanks keep their width when drawn; the row text does not change.
    EXPECT_TRUE(line.uiRight.last().Text.endsWith(QChar(0x0332)));
    EXPECT_EQ(line.Text(), QStringLiteral("PRINT abc  "));
    EXPECT_EQ(Row(0)->AsSimpleText(), QStringLiteral("PRINT abc  "));
}

TEST_F(EditorRow, OnlyTheCaretLineShowsTheCaret)
{
    editor.SetText(QStringLiteral("PRINT 1 \u21B2\nPRINT 2\n"));
    ASSERT_EQ(Rows().size(), 1);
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
    EXPECT_EQ(one.MeasureClick(3.9), 0);
    EXPECT_EQ(one.MeasureClick(4.0), 1);

    LanguageEditorLine four;
    four.WidthFunction = tenEach;
    four.AddToLeft(Inline{false, QStringLiteral("ab"), {}});
    four.AddToRight(Inline{false, QStringLiteral("cd"), {}});
    EXPECT_EQ(four.MeasureClick(0), 0);
    EXPECT_EQ(four.MeasureClick(25), 2);
    EXPECT_EQ(four.MeasureClick(39.9), 3);
    EXPECT_EQ(four.MeasureClick(500), 4); // past the end

    // A prefix ending in a blank measures as it is drawn.
    LanguageEditorLine blanks;
    blanks.WidthFunction = tenEach;
    blanks.AddToLeft(Inline{false, QStringLiteral("x = 1"), {}});
    EXPECT_EQ(blanks.MeasureClick(22), 2);
    EXPECT_EQ(blanks.MeasureClick(12), 1);

    // Line 2 of a continuation row counts the line before and its line feed.
    editor.SetText(QStringLiteral("A\u21B2\nBCD\n"));
    Put(0, 0);
    Current()->WidthFunction = tenEach;
    Current()->UpdateTextAndCaret();
    EXPECT_EQ(Current()->ClickIndex(1, 15), 4);
    Current()->OnPointerPressed(1, 15);
    EXPECT_EQ(Current()->_selection, (CoreTextRange{4, 4}));
}
