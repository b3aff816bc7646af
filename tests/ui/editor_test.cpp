// The editor's rows: selection, window keys, split and join, paste, find and goto.
#include <QInputMethodEvent>
#include <QMimeData>

#include "editor_fixture.h"

using namespace editor_test;

// Adds helpers that fill the editor from a list of rows and read back which rows are selected.
class Editor : public EditorTest {
protected:
    // The closing line feed matters: an empty string gives no rows at all, while a lone line feed
    // gives one empty row.
    void Set(const QStringList& rows) { editor.SetText(rows.join(QLatin1Char('\n')) + QLatin1Char('\n')); }
    // Keeps the order of selection and any repeats, so a test can tell {1, 2, 1} from {1, 2}.
    QList<int> SelectedIndexes() const
    {
        QList<int> out;
        for (const StatementPtr& s : editor.GetSelectedItems())
            out.append(editor.IndexOfStatement(s.get()));
        return out;
    }
};

TEST_F(Editor, TextAndSelectedTextOrder)
{
    Set({"A", "B"});
    EXPECT_EQ(editor.GetText(), QStringLiteral("A\nB\n"));
    Press({K(Qt::Key_Down), Shift(Qt::Key_Up)});
    // Selected text follows the order of selection, newest last, so B comes before A although A
    // stands above it. It also uses CR LF, where GetText uses a plain line feed.
    EXPECT_EQ(editor.GetSelectedText(), QStringLiteral("B\r\nA\r\n"));
}

TEST_F(Editor, EmptyTextHasNoRowsAndIgnoresKeys)
{
    editor.SetText(QString());
    EXPECT_TRUE(editor.ProgramLines.isEmpty());
    EXPECT_TRUE(editor.GetSelectedItems().isEmpty());
    // Without rows there is no current row to take a key, so even Return creates none.
    Press({Type("x"), K(Qt::Key_Return), K(Qt::Key_Down)});
    EXPECT_TRUE(editor.ProgramLines.isEmpty());
    EXPECT_EQ(editor.GetText(), QString());
}

TEST_F(Editor, NewTextSelectsOnlyItsFirstRow)
{
    Set({"A", "B", "C"});
    Press({Shift(Qt::Key_Down), Shift(Qt::Key_Down)});
    Set({"xy", "B"});
    EXPECT_EQ(SelectedIndexes(), QList<int>{0});
    // With one row selected, Delete removes the character at the caret. Had the earlier three-row
    // selection survived, it would have removed whole rows.
    Press(K(Qt::Key_Delete));
    EXPECT_EQ(Rows(), (QStringList{"y", "B"}));
    Set({"", "B"});
    // On an empty row Delete joins the next row to it, which leaves "B" alone.
    Press(K(Qt::Key_Delete));
    EXPECT_EQ(Rows(), QStringList{"B"});
}

TEST_F(Editor, SplitAndJoin)
{
    // The selection to start from is start..end, where an end of -1 means a plain caret. After the
    // key one row must be selected, with its caret at expectCaret.
    struct Case {
        const char* name;
        QStringList rows;
        int row, start, end;
        Key key;
        QStringList expectRows;
        int expectRow, expectCaret;
    };
    // Enter at 0 of a filled row inserts an empty row above and stays on row 0; in the other Enter
    // cases the caret moves to the start of the new row. A selection is dropped first: 2..4 of
    // "abcdef" loses "cd" and leaves "ab" and "ef". A join puts the caret at the seam, so "A" and
    // "B" give "AB" with the caret at 1. At the outer ends of the program there is no neighbour to
    // join, and nothing changes.
    const Case cases[] = {
        {"enter at 0", {"PRINT 1"}, 0, 0, -1, K(Qt::Key_Return), {"", "PRINT 1"}, 0, 0},
        {"enter in the middle", {"AB", "C"}, 0, 1, -1, K(Qt::Key_Return), {"A", "B", "C"}, 1, 0},
        {"enter at the end", {"AB"}, 0, 2, -1, K(Qt::Key_Return), {"AB", ""}, 1, 0},
        {"enter on an empty row", {"", "X"}, 0, 0, -1, K(Qt::Key_Return), {"", "", "X"}, 1, 0},
        {"enter with 2..4 selected", {"abcdef"}, 0, 2, 4, K(Qt::Key_Return), {"ab", "ef"}, 1, 0},
        {"backspace joins", {"A", "B"}, 1, 0, -1, K(Qt::Key_Backspace), {"AB"}, 0, 1},
        {"delete joins", {"A", "B"}, 0, 1, -1, K(Qt::Key_Delete), {"AB"}, 0, 1},
        {"backspace on the first row", {"A", "B"}, 0, 0, -1, K(Qt::Key_Backspace), {"A", "B"}, 0, 0},
        {"delete at the end of the last row", {"A", "B"}, 1, 1, -1, K(Qt::Key_Delete), {"A", "B"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.rows);
        Put(c.row, c.start, c.end);
        Press(c.key);
        EXPECT_EQ(Rows(), c.expectRows);
        EXPECT_EQ(editor.GetSelectedItems().size(), 1);
        EXPECT_EQ(CurrentIndex(), c.expectRow);
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->storedSelection, (CoreTextRange{c.expectCaret, c.expectCaret}));
        EXPECT_TRUE(Current()->CaretVisible());
    }
}

