/*
 * Shows a program as a scrolling column of editable rows and turns keys, clicks and input-method
 * events into changes of those rows. ProgramLines holds the rows in program order,
 * currSelectedItems the selected rows in order of selection, and controls the live row controls
 * for the rows in view. Code that changes ProgramLines calls UpdateScrollRange and SyncRowControls
 * before it selects a row. Caret and focus wishes wait in a Statement's Xaml fields until a
 * control can take them. CoreWindow_KeyDown handles a key and then makes sure that a row exists
 * and one is selected.
 */
#include "duduzod/editor/LanguageEditor.h"

#include "platform/NumberFormat.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTextLayout>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace DuDuzod::Edit {

namespace {
using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;
using Ruvududor::platform::NumberStyles;

const QColor SelectionHighlight(0x26, 0x4F, 0x78);
const QColor CaretColor(0xE0, 0xE0, 0xE0);

// Scrolling, painting and hit testing share this height, so they agree on where a row starts. A
// row with two lines is 2 * LineHeight + RowPadding high.
double RowHeight(const Statement& s)
{
    return s.NLine * LanguageEditor::LineHeight + LanguageEditor::RowPadding;
}

// The largest monospaced font whose lines fit the row metrics.
QFont MakeEditorFont()
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Color Emoji")});
    f.setStyleHint(QFont::Monospace);
    int size = 10;
    // Keeps the last size from 10 to 22 pixels that fits; if none does, 10 stays.
    for (int px = 10; px <= 22; ++px) {
        f.setPixelSize(px);
        if (QFontMetricsF(f).height() <= LanguageEditor::LineHeight)
            size = px;
    }
    // The loop leaves f at 22 pixels, so the chosen size has to be set again.
    f.setPixelSize(size);
    return f;
}

// ICU separates language and region with an underscore, so "en-US" becomes "en_US". An empty
// culture name selects ICU's root locale.
QByteArray IcuLocaleName()
{
    QString name = Culture::Current().Name;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name.isEmpty() ? QByteArray("root") : name.toLatin1();
}

// Finds a text culture-sensitively and ignoring case (ICU at secondary
// strength, the user's locale); one search object serves every row.
class CultureFinder {
public:
    explicit CultureFinder(const QString& what) : what(what)
    {
        if (what.isEmpty())
            return;
        UErrorCode status = U_ZERO_ERROR;
        pattern = icu::UnicodeString(reinterpret_cast<const UChar*>(what.utf16()), int32_t(what.size()));
        // ICU refuses to build a search over empty text, so a single blank is used until Find sets
        // the real row text.
        const icu::UnicodeString placeholder(u" ");
        search = std::make_unique<icu::StringSearch>(pattern, placeholder, icu::Locale(IcuLocaleName().constData()),
                                                     nullptr, status);
        if (U_FAILURE(status)) {
            // Without a search object Find falls back to a plain case-insensitive indexOf.
            search.reset();
            return;
        }
        // Secondary strength still tells accents apart: "a" finds "A" but not "á". The reset
        // afterwards is needed because the search has already prepared the pattern at the
        // collator's earlier strength.
        search->getCollator()->setStrength(icu::Collator::SECONDARY);
        search->reset();
    }

    // Start and length of the first match in text, or start -1.
    std::pair<int, int> Find(const QString& text)
    {
        // An empty pattern matches any row at 0 with length 0, so searching for nothing steps to
        // the neighbouring row.
        if (what.isEmpty())
            return {0, 0};
        if (text.isEmpty())
            return {-1, 0};
        if (!search) {
            const int at = int(text.indexOf(what, 0, Qt::CaseInsensitive));
            return {at, int(what.size())};
        }
        // ICU calls return at once when handed a failed status, so a fresh one per row keeps one
        // failure from spoiling the rows after it.
        UErrorCode status = U_ZERO_ERROR;
        target = icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
        search->setText(target, status);
        if (U_FAILURE(status))
            return {-1, 0};
        const int32_t found = search->first(status);
        if (U_FAILURE(status) || found == USEARCH_DONE)
            return {-1, 0};
        // The length comes from ICU and not from the pattern, because a collation match can be
        // longer or shorter than the text searched for.
        return {found, search->getMatchedLength()};
    }

private:
    QString what;
    icu::UnicodeString pattern;
    icu::UnicodeString target;
    std::unique_ptr<icu::StringSearch> search;
};

// Appends runs to text and adds format ranges that cover them, so calls for the left, selected and
// right parts can be chained. "PR" followed by a selected "INT" gives a range at 0 of length 2 and
// one at 2 of length 3. The runs are taken by value because the last one may be trimmed.
void AddRuns(QString& text, QList<QTextLayout::FormatRange>& formats, QList<Inline> runs, bool selected)
{
    // The low line that keeps a trailing blank's width is not needed here:
    // the layout keeps blanks as they are, and the mark would show.
    if (!runs.isEmpty() && runs.last().Text.endsWith(QStringLiteral(" \u0332")))
        runs.last().Text.chop(1);
    for (const Inline& run : runs) {
        QTextLayout::FormatRange r;
        // Taken before the text is appended, so it is the offset at which this run begins.
        r.start = int(text.size());
        r.length = int(run.Text.size());
        r.format.setForeground(run.Foreground);
        if (selected)
            r.format.setBackground(SelectionHighlight);
        text += run.Text;
        // Neighbours of one colour share a range, so that a character made of
        // several words (a flag's two halves) is shaped as one.
        if (!formats.isEmpty() && formats.last().format == r.format &&
            formats.last().start + formats.last().length == r.start)
            formats.last().length += r.length;
        else
            formats.append(r);
    }
}
} // namespace

LanguageEditor::LanguageEditor(QWidget* parent)
    : QAbstractScrollArea(parent), editorProgram(std::make_unique<EditorProgram>()), editorFont(MakeEditorFont())
{
    // Without this attribute Qt would not send input-method events to the widget.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setFont(editorFont);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setMinimumSize(120, 60);
}

LanguageEditor::~LanguageEditor()
{
    // The row controls send signals to the viewport and to this editor, so they go before either
    // is torn down.
    controls.clear();
}

// ---- rows and their controls ----

