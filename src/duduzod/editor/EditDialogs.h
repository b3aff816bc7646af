/*
 * Declares the modal dialogs that collect a search text or a jump target. Their widgets and slots
 * are public, so a caller can fill in and close a dialog from code as well as by hand.
 */
#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace DuDuzod::Edit {

// Asks for the text to find.
class EditFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditFindDialog(const QString& startingText, QWidget* parent = nullptr);

    QString Text() const { return text; }
    void SetText(const QString& value) { text = value; }
    // Set by Enter alone; a click on the Find button leaves it false.
    bool ExitViaReturn = false;
    QLineEdit* uiText = nullptr;
    QPushButton* uiFind = nullptr;
    QPushButton* uiCancel = nullptr;

    void OnKeyDown(); // Enter in the text box
    void ContentDialog_FindClick();
    void ContentDialog_CancelClick();

private:
    QString text;
};

// Asks for a line number, a character offset or a FUNCTION name.
class EditGotoDialog : public QDialog {
    Q_OBJECT
public:
    enum class GotoType { Line = 0, Character = 1 };

    EditGotoDialog(const QString& startingText, GotoType gotoType, QWidget* parent = nullptr);

    QString Text() const { return text; }
    void SetText(const QString& value);
    // A snapshot of uiGoto, not a live view: it changes when SetText or SetCurrGotoType runs, not
    // when the user picks another item.
    GotoType CurrGotoType = GotoType::Line;
    bool ExitViaReturn = false;
    QLineEdit* uiText = nullptr;
    QComboBox* uiGoto = nullptr;
    QPushButton* uiFind = nullptr;
    QPushButton* uiCancel = nullptr;

    void SetCurrGotoType();
    void OnKeyDown();
    void ContentDialog_FindClick();
    void ContentDialog_CancelClick();

private:
    QString text;
};

} // namespace DuDuzod::Edit
