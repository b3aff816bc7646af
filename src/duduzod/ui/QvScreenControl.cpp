/*
 * Draws a program's character screen, its graphics and its console in one frame, and collects the
 * keys and typed answers the program reads. Printing and clearing change the shared ScreenBuffer
 * and then ask for a repaint, so the painted view never gets text handed to it; console lines go
 * to a view with its own bounded list. Anything that alters a size, such as a font, the screen
 * type, the menu or the console, must end in DoMeasure, which lays out the nested widgets at once
 * and emits LayoutChanged. Screen type, fonts, console visibility and margin are read from the
 * roaming settings in the constructor and written back by the menu handlers and at the end of a
 * drag. While the screen is docked its margin is kept but not applied, so Undock can return it to
 * its old place.
 */
#include "duduzod/ui/QvScreenControl.h"

#include "duduzod/interpreter/IGraphics.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/graphics/ScreenColors.h"
#include "platform/ApplicationData.h"
#include "platform/Wait.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace DuDuzod {

using Ruvududor::platform::ApplicationData;
using Ruvududor::platform::ApplicationDataContainer;
using Kind = ApplicationDataContainer::ValueKind;

namespace {

// Asks for DejaVu Sans Mono first and falls back on the system's fixed font. The columns line up
// only with a font of equal character widths, since each row is drawn as one string.
QFont ScreenFont(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(size);
    return font;
}

// An alpha of zero stands for no colour given: ClsAsync then leaves the present colour as it is.
bool HasColour(const QvColor& colour)
{
    return colour.Alpha() != 0;
}

} // namespace

// --- the painted text -----------------------------------------------------

ScreenTextView::ScreenTextView(const FixedScreenBuffer& b, QWidget* parent) : QWidget(parent), buffer(b)
{
    setObjectName(QStringLiteral("uiFixedScreen"));
    // The paint event draws only characters, so Qt must go on filling the background beneath them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// One N is measured for each column, plus one pixel of border on each side. With 32 columns of 10
// pixels the width is 322.
QSize ScreenTextView::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(QString(buffer.MaxCol, QLatin1Char('N'))) + 2, fm.lineSpacing() * buffer.MaxRow + 2};
}

void ScreenTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Foreground);
    const QFontMetrics fm(font());
    // The limits come from the current screen type; the clamp keeps At within the buffer's fixed
    // array and the line's length from going negative.
    const int rows = std::clamp(buffer.MaxRow, 0, FixedScreenBuffer::Rows);
    const int cols = std::clamp(buffer.MaxCol, 0, FixedScreenBuffer::Cols);
    QString line(cols, QLatin1Char(' '));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            line[c] = buffer.At(r, c);
        // drawText takes the baseline, not the top, hence the ascent. With a line spacing of 20
        // and an ascent of 15, row 2 is drawn at y = 1 + 40 + 15 = 56.
        painter.drawText(1, 1 + r * fm.lineSpacing() + fm.ascent(), line);
    }
}

// --- the console lines ----------------------------------------------------

