/*
 * Ties a solver's variables to text boxes through one signal. A setter stores a changed value and
 * emits PropertyChanged; the constructor's two slots then solve for the changed variable and write
 * the boxes bound to it. Variables that the solve itself sets through the setters emit again from
 * inside it, so their boxes are refreshed before the outer Solve returns. InSolve and
 * suppressTextboxUpdate tell these nested rounds from the first one.
 */
#include "solvers/SolverINPC.h"

#include "platform/NumberFormat.h"

#include <cmath>

namespace EquationSolver {

SolverINPC::SolverINPC(QObject* parent) : QObject(parent)
{
    // Every change first solves, then refreshes, in this order.
    connect(this, &SolverINPC::PropertyChanged, this, [this](const QString& name) { Solve(this, name); });
    connect(this, &SolverINPC::PropertyChanged, this, [this](const QString& name) { UpdateTextBox(this, name); });
}

void SolverINPC::Solve(QObject* /*Sender*/, const QString& name)
{
    // At depth 0 the change came from outside a solve, so its name is kept; nested changes must
    // not overwrite it, or the box that started the round would be rewritten.
    if (InSolve == 0)
        suppressTextboxUpdate = name;
    ++InSolve;
    Solver::Solve(name);
    --InSolve;
}

void SolverINPC::UpdateTextBox(QObject* /*Sender*/, const QString& name)
{
    // The name outlives the solve on purpose: this slot runs for the starting variable after
    // InSolve is back at 0.
    if (name != suppressTextboxUpdate)
        UpdateTextBox(name);
}

void SolverINPC::UpdateTextBox(const QString& name)
{
    using Ruvududor::platform::Culture;
    using Ruvududor::platform::NumberFormat;
    for (int i = 0; i < Elements.size(); ++i) {
        // The copy holds its own share of the sink while SetText runs.
        const SolverUIElement element = Elements[i];
        if (element.Name != name || !element.TextBox)
            continue;
        QString text;
        if (NameIsDouble(name)) {
            const double value = GetByNameDouble(name);
            // An element that spells out the default format is treated like one with none, and
            // also gets BoxText.
            if (element.TextBoxFormat && *element.TextBoxFormat != DefaultTextBoxFormat)
                text = NumberFormat::FormatComposite(Culture::Current(), *element.TextBoxFormat, {value});
            else
                text = BoxText(value, Culture::Current());
        } else {
            text = GetByNameString(name);
        }
        element.TextBox->SetText(text);
    }
}

QString SolverINPC::BoxText(double value, const Ruvududor::platform::Culture& culture)
{
    using Ruvududor::platform::NumberFormat;
    const QString fixed2 = NumberFormat::Format(value, u"F2", culture);
    if (!std::isfinite(value) || value == 0)
        return fixed2;
    const double magnitude = std::fabs(value);
    if (magnitude >= ExponentFrom)
        return NumberFormat::Format(value, u"G15", culture);
    // The value rounded to three significant digits, and the fewest
    // decimals (two at least) that hold it.
    const int exponent = int(std::floor(std::log10(magnitude)));
    // For 0.01234 the exponent is -2, so this is 4, three becomes 0.0123, and the loop stops at
    // F4. For 0.5 it is 3, but two decimals already hold the value, giving F2.
    const int thirdDigit = 2 - exponent; // decimals up to the third significant digit
    if (thirdDigit <= 2)
        return fixed2;
    const double scale = std::pow(10.0, thirdDigit);
    const double three = std::round(value * scale) / scale;
    for (int decimals = 2; decimals <= MaxBoxDecimals; ++decimals) {
        const double step = std::pow(10.0, decimals);
        // The tolerance is relative to the value, so binary rounding noise does not ask for
        // another decimal.
        if (std::fabs(std::round(three * step) / step - three) <= magnitude * 1e-9)
            return NumberFormat::Format(value, QStringLiteral("F%1").arg(decimals), culture);
    }
    return NumberFormat::Format(value, u"G15", culture);
}

void SolverINPC::AddElement(const QString& Name, std::shared_ptr<ITextSink> TextBox)
{
    Elements.append(SolverUIElement{Name, std::move(TextBox), std::nullopt});
}

void SolverINPC::SetDoubleField(double& field, double value, const QString& name)
{
    // Equal values end the chain of notifications here.
    if (!(field != value))
        return;
    // Stored before the signal, because the slots run at once and read the field.
    field = value;
    OnPropertyChanged(name);
}

void SolverINPC::SetStringField(QString& field, const QString& value, const QString& name)
{
    if (field == value)
        return;
    field = value;
    OnPropertyChanged(name);
}

} // namespace EquationSolver
