/*
 * Copies values between the calculator and page widgets that are linked by a shared name: a
 * button's "tag" names its box. The handlers find the box with GetClosestControl, starting in the
 * button's parent and widening outwards, then use GetText and SetText on it. Text going to the
 * calculator passes through TypedEntryText first, while the memory buttons take a cell index from
 * the box's own tag. A missing button, calculator or box makes the handlers do nothing.
 */
#include "uicontrols/CalculatorExchange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QAbstractSpinBox>
#include <cmath>

#include "calculator/SimpleCalculator.h"
#include "platform/NumberFormat.h"

namespace Ruvududor {

namespace {

// Only a string counts as a tag; a missing property or one of another type gives a null string.
QString TagText(const QObject* o)
{
    if (!o)
        return QString();
    const QVariant tag = o->property("tag");
    return tag.typeId() == QMetaType::QString ? tag.toString() : QString();
}

// Wider than what GetText reads: rich text edits, spin boxes and editable combo boxes can be found
// by the search, but GetText reports them as not found.
bool IsTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}

// Widgets that can hold the focus and take input, as opposed to labels and
// plain containers.
bool IsControl(const QWidget* w)
{
    return IsTextBox(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w);
}

bool IsGrid(const QWidget* w)
{
    return w && qobject_cast<QGridLayout*>(w->layout()) != nullptr;
}

QList<QWidget*> ChildWidgets(QWidget* panel)
{
    return panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

CalculatorExchange::CalculatorExchange(SimpleCalculator* simpleCalculator, QObject* parent)
    : QObject(parent), simpleCalculator(simpleCalculator)
{}

// Goes down through nested grids depth first and returns the first match. A grid itself is never
// the match here, labels are passed over because IsControl rejects them, and a child that is
// neither grid nor control is not searched inside.
QWidget* CalculatorExchange::GetControlOrChildControl(QWidget* panel, const QString& Name)
{
    for (QWidget* child : ChildWidgets(panel)) {
        if (IsGrid(child)) {
            if (QWidget* found = GetControlOrChildControl(child, Name))
                return found;
        } else if (IsControl(child) && (child->objectName() == Name || TagText(child) == Name)) {
            return child;
        }
    }
    return nullptr;
}

// Tries the children of panel in order, then moves to its parent with panel as ignore, so the
// branch just searched is not walked again. Unlike the search inside grids, a direct child of any
// kind can match, labels included. Ends with null once there is no parent left.
QWidget* CalculatorExchange::GetClosestControl(QWidget* panel, QWidget* ignore, const QString& Name)
{
    if (!panel)
        return nullptr;
    for (QWidget* child : ChildWidgets(panel)) {
        if (child == ignore)
            continue;
        if (IsGrid(child)) {
            if (QWidget* found = GetControlOrChildControl(child, Name))
                return found;
        }
        // A grid whose contents gave nothing can still match by its own name.
        if (child->objectName() == Name || TagText(child) == Name)
            return child;
    }
    return GetClosestControl(panel->parentWidget(), panel, Name);
}

QString CalculatorExchange::GetText(QWidget* control, bool* found)
{
    // Lets the caller tell an empty box from a widget whose text is not read here.
    if (found)
        *found = true;
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        return edit->toPlainText();
    if (found)
        *found = false;
    return QString();
}

void CalculatorExchange::SetText(QWidget* control, const QString& Value)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(Value);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(Value);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(Value);
}

// The pressed button carries its box's tag itself, so the search passes
// over the button.
void CalculatorExchange::DoToCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator)
{
    if (!b || !simpleCalculator)
        return;
    QWidget* control = GetClosestControl(b->parentWidget(), b, TagText(b));
    bool found = false;
    const QString text = GetText(control, &found);
    if (!found)
        return;
    simpleCalculator->DoClearX();
    simpleCalculator->DoNumericalButton(TypedEntryText(text));
}

QString CalculatorExchange::TypedEntryText(const QString& boxText)
{
    // Boxes show numbers in the user's culture, but the engine reads typed
    // entry with a point: in a culture with another decimal separator,
    // "2,5" would arrive as 25. A box number is handed over in the
    // engine's own form; any other text is typed as it stands.
    using namespace platform;
    const Culture culture = Culture::Current();
    if (culture.NumberDecimalSeparator == QStringLiteral("."))
        return boxText;
    const auto value = NumberFormat::TryParseDouble(boxText.trimmed(), culture);
    if (!value || !std::isfinite(*value))
        return boxText;
    // With a comma as the separator, " 2,5 " is trimmed, parsed to 2.5 and returned as "2.5".
    return NumberFormat::Format(*value, u"R", Culture::Invariant());
}

void CalculatorExchange::DoFromCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator,
                                    const std::function<void(QWidget*)>& textboxChanged)
{
    if (!b || !simpleCalculator)
        return;
    QWidget* control = GetClosestControl(b->parentWidget(), b, TagText(b));
    // The search may return a label or a button; the result is written only into these two kinds
    // of edit.
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPlainTextEdit*>(control))
        return;
    SetText(control, simpleCalculator->ResultString());
    // Committed as a user's edit would be, so a bound memory cell takes it.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        emit edit->editingFinished();
    // Runs last, so the callback sees the box already holding the new text.
    if (textboxChanged)
        textboxChanged(control);
}

void CalculatorExchange::OnFromCalc(QObject* sender)
{
    DoFromCalc(qobject_cast<QAbstractButton*>(sender), simpleCalculator);
}

void CalculatorExchange::OnToCalc(QObject* sender)
{
    DoToCalc(qobject_cast<QAbstractButton*>(sender), simpleCalculator);
}

void CalculatorExchange::OnMemoryPlus(QObject* sender)
{
    MemoryButton(sender, +1);
}
void CalculatorExchange::OnMemoryMinus(QObject* sender)
{
    MemoryButton(sender, -1);
}
void CalculatorExchange::OnMemoryClear(QObject* sender)
{
    MemoryButton(sender, 0);
}

// A kind of +1 or -1 is passed on as the increment, and 0 sets the cell to zero. The text that
// comes back is shown in the box.
void CalculatorExchange::MemoryButton(QObject* sender, int kind)
{
    auto* b = qobject_cast<QAbstractButton*>(sender);
    if (!b || !simpleCalculator)
        return;
    QWidget* control = GetClosestControl(b->parentWidget(), b, TagText(b));
    if (!control)
        return;
    // The cell comes from the box's tag, not the button's, since the box may have been matched by
    // its object name.
    const int index = SimpleCalculator::MemoryIndex(TagText(control));
    if (index < 0 || index >= SimpleCalculator::NMemory)
        return;
    const QString text =
        kind == 0 ? simpleCalculator->MemorySet(index, 0.0) : simpleCalculator->MemoryIncrement(index, double(kind));
    if (kind != 0 && text.isEmpty())
        return; // the cell holds no number
    SetText(control, text);
}

} // namespace Ruvududor
