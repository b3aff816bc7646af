/*
 * Shows a glyph chosen by keyword and behaves as a button for mouse and keyboard. Setting the
 * keyword looks up the glyph, replaces the label's text and may shrink the font. A press and its
 * release recolour the frame through ApplyBackground before Tapped goes out. Asking for consent
 * shows a popup built when the confirm text was set, and waits until the showing flag falls; the
 * yes flag then holds the answer.
 */
#include "duduzod/ui/MenuIcon.h"

#include "platform/Wait.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace DuDuzod {

namespace {

struct Glyph {
    const char* keyword;
    // UTF-32 text ended by a zero, so glyphs beyond the 16-bit range need no surrogate pairs in
    // the table; GlyphOf converts it to a QString.
    const char32_t* text;
    double factor;
};

// Font Awesome 4.7 code points for the symbol glyphs; Unicode rows as they are.
const Glyph kGlyphs[] = {
    {"EDIT", U"\uF040", 1},          // pencil
    {"BACK", U"\uF060", 1},          // arrow-left
    {"S-", U"\uF068", 1},            // minus
    {"S+", U"\uF067", 1},            // plus
    {"+", U"\uF067", 1},             // plus
    {"HOME", U"\uF015", 1},          // home
    {"STOP", U"\u2755", 1},          // ❕
    {"F-", U"\uF010", 1},            // search-minus
    {"F+", U"\uF00E", 1},            // search-plus
    {"UNLOCK", U"\uF09C", 1},        // unlock
    {"COPY", U"\uF0C5", 1},          // files-o
    {"FLAGS", U"\U0001F38C", 1},     // 🎌
    {"HELP", U"\uF059", 1},          // question-circle
    {"WEB", U"\uF0AC", 1},           // globe
    {"CLS", U"\u239A", 1},           // ⎚
    {"LOCKED", U"\uF023", 1},        // lock
    {"GEAR", U"\uF013", 1},          // cog
    {"RUN", U"\uF04B", 1},           // play
    {"BOOK", U"\U0001F4D3", 1},      // 📓
    {"[_]", U"\uF2D0", 1},           // window-maximize
    {"TEST", U"\u2714", 1},          // ✔
    {"SAVE", U"\uF0C7", 1},          // floppy-o
    {"PRETTYPRINT", U"\uF036", 1.2}, // align-left
    {"READ", U"\uF07C", 1},          // folder-open
    {"SAVEAS", U"\uF0F6", 1},        // file-text-o
    {"X", U"\uF00D", 1},             // times
    {"DELETE", U"\uF1F8", 1},        // trash
    {"ABCD", U"\u2989\U0001D7CF\U0001D7D0\u2013\n\U0001D7D1\U0001D7D2\U0001D7D3\u298A", 1.4},
    {"oldABCD", U"\U0001F130 \U0001F131\n\U0001F132 \U0001F133", 1.8},
    {"t1_ABCD", U"\U0001F17F\U0001F181\U0001F17E\U0001F176\n\u2776\u2777\u2778\u2779", 1.8},
};

} // namespace

QString MenuIcon::GlyphOf(const QString& keyword, double* factor)
{
    // Set before the search so that an unknown keyword also leaves a usable divisor for the
    // caller.
    if (factor)
        *factor = 1;
    for (const Glyph& g : kGlyphs) {
        if (keyword == QLatin1String(g.keyword)) {
            if (factor)
                *factor = g.factor;
            return QString::fromUcs4(g.text);
        }
    }
    return QStringLiteral("!YYY!");
}

MenuIcon::MenuIcon(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("uiMain"));
    // Without this the Window brush that ApplyBackground puts in the palette would not be painted.
    setAutoFillBackground(true);
    // Tab reaches the icon; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    button = new QLabel(menuText, this);
    button->setObjectName(QStringLiteral("uiButton"));
    button->setAlignment(Qt::AlignCenter);
    button->setTextFormat(Qt::PlainText);
    layout->addWidget(button);
    normalBrush = palette().brush(QPalette::Window);
    shownBrush = normalBrush;
    ApplyFont();
}

void MenuIcon::SetMenuTextEZ(const QString& value)
{
    if (value == menuTextEZ)
        return;
    menuTextEZ = value;
    // Our layouts set keywords through here only, so the size is divided once.
    OnChangedMenuTextEZ();
    NotifyPropertyChanged(QStringLiteral("MenuTextEZ"));
}

void MenuIcon::OnChangedMenuTextEZ()
{
    double factor = 1;
    SetMenuText(GlyphOf(menuTextEZ, &factor));
    // Divides the size in force at this moment: ABCD at the initial 35 becomes 35 / 1.4 = 25. A
    // later SetIconFontSize replaces the result, so the order of the two calls matters.
    if (factor != 1)
        SetIconFontSize(iconFontSize / factor);
}

void MenuIcon::SetMenuText(const QString& value)
{
    if (value == menuText)
        return;
    menuText = value;
    button->setText(value);
    NotifyPropertyChanged(QStringLiteral("MenuText"));
}