double LanguageEditor::RowTop(int index) const
{
    // An index at or past the end gives the height of the whole program, which is how
    // UpdateScrollRange uses it. The cost grows with the index, as heights are added up anew on
    // each call.
    double top = 0;
    for (int i = 0; i < index && i < ProgramLines.size(); ++i)
        top += RowHeight(*ProgramLines.at(i));
    return top;
}

LanguageEditorStatement* LanguageEditor::RowControl(const Statement* statement) const
{
    auto it = controls.find(statement);
    // Null for a row outside the view, so callers must test the result or leave their wish in the
    // Statement's Xaml fields.
    return it == controls.end() ? nullptr : it->second.control.get();
}

void LanguageEditor::UpdateScrollRange()
{
    const double total = RowTop(int(ProgramLines.size()));
    const int vh = viewport()->height();
    verticalScrollBar()->setPageStep(std::max(1, vh));
    verticalScrollBar()->setSingleStep(int(LineHeight));
    // A program 500.5 pixels high in a 200 pixel viewport scrolls from 0 to 301; one that fits
    // gets the range 0 to 0. A shrinking range can pull the scroll value back, which Qt reports
    // through scrollContentsBy and so runs SyncRowControls.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(total)) - vh));
}

// Builds a new map with a control for each row that touches the view. Controls that already exist
// are moved across with their caret and selection, and new ones are made for rows coming in. What
// stays behind in the old map belongs to rows scrolled out or removed from the program.
void LanguageEditor::SyncRowControls()
{
    const double offset = verticalScrollBar()->value();
    const double bottom = offset + viewport()->height();
    std::unordered_map<const Statement*, RowSlot> kept;
    double top = 0;
    for (const StatementPtr& s : ProgramLines) {
        const double h = RowHeight(*s);
        if (top > bottom)
            break;
        // Rows above the view are skipped but still counted in top, because later rows start below
        // them.
        if (top + h >= offset) {
            auto it = controls.find(s.get());
            if (it != controls.end()) {
                kept.emplace(s.get(), std::move(it->second));
                controls.erase(it);
            } else {
                auto control = std::make_unique<LanguageEditorStatement>();
                control->LineFont = editorFont;
                LanguageEditorStatement* raw = control.get();
                connect(raw, &LanguageEditorStatement::Redraw, viewport(), qOverload<>(&QWidget::update));
                connect(raw, &LanguageEditorStatement::Notify, this, [this, raw] {
                    const StatementPtr cur = CurrentStatement();
                    // Other visible rows may notify too, but the input method should follow just
                    // the current row, and just while the editor has focus. Capturing raw is fine
                    // because the connection ends with the control that sends the signal.
                    if (cur && cur->XamlStatement == raw && hasFocus())
                        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
                });
                control->SetStatement(s.get());
                // The slot shares ownership of the row, so the map key and the control's row
                // pointer stay valid even after the row has left ProgramLines.
                kept.emplace(s.get(), RowSlot{s, std::move(control)});
            }
        }
        top += h;
    }
    // Rows leaving the view keep what their control showed as a pending wish.
    for (auto& [statement, slot] : controls) {
        LanguageEditorStatement* c = slot.control.get();
        Statement* s = slot.keep.get();
        // A wish that is already pending is newer than what the control shows, so it is not
        // overwritten.
        if (c->ActsAsFocused() && !s->XamlHaveSettings) {
            s->XamlShouldBeFocused = true;
            s->XamlShouldSetCursorPos = c->storedSelection.StartCaretPosition;
            s->XamlShouldSetEndCursorPos = c->storedSelection.EndCaretPosition;
            s->XamlShouldSetForceCaretTextInvisible = c->CaretIsForcedInvisbile;
            s->XamlHaveSettings = true;
        }
    }
    // Drops the old map, and with it the controls that were not carried over.
    controls = std::move(kept);
    viewport()->update();
}

// The rows point at this editor and at the lexer and colours in editorProgram, so they must not be
// used after the editor is gone.
QList<StatementPtr> LanguageEditor::Parse(const QString& programText)
{
    QList<StatementPtr> rows;
    const auto lines = Lexer::SplitIntoLines(programText);
    rows.reserve(lines.size());
    for (const auto& line : lines)
        rows.append(std::make_shared<Statement>(this, &editorProgram->Language, &editorProgram->LexerObj, line.second));
    return rows;
}

void LanguageEditor::SetText(const QString& programText)
{
    QList<StatementPtr> rows = Parse(programText);
    // Done while the old rows and their controls still exist, so that no selected row outlives the
    // program it belonged to.
    UnselectAll();
    controls.clear();
    ProgramLines = std::move(rows);
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    SyncRowControls();
    if (!ProgramLines.isEmpty())
        SelectListOne(ProgramLines.first(), 0);
}

QString LanguageEditor::GetText() const
{
    QString text;
    for (const StatementPtr& s : ProgramLines)
        text += s->AsSimpleText() + QLatin1Char('\n');
    // The last row gets a line feed too: rows "A" and "B" give "A\nB\n", and no rows give an empty
    // string.
    return text;
}

void LanguageEditor::InsertText(const QString& programText)
{
    const StatementPtr oldest = GetSelectedItemOldest();
    if (!oldest)
        return;
    // Replaces whatever is selected inside that row, or inserts at its caret when nothing is. It
    // acts only on a row that has a control.
    if (auto* c = RowControl(oldest.get()))
        c->ReplaceText(c->NormalizeSelection(c->storedSelection), programText);
    UpdateScrollRange();
}

bool LanguageEditor::SetFocusOnEditor(bool focus)
{
    const StatementPtr cur = CurrentStatement();
    auto* c = cur ? RowControl(cur.get()) : nullptr;
    if (!c)
        return false;
    // Returned so that the caller can put the earlier state back. False also means that there was
    // no current row control to change.
    const bool previous = c->actLikeHasFocus;
    c->SetActsAsFocusedQuietly(focus);
    return previous;
}

void LanguageEditor::Start()
{
    const StatementPtr cur = CurrentStatement();
    if (auto* c = cur ? RowControl(cur.get()) : nullptr)
        c->EditContext_FocusRemoved();
    // From here on mouse selection and input-method text are ignored, and of the keys just Escape
    // is passed to the host, until Stop clears the flag.
    ProgramIsRunning = true;
}

void LanguageEditor::Stop()
{
    const StatementPtr cur = CurrentStatement();
    if (auto* c = cur ? RowControl(cur.get()) : nullptr)
        c->SetInternalFocus();
    ProgramIsRunning = false;
}