TEST_F(Editor, PasteLines)
{
    Set({"AB", "C"});
    Put(0, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("X\nY"));
    Press(Ctrl(Qt::Key_V));
    // The row is cut at the caret: "A" goes in front of the first pasted line and "B" behind the
    // last. Afterwards the caret stands at the start of the first of these rows, not behind the
    // pasted text.
    EXPECT_EQ(Rows(), (QStringList{"AX", "YB", "C"}));
    EXPECT_EQ(CurrentIndex(), 0);
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{0, 0}));

    // Several rows: the clipboard replaces them all.
    Set({"1", "2", "3", "4"});
    // Selects rows 1 and 2, "2" and "3". Two rows are replaced by three, so the program grows to
    // five.
    Press({K(Qt::Key_Down), Shift(Qt::Key_Down)});
    QGuiApplication::clipboard()->setText(QStringLiteral("P\nQ\nR"));
    Press(Ctrl(Qt::Key_V));
    EXPECT_EQ(Rows(), (QStringList{"1", "P", "Q", "R", "4"}));
    EXPECT_EQ(CurrentIndex(), 1);

    // A clipboard without text changes nothing.
    QGuiApplication::clipboard()->setMimeData(new QMimeData());
    Press(Ctrl(Qt::Key_V));
    EXPECT_EQ(Rows(), (QStringList{"1", "P", "Q", "R", "4"}));
}

TEST_F(Editor, ShiftDownSelectsCopiesAndDeletesRows)
{
    Set({"r1", "r2", "r3", "r4", "r5", "r6"});
    Put(1, 0);
    Press({Shift(Qt::Key_Down), Shift(Qt::Key_Down), Shift(Qt::Key_Down)});
    EXPECT_EQ(SelectedIndexes(), (QList<int>{1, 2, 3, 4}));
    for (int i = 1; i <= 4; ++i) {
        LanguageEditorStatement* c = editor.RowControl(Row(i).get());
        // The far-row test below shows that RowControl can return null, so the pointer is checked
        // before use.
        ASSERT_NE(c, nullptr);
        // With several rows selected no single row owns the caret, so each of them has to hide its
        // own.
        EXPECT_TRUE(c->CaretIsForcedInvisbile);
        EXPECT_FALSE(c->CaretVisible());
    }
    Press(Ctrl(Qt::Key_C));
    EXPECT_EQ(Clipboard(), QStringLiteral("r2\r\nr3\r\nr4\r\nr5\r\n"));
    Press(K(Qt::Key_Delete));
    EXPECT_EQ(Rows(), (QStringList{"r1", "r6"}));
    EXPECT_EQ(CurrentIndex(), 1); // the row now where the newest was
    // Down alone goes back to one row with a visible caret.
    Put(0, 1);
    // Shift+Down selects rows 0 and 1. The plain Up then moves from the newest, row 1, to row 0
    // and drops the rest of the selection.
    Press({Shift(Qt::Key_Down), K(Qt::Key_Up)});
    EXPECT_EQ(SelectedIndexes(), QList<int>{0});
    EXPECT_TRUE(Current()->CaretVisible());
}