ConsoleTextView::ConsoleTextView(int l, QWidget* parent) : QAbstractScrollArea(parent), limit(l)
{
    setObjectName(QStringLiteral("uiConsoleViewer"));
    viewport()->setObjectName(QStringLiteral("uiConsole"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The console never takes the focus, so a click on it does not draw keys away from the
    // screen's queue.
    setFocusPolicy(Qt::NoFocus);
}

// Whole rows only, and at least one: a height of 60 with a line spacing of 17 gives 3. The inner
// max guards the division against a spacing of zero.
int ConsoleTextView::VisibleRows() const
{
    return std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
}

// Adding a line is cheap: the scroll range and the repaint wait for one queued call, however many
// lines arrive before the event loop turns.
void ConsoleTextView::AppendLine(const QString& line)
{
    lines.append(line);
    if (lines.size() > 2 * limit) // trimmed in chunks, not per line
        lines.erase(lines.begin(), lines.end() - limit);
    if (!updateQueued) {
        updateQueued = true;
        // The view is the timer's context object, so Qt drops the call if the view is destroyed
        // first. The flag is cleared at the start so that later lines can queue a new update.
        QTimer::singleShot(0, this, [this] {
            updateQueued = false;
            // The list must be down to the limit before UpdateRange counts it, or the scroll range
            // would include lines that are about to go.
            if (lines.size() > limit)
                lines.erase(lines.begin(), lines.end() - limit);
            UpdateRange();
            viewport()->update();
        });
    }
}

void ConsoleTextView::Clear()
{
    lines.clear();
    UpdateRange();
    viewport()->update();
}

void ConsoleTextView::UpdateRange()
{
    QScrollBar* bar = verticalScrollBar();
    // This is read before setRange, which moves the maximum: afterwards a bar that stood at the
    // end would look scrolled back.
    const bool atEnd = bar->value() >= bar->maximum();
    // The bar counts lines, not pixels. Ten lines with three visible give 0 to 7, and at 7 the
    // last three lines show; fewer lines than rows give 0 to 0.
    bar->setRange(0, std::max(0, static_cast<int>(lines.size()) - VisibleRows()));
    bar->setPageStep(VisibleRows());
    if (atEnd)
        bar->setValue(bar->maximum()); // follows the newest line unless scrolled back
}

void ConsoleTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes the number of visible rows, and with it the largest first line.
    UpdateRange();
}

void ConsoleTextView::paintEvent(QPaintEvent*)
{
    // A paint can come before the queued update, while the list still holds up to twice the limit.
    if (lines.size() > limit)
        lines.erase(lines.begin(), lines.end() - limit);
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    const QFontMetrics fm(font());
    const int first = verticalScrollBar()->value();
    // One row more than fits whole, so a partly visible row at the bottom is drawn too. The loop
    // also stops at the end of the list.
    const int rows = VisibleRows() + 1;
    for (int i = 0; i < rows && first + i < lines.size(); ++i)
        painter.drawText(2, i * fm.lineSpacing() + fm.ascent(), lines[first + i]);
}

// --- the screen -----------------------------------------------------------

QvScreenControl::QvScreenControl(QWidget* parent) : QFrame(parent), currScreenData(ScreenList().back())
{
    setObjectName(QStringLiteral("uiBorder"));
    setProperty("rvdTextBox", true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setCursor(Qt::SizeAllCursor); // the frame drags the screen
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    // The frame follows its layout's size hint, which is what DoMeasure reads as the natural size.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    uiMainGrid = new QWidget(this);
    uiMainGrid->setObjectName(QStringLiteral("uiMainGrid"));
    // Only the border outside this grid starts a drag, so the inside shows the plain arrow.
    uiMainGrid->setCursor(Qt::ArrowCursor);
    outer->addWidget(uiMainGrid);
    auto* main = new QVBoxLayout(uiMainGrid);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);

    uiMenu = new QWidget(uiMainGrid);
    uiMenu->setObjectName(QStringLiteral("uiMenu"));
    auto* menu = new QHBoxLayout(uiMenu);
    menu->setContentsMargins(0, 0, 0, 0);
    uiFlyout = new QToolButton(this);
    uiFlyout->setObjectName(QStringLiteral("uiFlyout"));
    uiFlyout->setText(QStringLiteral("\u2630"));
    uiFlyout->setAccessibleName(QStringLiteral("Screen menu"));
    uiFlyout->setAutoRaise(true);
    uiScreenSize = new QLabel(this);
    uiScreenSize->setObjectName(QStringLiteral("uiScreenSize"));
    uiScreenSize->setTextFormat(Qt::PlainText);
    // The tag is the step as text, which OnScreenSize and OnFontSize turn back into a number when
    // the icon is tapped.
    auto makeIcon = [this, menu](const QString& name, const QString& keyword, const QString& tag, const QString& alt) {
        auto* icon = new MenuIcon(uiMenu);
        icon->setObjectName(name);
        icon->SetIconFontSize(24);
        icon->SetMenuTextEZ(keyword);
        icon->SetAltText(alt);
        icon->setProperty("tag", tag);
        icon->SetForeground(QBrush(Qt::white));
        icon->SetNormalBrush(QBrush(Qt::transparent));
        menu->addWidget(icon);
        return icon;
    };
    MenuIcon* sizeDown = makeIcon(QStringLiteral("uiSizeDown"), QStringLiteral("S-"), QStringLiteral("-1"),
                                  QStringLiteral("Smaller screen"));
    MenuIcon* sizeUp = makeIcon(QStringLiteral("uiSizeUp"), QStringLiteral("S+"), QStringLiteral("1"),
                                QStringLiteral("Larger screen"));
    MenuIcon* fontDown = makeIcon(QStringLiteral("uiFontDown"), QStringLiteral("F-"), QStringLiteral("-2"),
                                  QStringLiteral("Smaller text"));
    MenuIcon* fontUp =
        makeIcon(QStringLiteral("uiFontUp"), QStringLiteral("F+"), QStringLiteral("2"), QStringLiteral("Larger text"));
    MenuIcon* console = makeIcon(QStringLiteral("uiConsoleToggle"), QStringLiteral("[_]"), QString(),
                                 QStringLiteral("Show or hide the console"));
    menu->addStretch(1);
    uiClose = makeIcon(QStringLiteral("uiClose"), QStringLiteral("X"), QString(), QStringLiteral("Close"));
    // The close icon sits by the menu button at the screen's left, always
    // shown: a screen wider than a small window still keeps it in view.
    menu->removeWidget(uiClose);
    // As a child of uiMenu the icon would disappear whenever the menu is folded away.
    uiClose->setParent(uiMainGrid);
    for (MenuIcon* icon : {sizeDown, sizeUp})
        connect(icon, &MenuIcon::Tapped, this, [this, icon] { OnScreenSize(icon->property("tag").toString()); });
    for (MenuIcon* icon : {fontDown, fontUp})
        connect(icon, &MenuIcon::Tapped, this, [this, icon] { OnFontSize(icon->property("tag").toString()); });
    connect(console, &MenuIcon::Tapped, this, &QvScreenControl::OnConsoleToggle);
    connect(uiClose, &MenuIcon::Tapped, this, &QvScreenControl::OnClose);
    connect(uiFlyout, &QToolButton::clicked, this, [this] {
        // isHidden asks about the menu's own state, whether or not the screen around it is shown.
        // The menu's row changes the height, so the frame is measured again.
        uiMenu->setVisible(uiMenu->isHidden());
        DoMeasure();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(uiFlyout);
    top->addWidget(uiClose);
    top->addWidget(uiScreenSize);
    top->addStretch(1);
    main->addLayout(top);
    main->addWidget(uiMenu);
    uiMenu->setVisible(false);

    // The characters keep their full size inside the scroller, so the
    // graphics area a program measures does not change with the room.
    uiBackgroundScroller = new QScrollArea(uiMainGrid);
    uiBackgroundScroller->setObjectName(QStringLiteral("uiBackgroundScroller"));
    uiBackgroundScroller->setFrameShape(QFrame::NoFrame);
    uiBackgroundScroller->setFocusPolicy(Qt::NoFocus); // keys go to the screen's queue
    // DoMeasure gives the content its size; a resizable scroller would stretch or squeeze it to
    // the viewport.
    uiBackgroundScroller->setWidgetResizable(false);
    uiBackgroundScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    uiBackgroundScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands it over to the scroller, which then
    // owns it.
    uiBackground = new QFrame;
    uiBackground->setObjectName(QStringLiteral("uiBackground"));
    uiBackground->setAutoFillBackground(true);
    auto* back = new QVBoxLayout(uiBackground);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);
    back->setSizeConstraint(QLayout::SetFixedSize);
    auto* layers = new QGridLayout;
    uiFixedScreen = new ScreenTextView(ScreenBuffer, uiBackground);
    uiGraphics = new QWidget(uiBackground);
    uiGraphics->setObjectName(QStringLiteral("uiGraphics"));
    // Not transparent for the pointer: that would hide its windows' clicks and
    // controls too. A click beside the windows still goes on to the screen.
    layers->addWidget(uiFixedScreen, 0, 0);
    // Both widgets share one grid cell, so the graphics lie exactly over the characters. The one
    // created later is stacked on top.
    layers->addWidget(uiGraphics, 0, 0);
    back->addLayout(layers);
    uiConsole = new ConsoleTextView(ConsoleLineLimit, uiBackground);
    // The height is fixed, so a change of the console font changes how many lines show and not the
    // room for graphics.
    uiConsole->setFixedHeight(60);
    back->addWidget(uiConsole);
    uiBackgroundScroller->setWidget(uiBackground);
    main->addWidget(uiBackgroundScroller);

    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, Qt::white);
    setPalette(p);
    uiBackground->setPalette(p);
    uiBackgroundScroller->viewport()->setPalette(p);
    uiConsole->setPalette(p);
    uiScreenSize->setPalette(p);
    uiFlyout->setPalette(p);

    // This comes last because it needs the widgets: RestoreSettings shows or hides the console and
    // sets the size label. The fonts follow, since they use the restored sizes, and ApplyFonts
    // ends with the first measurement.
    RestoreSettings();
    ApplyFonts();
    ShowBuffer();
}

QvScreenControl::~QvScreenControl() = default;

ApplicationDataContainer& QvScreenControl::roamingSettings() const
{
    return ApplicationData::Current().RoamingSettings();
}

// Each group is read on its own; a missing companion, a wrong type or an
// index out of range skips that group only.
void QvScreenControl::RestoreSettings()
{
    ApplicationDataContainer& s = roamingSettings();
    if (s.Kind(QStringLiteral("ScreenTypeIndex")) == Kind::Integer) {
        const qint64 index = *s.Integer(QStringLiteral("ScreenTypeIndex"));
        // ApplyScreenType indexes the list without a check of its own, so the stored value is
        // tested here.
        if (index >= 0 && index <= 3)
            ApplyScreenType(static_cast<int>(index));
    }
    // The two halves are used only as a pair; one alone would put the screen at a mixed position.
    if (s.Kind(QStringLiteral("ScreenMarginX")) == Kind::Number &&
        s.Kind(QStringLiteral("ScreenMarginY")) == Kind::Number)
        margin = QPointF(*s.Number(QStringLiteral("ScreenMarginX")), *s.Number(QStringLiteral("ScreenMarginY")));
    if (s.Kind(QStringLiteral("ScreenFontSize")) == Kind::Number &&
        s.Kind(QStringLiteral("ConsoleFontSize")) == Kind::Number) {
        const double screen = *s.Number(QStringLiteral("ScreenFontSize"));
        const double console = *s.Number(QStringLiteral("ConsoleFontSize"));
        // NaN would pass through clamp unchanged, so both sizes must be finite before they are
        // limited. The bounds are the ones OnFontSize keeps.
        if (std::isfinite(screen) && std::isfinite(console)) {
            consoleFontSize = std::clamp(console, 6.0, 40.0);
            screenFontSize = std::clamp(screen, 6.0, 80.0);
        }
    }
    // Zero means shown and any other value hidden, as OnConsoleToggle writes it.
    if (s.Kind(QStringLiteral("ConsoleVisibility")) == Kind::Integer)
        uiConsole->setVisible(*s.Integer(QStringLiteral("ConsoleVisibility")) == 0);
    // A margin that is not finite cannot be turned into a pixel position by toPoint, so the screen
    // starts at the corner.
    if (!std::isfinite(margin.x()) || !std::isfinite(margin.y()))
        margin = QPointF(0, 0);
    RefreshSizeLabel();
}

// The index must be 0 to 3. Only the limits change here and the characters in the buffer stay; the
// caller has to repaint, measure and refresh the label.
void QvScreenControl::ApplyScreenType(int index)
{
    currScreenData = ScreenList()[static_cast<size_t>(index)];
    ScreenBuffer.MaxRow = currScreenData.NRows;
    ScreenBuffer.MaxCol = currScreenData.NCols;
}

void QvScreenControl::ApplyFonts()
{
    uiFixedScreen->setFont(ScreenFont(screenFontSize));
    uiConsole->setFont(ScreenFont(consoleFontSize));
    DoMeasure();
}

// Works from the inside out: the characters get their full size, the frame is laid out without
// scroll bars to learn its natural size, and only then is the scroller cut down to the room, if
// one is set. The layouts are activated by hand because Qt would otherwise put the work off until
// the event loop turns, and callers read the sizes straight away.
void QvScreenControl::DoMeasure()
{
    ++nMeasure;
    uiFixedScreen->updateGeometry();
    // The console is as wide as the character rows, so a long console line cannot widen the
    // screen.
    uiConsole->setFixedWidth(uiFixedScreen->sizeHint().width());
    uiBackground->layout()->invalidate();
    uiBackground->layout()->activate();
    const QSize characters = uiBackground->sizeHint();
    uiBackground->resize(characters);
    // The nested layouts are redone now, so the size is known on return.
    const auto relayout = [this] {
        uiMainGrid->layout()->invalidate();
        uiMainGrid->updateGeometry();
        layout()->invalidate();
        layout()->activate();
    };
    // Bars left from an earlier, tighter room must be off first, or the natural size would be
    // measured with them.
    uiBackgroundScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    uiBackgroundScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    uiBackgroundScroller->setFixedSize(characters);
    relayout();
    naturalSize = sizeHint();
    // An empty room means no limit: the screen keeps its natural size.
    if (!room.isEmpty()) {
        // What the frame takes around the characters: its margins across,
        // its menu rows down.
        const int aroundW = std::max(0, naturalSize.width() - uiMainGrid->sizeHint().width());
        const int aroundH = std::max(0, naturalSize.height() - characters.height());
        // A scroll bar takes its width from the other side's room.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, uiBackgroundScroller);
        // However small the room is, the scroller keeps the width of two bars, so its size never
        // becomes zero or negative.
        const int roomW = std::max(bar * 2, room.width() - aroundW);
        const int roomH = std::max(bar * 2, room.height() - aroundH);
        // Each bar can make the other one necessary. With bars of 16, a room of 600 by 400 and
        // characters of 590 by 410, the width fits at first; the height does not, so the width
        // grows to 606, which no longer fits and adds the bar across. The scroller becomes 600 by
        // 400 with both bars.
        int w = characters.width(), h = characters.height();
        bool across = w > roomW;
        if (across)
            h += bar;
        const bool down = h > roomH;
        if (down)
            w += bar;
        if (!across && w > roomW) {
            across = true;
            h += bar;
        }
        if (across || down) {
            uiBackgroundScroller->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            uiBackgroundScroller->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            // A side that fits keeps its own size plus the other bar's thickness; only a side that
            // does not fit is cut to the room.
            uiBackgroundScroller->setFixedSize(std::min(w, roomW), std::min(h, roomH));
            relayout();
        }
    }
    adjustSize();
    emit LayoutChanged();
}

// DoMeasure turns a bar on only when the characters do not fit, so the policies themselves record
// the answer.
bool QvScreenControl::ScrollsCharacters() const
{
    return uiBackgroundScroller->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
           uiBackgroundScroller->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

void QvScreenControl::SetRoom(QSize value)
{
    // All empty sizes become one value, so going from 0 by 50 to 0 by 80 counts as no change.
    if (value.isEmpty())
        value = QSize();
    if (value == room)
        return;
    // Stored before measuring: DoMeasure emits LayoutChanged, and a listener that sets the same
    // room again then returns at once instead of recursing.
    room = value;
    DoMeasure();
}

// The margin is left alone, so the floating position survives docking. A drag in progress is
// ended, or the next mouse move would still change the margin.
void QvScreenControl::DockAt(QPoint topLeft)
{
    if (!docked) {
        docked = true;
        trackingMovement = false;
        setCursor(Qt::ArrowCursor); // a docked screen is not dragged
    }
    if (pos() != topLeft)
        move(topLeft);
}

void QvScreenControl::Undock()
{
    if (!docked)
        return;
    docked = false;
    setCursor(Qt::SizeAllCursor);
    move(margin.toPoint());
}

void QvScreenControl::ShowBuffer()
{
    uiFixedScreen->update();
}

// Rows come before columns: 16 rows of 32 columns at size 14 read 16x32 (14).
QString QvScreenControl::SizeLabel() const
{
    return QStringLiteral("%1x%2 (%3)").arg(currScreenData.NRows).arg(currScreenData.NCols).arg(screenFontSize);
}

void QvScreenControl::RefreshSizeLabel()
{
    if (uiScreenSize)
        uiScreenSize->setText(SizeLabel());
}

void QvScreenControl::SetMargin(QPointF value)
{
    margin = value;
    if (!docked)
        move(margin.toPoint());
}

// isHidden looks at the console's own flag. isVisible would also be false while the whole screen
// is closed, and the graphics height would then be wrong.
bool QvScreenControl::ConsoleVisible() const
{
    return !uiConsole->isHidden();
}

double QvScreenControl::GW() const
{
    return uiBackground->width();
}

double QvScreenControl::BackgroundHeight() const
{
    return uiBackground->height();
}
double QvScreenControl::ConsoleHeight() const
{
    return uiConsole->height();
}

// The height left for graphics: a background of 400 with the console of 60 shown gives 340, and
// 400 with it hidden. The size is the unscrolled one, so a small window does not change it.
double QvScreenControl::GH() const
{
    return uiBackground->height() - (ConsoleVisible() ? uiConsole->height() : 0);
}

// --- console operations ---------------------------------------------------

void QvScreenControl::PrintAt(PrintSpaceType pst, const QString& str, int row, int col)
{
    ScreenBuffer.Print(pst, str, row, col);
    ShowBuffer();
}

void QvScreenControl::ClearLine(int row)
{
    // Checked against the buffer's fixed rows, not the rows of the current screen type, so a row
    // below the visible ones may be cleared. A bad row throws before anything changes.
    if (row < 0 || row >= FixedScreenBuffer::Rows)
        throw QvRunError(QStringLiteral("ClearLine row %1 is outside 0 to 24").arg(row));
    ScreenBuffer.ClearLine(row);
    // LastRow steps back to the row above the cleared one; clearing row 0 makes it -1.
    ScreenBuffer.LastRow = row - 1;
    ShowBuffer();
}

void QvScreenControl::ClearLines(int rowStart, int rowEnd)
{
    // Both ends are checked before the first line is cleared, so a bad range leaves the screen
    // whole. The end row is included: 3 to 5 clears three lines.
    if (rowStart < 0 || rowStart >= FixedScreenBuffer::Rows || rowEnd < 0 || rowEnd >= FixedScreenBuffer::Rows)
        throw QvRunError(QStringLiteral("ClearLines rows %1 to %2 are outside 0 to 24").arg(rowStart).arg(rowEnd));
    for (int r = rowStart; r <= rowEnd; ++r)
        ScreenBuffer.ClearLine(r);
    ScreenBuffer.LastRow = rowStart - 1;
    ShowBuffer();
}

void QvScreenControl::Console(const QString& str)
{
    uiConsole->AppendLine(str);
}

QString QvScreenControl::ConsoleText()
{
    QStringList lines = uiConsole->Text().split(QLatin1Char('\n'));
    // Between two trims the view may hold up to twice the limit, so the copy is cut to the newest
    // lines.
    if (lines.size() > ConsoleLineLimit)
        lines.erase(lines.begin(), lines.end() - ConsoleLineLimit);
    // Splitting an empty text still gives one empty entry, so the count of lines decides whether
    // there is any text.
    return uiConsole->LineCount() == 0 ? QString() : lines.join(QLatin1Char('\n'));
}

// Only ClearType::Cls wipes the console, the characters and the graphics; with another type the
// call just changes colours. Either way the screen takes the focus, so the next keys reach its
// queue.
void QvScreenControl::ClsAsync(const QvColor& bg, const QvColor& fg, ClearType clearType)
{
    setFocus();
    if (clearType == ClearType::Cls) {
        uiConsole->Clear();
        ScreenBuffer.Cls();
        ShowBuffer();
        // Gone from the screen now; the widgets themselves go when the event loop next turns.
        for (const QPointer<QWidget>& w : graphicsWidgets) {
            // The list holds guarded pointers, which turn null when a widget has been destroyed
            // elsewhere.
            if (w) {
                w->hide();
                w->deleteLater();
            }
        }
        graphicsWidgets.clear();
        // Emptied together with the widgets, because Update calls through the plain pointers kept
        // here.
        allGraphics.clear();
        RefreshSizeLabel();
        // A program may ask for the graphics size right after clearing, so a visible screen gets
        // time to receive its width. The count bounds the wait, and a hidden screen does not wait
        // at all.
        for (int i = 0; i < 100 && isVisible() && (nMeasure == 0 || uiBackground->width() <= 0); ++i)
            Ruvududor::platform::Wait(1);
    }
    if (HasColour(bg)) {
        // Remembered for GetBackground. The constructor gave the inner widgets palettes of their
        // own, so each has to be changed; each copy starts from that widget's palette to keep its
        // other colours.
        background = ToQColor(bg);
        QPalette p = palette();
        p.setColor(QPalette::Window, background);
        setPalette(p);
        QPalette pb = uiBackground->palette();
        pb.setColor(QPalette::Window, background);
        uiBackground->setPalette(pb);
        uiBackgroundScroller->viewport()->setPalette(pb);
        QPalette pc = uiConsole->palette();
        pc.setColor(QPalette::Base, background);
        uiConsole->setPalette(pc);
    }
    if (HasColour(fg)) {
        const QColor f = ToQColor(fg);
        uiFixedScreen->Foreground = f;
        for (QWidget* w : {static_cast<QWidget*>(uiScreenSize), static_cast<QWidget*>(uiFlyout)}) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, f);
            p.setColor(QPalette::ButtonText, f);
            w->setPalette(p);
        }
        uiClose->SetForeground(QBrush(f));
        QPalette pc = uiConsole->palette();
        pc.setColor(QPalette::Text, f);
        uiConsole->setPalette(pc);
        ShowBuffer();
    }
}