// ---- selection ----

StatementPtr LanguageEditor::GetSelectedItemOldest() const
{
    // Oldest and newest mean the order of selection, not the place in the program: after extending
    // upwards from row 5 to row 3, row 5 is the oldest.
    return currSelectedItems.isEmpty() ? nullptr : currSelectedItems.first();
}

StatementPtr LanguageEditor::GetSelectedItemNewest() const
{
    return currSelectedItems.isEmpty() ? nullptr : currSelectedItems.last();
}

StatementPtr LanguageEditor::CurrentStatement() const
{
    // With several rows selected, the one SelectList added last is current. With one or none the
    // list itself answers, so a mostRecentStatement left from an earlier selection has no effect.
    if (currSelectedItems.size() > 1)
        return mostRecentStatement;
    return GetSelectedItemOldest();
}

int LanguageEditor::IndexOfStatement(const Statement* statement) const
{
    for (int i = 0; i < ProgramLines.size(); ++i)
        if (ProgramLines.at(i).get() == statement)
            return i;
    // Also the answer for null and for a row no longer in the program; callers use it to notice
    // removed rows.
    return -1;
}

void LanguageEditor::SelectList(const QList<StatementPtr>& addedItems, int cursorPos)
{
    for (const StatementPtr& s : addedItems) {
        s->XamlShouldBeFocused = true;
        // A caret position asked for beforehand wins over cursorPos.
        if (s->XamlShouldSetCursorPos < 0)
            s->XamlShouldSetCursorPos = cursorPos;
        // Marks the wishes as pending. If the row has no control now, they wait in the Statement.
        s->XamlHaveSettings = true;
        if (auto* c = RowControl(s.get()))
            c->UpdateFromStatementSettings();
        currSelectedItems.append(s);
    }
    if (!addedItems.isEmpty())
        mostRecentStatement = addedItems.last();
}

void LanguageEditor::SelectListOne(const StatementPtr& statement, int cursorPos)
{
    SelectList({statement}, cursorPos);
}

// Clears the selection and returns the caret position of a focused row, or -1 if none was focused
// or in view. Callers pass it on so that the caret keeps its column when the selection moves to
// another row.
int LanguageEditor::UnselectAll()
{
    int caret = -1;
    for (const StatementPtr& s : currSelectedItems) {
        s->XamlShouldBeFocused = false;
        s->XamlShouldSetCursorPos = -1;
        s->XamlShouldSetEndCursorPos = -1;
        s->XamlHaveSettings = true;
        if (auto* c = RowControl(s.get())) {
            // Read before UpdateFromStatementSettings, which is about to take the focus wish just
            // cleared above.
            if (c->ActsAsFocused())
                caret = c->storedSelection.StartCaretPosition;
            c->UpdateFromStatementSettings();
            c->RemoveInternalFocus();
        }
    }
    currSelectedItems.clear();
    return caret;
}

void LanguageEditor::FixupCaret()
{
    // Several selected rows show no caret, and a single one gets its caret back. Rows out of view
    // keep the choice as a wish, so this has to run after each change in the size of the
    // selection.
    const bool hide = currSelectedItems.size() > 1;
    for (const StatementPtr& s : currSelectedItems) {
        if (auto* c = RowControl(s.get()))
            c->SetForceCaretTextInvisible(hide);
        else
            s->XamlShouldSetForceCaretTextInvisible = hide;
    }
}

void LanguageEditor::SelectWithArrowKeys(SelectDirection direction, SelectionType selectionType)
{
    const StatementPtr newest = GetSelectedItemNewest();
    if (!newest)
        return;
    const int index = IndexOfStatement(newest.get());
    if (index < 0)
        return;
    const int target = direction == SelectDirection::Up ? index - 1 : index + 1;
    // Returns before anything is unselected, so the selection survives an arrow key at the first
    // or last row.
    if (target < 0 || target >= ProgramLines.size())
        return;
    // Stays -1 when the selection is extended, which asks for no particular caret position in the
    // added row.
    int caret = -1;
    if (selectionType == SelectionType::NewSelection)
        caret = UnselectAll();
    SelectListOne(ProgramLines.at(target), caret);
    FixupCaret();
}

// Ctrl adds the row, Shift selects the range from the newest selected row, and a plain click
// replaces the selection.
void LanguageEditor::OnSelectItem(const StatementPtr& tapped, bool ctrl, bool shift)
{
    if (!tapped)
        return;
    if (ctrl) {
        SelectListOne(tapped, 0);
    } else if (shift && !currSelectedItems.isEmpty()) {
        // Both indexes are found before UnselectAll empties the list that GetSelectedItemNewest
        // reads.
        const int from = IndexOfStatement(GetSelectedItemNewest().get());
        const int to = IndexOfStatement(tapped.get());
        UnselectAll();
        QList<StatementPtr> rows;
        if (from >= 0 && to >= 0) {
            // Walks towards the tapped row so that it is added last and becomes the newest. From
            // row 5 to row 2 the order is 5, 4, 3, 2.
            const int step = to >= from ? 1 : -1;
            for (int i = from; i != to + step; i += step)
                rows.append(ProgramLines.at(i));
        } else {
            // The newest row is no longer in the program, so there is no range to span.
            rows.append(tapped);
        }
        SelectList(rows, 0);
    } else {
        const int caret = UnselectAll();
        SelectListOne(tapped, caret);
    }
    FixupCaret();
}

