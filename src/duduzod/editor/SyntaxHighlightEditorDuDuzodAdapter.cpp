/*
 * Forwards text, focus and insertion calls to a LanguageEditor and turns three keys into signals.
 * The constructor registers this object as the editor's key handler and the destructor withdraws
 * it. The editor is held by a QPointer, which turns null when the editor is destroyed, so the
 * forwarding methods test it first and otherwise do nothing or return an empty or false result.
 */
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"

#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/interpreter/QvGlobalConnections.h"

namespace DuDuzod::Edit {

SyntaxHighlightEditorDuDuzodAdapter::SyntaxHighlightEditorDuDuzodAdapter(LanguageEditor* editor_,
                                                                         const QString& editorName, QObject* parent)
    : QObject(parent), editor(editor_)
{
    if (editor) {
        editor->EditorName = editorName;
        editor->AdapterKeyDown = this;
    }
}

SyntaxHighlightEditorDuDuzodAdapter::~SyntaxHighlightEditorDuDuzodAdapter()
{
    // Another adapter may have taken the slot since construction; its registration must survive,
    // so only our own is cleared.
    if (editor && editor->AdapterKeyDown == this)
        editor->AdapterKeyDown = nullptr;
}

QString SyntaxHighlightEditorDuDuzodAdapter::Text() const
{
    return editor ? editor->GetText() : QString();
}

void SyntaxHighlightEditorDuDuzodAdapter::SetText(const QString& text)
{
    if (editor)
        editor->SetText(text);
}

bool SyntaxHighlightEditorDuDuzodAdapter::SetFocusOnEditor(bool focus)
{
    return editor ? editor->SetFocusOnEditor(focus) : false;
}

void SyntaxHighlightEditorDuDuzodAdapter::Insert(const QString& str)
{
    if (editor)
        editor->InsertText(str);
}

void SyntaxHighlightEditorDuDuzodAdapter::InitializeExternals(const QvGlobalConnections& externalConnections)
{
    if (!editor)
        return;
    // A reference into the editor's lexer: appending here changes the lexer's own list and keeps
    // the names already there.
    QStringList& names = editor->GetEditorProgram().LexerObj.Externals();
    for (const auto& entry : externalConnections.Externals)
        names.append(entry.first);
}

void SyntaxHighlightEditorDuDuzodAdapter::OnKeyDown(const MyKeyEventArgs& args)
{
    switch (args.VirtualKey) {
    case Qt::Key_Escape:
        emit Escape();
        break;
    case Qt::Key_F5:
        emit F5();
        break;
    case Qt::Key_F7:
        emit F7();
        break;
    default:
        break;
    }
}

} // namespace DuDuzod::Edit