QvColor QvScreenControl::GetBackground()
{
    return FromQColor(background);
}
QvColor QvScreenControl::GetForeground()
{
    return FromQColor(uiFixedScreen->Foreground);
}

// Shows a box over the window and waits here until the answer is given or the run is cancelled,
// while events go on being handled. The text is returned in every case, so a caller that cares
// about a cancel must look at the token itself.
QString QvScreenControl::GetInputAsync(const Ruvududor::platform::CancellationToken& ct, const QString& prompt,
                                       const QString& defaultValue)
{
    QWidget* host = window();
    auto* popup = new QFrame(host);
    uiInputPopup = popup;
    popup->setObjectName(QStringLiteral("uiInputPopup"));
    popup->setAutoFillBackground(true);
    popup->setStyleSheet(QStringLiteral("#uiInputPopup { background: black; border: 2px solid green; }"
                                        "QLabel { color: white; }"));
    auto* stack = new QVBoxLayout(popup);
    stack->setContentsMargins(10, 10, 10, 10);
    QFont big = font();
    big.setPointSizeF(16);
    auto* label = new QLabel(prompt, popup);
    label->setTextFormat(Qt::PlainText);
    label->setFont(big);
    stack->addWidget(label);
    auto* box = new QPlainTextEdit(popup);
    inputBox = box;
    box->setObjectName(QStringLiteral("uiInputBox"));
    box->setFont(big);
    box->setPlainText(defaultValue);
    box->setMinimumWidth(200);
    box->setMaximumWidth(600);
    box->setFixedHeight(QFontMetrics(big).lineSpacing() * 2 + 12);
    // With the cursor at the end, an Enter typed straight away lands after the default text and
    // accepts it.
    box->moveCursor(QTextCursor::End);
    stack->addWidget(box);
    auto* ok = new QPushButton(QStringLiteral("OK"), popup);
    stack->addWidget(ok);
    // The handlers below change these locals by reference, which holds only while this call is
    // waiting.
    bool open = true;
    bool ended = false; // by a typed line break
    QString text = defaultValue;
    connect(ok, &QPushButton::clicked, popup, [&] { open = false; });
    // A typed line break ends the answer, as Enter does in a one-line box.
    connect(box, &QPlainTextEdit::textChanged, popup, [&, box] {
        // Only a line break at the very end closes the box; one in the middle stays part of the
        // text. All white space before the end goes too: "12", a space and a break give "12", and
        // an answer of spaces alone becomes empty.
        const QString t = box->toPlainText();
        if (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1String("\r\n"))) {
            int end = static_cast<int>(t.size());
            while (end > 0 && t[end - 1].isSpace())
                --end;
            text = t.left(end);
            ended = true;
            open = false;
        }
    });
    popup->adjustSize();
    popup->move(std::max(0, (host->width() - popup->width()) / 2), std::max(0, (host->height() - popup->height()) / 2));
    popup->show();
    popup->raise();
    box->setFocus();
    Ruvududor::platform::WaitUntil([&] { return !open || ct.IsCancellationRequested(); }, ct, -1, 50);
    // Closed by OK or by a cancel: the box is taken as it stands, without trimming.
    if (!ended)
        text = box->toPlainText();
    // The handlers hold this call's locals: none may run once it returns.
    QObject::disconnect(box, nullptr, popup, nullptr);
    QObject::disconnect(ok, nullptr, popup, nullptr);
    inputBox = nullptr;
    uiInputPopup = nullptr;
    popup->hide();
    // Deleted when the event loop next runs, since a signal from one of its children may still be
    // on the stack.
    popup->deleteLater();
    return text;
}

