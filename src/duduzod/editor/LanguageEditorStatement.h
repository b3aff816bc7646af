#pragma once
#include "duduzod/editor/EditorModel.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <utility>

namespace DuDuzod::Edit {

// A selection in UTF-16 code units of a row's text; start = end is a caret.
struct CoreTextRange {
    int StartCaretPosition = 0;
    int EndCaretPosition = 0;
    bool operator==(const CoreTextRange&) const = default;
};

// Whole characters (grapheme clusters: a surrogate pair, a letter with its
// combining marks, an emoji with its modifiers, a flag's two letters). The
// caret and the ends of a selection only ever stand on their boundaries.
struct Graphemes {
    static bool IsBoundary(const QString& text, int pos);
    static int Previous(const QString& text, int pos); // the boundary before pos
    static int Next(const QString& text, int pos);     // the boundary after pos
    static int Down(const QString& text, int pos);     // pos, or the boundary before
    static int Up(const QString& text, int pos);       // pos, or the boundary after
    static QList<int> Boundaries(const QString& text); // 0 ... size
    // A lone surrogate becomes U+FFFD, so no edit leaves half a character.
    static QString Whole(const QString& text);
    // Start down, end up; a caret down.
    static CoreTextRange Snap(const QString& text, CoreTextRange range);
};

// One physical line of a row, cut at the selection into three parts.
class LanguageEditorLine {
public:
    QList<Inline> uiLeft;
    QList<Inline> uiSelection;
    QList<Inline> uiRight;
    bool CaretText = false; // the caret mark is shown on this line
    int StartIndex = 0;     // row-text index of the line's first character
    QFont Font;
    // Width of a text as drawn; the font's metrics unless a test supplies one.
    std::function<double(const QString&)> WidthFunction;

    void AddToLeft(const Inline& run) { uiLeft.append(run); }
    void AddToSelection(const Inline& run) { uiSelection.append(run); }
    void AddToRight(const Inline& run) { uiRight.append(run); }
    void FixLastRuns();
    // A trailing blank gets a combining low line so it keeps its width when drawn.
    static void FixLastRun(QList<Inline>& block);
    const QList<Inline>& GetSelection() const { return uiSelection; }
    // The line's text as stored (without the drawn-only low lines).
    QString Text() const;
    // Index of the character whose extent holds the distance from the left edge.
    int MeasureClick(double distanceFromLeft) const;
    std::pair<double, double> TextSizeRange(double fontSize, const QString& text, int trialIndex) const;
};

// The controller of one editor row: caret, selection, keys and text input.
// Only rows in view have one; the others keep their wishes in the Statement.
class LanguageEditorStatement : public QObject {
    Q_OBJECT
public:
    explicit LanguageEditorStatement(QObject* parent = nullptr);
    ~LanguageEditorStatement() override;

    static QBrush FocusBorderBrush() { return LanguageColors::SelectedBorderBrush(); }
    static QBrush FocusBackgroundBrush() { return LanguageColors::SelectedBrush(); }

    CoreTextRange storedSelection;
    int lineWithCursor = 0;
    bool actLikeHasFocus = false;
    bool MustSetFocusOnLoaded = false;
    bool extendingLeft = false;
    Statement* OldStatement = nullptr;
    bool CaretIsForcedInvisbile = false;
    static int NDataContextChanged;
    QList<LanguageEditorLine> uiBorderPanel;
    // Input-method composition: drawn at the caret, never part of the row.
    QString PreeditText;
    int PreeditCursor = 0;
    QFont LineFont;
    std::function<double(const QString&)> WidthFunction;

    Statement* GetStatement() const { return statement; }
    QString Text() const;
    void SetText(const QString& text);
    int LineWithCaret() const;
    bool CaretVisible() const;
    bool ActsAsFocused() const { return actLikeHasFocus; }
    // The dialogs take the row's focus look away without telling anyone.
    void SetActsAsFocusedQuietly(bool value);

    void CoreWindow_KeyDown(MyKeyEventArgs& args);
    void UpdateFromStatementSettings();
    void SetInternalFocus();
    void RemoveInternalFocus();
    void SetCursorPos(int cursorPos, int endCursorPos);
    void ReplaceText(CoreTextRange modifiedRange, const QString& text);
    CoreTextRange NormalizeSelection(CoreTextRange selection) const;
    QString CalculateEffectOfReplacingText(const QString& text) const;
    void SetSelectionAndNotify(CoreTextRange selection);
    void AdjustSelectionEndpoint(int direction);
    int GetDistance(bool workOnStart, bool isCtrl, bool checkToTheLeft, CoreTextRange range) const;
    int GetLeftDistance(int startPos) const;
    int GetRightDistance(int startPos) const;
    void SetStatement(Statement* statement);

    QString EditContext_TextRequested(CoreTextRange range) const;
    CoreTextRange EditContext_SelectionRequested() const { return storedSelection; }
    void EditContext_TextUpdating(CoreTextRange range, const QString& text, CoreTextRange newSelection);
    void EditContext_SelectionUpdating(CoreTextRange selection);
    void EditContext_FocusRemoved();

    void UpdateTextRuns();
    void UpdateTextAndCaret();
    void UpdateFocusUI();
    static std::array<Inline, 2> SplitRun(const Inline& run, int split);
    void SetForceCaretTextInvisible(bool newValue);

    // Row-text index under a press at x on physical line `line` of the row.
    int ClickIndex(int line, double x) const;
    void OnPointerPressed(int line, double x);

signals:
    // The row's look changed: repaint it.
    void Redraw();
    // Text or selection changed by the row itself: the input method should ask again.
    void Notify();

private:
    Statement* statement = nullptr;
    void DeleteRange(CoreTextRange range);
    void CopyToClipboard(const QString& text);
};

} // namespace DuDuzod::Edit