TEST_F(Editor, RowSelectedTwiceCountsTwice)
{
    Set({"r1", "r2", "r3", "r4"});
    Put(1, 0);
    // Going down and back up adds row 1 a second time instead of taking row 2 out again.
    Press({Shift(Qt::Key_Down), Shift(Qt::Key_Up)});
    EXPECT_EQ(SelectedIndexes(), (QList<int>{1, 2, 1}));
    Press(Ctrl(Qt::Key_C));
    EXPECT_EQ(Clipboard(), QStringLiteral("r2\r\nr3\r\nr2\r\n"));
    // The indent runs once per entry in the selection, so "r2" gets four blanks twice, eight in
    // all, and "r3" gets four.
    Press(Ctrl(Qt::Key_BracketLeft));
    EXPECT_EQ(Rows(), (QStringList{"r1", "        r2", "    r3", "r4"}));
}

TEST_F(Editor, Find)
{
    Set({"PRINT 1", "x = 2", "print 3", "REM Print", "y"});
    Put(4, 0);
    editor.FindRequested(Row(4).get(), QStringLiteral("print"), FindDirection::Forward);
    EXPECT_EQ(CurrentIndex(), 4); // from the last row: nothing, no wrap-around
    EXPECT_EQ(editor.GetLastFind(), QStringLiteral("print"));

    Put(0, 0);
    // F3 repeats the stored text even though the search that stored it found nothing. The current
    // row is passed over, so "PRINT 1" on row 0 is no hit and row 2 is the first.
    Press(K(Qt::Key_F3));
    EXPECT_EQ(CurrentIndex(), 2);
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{0, 5}));
    Press(K(Qt::Key_F3)); // the next row, never a second hit in the same row
    EXPECT_EQ(CurrentIndex(), 3);
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{4, 9}));
    Press(Shift(Qt::Key_F3));
    EXPECT_EQ(CurrentIndex(), 2);
    EXPECT_EQ(editor.GetSelectedItems().size(), 1);

    editor.FindRequested(nullptr, QStringLiteral("PRINT"), FindDirection::Forward);
    EXPECT_EQ(CurrentIndex(), 0); // a start outside the program searches from row 0
    // A search without a hit leaves the current row alone but still becomes the text to repeat.
    editor.FindRequested(Row(2).get(), QStringLiteral("nothing"), FindDirection::Backwards);
    EXPECT_EQ(CurrentIndex(), 0);
    EXPECT_EQ(editor.GetLastFind(), QStringLiteral("nothing"));

    // Case is ignored, accents are not.
    Set({"a", "REM ete", "REM l'été"});
    // The upper-case accented letters match their lower-case forms on row 2, at positions 6 to 9,
    // while "ete" on row 1 is passed over.
    editor.FindRequested(Row(0).get(), QStringLiteral("ÉTÉ"), FindDirection::Forward);
    EXPECT_EQ(CurrentIndex(), 2);
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{6, 9}));
}