// --- keys -----------------------------------------------------------------

QString QvScreenControl::KeyName(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt gives the keypad the same key codes as the main keys and tells them apart by this
    // modifier, so it must be tested first: Key_5 is NumberPad5 with it and 5 without.
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return QStringLiteral("NumberPad%1").arg(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return QStringLiteral("Multiply");
        case Qt::Key_Plus:
            return QStringLiteral("Add");
        case Qt::Key_Minus:
            return QStringLiteral("Subtract");
        case Qt::Key_Slash:
            return QStringLiteral("Divide");
        case Qt::Key_Period:
        // On some keyboard layouts the keypad's decimal key types a comma.
        case Qt::Key_Comma:
            return QStringLiteral("Decimal");
        default:
            // Other keypad keys, such as Enter and the arrows, go on to the general names below.
            break;
        }
    }
    if (key == Qt::Key_Space)
        return QStringLiteral(" ");
    // Qt's codes for these keys equal the characters' own codes, with letters as capitals. The A
    // key is therefore A whether or not Shift is held.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QString(QChar(key));
    // The function keys are numbered in sequence: F5 is four above F1, and adding one gives 5.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("Enter");
    case Qt::Key_Left:
        return QStringLiteral("Left");
    case Qt::Key_Right:
        return QStringLiteral("Right");
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    case Qt::Key_Shift:
        return QStringLiteral("Shift");
    case Qt::Key_Control:
        return QStringLiteral("Control");
    case Qt::Key_Alt:
        return QStringLiteral("Menu");
    case Qt::Key_Backspace:
        return QStringLiteral("Back");
    case Qt::Key_Tab:
        return QStringLiteral("Tab");
    case Qt::Key_Delete:
        return QStringLiteral("Delete");
    case Qt::Key_Insert:
        return QStringLiteral("Insert");
    case Qt::Key_Home:
        return QStringLiteral("Home");
    case Qt::Key_End:
        return QStringLiteral("End");
    case Qt::Key_PageUp:
        return QStringLiteral("PageUp");
    case Qt::Key_PageDown:
        return QStringLiteral("PageDown");
    case Qt::Key_CapsLock:
        return QStringLiteral("CapitalLock");
    case Qt::Key_NumLock:
        return QStringLiteral("NumberKeyLock");
    case Qt::Key_Pause:
        return QStringLiteral("Pause");
    case Qt::Key_Print:
        return QStringLiteral("Snapshot");
    default:
        break;
    }
    // Any other key gets Qt's own text for it; keyReleaseEvent drops an empty one.
    return QKeySequence(key).toString();
}

