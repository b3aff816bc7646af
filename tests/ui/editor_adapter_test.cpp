// The editor's adapter and its find and goto dialogs.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "editor_fixture.h"

using namespace editor_test;

class EditorAdapter : public EditorTest {};

TEST_F(EditorAdapter, TextFocusAndInsert)
{
    // An adapter without an editor must still answer: its text is empty and it cannot take the
    // focus.
    SyntaxHighlightEditorDuDuzodAdapter none(nullptr, QStringLiteral("Edit"));
    EXPECT_EQ(none.Text(), QString());
    EXPECT_FALSE(none.SetFocusOnEditor(true));

    SyntaxHighlightEditorDuDuzodAdapter adapter(&editor, QStringLiteral("Sigma"));
    // The constructor passes the name on to the editor.
    EXPECT_EQ(editor.EditorName, QStringLiteral("Sigma"));
    adapter.SetText(QStringLiteral("PRINT 1\nPRINT 2"));
    // The text comes back with a line break after each row, so the last row gains one that was not
    // in the input.
    EXPECT_EQ(adapter.Text(), QStringLiteral("PRINT 1\nPRINT 2\n"));
    // Position 6 in "PRINT 2" lies just before the 2, so the inserted text goes between the space
    // and the digit.
    Put(1, 6);
    adapter.Insert(QStringLiteral("a\nb"));
    EXPECT_EQ(adapter.Text(), QStringLiteral("PRINT 1\nPRINT a\nb2\n")); // the break stays in the row
    EXPECT_TRUE(adapter.SetFocusOnEditor(false));
    EXPECT_FALSE(adapter.SetFocusOnEditor(true));
}

TEST_F(EditorAdapter, KeysRaiseEvents)
{
    SyntaxHighlightEditorDuDuzodAdapter adapter(&editor, QStringLiteral("Edit"));
    adapter.SetText(QStringLiteral("x\n"));
    QSignalSpy escape(&adapter, &SyntaxHighlightEditorDuDuzodAdapter::Escape);
    QSignalSpy f5(&adapter, &SyntaxHighlightEditorDuDuzodAdapter::F5);
    QSignalSpy f7(&adapter, &SyntaxHighlightEditorDuDuzodAdapter::F7);
    // F6 is pressed as well to show that it raises none of the three signals, and F7 twice to show
    // that each press is reported.
    Press({K(Qt::Key_Escape), K(Qt::Key_F5), K(Qt::Key_F7), K(Qt::Key_F7), K(Qt::Key_F6)});
    EXPECT_EQ(escape.count(), 1);
    EXPECT_EQ(f5.count(), 1);
    EXPECT_EQ(f7.count(), 2);
}

TEST_F(EditorAdapter, ExternalsTwice)
{
    SyntaxHighlightEditorDuDuzodAdapter adapter(&editor, QStringLiteral("Edit"));
    DuDuzod::QvGlobalConnections connections;
    // Null values are enough here, as the test looks only at the names.
    connections.Externals.insert(QStringLiteral("Calculator"), nullptr);
    connections.Externals.insert(QStringLiteral("Memory"), nullptr);
    adapter.InitializeExternals(connections);
    // A second call adds the names again. It neither replaces the earlier ones nor drops
    // duplicates.
    adapter.InitializeExternals(connections);
    EXPECT_EQ(editor.GetEditorProgram().LexerObj.Externals(),
              (QStringList{"Calculator", "Memory", "Calculator", "Memory"}));
    // The text is set after the externals, so the lexer knows the name when it splits the row into
    // words.
    adapter.SetText(QStringLiteral("Calculator\n"));
    const Statement& row = *editor.ProgramLines.first();
    ASSERT_FALSE(row.Words.isEmpty());
    EXPECT_EQ(row.Words.first().SymbolType, SymbolType::External);
    EXPECT_EQ(row.AsInlines().first().Foreground.color(), QColor(0xFF, 0xC6, 0x00));
}

