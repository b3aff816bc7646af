/*
 * Turns the key events of one window into calculator input, and a calculator key acts when it is
 * released, not when it is pressed. On a press, eventFilter gets a numeric code from VirtualKey,
 * lets RunShortcut go first and notes the rest in pressedKeys by scan code. On the release it
 * looks the note up, brings the two Shift flags in line with it and hands the code to OnKeyUp,
 * which calls the engine. The result of OnKeyUp decides whether the release still reaches the
 * focused widget.
 */
#include "uicontrols/PhysicalKeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "calculator/SimpleCalculator.h"

namespace Ruvududor {

namespace {

bool IsTextBox(const QWidget* w)
{
    // The character screen reads keys for INKEY$ as a text box reads typing.
    if (w && w->property("rvdTextBox").toBool())
        return true;
    // qobject_cast takes null and gives null, so having no focus widget ends as false. A combo box
    // counts only while its text can be edited.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable()) ||
           (w && w->inherits("DuDuzod::Edit::LanguageEditor"));
}

// Shift and the keypad flag are left out because ordinary calculator keys carry them.
constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The keys Backspace, Escape and Delete have codes of their own here; they
// act only when their press was seen, so a popup that took the press (to
// close) does not clear the entry with the release.
constexpr int kBackspace = 8;
constexpr int kEscape = 27;
constexpr int kDelete = 46;

bool IsEditingKey(int vk)
{
    return vk == kBackspace || vk == kEscape || vk == kDelete;
}

bool IsCalculatorKey(const QWidget* w)
{
    // A widget without the property gives an empty string here, so it is not a calculator key.
    return w && w->property("tag").toString().startsWith(QLatin1String("#KEY"));
}

// A focused menu entry or icon answers Enter itself; on a calculator key
// Enter stays "=".
bool TakesEnter(const QWidget* w)
{
    if (!w || IsCalculatorKey(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || w->inherits("DuDuzod::MenuIcon");
}

} // namespace

// The filter is not installed here; no key arrives until installEventFilter is called with this
// object. Neither the window nor the engine is owned, and the engine is called without a null
// check.
PhysicalKeys::PhysicalKeys(QWidget* window, SimpleCalculator* simpleCalculator, std::function<void()> backRequested,
                           QObject* parent)
    : QObject(parent), window(window), simpleCalculator(simpleCalculator), backRequested(std::move(backRequested))
{}

int PhysicalKeys::VirtualKey(const QKeyEvent* e, bool* shifted)
{
    // Shift, Enter, Backspace, Escape and Delete are settled before the keypad branch, because
    // that branch returns 0 for keys it does not list and the number pad's Enter would be lost.
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // Reset first, so that each early return leaves the caller a defined value.
    if (shifted)
        *shifted = false;
    auto withShift = [shifted](int vk) {
        if (shifted)
            *shifted = true;
        return vk;
    };
    if (key == Qt::Key_Shift)
        return e->nativeVirtualKey() == 0xffe2 ? 161 : 16; // right Shift on X11
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    if (key == Qt::Key_Backspace)
        return kBackspace;
    if (key == Qt::Key_Escape)
        return kEscape;
    // The number pad's Delete with Shift held is its point key, so it is left for the keypad
    // branch, which gives 110 and not the clearing code.
    if (key == Qt::Key_Delete && !(keypad && shift))
        return kDelete;
    if (keypad) {
        // The number pad's 7 becomes 96 + 7 = 103; OnKeyUp later takes 48 off and gets 55, the
        // code of the digit 7.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
        // Shift turns the number-pad digits into their second meaning; the
        // key is still the digit key.
        if (shift) {
            switch (key) {
            case Qt::Key_Insert:
                return 96;
            case Qt::Key_End:
                return 97;
            case Qt::Key_Down:
                return 98;
            case Qt::Key_PageDown:
                return 99;
            case Qt::Key_Left:
                return 100;
            case Qt::Key_Clear:
                return 101;
            case Qt::Key_Right:
                return 102;
            case Qt::Key_Home:
                return 103;
            case Qt::Key_Up:
                return 104;
            case Qt::Key_PageUp:
                return 105;
            case Qt::Key_Delete:
                return 110;
            default:
                break;
            }
        }
        // Stops here so that other number-pad keys, such as an arrow without Shift, are not looked
        // up among the main keys.
        return 0;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    switch (key) {
    // The characters Shift makes of the digit row and the "=" key count as
    // typed with Shift, whichever keys the keyboard layout puts them on.
    case Qt::Key_ParenRight:
        return withShift(48);
    case Qt::Key_Exclam:
        return withShift(49);
    case Qt::Key_At:
        return withShift(50);
    case Qt::Key_NumberSign:
        return withShift(51);
    case Qt::Key_Dollar:
        return withShift(52);
    case Qt::Key_Percent:
        return withShift(53);
    case Qt::Key_AsciiCircum:
        return withShift(54);
    case Qt::Key_Ampersand:
        return withShift(55);
    case Qt::Key_Asterisk:
        return withShift(56);
    case Qt::Key_ParenLeft:
        return withShift(57);
    case Qt::Key_Plus:
        // A layout may have "+" on a key of its own. The code is still 187 with shifted set, which
        // OnKeyUp turns into 107, so "+" works without Shift being down.
        return withShift(187);
    case Qt::Key_C:
        return 67;
    case Qt::Key_Equal:
        return 187;
    // Both characters share a code and shifted stays false. OnKeyUp accepts 189, 190 and 191 only
    // without Shift, so an underscore typed with Shift does nothing.
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    default:
        return 0;
    }
}

void PhysicalKeys::OnKeyDown(int key)
{
    if (key == 16)
        isLeftShift = true;
    else if (key == 161)
        isRightShift = true;
}

bool PhysicalKeys::OnKeyUp(int k, bool focusIsTextBox)
{
    // The flags are cleared before the text box test, so a Shift let go inside a text box is not
    // left marked as held.
    if (k == 16)
        isLeftShift = false;
    else if (k == 161)
        isRightShift = false;
    if (focusIsTextBox)
        return false;

    const bool shift = IsShift();
    // The tests below read k and write c, so one translation never sets off another.
    int c = k;
    if (!shift && k == 187)
        c = 13;
    if (shift && k == 187)
        c = 107;
    // Has to come before the digit branch, where a shifted 56 would be taken without any effect.
    if (shift && k == 56)
        c = 106;
    if (!shift && k == 189)
        c = 109;
    if (!shift && k == 190)
        c = 110;
    if (!shift && k == 191)
        c = 111;
    if (k >= 96 && k <= 105)
        c = k - 48;

    SimpleCalculator* calc = simpleCalculator;
    if (c == 13) {
        calc->DoFinalButton("=");
        return true;
    }
    if (c >= 48 && c <= 57) {
        const QString digit = QString(QChar('0' + (c - 48)));
        if (!shift) {
            calc->DoNumericalButton(digit);
            return true;
        }
        // These codes match the ones VirtualKey gives for ")", "%" and "(" through withShift.
        if (c == 48)
            calc->DoAction(")");
        else if (c == 53)
            calc->DoMonoOp("%");
        else if (c == 57)
            calc->DoAction("(");
        return true; // the other shifted digits do nothing
    }
    switch (c) {
    case 67:
        calc->DoAction("C");
        return true;
    case kBackspace:
        calc->DoAction(QStringLiteral("⌫"));
        return true;
    case kEscape:
    case kDelete:
        calc->DoAction("ClearX");
        return true;
    case 106:
        calc->DoPartialButton("*");
        return true;
    case 107:
        calc->DoPartialButton("+");
        return true;
    case 109:
        calc->DoPartialButton("-");
        return true;
    // With Shift only the number pad's point key gets here, since 190 becomes 110 only without
    // Shift. It is then taken but types nothing.
    case 110:
        if (!shift)
            calc->DoNumericalButton(".");
        return true;
    case 111:
        calc->DoPartialButton("/");
        return true;
    default:
        return false;
    }
}

bool PhysicalKeys::RunShortcut(const QKeyEvent* e, bool textBox)
{
    const int key = e->key();
    // Dropping the keypad flag allows exact comparison below: Ctrl+Q matches from any part of the
    // keyboard, while Ctrl+Shift+Q does not.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    // Insert on the number pad is the shifted 0 key, so it must not count as copy or paste.
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    const std::function<void()>* action = nullptr;
    // When closePopup answers false, Escape goes on as a calculator key and clears the entry on
    // release. Repeats of a held Escape do not ask again.
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && shortcuts.closePopup) {
        if (e->isAutoRepeat())
            return false;
        return shortcuts.closePopup();
    }
    if (ctrl && key == Qt::Key_Q)
        action = &shortcuts.close;
    else if (mods == Qt::NoModifier && key == Qt::Key_F1)
        action = &shortcuts.help;
    // Copy and paste of a text box stay the text box's.
    else if (!textBox && ctrl && (key == Qt::Key_C || (key == Qt::Key_Insert && !keypad)))
        action = &shortcuts.copy;
    else if (!textBox &&
             ((ctrl && key == Qt::Key_V) || (mods == Qt::ShiftModifier && key == Qt::Key_Insert && !keypad)))
        action = &shortcuts.paste;
    // A shortcut that was never set is not taken, so its key goes on to the widget.
    if (!action || !*action)
        return false;
    // Repeats of a held shortcut are swallowed but do not run the action again.
    if (!e->isAutoRepeat())
        (*action)();
    return true;
}

bool PhysicalKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Events of other top-level windows, such as an open dialog, pass through untouched.
    if (!w || !window || w->window() != window->window())
        return false;

    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::BackButton)
            return false;
        // The action runs on the release, but the press is taken as well, so no widget sees half a
        // click.
        if (type == QEvent::MouseButtonRelease && backRequested)
            backRequested();
        return true;
    }