// Walks up the parents, so a child such as the viewport counts as inside; null does not.
bool LanguageEditor::FocusIsInEditor(const QWidget* element) const
{
    for (const QWidget* w = element; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

StatementPtr LanguageEditor::FrameworkElementToStatement(const QPoint& viewportPoint) const
{
    const double y = viewportPoint.y() + verticalScrollBar()->value();
    double top = 0;
    for (const StatementPtr& s : ProgramLines) {
        const double h = RowHeight(*s);
        // The top edge belongs to a row and the bottom edge to the next one, so a point hits one
        // row at most. Below the last row the result is null.
        if (y >= top && y < top + h)
            return s;
        top += h;
    }
    return nullptr;
}

QString LanguageEditor::GetSelectedText() const
{
    QString text;
    // Rows come in the order they were selected, and each ends with CRLF.
    for (const StatementPtr& s : currSelectedItems)
        text += s->AsSimpleText() + QStringLiteral("\r\n");
    return text;
}

void LanguageEditor::ScrollToEnsureInView(int lineIndex)
{
    if (lineIndex < 0 || lineIndex >= ProgramLines.size())
        return;
    UpdateScrollRange();
    const double top = RowTop(lineIndex);
    const double offset = verticalScrollBar()->value();
    const double vh = viewport()->height();
    // Tests just the row's top edge. Nothing scrolls in this case, but the controls are still
    // synced because callers go on to use RowControl.
    if (top >= offset && top <= offset + vh) {
        SyncRowControls();
        return;
    }
    // Puts the row's top at mid-height: a top of 900 in a 400 pixel viewport scrolls to 700. Near
    // the start the result is held at 0, and near the end the scroll bar limits it.
    verticalScrollBar()->setValue(int(std::max(0.0, top - 0.5 * vh)));
    // Needed even after setValue, which triggers no scroll callback when the value stays the same.
    SyncRowControls();
}

// ---- splitting and joining ----

void LanguageEditor::DoSplitLine(Statement* statement, int position)
{
    const int index = IndexOfStatement(statement);
    const QString text = statement ? statement->AsSimpleText() : QString();
    if (index < 0 || position < 0 || position > text.size())
        return;
    // Runs while the old row is still in place, so its control drops the focus before the row is
    // moved or replaced.
    UnselectAll();
    StatementPtr select;
    // At the end of the text, or in an empty row, the existing row is kept and an empty one goes
    // below it. At position 0 the empty row goes above. In both cases the new row is the one
    // selected.
    if (text.isEmpty() || position == text.size()) {
        select = Parse(QStringLiteral("\n")).first();
        ProgramLines.insert(index + 1, select);
    } else if (position == 0) {
        select = Parse(QStringLiteral("\n")).first();
        ProgramLines.insert(index, select);
    } else {
        // A split inside the text replaces the row with two new ones. "PRINT A" split at 5 gives
        // "PRINT" and " A", with the caret at the start of the second.
        auto first =
            std::make_shared<Statement>(this, &editorProgram->Language, &editorProgram->LexerObj, text.left(position));
        select =
            std::make_shared<Statement>(this, &editorProgram->Language, &editorProgram->LexerObj, text.mid(position));
        ProgramLines[index] = first;
        ProgramLines.insert(index + 1, select);
    }
    UpdateScrollRange();
    SyncRowControls();
    SelectListOne(select, 0);
}

// Joins the row to its neighbour above (-1) or below (1). The neighbour survives with the combined
// text and this row is removed; at either end of the program nothing happens.
void LanguageEditor::DoCombineLine(Statement* statement, int direction, int finalCursorPos)
{
    const int index = IndexOfStatement(statement);
    if (index < 0 || (direction != -1 && direction != 1))
        return;
    const int otherIndex = index + direction;
    if (otherIndex < 0 || otherIndex >= ProgramLines.size())
        return;
    const StatementPtr other = ProgramLines.at(otherIndex);
    const QString otherText = other->AsSimpleText();
    const QString thisText = statement->AsSimpleText();
    other->SetText(direction < 0 ? otherText + thisText : thisText + otherText);
    // finalCursorPos counts within this row. Joining upwards puts the neighbour's text in front,
    // so with "AB" above and position 0 here the caret lands at 2. Joining downwards keeps the
    // position.
    const int caret = direction > 0 ? finalCursorPos : finalCursorPos + int(otherText.size());
    other->XamlShouldSetCursorPos = caret;
    if (auto* c = RowControl(other.get()))
        c->UpdateTextAndCaret();
    // Keeps the row alive until the function ends, after ProgramLines and the selection have both
    // let go of it.
    const StatementPtr keep = ProgramLines.at(index);
    ProgramLines.removeAt(index);
    UnselectAll();
    UpdateScrollRange();
    SyncRowControls();
    // The caret is passed again because UnselectAll clears the wish set above if the neighbour was
    // selected too.
    SelectListOne(other, caret);
}

void LanguageEditor::RemoveRows(const QList<StatementPtr>& rows)
{
    for (const StatementPtr& s : rows) {
        // Looked up anew for each row, since earlier removals shift the ones below. Rows already
        // gone are skipped. The selection is left alone, so callers clear it themselves.
        const int i = IndexOfStatement(s.get());
        if (i >= 0)
            ProgramLines.removeAt(i);
    }
    UpdateScrollRange();
    SyncRowControls();
}

// ---- find and goto ----

void LanguageEditor::SelectFound(const StatementPtr& target, int selStart, int selEnd, bool setSelection)
{
    // Scrolling comes first so that the target has a control by the time its settings are applied.
    ScrollToEnsureInView(IndexOfStatement(target.get()));
    UnselectAll();
    // When false the row is still focused and selected, but no range inside it is asked for.
    if (setSelection) {
        target->XamlShouldSetCursorPos = selStart;
        target->XamlShouldSetEndCursorPos = selEnd;
    }
    target->XamlShouldBeFocused = true;
    target->XamlHaveSettings = true;
    if (auto* c = RowControl(target.get()))
        c->UpdateFromStatementSettings();
    currSelectedItems.append(target);
    // A row that was one of several keeps no hidden caret.
    FixupCaret();
}

void LanguageEditor::FindRequested(Statement* startingStatement, const QString& findString, FindDirection direction)
{
    // Kept for F3 and as the starting text of the next Find dialog.
    LastFindString = findString;
    const int n = int(ProgramLines.size());
    const int start = IndexOfStatement(startingStatement);
    CultureFinder finder(findString);
    if (direction == FindDirection::Forward) {
        // Begins below the starting row, or at the top when that row is not in the program. The
        // search does not wrap, and a row without a match leaves the selection as it was.
        for (int i = start < 0 ? 0 : start + 1; i < n; ++i) {
            const auto [at, length] = finder.Find(ProgramLines.at(i)->AsSimpleText());
            if (at >= 0) {
                SelectFound(ProgramLines.at(i), at, at + length, true);
                return;
            }
        }
    } else {
        // From row 4 it looks at 3, 2, 1 and 0. From row 0, or from a row not in the program, it
        // looks at row 0. The test against n covers an empty program.
        for (int i = start <= 0 ? 0 : start - 1; i >= 0 && i < n; --i) {
            const auto [at, length] = finder.Find(ProgramLines.at(i)->AsSimpleText());
            if (at >= 0) {
                SelectFound(ProgramLines.at(i), at, at + length, true);
                return;
            }
        }
    }
}

void LanguageEditor::GotoRequested(const QString& gotoString, GotoType gotoType)
{
    LastGotoString = gotoString;
    LastGotoType = gotoType;
    StatementPtr target;
    int selStart = -1, selEnd = -1;
    const std::optional<int> number =
        NumberFormat::TryParseInt32(gotoString, NumberStyles::Integer, Culture::Current());
    if (number) {
        // A line number written in the program comes before a position. The blank keeps "10" from
        // matching "100 PRINT", and for "100" the range 0 to 3 is selected.
        const QString prefix = gotoString + QLatin1Char(' ');
        for (const StatementPtr& s : ProgramLines) {
            if (s->AsSimpleText().startsWith(prefix)) {
                target = s;
                selStart = 0;
                selEnd = int(gotoString.size());
                break;
            }
        }
        if (!target && !ProgramLines.isEmpty()) {
            if (gotoType == GotoType::Line) {
                // Counts from 1 and is held to the program: with 20 rows, 0 gives the first and 99
                // the last. A negative number finds nothing.
                if (*number >= 0)
                    target = ProgramLines.at(std::clamp(*number, 1, int(ProgramLines.size())) - 1);
            } else {
                qint64 total = 0;
                for (const StatementPtr& s : ProgramLines) {
                    // Adds up row lengths without line ends. With rows of 10 and 5 characters,
                    // position 12 lies in the second, because 10 is not above 12 but 15 is. A
                    // position past the end finds no row.
                    total += s->AsSimpleText().size();
                    if (total > *number) {
                        target = s;
                        break;
                    }
                }
            }
        }
    } else {
        // Compares by prefix and with case, so "Fo" also finds "FUNCTION Foo".
        const QString prefix = QStringLiteral("FUNCTION ") + gotoString;
        for (const StatementPtr& s : ProgramLines) {
            if (s->AsSimpleText().startsWith(prefix)) {
                target = s;
                // "FUNCTION " is nine characters long, so for "Foo" the range 9 to 12 covers the
                // name.
                selStart = 9;
                selEnd = 9 + int(gotoString.size());
                break;
            }
        }
    }
    // selStart is still -1 for a row found by position, which is then focused without a selected
    // range.
    if (target)
        SelectFound(target, selStart, selEnd, selStart >= 0);
}

int LanguageEditor::RunDialog(QDialog& dialog)
{
    // A DialogRunner, when set, takes the place of exec(), which blocks here in a nested event
    // loop.
    return DialogRunner ? DialogRunner(dialog) : dialog.exec();
}

void LanguageEditor::RunFindDialog(const StatementPtr& current)
{
    // Events run while the dialog is open and can destroy the row's control, for example when a
    // resize moves it out of view. The QPointer then turns null.
    QPointer<LanguageEditorStatement> row = RowControl(current.get());
    if (row)
        row->SetActsAsFocusedQuietly(false);
    EditFindDialog dialog(LastFindString, this);
    const int result = RunDialog(dialog);
    // Restored before the search, which moves the focus to another row if it finds one.
    if (row)
        row->SetActsAsFocusedQuietly(true);
    if (dialog.ExitViaReturn || result == QDialog::Accepted)
        FindRequested(current.get(), dialog.Text(), FindDirection::Forward);
}

void LanguageEditor::RunGotoDialog(const StatementPtr& current)
{
    QPointer<LanguageEditorStatement> row = RowControl(current.get());
    if (row)
        row->SetActsAsFocusedQuietly(false);
    EditGotoDialog dialog(LastGotoString, LastGotoType, this);
    const int result = RunDialog(dialog);
    if (row)
        row->SetActsAsFocusedQuietly(true);
    // The type is passed along with the text, and GotoRequested stores both for the next time the
    // dialog opens.
    if (dialog.ExitViaReturn || result == QDialog::Accepted)
        GotoRequested(dialog.Text(), dialog.CurrGotoType);
}

// ---- keys ----

void LanguageEditor::ReplaceLines(const QString& replacement)
{
    // Finds the topmost selected row, where the new rows will go. At least one selected row must
    // be in the program or index stays -1; Paste checks this before calling.
    int index = -1;
    for (const StatementPtr& s : currSelectedItems) {
        const int i = IndexOfStatement(s.get());
        if (i >= 0 && (index < 0 || i < index))
            index = i;
    }
    // Copied because UnselectAll empties the list before the rows are removed.
    const QList<StatementPtr> selected = currSelectedItems;
    UnselectAll();
    RemoveRows(selected);
    const QList<StatementPtr> rows = Parse(replacement);
    // Removing the selected rows does not shift this index, as none of them lay above it. With
    // rows 2 and 4 removed, the new rows start at 2.
    for (int i = 0; i < rows.size(); ++i)
        ProgramLines.insert(index + i, rows.at(i));
    UpdateScrollRange();
    SyncRowControls();
    // If the replacement parsed to no rows and the end was removed, index lies past the last row
    // and the last row is selected instead.
    if (!ProgramLines.isEmpty())
        SelectListOne(index < ProgramLines.size() ? ProgramLines.at(index) : ProgramLines.last(), 0);
    FixupCaret();
}

void LanguageEditor::Paste(int selectedCount)
{
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    if (!data || !data->hasText())
        return;
    const QString clip = Graphemes::Whole(data->text());
    // ReplaceLines needs a selected row that is in ProgramLines. When there is none, the text goes
    // straight into the row control below.
    bool inProgram = false;
    for (const StatementPtr& s : currSelectedItems)
        inProgram = inProgram || IndexOfStatement(s.get()) >= 0;
    const StatementPtr cur = CurrentStatement();
    auto* c = cur ? RowControl(cur.get()) : nullptr;
    if (selectedCount == 1) {
        // Text without a line feed stays within the row and replaces just the selected part.
        if (!clip.contains(QLatin1Char('\n'))) {
            if (c)
                c->ReplaceText(c->NormalizeSelection(c->storedSelection), clip);
            return;
        }
        if (!c)
            return;
        if (!inProgram) {
            c->ReplaceText(c->NormalizeSelection(c->storedSelection), clip);
            return;
        }
        // Text with line feeds makes several rows out of one: the string returned here is parsed,
        // and its rows take the place of the selected row.
        ReplaceLines(c->CalculateEffectOfReplacingText(clip));
        return;
    }
    if (!inProgram) {
        if (c)
            c->ReplaceText(c->NormalizeSelection(c->storedSelection), clip);
        return;
    }
    // With several rows selected, whole rows are replaced, whatever was selected inside them.
    ReplaceLines(clip);
}

// Acts on the key first, then enters typed text, then repairs an empty program or selection, and
// last scrolls and tells the host. The order matters: a key may remove rows, so the text step
// checks that its row still exists, and the host sees the finished state.
void LanguageEditor::CoreWindow_KeyDown(MyKeyEventArgs& args, const QString& typedText)
{
    StatementPtr current = CurrentStatement();
    if (ProgramIsRunning) {
        // The program takes no keys, but Escape still reaches the host:
        // it is how the run is stopped from the keyboard.
        if (args.VirtualKey == Qt::Key_Escape && AdapterKeyDown) {
            MyKeyEventArgs a = args;
            AdapterKeyDown->OnKeyDown(a);
        }
        return;
    }
    if (!current)
        return;
    // The current row may have been scrolled out of view and then has no control to take the key.
    if (!RowControl(current.get()))
        ScrollToEnsureInView(IndexOfStatement(current.get()));

    const int count = int(currSelectedItems.size());
    const StatementPtr newest = GetSelectedItemNewest();
    // Noted before the key acts, so that a row near the old place can be selected if this one is
    // removed.
    const int newestIndex = IndexOfStatement(newest.get());
    const bool shift = args.Shift;
    const bool ctrl = args.Ctrl;
    const int key = args.VirtualKey;

    // The row works on its own copy of the event, and just Handled is carried back. With several
    // rows selected, one row's changes to the event do not reach the next.
    auto forwardTo = [&](const StatementPtr& s) {
        if (auto* c = s ? RowControl(s.get()) : nullptr) {
            MyKeyEventArgs a = args;
            c->CoreWindow_KeyDown(a);
            args.Handled = args.Handled || a.Handled;
        }
    };
    auto forward = [&] { forwardTo(current); };

    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        SelectWithArrowKeys(key == Qt::Key_Up ? SelectDirection::Up : SelectDirection::Down,
                            shift ? SelectionType::AddToSelection : SelectionType::NewSelection);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter splits the oldest selected row, once.
        forwardTo(GetSelectedItemOldest());
    } else if (key == Qt::Key_Delete) {
        if (count == 1)
            forward();
        else {
            // The rows are removed and the selection is cleared; the repair steps further down
            // then choose a new row.
            const QList<StatementPtr> selected = currSelectedItems;
            RemoveRows(selected);
            UnselectAll();
        }
    } else if (ctrl && (key == Qt::Key_C || key == Qt::Key_X)) {
        if (count == 1)
            forward();
        else {
            if (auto* clip = QGuiApplication::clipboard())
                clip->setText(GetSelectedText());
            if (key == Qt::Key_X) {
                const QList<StatementPtr> selected = currSelectedItems;
                RemoveRows(selected);
                UnselectAll();
            }
        }
    } else if (ctrl && key == Qt::Key_V) {
        Paste(count);
    } else if (ctrl && key == Qt::Key_F) {
        RunFindDialog(current);
    } else if (ctrl && key == Qt::Key_G) {
        RunGotoDialog(current);
    } else if (key == Qt::Key_F3) {
        // This return also skips the text, repair and scroll steps and the call to the host.
        if (args.Handled)
            return;
        args.Handled = true;
        FindRequested(current.get(), LastFindString, shift ? FindDirection::Backwards : FindDirection::Forward);
    } else if (ctrl && (key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight)) {
        // With several rows the loop walks a copy of the selection, because a row acting on the
        // key may change currSelectedItems.
        if (count == 1)
            forward();
        else
            for (const StatementPtr& s : QList<StatementPtr>(currSelectedItems))
                forwardTo(s);
        FixupCaret();
        args.Handled = true;
    } else {
        forward();
    }

    // Typed text takes the row's text-input path, as an input method's commit does.
    // A character typed as two events (its surrogate halves) is put in whole.
    QString typed = typedText;
    if (!pendingHighSurrogate.isNull() && !typed.isEmpty()) {
        typed.prepend(pendingHighSurrogate);
        pendingHighSurrogate = QChar();
    }
    // For U+1F600 the first event brings D83D, which is held here, and the next brings DE00, which
    // is joined to it above. Text that ends in half a pair is shortened by that half.
    if (!typed.isEmpty() && typed.back().isHighSurrogate()) {
        pendingHighSurrogate = typed.back();
        typed.chop(1);
    }
    if (!typed.isEmpty()) {
        // The key handled above may have removed this row or moved the focus, and then the text is
        // dropped.
        if (auto* c = RowControl(current.get()); c && c->ActsAsFocused() && IndexOfStatement(current.get()) >= 0) {
            const CoreTextRange r = c->NormalizeSelection(c->storedSelection);
            // The caret ends up behind the new text: replacing 3 to 5 with "ab" puts it at 3 + 2 =
            // 5.
            const int caret = std::min(r.StartCaretPosition, r.EndCaretPosition) + int(typed.size());
            c->EditContext_TextUpdating(r, typed, {caret, caret});
        }
    }

    // Deleting the last rows leaves one parsed from a line feed, so there is a row to type into.
    if (ProgramLines.isEmpty()) {
        const QList<StatementPtr> rows = Parse(QStringLiteral("\n"));
        ProgramLines.append(rows);
        UpdateScrollRange();
        SyncRowControls();
        if (!rows.isEmpty())
            SelectListOne(rows.first(), 0);
    }
    if (currSelectedItems.isEmpty() && !ProgramLines.isEmpty()) {
        // Prefers the row that was newest, then the row that moved into its index, then the last
        // one. With five rows, deleting index 2 selects the old index 3, while deleting index 4
        // selects the new last row.
        StatementPtr again;
        if (newest && IndexOfStatement(newest.get()) >= 0)
            again = newest;
        else if (newestIndex >= 0 && newestIndex < ProgramLines.size())
            again = ProgramLines.at(newestIndex);
        else
            again = ProgramLines.last();
        SelectListOne(again, 0);
    }
    UpdateScrollRange();
    // Pressing Shift alone does not move the view.
    if (key != Qt::Key_Shift) {
        if (const StatementPtr n = GetSelectedItemNewest())
            ScrollToEnsureInView(IndexOfStatement(n.get()));
    }
    viewport()->update();
    if (AdapterKeyDown) {
        // The host gets a copy, so its changes do not reach the caller's event.
        MyKeyEventArgs a = args;
        AdapterKeyDown->OnKeyDown(a);
    }
}

bool LanguageEditor::event(QEvent* e)
{
    // The keys the editor acts on are its own, not the window's shortcuts.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const bool ctrl = ke->modifiers() & Qt::ControlModifier;
        const int k = ke->key();
        if ((ctrl && (k == Qt::Key_A || k == Qt::Key_C || k == Qt::Key_X || k == Qt::Key_V || k == Qt::Key_F ||
                      k == Qt::Key_G || k == Qt::Key_BracketLeft || k == Qt::Key_BracketRight)) ||
            k == Qt::Key_F3 || k == Qt::Key_Delete || k == Qt::Key_Backspace || k == Qt::Key_Home || k == Qt::Key_End ||
            k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
            // Accepting a ShortcutOverride makes Qt deliver the key as a normal key press instead
            // of triggering a shortcut. The letters and brackets count with Ctrl, the other keys
            // with or without modifiers.
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void LanguageEditor::keyPressEvent(QKeyEvent* e)
{
    MyKeyEventArgs args;
    args.VirtualKey = e->key();
    args.Shift = e->modifiers() & Qt::ShiftModifier;
    args.Ctrl = e->modifiers() & Qt::ControlModifier;
    args.KeyStatus.RepeatCount = std::max(1, e->count());
    args.KeyStatus.ScanCode = e->nativeScanCode();
    // Qt marks the repeats of a held key, which is how a key that was already down is recognised.
    args.KeyStatus.WasKeyDown = e->isAutoRepeat();
    args.KeyStatus.IsMenuKeyDown = e->modifiers() & Qt::AltModifier;
    args.KeyStatus.IsExtendedKey = e->modifiers() & Qt::KeypadModifier;
    QString typed = e->text();
    // Enter and Backspace carry control characters, which fail this test and so act as keys alone.
    // Surrogates are let through because isPrint() is false for half a pair.
    const bool printable =
        !typed.isEmpty() && !typed.at(0).isNull() &&
        std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
    // Ctrl (without AltGr's Alt) makes a command, not text.
    const bool command = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    if (!printable || command)
        typed.clear();
    CoreWindow_KeyDown(args, typed);
    e->accept();
}

// ---- input method ----

void LanguageEditor::inputMethodEvent(QInputMethodEvent* e)
{
    const StatementPtr cur = CurrentStatement();
    auto* c = cur ? RowControl(cur.get()) : nullptr;
    if (ProgramIsRunning || !c || !c->ActsAsFocused()) {
        // Leaves the event unaccepted, since no focused row can take the text.
        e->ignore();
        return;
    }
    // Committed text goes in before the preedit is set below, so the composition that follows is
    // drawn at the new caret. A replacement without new text is a deletion and takes the same
    // path.
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        CoreTextRange r = c->NormalizeSelection(c->storedSelection);
        if (e->replacementLength() > 0 || e->replacementStart() != 0) {
            // The input method gives the start relative to the caret. With the caret at 8, a start
            // of -3 and a length of 3 replace 5 to 8.
            const int at = r.StartCaretPosition + e->replacementStart();
            r = c->NormalizeSelection({at, at + e->replacementLength()});
        }
        const int caret = std::min(r.StartCaretPosition, r.EndCaretPosition) + int(e->commitString().size());
        c->EditContext_TextUpdating(r, e->commitString(), {caret, caret});
    }
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        // Not applied while a composition is in progress.
        if (a.type == QInputMethodEvent::Selection && e->preeditString().isEmpty())
            c->EditContext_SelectionUpdating({a.start, a.start + a.length});
    }
    // The composition stays outside the row's text; PaintRow draws it at the caret until it is
    // committed.
    c->PreeditText = e->preeditString();
    // The cursor goes to the end of the composition unless an attribute places it, and a given
    // position is held within the text.
    c->PreeditCursor = int(c->PreeditText.size());
    for (const QInputMethodEvent::Attribute& a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            c->PreeditCursor = std::clamp(a.start, 0, int(c->PreeditText.size()));
    UpdateScrollRange();
    if (const StatementPtr n = GetSelectedItemNewest())
        ScrollToEnsureInView(IndexOfStatement(n.get()));
    viewport()->update();
    e->accept();
}

QRectF LanguageEditor::CaretRect() const
{
    const StatementPtr cur = CurrentStatement();
    const int index = cur ? IndexOfStatement(cur.get()) : -1;
    auto* c = cur ? RowControl(cur.get()) : nullptr;
    if (index < 0 || !c)
        return QRectF();
    // Held to the lines the control has, or 0 when it has none.
    const int line = std::clamp(c->lineWithCursor, 0, std::max(0, int(c->uiBorderPanel.size()) - 1));
    // The extra pixel is the same gap that PaintRow leaves above the first line.
    const double top = RowTop(index) - verticalScrollBar()->value() + 1 + line * LineHeight;
    double x = TextLeft;
    if (line < c->uiBorderPanel.size()) {
        QString left;
        for (const Inline& run : c->uiBorderPanel.at(line).uiLeft)
            left += run.Text;
        // Measures the text before the caret, including the composition up to its own cursor.
        x += QFontMetricsF(editorFont).horizontalAdvance(left + c->PreeditText.left(c->PreeditCursor));
    }
    // The sum is in viewport coordinates, but Qt expects the widget's own, so the viewport's
    // offset is added.
    return QRectF(x, top, 2, LineHeight).translated(viewport()->geometry().topLeft());
}

QVariant LanguageEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const StatementPtr cur = CurrentStatement();
    auto* c = cur ? RowControl(cur.get()) : nullptr;
    switch (query) {
    case Qt::ImEnabled:
        return !ProgramIsRunning && c != nullptr;
    case Qt::ImHints:
        return int(Qt::ImhNoAutoUppercase | Qt::ImhMultiLine);
    case Qt::ImFont:
        return editorFont;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImAnchorRectangle:
        return CaretRect();
    case Qt::ImSurroundingText:
        // The input method sees the current row and not the whole program, so the positions below
        // count from the start of the row.
        return c ? c->Text() : QString();
    case Qt::ImCursorPosition:
        if (!c)
            return 0;
        // The cursor is the end that moves. For 2 to 6 extended to the left, the cursor is 2 and
        // the anchor, answered below, is 6.
        return c->extendingLeft ? c->storedSelection.StartCaretPosition : c->storedSelection.EndCaretPosition;
    case Qt::ImAnchorPosition:
        if (!c)
            return 0;
        return c->extendingLeft ? c->storedSelection.EndCaretPosition : c->storedSelection.StartCaretPosition;
    case Qt::ImCurrentSelection:
        if (!c)
            return QString();
        return c->EditContext_TextRequested(c->storedSelection);
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- view ----

void LanguageEditor::PaintRow(QPainter& p, const Statement& s, const LanguageEditorStatement* c, double top) const
{
    const double h = RowHeight(s);
    // The half-pixel inset centres the one-pixel border on whole pixels.
    const QRectF rowRect(0.5, top + 0.5, viewport()->width() - 1.0, h - 1.0);
    if (c && c->ActsAsFocused()) {
        QPainterPath path;
        path.addRoundedRect(rowRect, 2, 2);
        p.fillPath(path, LanguageEditorStatement::FocusBackgroundBrush());
        p.setPen(QPen(LanguageEditorStatement::FocusBorderBrush(), 1));
        p.drawPath(path);
    }
    // A row without a control is drawn from its words, with no selection or caret. The list is
    // declared out here because lines may point to it until the drawing is done.
    QList<LanguageEditorLine> fallback;
    const QList<LanguageEditorLine>* lines = c ? &c->uiBorderPanel : nullptr;
    if (!lines) {
        LanguageEditorLine line;
        for (const Inline& in : s.AsInlines()) {
            if (in.IsLineBreak) {
                fallback.append(line);
                line = LanguageEditorLine();
            } else {
                line.AddToLeft(in);
            }
        }
        // Added even when empty, so an empty row and the text after a final break still have a
        // line.
        fallback.append(line);
        lines = &fallback;
    }
    for (int i = 0; i < lines->size(); ++i) {
        const LanguageEditorLine& line = lines->at(i);
        const double lineTop = top + 1 + i * LineHeight;
        QString text;
        QList<QTextLayout::FormatRange> formats;
        AddRuns(text, formats, line.uiLeft, false);
        const int leftLength = int(text.size());
        // The composition belongs to the caret's line in a focused row, and it is drawn between
        // the left part and the selection.
        const bool preedit = c && !c->PreeditText.isEmpty() && i == c->lineWithCursor && c->ActsAsFocused();
        if (preedit) {
            QTextLayout::FormatRange r;
            r.start = leftLength;
            r.length = int(c->PreeditText.size());
            r.format.setForeground(QColor(Qt::white));
            r.format.setFontUnderline(true);
            text += c->PreeditText;
            formats.append(r);
        }
        AddRuns(text, formats, line.uiSelection, true);
        AddRuns(text, formats, line.uiRight, false);
        QTextLayout layout(text, editorFont);
        layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine tl = layout.createLine();
        // With wrapping off and this width, one QTextLine is enough for the whole text.
        if (tl.isValid())
            tl.setLineWidth(1e6);
        layout.endLayout();
        // Centres the text in the line. A line taller than LineHeight, such as one with a tall
        // fallback glyph, starts at the top instead of moving up.
        const double ascentPad = std::max(0.0, (LineHeight - tl.height()) / 2);
        layout.draw(&p, QPointF(TextLeft, lineTop + ascentPad));
        if (line.CaretText) {
            // The caret stands behind the left part, plus the composition cursor if there is one.
            // With four characters on the left and the cursor at 2, it is drawn before index 6.
            const int at = leftLength + (preedit ? c->PreeditCursor : 0);
            const double x = TextLeft + (tl.isValid() ? tl.cursorToX(at) : 0);
            p.fillRect(QRectF(x, lineTop + 2, 2, LineHeight - 4), CaretColor);
        }
    }
}

void LanguageEditor::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), editorProgram->Language.BackgroundBrush);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double offset = verticalScrollBar()->value();
    const double bottom = offset + viewport()->height();
    double top = 0;
    for (const StatementPtr& s : ProgramLines) {
        const double h = RowHeight(*s);
        // Rows are in order from top to bottom, so nothing after this one can be visible.
        if (top > bottom)
            break;
        if (top + h >= offset)
            PaintRow(p, *s, RowControl(s.get()), top - offset);
        top += h;
    }
}

