/*
 * Edits the text of one program row and lays it out as coloured runs around a caret or selection.
 * The text lives in the Statement, while the control holds storedSelection, a focus flag and the
 * run lists built from them. Keys, input-method updates and pointer presses change the text or
 * selection, and UpdateTextAndCaret then rebuilds the runs, marks the caret's line and emits
 * Redraw. A row without focus takes caret requests through the Xaml fields of its statement, which
 * UpdateFromStatementSettings applies later. Positions are UTF-16 indices into the whole row, with
 * a line break counted as one.
 */
#include "duduzod/editor/LanguageEditorStatement.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace DuDuzod::Edit {

namespace {
// A display-only mark: FixLastRun adds it and LanguageEditorLine::Text() takes it out, so the
// indices measured on a line are not shifted by it.
const QChar LowLine(0x0332);

// Sorts characters into two classes for Ctrl+arrow steps: letters and numbers, and the rest.
// Spaces, operators and the underscore share the second class, as does either half of a surrogate
// pair, since it is tested alone.
bool WordClass(QChar c)
{
    return c.isLetterOrNumber();
}
} // namespace

// ---- whole characters ----

bool Graphemes::IsBoundary(const QString& text, int pos)
{
    // Both ends of the text, and positions outside it, count as boundaries, so an empty text needs
    // no finder.
    if (pos <= 0 || pos >= text.size())
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    return finder.isAtBoundary();
}