// A press only sets the flag. The name is queued on release, and only if the press was seen here,
// so the release of a key that went down in another widget adds nothing.
void QvScreenControl::keyPressEvent(QKeyEvent* event)
{
    haveDownKey = true;
    event->accept();
}

void QvScreenControl::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    if (!haveDownKey)
        return; // pressed elsewhere
    haveDownKey = false;
    const QString name = KeyName(event->key(), event->modifiers());
    if (!name.isEmpty())
        allKeys.enqueue(name);
}

// Does not wait: it hands out the oldest queued key, or an empty string when there is none. Taking
// the focus lets the next key arrive even if another widget had it.
QString QvScreenControl::Inkeys()
{
    setFocus();
    return allKeys.isEmpty() ? QString() : allKeys.dequeue();
}

// --- graphics -------------------------------------------------------------

void QvScreenControl::AddGraphics(IGraphics* graphics, QWidget* widget)
{
    if (!graphics)
        return;
    if (widget) {
        // setParent hides a widget, so it has to be shown again. It fills the graphics area as it
        // is now, and this must be done before SetAlignment is called.
        widget->setParent(uiGraphics);
        widget->setGeometry(uiGraphics->rect());
        widget->show();
        graphicsWidgets.append(widget);
    }
    graphics->SetAlignment();
    allGraphics.append(graphics);
}

