/*
 * Connects line edits and combo boxes to solver variables in both directions. AutoSetup walks the
 * panels, derives a variable name from each control's key and gives the solver a sink through
 * which it can write a line edit. User edits come back through Textbox_Changed and selections
 * through ComboBox_SetEq. Both derive the solver and the variable again from the key on each
 * event, so a control's name or tag must not change after setup.
 */
#include "pages/SolverWPFMetro.h"

#include "platform/NumberFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace Lanternwick {

namespace {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;
using Ruvududor::platform::NumberStyles;

// The QPointer turns null when the box is destroyed, so a solver that still holds the sink then
// writes nothing.
class LineEditSink : public EquationSolver::ITextSink {
public:
    explicit LineEditSink(QLineEdit* box) : box(box) {}
    void SetText(const QString& text) override
    {
        if (box)
            box->setText(text);
    }

private:
    QPointer<QLineEdit> box;
};

// Only plain panels are entered: a frame, scroll area, group box, tab or
// stack widget, or a custom control keeps its content to itself.
bool IsPanel(const QWidget* w)
{
    // Comparing meta-objects tests for the exact type, where a cast would also accept frames and
    // other subclasses. A QWidget subclass without Q_OBJECT shares this meta-object and counts as
    // a panel.
    return w->metaObject() == &QWidget::staticMetaObject;
}

std::optional<double> ParseNumber(const QString& text)
{
    return NumberFormat::TryParseDouble(text, NumberStyles::Float | NumberStyles::AllowThousands, Culture::Current());
}

} // namespace

// All three slots start with the same solver; a caller with several solvers assigns eq2 and eq3
// itself.
SolverWPFMetro::SolverWPFMetro(EquationSolver::SolverINPC* eq, QWidget* grid, QObject* parent)
    : QObject(parent), eq1(eq), eq2(eq), eq3(eq)
{
    AutoSetup(grid);
    // Values set before binding do not count as user entries.
    for (EquationSolver::SolverINPC* slot : {eq1.data(), eq2.data(), eq3.data()})
        if (slot)
            slot->RecentlySet.clear();
}

// A tag counts only when it is a string, so a numeric tag falls through to the object name. A
// control named "tbWeight" with the tag "autotbPounds" gets the key "autotbPounds".
QString SolverWPFMetro::KeyOf(const QWidget* control)
{
    const QString name = control->objectName();
    if (name.contains(QLatin1String("auto")))
        return name;
    const QVariant tag = control->property("tag");
    if (tag.typeId() == QMetaType::QString)
        return tag.toString();
    return name;
}

void SolverWPFMetro::AutoSetup(QWidget* grid)
{
    if (!grid)
        return;
    // Direct children only, because the recursion takes the deeper levels. A full search would
    // visit nested controls twice and would also enter the containers IsPanel keeps out.
    for (QWidget* child : grid->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (IsPanel(child)) {
            AutoSetup(child);
            continue;
        }
        const QString key = KeyOf(child);
        if (!key.contains(QLatin1String("auto")))
            continue;
        const QString name = NameFromName(key);
        EquationSolver::SolverINPC* solver = EqFromName(name);
        if (!solver)
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(child)) {
            if (!solver->HasVariable(name))
                solver->ReportUnknownVariable(name);
            solver->AddElement(name, std::make_shared<LineEditSink>(box));
            // textEdited: every change the user makes (keys, paste, cut,
            // undo), never the refresh's setText.
            connect(box, &QLineEdit::textEdited, this, [this, box] { Textbox_Changed(box); });
        } else if (auto* combo = qobject_cast<QComboBox*>(child)) {
            if (!solver->HasVariable(name))
                solver->ReportUnknownVariable(name);
            // Unlike textEdited, currentIndexChanged also fires when code changes the selection.
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { ComboBox_SetEq(combo); });
        }
    }
}

// Removes each marker wherever it occurs, case-sensitively: "autoeq2tbRate" becomes "Rate". A
// variable's own name must not contain a marker, since "Setback" would lose its "tb" and become
// "Seack".
QString SolverWPFMetro::NameFromName(const QString& Name)
{
    QString result = Name;
    for (const char* marker : {"eq3", "eq2", "eq1", "tb", "cb", "auto"})
        result.remove(QLatin1String(marker));
    return result;
}