TEST_F(Editor, Goto)
{
    using GT = LanguageEditor::GotoType;
    struct Case {
        const char* name;
        QString text;
        GT type;
        // A value of -1 means that the request finds nothing and the caret must stay where it was.
        int expectRow;
        int selStart, selEnd; // -1: the row's own caret (0 here)
    };
    // For character offsets a row counts its line feed: "REM start" takes 9 + 1 = 10, so row 1
    // starts at 10 and offset 12 lies in it.
    const QStringList program = {"REM start", "10 PRINT 1", "FUNCTION main()", "  FUNCTION inner()", "x = 1"};
    // A number is first matched with the number a row begins with, so "10" selects 0..2 of "10
    // PRINT 1". Without such a row it counts rows from 1: " +3" goes to index 2, 999 stops at the
    // last row and 0 at the first, while a negative number is refused. Other text is looked up as
    // a function name whatever the type, and "main" selects 9..13 after "FUNCTION ". A function
    // whose row starts with blanks is not found.
    const Case cases[] = {
        {"numbered line", "10", GT::Line, 1, 0, 2},
        {"beyond the rows", "999", GT::Line, 4, -1, -1},
        {"zero", "0", GT::Line, 0, -1, -1},
        {"negative", "-5", GT::Line, -1, -1, -1},
        {"blanks and sign", " +3", GT::Line, 2, -1, -1},
        {"character offset", "12", GT::Character, 1, -1, -1},
        {"function", "main", GT::Line, 2, 9, 13},
        {"function whatever the kind", "main", GT::Character, 2, 9, 13},
        {"indented function", "inner", GT::Line, -1, -1, -1},
        {"unknown name", "nosuch", GT::Line, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(program);
        // Starting on row 4 with the caret at 1 lets the failing cases show that neither has
        // moved.
        Put(4, 1);
        editor.GotoRequested(c.text, c.type);
        EXPECT_EQ(editor.LastGotoString, c.text);
        EXPECT_EQ(editor.GetLastGotoType(), c.type);
        EXPECT_EQ(editor.GetSelectedItems().size(), 1);
        if (c.expectRow < 0) {
            EXPECT_EQ(CurrentIndex(), 4);
            EXPECT_EQ(Current()->storedSelection, (CoreTextRange{1, 1}));
            continue;
        }
        EXPECT_EQ(CurrentIndex(), c.expectRow);
        if (c.selStart >= 0)
            EXPECT_EQ(Current()->storedSelection, (CoreTextRange{c.selStart, c.selEnd}));
        else
            EXPECT_EQ(Current()->storedSelection.StartCaretPosition, Current()->storedSelection.EndCaretPosition);
    }
    // The target is the current row itself.
    Set(program);
    Put(1, 5);
    editor.GotoRequested(QStringLiteral("10"), GT::Line);
    EXPECT_EQ(CurrentIndex(), 1);
    EXPECT_TRUE(Current()->ActsAsFocused());
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{0, 2}));
}

TEST_F(Editor, FarRowsGetControlsWhenScrolledTo)
{
    QStringList rows;
    for (int i = 0; i < 400; ++i)
        rows.append(QStringLiteral("PRINT %1").arg(i));
    Set(rows);
    // Rows far outside the view have no control, so the result of RowControl has to be checked for
    // null.
    EXPECT_EQ(editor.RowControl(Row(399).get()), nullptr);
    editor.GotoRequested(QStringLiteral("400"), LanguageEditor::GotoType::Line);
    EXPECT_EQ(CurrentIndex(), 399);
    ASSERT_NE(Current(), nullptr);
    // Scrolling away takes the control from row 0, so a control pointer must not be kept across a
    // scroll.
    EXPECT_EQ(editor.RowControl(Row(0).get()), nullptr);
    // Typing reaches the far row at its caret, which the jump left at 0.
    Press(Type("x"));
    EXPECT_EQ(Row(399)->AsSimpleText(), QStringLiteral("xPRINT 399"));
    // Each row is n x 21.5 + 2 px high.
    EXPECT_DOUBLE_EQ(editor.RowTop(10), 10 * 23.5);
}

TEST_F(Editor, RunningProgramIgnoresKeys)
{
    Set({"A"});
    editor.Start();
    Press(Type("x"));
    EXPECT_EQ(Rows(), QStringList{"A"});
    editor.Stop();
    Press(Type("x"));
    // Just one "x" arrives: the key pressed while the program ran is dropped, not held back until
    // Stop.
    EXPECT_EQ(Rows(), QStringList{"xA"});
}

TEST_F(Editor, InputMethod)
{
    Set({"abcd"});
    Put(0, 1, 3);
    QInputMethodEvent preedit(QStringLiteral("\u304B"), {});
    QCoreApplication::sendEvent(&editor, &preedit);
    EXPECT_EQ(editor.GetText(), QStringLiteral("abcd\n")); // drawn, never stored
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("xy"));
    // The commit replaces the selected "bc" of "abcd", giving "a" + "xy" + "d" with the caret at 1
    // + 2 = 3.
    QCoreApplication::sendEvent(&editor, &commit);
    EXPECT_EQ(Rows(), QStringList{"axyd"});
    EXPECT_EQ(editor.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("axyd"));
    EXPECT_EQ(editor.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    // The anchor equals the cursor, which tells the input method that nothing is selected any
    // more.
    EXPECT_EQ(editor.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 3);
    EXPECT_TRUE(editor.inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_TRUE(editor.testAttribute(Qt::WA_InputMethodEnabled));
    const QRectF caret = editor.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    EXPECT_GT(caret.left(), 0);
    EXPECT_GT(caret.height(), 0);
}