void QvScreenControl::Update()
{
    for (IGraphics* g : allGraphics)
        g->Update();
}

// --- menu -----------------------------------------------------------------

void QvScreenControl::OnScreenSize(const QString& tag)
{
    bool ok = false;
    const double value = tag.toDouble(&ok);
    // Only the sign of the tag counts, and a tag that is not a number steps down.
    const int step = ok && value > 0 ? 1 : -1;
    int index = 2;
    // The position is looked up by screen type, with 2 as the start if none matches. At either end
    // the clamp holds: a step up from 3 stays at 3.
    for (int i = 0; i < 4; ++i)
        if (ScreenList()[static_cast<size_t>(i)].ScreenType == currScreenData.ScreenType)
            index = i;
    index = std::clamp(index + step, 0, 3);
    ApplyScreenType(index);
    ShowBuffer();
    DoMeasure();
    RefreshSizeLabel();
    roamingSettings().SetInteger(QStringLiteral("ScreenTypeIndex"), index);
}

void QvScreenControl::OnFontSize(const QString& tag)
{
    bool ok = false;
    double step = tag.toDouble(&ok);
    // Unlike the screen size, a tag that cannot be read changes nothing.
    if (!ok || !std::isfinite(step))
        step = 0;
    // The two sizes stop at their own limits. From 40 and 50 a step of 2 gives 40 and 52, and the
    // step back gives 38 and 50.
    consoleFontSize = std::clamp(consoleFontSize + step, 6.0, 40.0);
    screenFontSize = std::clamp(screenFontSize + step, 6.0, 80.0);
    ApplyFonts();
    // Both sizes are written each time, because RestoreSettings ignores one without the other.
    roamingSettings().SetNumber(QStringLiteral("ConsoleFontSize"), consoleFontSize);
    roamingSettings().SetNumber(QStringLiteral("ScreenFontSize"), screenFontSize);
    RefreshSizeLabel();
}

