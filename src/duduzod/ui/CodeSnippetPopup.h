#pragma once
// The program editor's snippet popup: a button per statement and built-in
// function, each inserting its text at the editor's caret. The buttons come
// from the installed description (SnippetList.h).
#include <QFrame>
#include <QList>
#include <QString>
#include <memory>

class QAbstractButton;
class QObject;

namespace Ui {
class CodeSnippetPopup;
}

namespace DuDuzod::Edit {
class LanguageEditor;
}

namespace DuDuzod {

class CodeSnippetPopup : public QFrame {
    Q_OBJECT
public:
    explicit CodeSnippetPopup(QWidget* parent = nullptr);
    ~CodeSnippetPopup() override;

    QList<QAbstractButton*> SnippetButtons() const;
    // Shows the popup below the widget (or at the cursor when none).
    void ShowBelow(QWidget* anchor);

    // A button's snippet: its tag, else its caption; "" for any other sender.
    static QString SnippetText(const QObject* sender);
    // Replaces the selection of the editor's oldest selected row (inserts at
    // the caret when nothing is selected); no selected row: nothing.
    static void InsertSnippet(Edit::LanguageEditor* editor, const QString& snippet);
    // Closes the first popup window that holds the widget, if any.
    static void CloseEnclosingPopup(QWidget* widget);

private:
    std::unique_ptr<Ui::CodeSnippetPopup> ui;
};

} // namespace DuDuzod