void LanguageEditor::mousePressEvent(QMouseEvent* e)
{
    // The editor takes the focus for any button, and also while the program runs, so that Escape
    // can still reach it.
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton || ProgramIsRunning)
        return;
    const StatementPtr tapped = FrameworkElementToStatement(e->position().toPoint());
    if (!tapped)
        return;
    const int index = IndexOfStatement(tapped.get());
    // Turns the click into a distance from the row's first line; the 1 is the gap that PaintRow
    // leaves above it.
    const double inRow = e->position().y() + verticalScrollBar()->value() - RowTop(index) - 1;
    // A click in the gap above or the padding below counts as the nearest line, so a row with two
    // lines gives 0 or 1.
    const int line = std::clamp(int(std::floor(inRow / LineHeight)), 0, tapped->NLine - 1);
    if (auto* c = RowControl(tapped.get()))
        c->OnPointerPressed(line, e->position().x() - TextLeft);
    OnSelectItem(tapped, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier);
    e->accept();
}

void LanguageEditor::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The viewport height sets both the page step and the end of the range, and a taller view can
    // bring in rows that need controls.
    UpdateScrollRange();
    SyncRowControls();
}

void LanguageEditor::scrollContentsBy(int, int)
{
    // The distances are not used: the new offset is read from the scroll bar, and the whole
    // viewport is repainted instead of its pixels being moved.
    SyncRowControls();
}

} // namespace DuDuzod::Edit