void QvScreenControl::OnConsoleToggle()
{
    uiConsole->setVisible(uiConsole->isHidden());
    // Read after the toggle, so the new state is the one saved: 0 for shown, 1 for hidden.
    roamingSettings().SetInteger(QStringLiteral("ConsoleVisibility"), ConsoleVisible() ? 0 : 1);
    DoMeasure();
}

void QvScreenControl::OnClose()
{
    // Closing only hides the screen; its text, graphics and margin stay for the next showing.
    hide();
    emit LayoutChanged();
}

// --- place ----------------------------------------------------------------

void QvScreenControl::MoveOnScreen(double parentW, double parentH)
{
    // A parent without a size has not been laid out yet, and fitting to it would lose the margin.
    // A docked screen is placed by DockAt alone.
    if (parentW == 0 || parentH == 0 || docked)
        return;
    // A closed screen takes no room: it keeps its place for the next opening.
    const double w = isHidden() ? 0 : width(), h = isHidden() ? 0 : height();
    if (w == 0 && h == 0)
        return;
    if (w == 0 || h == 0)
        margin = QPointF(0, 0);
    // In a parent smaller than the screen the room is zero and not negative, so the upper left
    // corner stays in view.
    const double roomX = std::max(0.0, parentW - w);
    const double roomY = std::max(0.0, parentH - h);
    // A screen 500 wide in a parent of 800 has 300 to spare, so a margin of 350 becomes 300. On
    // the left it may hang out, but with a margin of -460 only 40 pixels would show, fewer than
    // the 50 required, and it returns to the corner.
    if (margin.x() > roomX || margin.y() > roomY)
        margin = QPointF(std::min(roomX, margin.x()), std::min(roomY, margin.y()));
    else if (w + margin.x() < 50)
        margin = QPointF(0, 0);
    if (pos() != margin.toPoint())
        move(margin.toPoint());
}