void MenuIcon::SetIconFontSize(double value)
{
    if (value == iconFontSize)
        return;
    iconFontSize = value;
    ApplyFont();
    NotifyPropertyChanged(QStringLiteral("IconFontSize"));
}

void MenuIcon::SetAltText(const QString& value)
{
    if (value == altText)
        return;
    altText = value;
    setToolTip(value);
    setAccessibleName(value);
    NotifyPropertyChanged(QStringLiteral("AltText"));
}

void MenuIcon::SetConfirmText(const QString& value)
{
    if (value == confirmText)
        return;
    confirmText = value;
    if (!value.isEmpty())
        BuildFlyout();
    NotifyPropertyChanged(QStringLiteral("ConfirmText"));
}

void MenuIcon::SetNormalBrush(const QBrush& value)
{
    // While the icon shows its pressed colour, a new normal brush is just stored, and OnRelease or
    // OnExited brings it in.
    const bool showingNormal = shownBrush == normalBrush;
    normalBrush = value;
    if (showingNormal)
        ApplyBackground(value);
}

void MenuIcon::ApplyBackground(const QBrush& brush)
{
    shownBrush = brush;
    QPalette p = palette();
    p.setBrush(QPalette::Window, brush);
    setPalette(p);
}

void MenuIcon::ApplyFont()
{
    QFont font = button->font();
    font.setFamilies({QStringLiteral("FontAwesome"), QStringLiteral("DejaVu Sans"), QStringLiteral("Symbola"),
                      QStringLiteral("Noto Color Emoji")});
    // Half the nominal size in points, so 35 gives 17.5. Qt rejects point sizes of zero or less,
    // hence the floor of 1.
    font.setPointSizeF(std::max(1.0, iconFontSize * 0.5));
    button->setFont(font);
}

void MenuIcon::SetForeground(const QBrush& brush)
{
    QPalette p = button->palette();
    p.setBrush(QPalette::WindowText, brush);
    button->setPalette(p);
}

void MenuIcon::OnPress()
{
    ApplyBackground(HighlightBrush);
}
void MenuIcon::OnRelease()
{
    ApplyBackground(normalBrush);
}
void MenuIcon::OnExited()
{
    ApplyBackground(normalBrush);
}

void MenuIcon::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    OnPress();
    // An ignored mouse event would travel on to the parent widget. Accepting it keeps a tap on an
    // icon inside a list row from also tapping the row.
    event->accept();
}

void MenuIcon::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared before the signal goes out, and a release outside the icon ends the
    // press without a tap.
    const bool wasPressed = pressed;
    pressed = false;
    OnRelease();
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit Tapped();
}

void MenuIcon::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool presses = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // The keypad's Enter key arrives with KeypadModifier set, so that modifier is allowed; with
    // Shift, Ctrl or another one the key is left to the base class.
    if (!presses || (event->modifiers() & ~Qt::KeypadModifier)) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down is swallowed after its first press, so it taps once.
    if (!event->isAutoRepeat())
        emit Tapped();
}

void MenuIcon::leaveEvent(QEvent* event)
{
    OnExited();
    QFrame::leaveEvent(event);
}

void MenuIcon::BuildFlyout()
{
    // Deleting the old flyout also deletes its child widgets, the Yes button among them, so both
    // pointers are replaced below. On the first call the pointer is null, which delete accepts.
    delete flyout;
    // A Popup window closes by itself on a click outside it; the event filter installed below
    // learns of that through the Hide event.
    flyout = new QFrame(this, Qt::Popup);
    flyout->setFrameShape(QFrame::Box);
    auto* stack = new QVBoxLayout(flyout);
    auto* text = new QLabel(confirmText, flyout);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMaximumWidth(300);
    QFont f = text->font();
    f.setPointSizeF(15);
    text->setFont(f);
    stack->addWidget(text);
    yesButton = new QPushButton(QStringLiteral("Yes"), flyout);
    connect(yesButton, &QPushButton::clicked, this, &MenuIcon::OnConfirmButtonTapped);
    stack->addWidget(yesButton);
    yes = false;
    flyout->installEventFilter(this);
}

bool MenuIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == flyout && event->type() == QEvent::Hide)
        showing = false; // dismissed any way: tapped outside, Escape, or "Yes"
    return QFrame::eventFilter(watched, event);
}

void MenuIcon::OnConfirmButtonTapped()
{
    // The answer is stored before the flyout hides, because the fall of the showing flag is what
    // ends the wait in DoConfirmAsync.
    yes = true;
    showing = false;
    if (flyout)
        flyout->hide();
}

bool MenuIcon::DoConfirmAsync()
{
    if (!flyout)
        return false;
    // Forgets the answer of an earlier showing, so that closing the flyout without Yes returns
    // false.
    yes = false;
    showing = true;
    flyout->adjustSize();
    flyout->move(button->mapToGlobal(QPoint(0, button->height())));
    flyout->show();
    Ruvududor::platform::WaitUntil([this] { return !showing; }, {}, -1, 100);
    return yes;
}

} // namespace DuDuzod