    // Key events go to the focus widget first; act there only, not again
    // while the event travels up to the parents.
    QWidget* focus = QApplication::focusWidget();
    // When no widget of this window has the focus, the window itself counts as the receiver.
    if (watched != (focus && focus->window() == window->window() ? focus : window->window()))
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const bool textBox = IsTextBox(focus);
    if (type == QEvent::KeyPress) {
        if ((ke->key() == Qt::Key_Left && (ke->modifiers() & Qt::AltModifier)) || ke->key() == Qt::Key_Back) {
            if (backRequested)
                backRequested();
            return true;
        }
        bool shifted = false;
        const int vk = VirtualKey(ke, &shifted);
        OnKeyDown(vk);
        // Shift is followed by its flags alone and never enters pressedKeys.
        if (vk == 16 || vk == 161)
            return false;
        // A key whose press was taken here leaves its release alone too.
        auto taken = [this, ke] {
            // Code 0 makes the release do nothing. Without it, Ctrl+C with Ctrl let go first would
            // end as a plain C release, code 67, and run the "C" action.
            if (!ke->isAutoRepeat())
                pressedKeys.insert(ke->nativeScanCode(), {0, false});
        };
        if (RunShortcut(ke, textBox)) {
            taken();
            ke->accept();
            return true;
        }
        if (ke->modifiers() & kCommandModifiers) {
            taken();
            return false;
        }
        if (vk == 13 && !textBox && TakesEnter(focus)) {
            taken();
            // A held Enter clicks the button once; the repeats are taken without a click.
            if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
                if (!ke->isAutoRepeat())
                    button->click();
                ke->accept();
                return true;
            }
            return false; // the control presses itself
        }
        // The key means what it meant when pressed: Shift is often let go
        // a moment before the key itself.
        if (!ke->isAutoRepeat())
            pressedKeys.insert(ke->nativeScanCode(), {vk, shifted || bool(ke->modifiers() & Qt::ShiftModifier)});
        // The press still reaches the widget; the note only prepares the release.
        return false;
    }
    // Repeat releases must leave the note in place, so a held key acts once, when it is really let
    // go.
    if (ke->isAutoRepeat())
        return false;
    bool shifted = false;
    int vk = VirtualKey(ke, &shifted);
    bool shiftHeld = shifted || (ke->modifiers() & Qt::ShiftModifier);
    if (vk != 16 && vk != 161) {
        const auto pressed = pressedKeys.find(ke->nativeScanCode());
        const bool pressSeen = pressed != pressedKeys.end();
        if (pressSeen) {
            // Shift+8 is noted as 56 with Shift. If Shift goes up first, the release looks like a
            // plain 8, yet the note still makes it "*".
            vk = pressed->vk;
            shiftHeld = pressed->shift;
            pressedKeys.erase(pressed);
        }
        // Other keys act even if their press was not seen, using the code worked out from the
        // release itself.
        if ((ke->modifiers() & kCommandModifiers) || (IsEditingKey(vk) && !pressSeen))
            return false;
        // A Shift released while another window had the focus is never
        // seen; the key's own state says whether Shift was held.
        isLeftShift = shiftHeld && !isRightShift;
        // After this step IsShift() equals shiftHeld: a right Shift already seen keeps its flag,
        // otherwise the left flag stands for it, and without Shift both are false.
        if (!shiftHeld)
            isRightShift = false;
    }
    // Covers keys without a code as well as those whose press was taken.
    if (vk == 0)
        return false;
    const bool handled = OnKeyUp(vk, textBox);
    if (handled)
        ke->accept();
    return handled;
}

} // namespace Ruvududor