void QvScreenControl::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!docked)
        move(margin.toPoint());
    // The style and fonts may settle only when the widget is about to show, so the constructor's
    // sizes are measured anew.
    DoMeasure();
}

void QvScreenControl::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    // Inside the main grid, with another button or while docked, the press is left to the base
    // class and starts no drag.
    if (docked || event->button() != Qt::LeftButton || uiMainGrid->geometry().contains(event->position().toPoint())) {
        QFrame::mousePressEvent(event);
        return;
    }
    trackingMovement = true;
    // Measured in the parent's coordinates, since the screen itself moves under the pointer. With
    // a margin of 100,50 a press at 104,53 keeps the offset 4,3; moving to 204,53 then gives the
    // margin 200,50.
    const QPointF inParent = mapToParent(event->position());
    trackingPoint = inParent - margin;
    event->accept();
}

void QvScreenControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!trackingMovement) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    SetMargin(mapToParent(event->position()) - trackingPoint);
}

void QvScreenControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!trackingMovement) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    SetMargin(mapToParent(event->position()) - trackingPoint);
    trackingMovement = false;
    // Saved once, at the end of the drag, and not for every move. Both halves are written because
    // RestoreSettings needs the pair.
    roamingSettings().SetNumber(QStringLiteral("ScreenMarginX"), margin.x());
    roamingSettings().SetNumber(QStringLiteral("ScreenMarginY"), margin.y());
    emit LayoutChanged();
}

} // namespace DuDuzod