// Gives the nearest boundary before pos. From inside a character that is the character's own
// start: in "e" plus U+0301, both 1 and 2 lead to 0.
int Graphemes::Previous(const QString& text, int pos)
{
    pos = std::clamp(pos, 0, int(text.size()));
    if (pos == 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    // The finder answers -1 when there is no boundary left, which is mapped to the start here and
    // to the end in Next.
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : int(previous);
}

int Graphemes::Next(const QString& text, int pos)
{
    pos = std::clamp(pos, 0, int(text.size()));
    if (pos == text.size())
        return pos;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? int(text.size()) : int(next);
}

// Rounds to the start of the character that pos falls in and leaves a boundary where it is; Up
// rounds to the end instead. Positions outside the text are clamped first.
int Graphemes::Down(const QString& text, int pos)
{
    pos = std::clamp(pos, 0, int(text.size()));
    return IsBoundary(text, pos) ? pos : Previous(text, pos);
}

int Graphemes::Up(const QString& text, int pos)
{
    pos = std::clamp(pos, 0, int(text.size()));
    return IsBoundary(text, pos) ? pos : Next(text, pos);
}

// The list starts with 0 and ends with the text's length, so it has one entry more than there are
// characters: "ab" gives 0, 1, 2 and an empty text gives just 0.
QList<int> Graphemes::Boundaries(const QString& text)
{
    QList<int> all{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
        all.append(int(p));
    if (all.last() != text.size())
        all.append(int(text.size()));
    return all;
}

// Replaces a surrogate without its partner by U+FFFD and steps over proper pairs. One unit
// replaces one unit, so the length stays the same and callers can use it to place the caret.
QString Graphemes::Whole(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// Orders the two ends and widens the range to whole characters, but an empty range stays empty. In
// "e", U+0301, "x", the range 3 to 1 becomes 0 to 3, while a caret at 1 becomes 0. Since the order
// of the ends is lost here, extendingLeft has to remember which one moves.
CoreTextRange Graphemes::Snap(const QString& text, CoreTextRange range)
{
    const int a = std::min(range.StartCaretPosition, range.EndCaretPosition);
    const int b = std::max(range.StartCaretPosition, range.EndCaretPosition);
    const int start = Down(text, a);
    return {start, a == b ? start : Up(text, b)};
}

// ---- LanguageEditorLine ----

void LanguageEditorLine::FixLastRun(QList<Inline>& block)
{
    if (block.isEmpty() || block.last().IsLineBreak)
        return;
    Inline& last = block.last();
    // A second call adds nothing, because the run then ends in the mark and no longer in a space.
    if (last.Text.endsWith(QLatin1Char(' ')))
        last.Text += LowLine;
}

// The three blocks are handled apart, since a caret or selection can cut the line just after a
// blank in any of them.
void LanguageEditorLine::FixLastRuns()
{
    FixLastRun(uiLeft);
    FixLastRun(uiSelection);
    FixLastRun(uiRight);
}

QString LanguageEditorLine::Text() const
{
    QString text;
    for (const auto* block : {&uiLeft, &uiSelection, &uiRight})
        for (const Inline& run : *block)
            text += run.Text;
    text.remove(LowLine);
    return text;
}

// Gives the left and right edges of the character at trialIndex, measured from the start of the
// line. With characters 7 wide, index 2 gives 14 and 21. At the end of the text the right edge is
// the largest double, so no distance lies beyond it.
std::pair<double, double> LanguageEditorLine::TextSizeRange(double fontSize, const QString& text, int trialIndex) const
{
    // Blanks keep their width in these measures, trailing ones too, so the
    // text is measured as it is.
    auto measure = [&](const QString& t) {
        if (WidthFunction)
            return WidthFunction(t);
        QFont f = Font;
        f.setPixelSize(std::max(1, int(std::lround(fontSize))));
        return QFontMetricsF(f).horizontalAdvance(t);
    };
    const double w1 = measure(text.left(trialIndex));
    const double w2 =
        trialIndex >= text.size() ? std::numeric_limits<double>::max() : measure(text.left(trialIndex + 1));
    return {w1, w2};
}

// Turns a distance from the line's left edge into an index in that line, by a binary search over
// the character boundaries. With "abcd" at 10 a character, distance 25 gives 2: the caret lands
// before the character hit, even when the hit is near its right edge.
int LanguageEditorLine::MeasureClick(double distance) const
{
    const QString text = Text();
    // pixelSize() is -1 for a font that was sized in points, hence the fallback.
    const double fontSize = Font.pixelSize() > 0 ? Font.pixelSize() : 12.0;
    // The caret goes before a whole character, never between its parts.
    const QList<int> bounds = Graphemes::Boundaries(text);
    const int n = int(bounds.size()) - 1; // characters
    // A line of one character has a fixed threshold of 4 instead of a measured width; an empty
    // line gives 0.
    if (n < 2)
        return n == 1 && distance >= 4.0 ? int(text.size()) : 0;
    const auto width = [&](int end) {
        if (WidthFunction)
            return WidthFunction(text.left(end));
        QFont f = Font;
        f.setPixelSize(std::max(1, int(std::lround(fontSize))));
        return QFontMetricsF(f).horizontalAdvance(text.left(end));
    };
    // The last character whose left edge is at or before the distance.
    int low = 0, high = n;
    while (low < high) {
        // Rounding up is needed: with high one above low, rounding down would give mid equal to
        // low and the loop would not end.
        const int mid = (low + high + 1) / 2;
        if (width(bounds[mid]) <= distance)
            low = mid;
        else
            high = mid - 1;
    }
    return bounds[low];
}

// ---- LanguageEditorStatement ----

int LanguageEditorStatement::NDataContextChanged = 0;

// Builds the runs even without a statement, so uiBorderPanel holds one empty line from the start.
LanguageEditorStatement::LanguageEditorStatement(QObject* parent) : QObject(parent)
{
    UpdateTextAndCaret();
}

LanguageEditorStatement::~LanguageEditorStatement()
{
    // Another control may have taken over the statement since, and its back pointer must then
    // stay. The statement itself still has to exist at this point.
    if (statement && statement->XamlStatement == this)
        statement->XamlStatement = nullptr;
}

QString LanguageEditorStatement::Text() const
{
    return statement ? statement->AsSimpleText() : QString();
}

// Leaves storedSelection as it was and sends no Notify. After a shorter text the selection can lie
// past the end until it is snapped again.
void LanguageEditorStatement::SetText(const QString& text)
{
    if (!statement)
        return;
    statement->SetText(text);
    UpdateTextAndCaret();
}

// Gives -1 when there is no caret, which is the case without focus or with text selected. Unlike
// CaretVisible, it still names the line while the caret is forced invisible.
int LanguageEditorStatement::LineWithCaret() const
{
    return actLikeHasFocus && storedSelection.StartCaretPosition == storedSelection.EndCaretPosition ? lineWithCursor
                                                                                                     : -1;
}

bool LanguageEditorStatement::CaretVisible() const
{
    return storedSelection.StartCaretPosition == storedSelection.EndCaretPosition && actLikeHasFocus &&
           !CaretIsForcedInvisbile;
}

// Rebuilds the runs even if the flag doesn't change, and leaves PreeditText alone, unlike
// RemoveInternalFocus.
void LanguageEditorStatement::SetActsAsFocusedQuietly(bool value)
{
    actLikeHasFocus = value;
    UpdateTextAndCaret();
}

// Snaps a copy against the current text; storedSelection itself is not changed.
CoreTextRange LanguageEditorStatement::NormalizeSelection(CoreTextRange selection) const
{
    return Graphemes::Snap(Text(), selection);
}

// Answers what the row would hold after the replacement, without changing it. For "hello" with 1
// to 3 selected, "X" gives "hXlo".
QString LanguageEditorStatement::CalculateEffectOfReplacingText(const QString& text) const
{
    const CoreTextRange r = NormalizeSelection(storedSelection);
    const QString old = Text();
    const int a = std::min(r.StartCaretPosition, r.EndCaretPosition);
    const int b = std::max(r.StartCaretPosition, r.EndCaretPosition);
    return old.left(a) + text + old.mid(b);
}

// A negative endCursorPos asks for a plain caret at cursorPos.
void LanguageEditorStatement::SetCursorPos(int cursorPos, int endCursorPos)
{
    storedSelection = Graphemes::Snap(Text(), {cursorPos, endCursorPos < 0 ? cursorPos : endCursorPos});
    UpdateTextAndCaret();
    emit Notify();
}

// Replaces the range, widened to whole characters, and leaves a caret after the new text: "X" over
// 1 to 3 of "abcd" gives "aXd" with the caret at 2.
void LanguageEditorStatement::ReplaceText(CoreTextRange range, const QString& text)
{
    const QString old = Text();
    const CoreTextRange whole = Graphemes::Snap(old, range);
    const int a = whole.StartCaretPosition;
    const int b = whole.EndCaretPosition;
    const QString added = Graphemes::Whole(text);
    if (statement)
        statement->SetText(old.left(a) + added + old.mid(b));
    // Snapped against the new text, because what was added can join with a combining mark that
    // follows it, and the caret would then stand inside one character.
    const int caret = Graphemes::Down(Text(), a + int(added.size()));
    storedSelection = {caret, caret};
    UpdateTextAndCaret();
    emit Notify();
}

void LanguageEditorStatement::SetSelectionAndNotify(CoreTextRange selection)
{
    storedSelection = Graphemes::Snap(Text(), selection);
    UpdateTextAndCaret();
    emit Notify();
}

// The argument is a signed distance, not just a direction. It moves the end chosen by
// extendingLeft and leaves the other as the anchor: with 2 to 4 selected and extendingLeft set, -1
// gives 1 to 4.
void LanguageEditorStatement::AdjustSelectionEndpoint(int direction)
{
    CoreTextRange r = storedSelection;
    const QString text = Text();
    // Snapped away from the anchor, so a step never stops inside a character.
    const auto step = [&](int pos) {
        pos = std::clamp(pos + direction, 0, int(text.size()));
        return direction < 0 ? Graphemes::Down(text, pos) : Graphemes::Up(text, pos);
    };
    if (extendingLeft)
        r.StartCaretPosition = step(r.StartCaretPosition);
    else
        r.EndCaretPosition = step(r.EndCaretPosition);
    SetSelectionAndNotify(r);
}

// Counts the characters of one class going left, starting with the one at startPos, so callers
// pass the caret position less one. In "foo  bar" with the caret at 5, startPos 4 gives 2, the two
// blanks. At the start of the row startPos is -1 and the result is 0.
int LanguageEditorStatement::GetLeftDistance(int startPos) const
{
    const QString text = Text();
    if (startPos < 0 || text.isEmpty())
        return 0;
    startPos = std::min(startPos, int(text.size()) - 1);
    const bool cls = WordClass(text.at(startPos));
    int count = 0;
    for (int i = startPos; i >= 0 && WordClass(text.at(i)) == cls; --i)
        ++count;
    return count;
}

// The mirror of GetLeftDistance, but startPos is the caret itself, since the character to its
// right has that index. "foo  bar" gives 3 from 0 and 2 from 3.
int LanguageEditorStatement::GetRightDistance(int startPos) const
{
    const QString text = Text();
    if (startPos < 0)
        startPos = 0;
    if (startPos >= text.size())
        return 0;
    const bool cls = WordClass(text.at(startPos));
    int count = 0;
    for (int i = startPos; i < text.size() && WordClass(text.at(i)) == cls; ++i)
        ++count;
    return count;
}

// Returns an unsigned length; the caller adds the sign and clamps the result. Without Ctrl it is
// one whole character, so 2 for "e" plus U+0301, and still 1 at either end of the text. With Ctrl
// it can be 0 there.
int LanguageEditorStatement::GetDistance(bool workOnStart, bool isCtrl, bool checkToTheLeft, CoreTextRange range) const
{
    const int pos = workOnStart ? range.StartCaretPosition : range.EndCaretPosition;
    if (isCtrl)
        return checkToTheLeft ? GetLeftDistance(pos - 1) : GetRightDistance(pos);
    const QString text = Text();
    if (checkToTheLeft)
        return pos > 0 ? std::max(1, pos - Graphemes::Previous(text, pos)) : 1;
    return pos < text.size() ? std::max(1, Graphemes::Next(text, pos) - pos) : 1;
}

void LanguageEditorStatement::CopyToClipboard(const QString& text)
{
    if (auto* clip = QGuiApplication::clipboard())
        clip->setText(text);
}

void LanguageEditorStatement::DeleteRange(CoreTextRange range)
{
    ReplaceText(range, QString());
}

// Works from range, text and len as they were on entry. They are not refreshed after an edit, so a
// branch that changes the text must not go on to use text or len as current.
void LanguageEditorStatement::CoreWindow_KeyDown(MyKeyEventArgs& args)
{
    if (!actLikeHasFocus)
        return;
    const CoreTextRange range = NormalizeSelection(storedSelection);
    const bool hasSelection = range.StartCaretPosition != range.EndCaretPosition;
    const bool shift = args.Shift;
    const bool ctrl = args.Ctrl;
    const QString text = Text();
    const int len = int(text.size());
    const int key = args.VirtualKey;

    // An arrow pressed without a selection decides which end later Shift steps move, and the
    // choice holds while the selection lasts. From a caret at 5, Shift+Left twice gives 3 to 5,
    // and Shift+Right then moves the left end to give 4 to 5.
    if ((key == Qt::Key_Left || key == Qt::Key_Home) && !hasSelection)
        extendingLeft = true;
    if ((key == Qt::Key_Right || key == Qt::Key_End) && !hasSelection)
        extendingLeft = false;

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (statement && statement->Editor) {
            // The selection has to go first. Deleting it leaves its start in place, so
            // range.StartCaretPosition is still the right place for the split.
            if (hasSelection)
                DeleteRange(range);
            args.Handled = true;
            statement->Editor->DoSplitLine(statement, range.StartCaretPosition);
        }
        return;
    case Qt::Key_Backspace:
        if (hasSelection)
            DeleteRange(range);
        else if (range.StartCaretPosition == 0) {
            if (statement && statement->Editor)
                statement->Editor->DoCombineLine(statement, -1, 0);
        } else {
            // Removes a whole character, so a surrogate pair or a letter with its combining marks
            // goes in one press.
            const int p = range.StartCaretPosition;
            DeleteRange({Graphemes::Previous(text, p), p});
        }
        return;
    case Qt::Key_Delete:
        if (hasSelection)
            DeleteRange(range);
        else if (range.StartCaretPosition == len) {
            if (statement && statement->Editor)
                statement->Editor->DoCombineLine(statement, 1, range.StartCaretPosition);
        } else {
            const int p = range.StartCaretPosition;
            DeleteRange({p, Graphemes::Next(text, p)});
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Home:
        if (shift) {
            if (key == Qt::Key_Home)
                SetSelectionAndNotify({0, range.EndCaretPosition});
            else
                AdjustSelectionEndpoint(-GetDistance(extendingLeft, ctrl, true, range));
        } else if (hasSelection) {
            // An arrow without Shift drops the selection at the side it points to and takes no
            // further step: with 2 to 5 selected, Left gives 2 and Right gives 5. Home and End go
            // to the ends of the whole row, not of a physical line.
            const int p = key == Qt::Key_Home ? 0 : range.StartCaretPosition;
            SetSelectionAndNotify({p, p});
        } else {
            const int p = key == Qt::Key_Home
                              ? 0
                              : std::max(0, range.StartCaretPosition - GetDistance(extendingLeft, ctrl, true, range));
            SetSelectionAndNotify({p, p});
        }
        return;
    case Qt::Key_Right:
    case Qt::Key_End:
        if (shift) {
            if (key == Qt::Key_End)
                SetSelectionAndNotify({range.StartCaretPosition, len});
            else
                AdjustSelectionEndpoint(GetDistance(extendingLeft, ctrl, false, range));
        } else if (hasSelection) {
            const int p = key == Qt::Key_End ? len : range.EndCaretPosition;
            SetSelectionAndNotify({p, p});
        } else {
            const int p = key == Qt::Key_End
                              ? len
                              : std::min(len, range.EndCaretPosition + GetDistance(extendingLeft, ctrl, false, range));
            // A word ends before a combining mark: the step still goes forward.
            const int forward = Graphemes::Up(text, p);
            // Snapping rounds a caret down, so p itself could undo the step. In "e" plus U+0301,
            // Ctrl+Right from 0 gives p as 1, which would snap back to 0; forward is 2.
            SetSelectionAndNotify({forward, forward});
        }
        return;
    default:
        break;
    }
    // Plain character keys end here, since this handler inserts no typed text.
    if (!ctrl)
        return;
    switch (key) {
    case Qt::Key_A:
        if (statement)
            SetSelectionAndNotify({0, len});
        break;
    case Qt::Key_C:
    case Qt::Key_X:
        // Without a selection the clipboard keeps what it had.
        if (statement && hasSelection) {
            CopyToClipboard(text.mid(range.StartCaretPosition, range.EndCaretPosition - range.StartCaretPosition));
            if (key == Qt::Key_X)
                DeleteRange(range);
        }
        break;
    case Qt::Key_V:
        if (statement) {
            // The clipboard can be missing or hold something other than text, and the selection
            // must then survive, so both are tested before ReplaceText.
            const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
            if (data && data->hasText())
                ReplaceText(range, data->text());
        }
        break;
    case Qt::Key_BracketLeft:
        if (statement) {
            // Both ends move with the text, so a caret at 3 goes to 7. The spaces go in at the
            // start of the row; later physical lines are not indented.
            statement->SetText(QStringLiteral("    ") + text);
            storedSelection = {storedSelection.StartCaretPosition + 4, storedSelection.EndCaretPosition + 4};
            UpdateTextAndCaret();
        }
        break;
    case Qt::Key_BracketRight:
        // Takes away exactly four spaces or nothing. Positions inside the removed part end up at
        // 0: a caret at 6 goes to 2, one at 2 goes to 0.
        if (statement && text.startsWith(QStringLiteral("    "))) {
            statement->SetText(text.mid(4));
            storedSelection = {std::max(0, storedSelection.StartCaretPosition - 4),
                               std::max(0, storedSelection.EndCaretPosition - 4)};
            UpdateTextAndCaret();
        }
        break;
    default:
        break;
    }
}

// Applies the requests left on the statement once and then resets them. Focus is set before the
// caret, and it follows XamlShouldBeFocused even when the request was only about the cursor.
void LanguageEditorStatement::UpdateFromStatementSettings()
{
    if (!statement || !statement->XamlHaveSettings)
        return;
    // Cleared before anything is applied, so a slot that comes back here through Redraw or Notify
    // returns at once.
    statement->XamlHaveSettings = false;
    if (statement->XamlShouldBeFocused)
        SetInternalFocus();
    else
        RemoveInternalFocus();
    // An old selection shrinks to its start, unless the request below brings its own positions.
    if (storedSelection.StartCaretPosition != storedSelection.EndCaretPosition)
        SetCursorPos(storedSelection.StartCaretPosition, -1);
    if (statement->XamlShouldSetCursorPos >= 0) {
        SetCursorPos(statement->XamlShouldSetCursorPos, statement->XamlShouldSetEndCursorPos);
        statement->XamlShouldSetCursorPos = -1;
        statement->XamlShouldSetEndCursorPos = -1;
    }
    // An optional, because a request for false must be told apart from no request.
    if (statement->XamlShouldSetForceCaretTextInvisible.has_value()) {
        SetForceCaretTextInvisible(*statement->XamlShouldSetForceCaretTextInvisible);
        statement->XamlShouldSetForceCaretTextInvisible.reset();
    }
}

// The runs are rebuilt as well, since a row without focus or selection is not split at its caret.
void LanguageEditorStatement::SetInternalFocus()
{
    if (!actLikeHasFocus) {
        actLikeHasFocus = true;
        UpdateTextAndCaret();
        UpdateFocusUI();
    }
}

void LanguageEditorStatement::RemoveInternalFocus()
{
    if (!actLikeHasFocus)
        return;
    actLikeHasFocus = false;
    // Text still being composed is dropped and not written to the statement.
    PreeditText.clear();
    UpdateTextAndCaret();
    UpdateFocusUI();
}

// Binds the control to another statement, or to none when given null. The same statement again
// changes nothing, so caret and focus survive a repeated call.
void LanguageEditorStatement::SetStatement(Statement* newStatement)
{
    // Counted before the early return, so repeated calls for the same statement are included.
    ++NDataContextChanged;
    if (newStatement == OldStatement)
        return;
    CaretIsForcedInvisbile = false;
    if (actLikeHasFocus) {
        actLikeHasFocus = false;
        PreeditText.clear();
    }
    // The back pointer is cleared only if it still points here, as another control may show the
    // old statement by now.
    if (statement && statement->XamlStatement == this)
        statement->XamlStatement = nullptr;
    statement = newStatement;
    if (statement)
        statement->XamlStatement = this;
    // Reset before the settings are applied; the other way round, a requested caret position would
    // be lost.
    storedSelection = {0, 0};
    UpdateTextAndCaret();
    UpdateFromStatementSettings();
    OldStatement = statement;
}

// A range that starts at or past the end gives an empty string, and an end beyond the text is cut
// to its length.
QString LanguageEditorStatement::EditContext_TextRequested(CoreTextRange range) const
{
    const QString text = Text();
    if (range.StartCaretPosition >= text.size())
        return QString();
    const int end = std::min(range.EndCaretPosition, int(text.size()));
    return text.mid(range.StartCaretPosition, std::max(0, end - range.StartCaretPosition));
}

// Works like ReplaceText, but the caret comes from the input method and no Notify is sent. Only
// the start of newSelection is used.
void LanguageEditorStatement::EditContext_TextUpdating(CoreTextRange range, const QString& newText,
                                                       CoreTextRange newSelection)
{
    const CoreTextRange r = NormalizeSelection(range);
    const int a = r.StartCaretPosition;
    const int b = r.EndCaretPosition;
    const QString text = Text();
    const QString added = Graphemes::Whole(newText);
    if (statement)
        statement->SetText(text.left(a) + added + text.mid(b));
    // The caret the input method asks for, moved by what snapping the range changed.
    const int shift = a - std::min(range.StartCaretPosition, range.EndCaretPosition);
    // In "e", U+0301, "x", an insertion of "y" at 1 is snapped to 0, so shift is -1. A caret asked
    // for at 2 then becomes 1, which is still right after the "y".
    const int caret = Graphemes::Down(Text(), newSelection.StartCaretPosition + shift);
    storedSelection = {caret, caret};
    UpdateTextAndCaret();
}

void LanguageEditorStatement::EditContext_SelectionUpdating(CoreTextRange selection)
{
    storedSelection = Graphemes::Snap(Text(), selection);
    UpdateTextAndCaret();
}

// Unlike RemoveInternalFocus, it clears and rebuilds even if the row had no focus.
void LanguageEditorStatement::EditContext_FocusRemoved()
{
    actLikeHasFocus = false;
    PreeditText.clear();
    UpdateTextAndCaret();
}

// Both halves keep the run's colour, and either may be empty: "print" cut at 2 gives "pr" and
// "int".
std::array<Inline, 2> LanguageEditorStatement::SplitRun(const Inline& run, int split)
{
    split = std::clamp(split, 0, int(run.Text.size()));
    return {Inline{false, run.Text.left(split), run.Foreground}, Inline{false, run.Text.mid(split), run.Foreground}};
}

// Sorts the statement's runs into physical lines, each with a part left of the selection, the
// selection and a part right of it. pos is the index of the current run in the row's text and must
// grow by one for a line break, or the StartIndex of later lines would be off.
void LanguageEditorStatement::UpdateTextRuns()
{
    const QList<Inline> inlines = statement ? statement->AsInlines() : QList<Inline>();
    uiBorderPanel.clear();
    LanguageEditorLine line;
    auto startLine = [&](int startIndex) {
        line = LanguageEditorLine();
        line.StartIndex = startIndex;
        line.Font = LineFont;
        line.WidthFunction = WidthFunction;
    };
    startLine(0);
    // Without focus or selection nothing needs a cut, so the runs stay whole on the left.
    const bool unsplit = !actLikeHasFocus && storedSelection.StartCaretPosition == storedSelection.EndCaretPosition;
    const int selStart = storedSelection.StartCaretPosition;
    const int selEnd = storedSelection.EndCaretPosition;
    int pos = 0;
    bool anySplit = false;
    bool firstRight = true;
    bool reached = false;
    for (const Inline& in : inlines) {
        if (in.IsLineBreak) {
            uiBorderPanel.append(line);
            pos += 1;
            startLine(pos);
            continue;
        }
        const int end = pos + int(in.Text.size());
        // The comparison is strict so that a run ending right at the caret reaches the last
        // branch, where the line is recorded. With "if" and " x" and the caret at 2, "if" goes
        // left with an empty rest, and " x" follows on the right.
        if (unsplit || end < selStart) {
            line.AddToLeft(in);
        } else if (pos >= selEnd) {
            line.AddToRight(in);
            // Catches a caret at the start of a run that no earlier run touches, such as position
            // 0, or position 2 in "a", line break, "b".
            if (firstRight && !anySplit) {
                lineWithCursor = int(uiBorderPanel.size());
                reached = true;
            }
            firstRight = false;
        } else {
            // For "print" at 0 with 1 to 3 selected, cut is 1 and leaves "p" and "rint"; the
            // second split at 2 then gives "ri" and "nt".
            const int cut = std::clamp(selStart - pos, 0, int(in.Text.size()));
            auto [before, rest] = SplitRun(in, cut);
            if (!before.Text.isEmpty())
                line.AddToLeft(before);
            const int restStart = pos + cut;
            if (selEnd >= end)
                line.AddToSelection(rest);
            else if (selEnd <= restStart)
                line.AddToRight(rest);
            else {
                auto [sel, right] = SplitRun(rest, selEnd - restStart);
                line.AddToSelection(sel);
                line.AddToRight(right);
            }
            lineWithCursor = int(uiBorderPanel.size());
            anySplit = true;
            reached = true;
        }
        pos = end;
    }
    // The last line has no break after it and is added here, so even an empty row has one line.
    uiBorderPanel.append(line);
    // A caret past the last line break (or in an empty row) sits on the last line.
    if (!reached && selStart >= pos)
        lineWithCursor = int(uiBorderPanel.size()) - 1;
    // Done last, because the added marks would upset the run lengths counted above.
    for (LanguageEditorLine& l : uiBorderPanel)
        l.FixLastRuns();
}

// The order matters: UpdateTextRuns finds lineWithCursor and makes new lines, on which
// UpdateFocusUI then sets the caret flag.
void LanguageEditorStatement::UpdateTextAndCaret()
{
    UpdateTextRuns();
    UpdateFocusUI();
}

void LanguageEditorStatement::UpdateFocusUI()
{
    const bool visible = CaretVisible();
    for (int i = 0; i < uiBorderPanel.size(); ++i)
        uiBorderPanel[i].CaretText = visible && i == lineWithCursor;
    emit Redraw();
}

void LanguageEditorStatement::SetForceCaretTextInvisible(bool newValue)
{
    CaretIsForcedInvisbile = newValue;
    UpdateFocusUI();
}

// Adds the line's StartIndex to the index within it, so in "ab", line break, "cd", a hit on the
// "d" gives 3 + 1 = 4. Line numbers outside the row go to its first or last line.
int LanguageEditorStatement::ClickIndex(int line, double x) const
{
    if (uiBorderPanel.isEmpty())
        return 0;
    line = std::clamp(line, 0, int(uiBorderPanel.size()) - 1);
    const LanguageEditorLine& l = uiBorderPanel.at(line);
    return l.StartIndex + l.MeasureClick(x);
}

void LanguageEditorStatement::OnPointerPressed(int line, double x)
{
    if (!statement)
        return;
    const int index = ClickIndex(line, x);
    if (actLikeHasFocus) {
        SetCursorPos(index, index);
    } else {
        // Without focus the position waits on the statement until UpdateFromStatementSettings
        // runs. XamlShouldBeFocused is not set here, so the value it has by then decides about
        // focus.
        statement->XamlShouldSetCursorPos = index;
        statement->XamlShouldSetEndCursorPos = index;
        statement->XamlHaveSettings = true;
    }
}

} // namespace DuDuzod::Edit
