/*
 * Sizes and shows a fresh LanguageEditor before each test body runs. The small functions build Key
 * values, and Press copies them into key arguments and calls the editor's key handler directly, so
 * the effect does not wait for Qt's event queue. The reading helpers ask the editor anew each
 * time, so they reflect the latest press.
 */
#pragma once
// A shown editor and a way to press keys in it as the window would.
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "duduzod/editor/LanguageEditor.h"

namespace editor_test {

using namespace DuDuzod::Edit;

struct Key {
    int key = 0;
    bool shift = false;
    bool ctrl = false;
    QString typed;
};

inline Key K(int key)
{
    return {key, false, false, {}};
}
inline Key Shift(int key)
{
    return {key, true, false, {}};
}
inline Key Ctrl(int key)
{
    return {key, false, true, {}};
}
// Typed text travels with key code 0.
inline Key Type(const QString& text)
{
    return {0, false, false, text};
}

class EditorTest : public ::testing::Test {
protected:
    LanguageEditor editor;

    void SetUp() override
    {
        editor.resize(600, 400);
        editor.show();
    }

    void Press(const Key& k)
    {
        MyKeyEventArgs args;
        args.VirtualKey = k.key;
        args.Shift = k.shift;
        args.Ctrl = k.ctrl;
        editor.CoreWindow_KeyDown(args, k.typed);
    }
    void Press(std::initializer_list<Key> keys)
    {
        for (const Key& k : keys)
            Press(k);
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (const StatementPtr& s : editor.ProgramLines)
            rows.append(s->AsSimpleText());
        return rows;
    }
    StatementPtr Row(int i) const { return editor.ProgramLines.at(i); }
    LanguageEditorStatement* Current() const
    {
        const StatementPtr s = editor.CurrentStatement();
        // Null when no statement is current, so tests dereferencing it need a selected row.
        return s ? editor.RowControl(s.get()) : nullptr;
    }
    int CurrentIndex() const { return editor.IndexOfStatement(editor.CurrentStatement().get()); }
    // Selects row i alone with the caret (or selection) given.
    void Put(int row, int start, int end = -1)
    {
        // Clears the old selection first, or other rows would stay selected.
        editor.UnselectAll();
        editor.SelectListOne(Row(row), start);
        // Without an end, start is just the caret.
        if (end >= 0)
            Current()->SetCursorPos(start, end);
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

} // namespace editor_test
