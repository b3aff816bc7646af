/*
 * Declares the widget that holds a program as a list of statements and keeps the row controls in a
 * map under the statements' addresses. Text edits go to a single row through its control, while
 * currSelectedItems holds the selection of whole rows. In the other direction, a row's control
 * asks for DoSplitLine or DoCombineLine when Enter, Backspace or Delete has to work across the
 * edge of its row. The find and goto members remember the last request.
 */
#pragma once
#include "duduzod/editor/EditDialogs.h"
#include "duduzod/editor/EditorModel.h"
#include "duduzod/editor/LanguageEditorStatement.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>

namespace DuDuzod::Edit {

enum class FindDirection { Forward = 0, Backwards = 1 };

// The program editor: one syntax-coloured, separately editable row per
// logical program line, with a selection of whole rows on top.
class LanguageEditor : public QAbstractScrollArea, public ILanguageEditor, public INeedToKnowWhenRunning {
    Q_OBJECT
public:
    enum class SelectDirection { Up = 0, Down = 1 };
    enum class SelectionType { NewSelection = 0, AddToSelection = 1 };
    using GotoType = EditGotoDialog::GotoType;

    static constexpr double LineHeight = 21.5; // per physical line
    static constexpr double RowPadding = 2.0;  // per row
    static constexpr double TextLeft = 4.0;

    explicit LanguageEditor(QWidget* parent = nullptr);
    ~LanguageEditor() override;

    QList<StatementPtr> ProgramLines;
    IKeyDown* AdapterKeyDown = nullptr;
    QString EditorName = QStringLiteral("(not set)");
    bool ProgramIsRunning = false;
    // Starts as a null QChar, which is no surrogate. The two halves have to be joined before they
    // reach a row, because Graphemes::Whole turns a lone half into U+FFFD.
    QChar pendingHighSurrogate; // the first half of a character typed in two events
    QString LastFindString = QStringLiteral("");
    GotoType LastGotoType = GotoType::Line;
    QString LastGotoString = QStringLiteral("");
    // Shows a find or goto dialog and answers its result; tests answer without a window.
    std::function<int(QDialog&)> DialogRunner;

    // Dereferences without a check, so editorProgram must be set before the first call, and the
    // reference is good only as long as that object lives.
    EditorProgram& GetEditorProgram() { return *editorProgram; }

    void SetText(const QString& programText);
    QString GetText() const;
    QList<StatementPtr> Parse(const QString& programText);
    void InsertText(const QString& programText);
    bool SetFocusOnEditor(bool focus);
    void Start() override;
    void Stop() override;
    // A row's control calls this on Enter, after deleting any selected text, so position counts in
    // the text that is left.
    void DoSplitLine(Statement* statement, int position) override;
    // Backspace at the start of a row passes direction -1 and cursor 0. Delete at the end passes 1
    // and the row's length, where the caret already stands.
    void DoCombineLine(Statement* statement, int direction, int finalCursorPos) override;
    void FindRequested(Statement* startingStatement, const QString& findString, FindDirection direction);
    void GotoRequested(const QString& gotoString, GotoType gotoType);
    QString GetLastFind() const { return LastFindString; }
    GotoType GetLastGotoType() const { return LastGotoType; }
    QString GetSelectedText() const;

    void SelectListOne(const StatementPtr& statement, int cursorPos);
    void SelectList(const QList<StatementPtr>& addedItems, int cursorPos);
    int UnselectAll();
    void FixupCaret();
    void SelectWithArrowKeys(SelectDirection direction, SelectionType selectionType);
    // Returns the list by value, so a caller can loop over it while the selection changes.
    QList<StatementPtr> GetSelectedItems() const { return currSelectedItems; }
    StatementPtr GetSelectedItemOldest() const;
    StatementPtr GetSelectedItemNewest() const;
    int IndexOfStatement(const Statement* statement) const;
    void ScrollToEnsureInView(int lineIndex);
    bool FocusIsInEditor(const QWidget* element) const;
    // The row at a point of the viewport, or none.
    StatementPtr FrameworkElementToStatement(const QPoint& viewportPoint) const;
    // The row under the caret: the newest of several, else the only one.
    StatementPtr CurrentStatement() const;
    LanguageEditorStatement* RowControl(const Statement* statement) const;
    double RowTop(int index) const;
    QFont EditorFont() const { return editorFont; }

    // The one key handler; typedText is what the key typed, if anything.
    void CoreWindow_KeyDown(MyKeyEventArgs& args, const QString& typedText = QString());
    void OnSelectItem(const StatementPtr& tapped, bool ctrl, bool shift);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    // QAbstractScrollArea passes the viewport's events on to these handlers, so painting has to
    // open on viewport() and mouse positions count from its corner.
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Members are destroyed in reverse order, so control goes before keep. That order matters
    // because the control's destructor still reads and writes its statement.
    struct RowSlot {
        StatementPtr keep;
        std::unique_ptr<LanguageEditorStatement> control;
    };
    std::unique_ptr<EditorProgram> editorProgram;
    QList<StatementPtr> currSelectedItems;
    StatementPtr mostRecentStatement;
    // The keys are bare addresses and keep nothing alive; that is left to the slot's keep.
    std::unordered_map<const Statement*, RowSlot> controls;
    QFont editorFont;

    void SyncRowControls();
    void UpdateScrollRange();
    void RemoveRows(const QList<StatementPtr>& rows);
    void Paste(int selectedCount);
    void ReplaceLines(const QString& replacement);
    void RunFindDialog(const StatementPtr& current);
    void RunGotoDialog(const StatementPtr& current);
    void SelectFound(const StatementPtr& target, int selStart, int selEnd, bool setSelection);
    int RunDialog(QDialog& dialog);
    QRectF CaretRect() const;
    void PaintRow(QPainter& p, const Statement& s, const LanguageEditorStatement* control, double top) const;
};

} // namespace DuDuzod::Edit
