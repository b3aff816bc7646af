#include "solvers/SolverINPC.h"

#include "platform/NumberFormat.h"

namespace EquationSolver {

SolverINPC::SolverINPC(QObject* parent) : QObject(parent)
{
    // Every change first solves, then refreshes, in this order.
    connect(this, &SolverINPC::PropertyChanged, this, [this](const QString& name) { Solve(this, name); });
    connect(this, &SolverINPC::PropertyChanged, this, [this](const QString& name) { UpdateTextBox(this, name); });
}

void SolverINPC::Solve(QObject* /*Sender*/, const QString& name)
{
    if (InSolve == 0)
        suppressTextboxUpdate = name;
    ++InSolve;
    Solver::Solve(name);
    --InSolve;
}

void SolverINPC::UpdateTextBox(QObject* /*Sender*/, const QString& name)
{
    if (name != suppressTextboxUpdate)
        UpdateTextBox(name);
}

void SolverINPC::UpdateTextBox(const QString& name)
{
    using Ruvududor::platform::Culture;
    using Ruvududor::platform::NumberFormat;
    for (int i = 0; i < Elements.size(); ++i) {
        const SolverUIElement element = Elements[i];
        if (element.Name != name || !element.TextBox)
            continue;
        QString text;
        if (NameIsDouble(name)) {
            const QString format = element.TextBoxFormat.value_or(DefaultTextBoxFormat);
            text = NumberFormat::FormatComposite(Culture::Current(), format, {GetByNameDouble(name)});
        } else {
            text = GetByNameString(name);
        }
        element.TextBox->SetText(text);
    }
}

void SolverINPC::AddElement(const QString& Name, std::shared_ptr<ITextSink> TextBox)
{
    Elements.append(SolverUIElement{Name, std::move(TextBox), std::nullopt});
}

void SolverINPC::SetDoubleField(double& field, double value, const QString& name)
{
    if (!(field != value))
        return;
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
