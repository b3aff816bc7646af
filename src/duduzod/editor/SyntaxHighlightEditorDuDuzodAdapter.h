#pragma once
#include "duduzod/editor/EditorModel.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace DuDuzod {
class QvGlobalConnections;
}

namespace DuDuzod::Edit {

class LanguageEditor;

// What the library screen sees of a program editor: its text, focus, text
// insertion, the external names to colour, and Escape, F5 and F7.
class SyntaxHighlightEditorDuDuzodAdapter : public QObject, public IKeyDown {
    Q_OBJECT
public:
    SyntaxHighlightEditorDuDuzodAdapter(LanguageEditor* editor, const QString& editorName, QObject* parent = nullptr);
    ~SyntaxHighlightEditorDuDuzodAdapter() override;

    LanguageEditor* Editor() const { return editor; }
    QString Text() const;
    void SetText(const QString& text);
    bool SetFocusOnEditor(bool focus);
    void Insert(const QString& str);
    void InitializeExternals(const QvGlobalConnections& externalConnections);
    void OnKeyDown(const MyKeyEventArgs& args) override;

signals:
    void Escape();
    void F5();
    void F7();

private:
    QPointer<LanguageEditor> editor;
};

} // namespace DuDuzod::Edit