TEST_F(EditorAdapter, FindDialog)
{
    editor.SetText(QStringLiteral("a\nb x\nc x\n"));
    // Enter in the text box finds.
    editor.DialogRunner = [](QDialog& d) {
        auto& find = static_cast<EditFindDialog&>(d);
        EXPECT_EQ(find.uiText->text(), QString());
        find.uiText->setText(QStringLiteral("X"));
        QTest::keyClick(find.uiText, Qt::Key_Return);
        return d.result();
    };
    Press(Ctrl(Qt::Key_F));
    // The capital X finds the small x in "b x", so case does not count.
    EXPECT_EQ(CurrentIndex(), 1);
    EXPECT_EQ(editor.GetLastFind(), QStringLiteral("X"));
    EXPECT_TRUE(Current()->ActsAsFocused());
    // Cancel reports nothing: no find, the remembered text stays.
    editor.DialogRunner = [](QDialog& d) {
        auto& find = static_cast<EditFindDialog&>(d);
        // The box is filled with the text of the last find.
        EXPECT_EQ(find.uiText->text(), QStringLiteral("X"));
        find.uiText->setText(QStringLiteral("c"));
        find.uiCancel->click();
        return d.result();
    };
    Press(Ctrl(Qt::Key_F));
    EXPECT_EQ(CurrentIndex(), 1);
    EXPECT_EQ(editor.GetLastFind(), QStringLiteral("X"));
    EXPECT_TRUE(Current()->ActsAsFocused());
    // The primary button finds with the box's text.
    editor.DialogRunner = [](QDialog& d) {
        auto& find = static_cast<EditFindDialog&>(d);
        find.uiText->setText(QStringLiteral("x"));
        find.uiFind->click();
        return d.result();
    };
    Press(Ctrl(Qt::Key_F));
    // The search goes on from row 1, where the first find stopped, and so reaches "c x".
    EXPECT_EQ(CurrentIndex(), 2);
}

TEST_F(EditorAdapter, GotoDialog)
{
    editor.SetText(QStringLiteral("ab\ncd\nef\nFUNCTION main()\n"));
    editor.DialogRunner = [](QDialog& d) {
        auto& go = static_cast<EditGotoDialog&>(d);
        EXPECT_EQ(go.CurrGotoType, EditGotoDialog::GotoType::Line);
        go.uiGoto->setCurrentIndex(1);
        go.uiText->setText(QStringLiteral("4"));
        QTest::keyClick(go.uiText, Qt::Key_Return);
        // By the time Return has been handled, the dialog has taken over the kind chosen in the
        // combo box, where index 1 stands for Character.
        EXPECT_EQ(go.CurrGotoType, EditGotoDialog::GotoType::Character);
        return d.result();
    };
    Press(Ctrl(Qt::Key_G));
    EXPECT_EQ(editor.GetLastGotoType(), LanguageEditor::GotoType::Character);
    EXPECT_EQ(CurrentIndex(), 2); // 2 + 2 + 2 characters pass 4 in the third row
    // The next dialog starts from the last goto; dismissing it does nothing.
    editor.DialogRunner = [](QDialog& d) {
        auto& go = static_cast<EditGotoDialog&>(d);
        EXPECT_EQ(go.uiText->text(), QStringLiteral("4"));
        EXPECT_EQ(go.uiGoto->currentIndex(), 1);
        go.uiText->setText(QStringLiteral("main"));
        // The text typed just before is dropped: neither the caret nor the remembered goto
        // changes.
        d.reject();
        return d.result();
    };
    Press(Ctrl(Qt::Key_G));
    EXPECT_EQ(CurrentIndex(), 2);
    EXPECT_EQ(editor.LastGotoString, QStringLiteral("4"));
    // Changing the kind alone is read by the primary button.
    editor.DialogRunner = [](QDialog& d) {
        auto& go = static_cast<EditGotoDialog&>(d);
        go.uiGoto->setCurrentIndex(0);
        // A goto of the kind Line also takes a name, and moves to the row of the function called
        // that.
        go.uiText->setText(QStringLiteral("main"));
        go.uiFind->click();
        return d.result();
    };
    Press(Ctrl(Qt::Key_G));
    EXPECT_EQ(CurrentIndex(), 3);
    // "FUNCTION " is 9 characters long and "main" 4, so the name runs from 9 up to, but not
    // including, 13.
    EXPECT_EQ(Current()->storedSelection, (CoreTextRange{9, 13}));
    EXPECT_EQ(editor.GetLastGotoType(), LanguageEditor::GotoType::Line);
}

// The lexer and colours exist from the start: a host may set the text first.
TEST(EditorBeforeShow, SetTextWorksBeforeTheFirstShow)
{
    // Made by hand because the fixture shows its editor before the test begins.
    LanguageEditor hidden;
    SyntaxHighlightEditorDuDuzodAdapter adapter(&hidden, QStringLiteral("Edit"));
    adapter.SetText(QStringLiteral("A\nB"));
    EXPECT_EQ(adapter.Text(), QStringLiteral("A\nB\n"));
    hidden.resize(300, 200);
    hidden.show();
    // The first show must leave exactly the first row selected, although the text was set earlier.
    ASSERT_EQ(hidden.GetSelectedItems().size(), 1);
    EXPECT_EQ(hidden.GetSelectedItems().first(), hidden.ProgramLines.first());
    EXPECT_EQ(hidden.ProgramLines.size(), 2);
}