// A name with neither marker gets eq1, and eq3 wins when both occur. The result is null once the
// chosen solver has been destroyed, so callers check it.
EquationSolver::SolverINPC* SolverWPFMetro::EqFromName(const QString& Name) const
{
    EquationSolver::SolverINPC* result = eq1;
    if (Name.contains(QLatin1String("eq2")))
        result = eq2;
    if (Name.contains(QLatin1String("eq3")))
        result = eq3;
    return result;
}

// Replaces the box's whole style sheet, and clearing the error empties it, so a bound box cannot
// keep a style sheet of its own.
void SolverWPFMetro::SetErrorBorder(QLineEdit* box, bool error)
{
    box->setStyleSheet(error ? QStringLiteral("QLineEdit { border: 1px solid red; }") : QString());
}

void SolverWPFMetro::Textbox_Changed(QWidget* sender)
{
    auto* box = qobject_cast<QLineEdit*>(sender);
    if (!box)
        return;
    const QString key = KeyOf(box);
    EquationSolver::SolverINPC* solver = EqFromName(key);
    const QString name = NameFromName(key);
    if (!solver)
        return;
    if (!solver->HasVariable(name)) {
        solver->ReportUnknownVariable(name); // a layout fault: the box stays inert
        return;
    }
    const QString text = box->text();
    // Turns null if the box is destroyed while the solver is being written, so the border is
    // touched afterwards only on a live box.
    const QPointer<QLineEdit> guard(box);

    if (solver->NameIsDouble(name)) {
        const std::optional<double> value = ParseNumber(text);
        // Unreadable text, or "-5" for a variable listed in NonNegative, leaves the variable at
        // its last accepted value and only marks the box.
        if (!value || (*value < 0 && solver->NonNegative.contains(name))) {
            SetErrorBorder(box, true);
            return;
        }
        // Changing "5" to "5.0" leaves the number equal, so nothing is written or marked recent. A
        // variable holding NaN differs from every number and is always written.
        if (solver->GetByNameDouble(name) != *value) {
            solver->SetByName(name, *value);
            solver->SetRecent(name);
        }
        if (guard)
            SetErrorBorder(box, false);
        return;
    }

    bool ok = true;
    const Culture culture = Culture::Current();
    // The variable's name selects the check: "Decimal" needs a 32-bit integer, "Hex" a 32-bit
    // hexadecimal number. Text for a name with neither part is accepted as it is.
    if (name.contains(QLatin1String("Decimal")))
        ok = NumberFormat::TryParseInt32(text, NumberStyles::Integer, culture).has_value();
    if (name.contains(QLatin1String("Hex")))
        ok = NumberFormat::TryParseInt32(text, NumberStyles::HexNumber, culture).has_value();
    if (ok) {
        solver->SetByName(name, text);
        if (guard)
            SetErrorBorder(box, false);
    } else {
        SetErrorBorder(box, true);
    }
    solver->SetRecent(name);
}

std::optional<double> SolverWPFMetro::ValueOf(QWidget* box) const
{
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit)
        return std::nullopt;
    const QString key = KeyOf(edit);
    EquationSolver::SolverINPC* solver = EqFromName(key);
    const QString name = NameFromName(key);
    // The order matters: the variable must be known before its type is asked, and must be a double
    // before it is read below.
    if (!solver || !solver->HasVariable(name) || !solver->NameIsDouble(name) || !ParseNumber(edit->text()))
        return std::nullopt;
    return solver->GetByNameDouble(name);
}

void SolverWPFMetro::ComboBox_SetEq(QComboBox* sender)
{
    if (!sender)
        return;
    const QString key = KeyOf(sender);
    EquationSolver::SolverINPC* solver = EqFromName(key);
    const QString name = NameFromName(key);
    // The index is -1 when nothing is selected, for example after the list has been cleared.
    if (!solver || sender->currentIndex() < 0)
        return;
    const QVariant data = sender->currentData(Qt::UserRole);
    if (!data.isValid())
        return; // an item without a value
    if (!solver->HasVariable(name)) {
        solver->ReportUnknownVariable(name);
        return;
    }
    if (solver->NameIsDouble(name)) {
        const std::optional<double> value = ParseNumber(data.toString());
        if (value && solver->GetByNameDouble(name) != *value) {
            solver->SetByName(name, *value);
            solver->SetRecent(name);
        }
    }
    solver->UpdateTextBox(name);
    solver->SetRecent(name);
}

} // namespace Lanternwick
