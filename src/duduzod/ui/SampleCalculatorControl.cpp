/*
 * A widget that keeps a number and two message texts, which programs reach by name. Writes by name
 * go through the same setters as direct calls, so both raise PropertyChanged when the stored value
 * differs. Button clicks travel the other way, to CalculatorConnection, which has to be set from
 * outside before they have an effect.
 */
#include "duduzod/ui/SampleCalculatorControl.h"

#include "calculator/ICalculatorConnection.h"
#include "duduzod/values/QvValue.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVariant>
#include <limits>

namespace DuDuzod {

SampleCalculatorControl::SampleCalculatorControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    auto* prog = new QPushButton(QStringLiteral("Prog"), this);
    prog->setObjectName(QStringLiteral("uiProg"));
    connect(prog, &QPushButton::clicked, this, [this] { OnProg(); });
    layout->addWidget(prog);
    for (int key = 1; key <= 4; ++key) {
        const QString tag = QStringLiteral("P%1").arg(key);
        auto* button = new QPushButton(tag, this);
        button->setObjectName(QStringLiteral("ui") + tag);
        button->setProperty("tag", tag);
        // The button is captured because OnKey reads the tag from it; "P1" to "P4" reach the host
        // this way.
        connect(button, &QPushButton::clicked, this, [this, button] { OnKey(button); });
        layout->addWidget(button);
    }
}

void SampleCalculatorControl::SetNumericValue(double value)
{
    // NaN never equals itself: a NaN always counts as a change.
    if (value == numericValue)
        return;
    numericValue = value;
    NotifyPropertyChanged(QStringLiteral("NumericValue"));
}

void SampleCalculatorControl::SetMessageValue(const QString& value)
{
    // Runs before the equality check, so the changed message follows even when the message itself
    // stays the same. Its signal therefore goes out while messageValue still holds the old text.
    SetChangedMessageValue(value);
    if (value == messageValue)
        return;
    messageValue = value;
    NotifyPropertyChanged(QStringLiteral("MessageValue"));
}

void SampleCalculatorControl::SetChangedMessageValue(const QString& value)
{
    if (value == changedMessageValue)
        return;
    changedMessageValue = value;
    NotifyPropertyChanged(QStringLiteral("ChangedMessageValue"));
}

void SampleCalculatorControl::OnProg()
{
    if (CalculatorConnection)
        CalculatorConnection->DoProgramButton();
}

void SampleCalculatorControl::OnKey(QObject* sender)
{
    // A null sender gives an empty tag, which the next test rejects.
    const QString tag = sender ? sender->property("tag").toString() : QString();
    if (!tag.isEmpty() && CalculatorConnection)
        CalculatorConnection->DoRunButtonProgramAsync(tag);
}

QvValuePtr SampleCalculatorControl::GetValue(const QString& name)
{
    if (name == QLatin1String("Value"))
        return std::make_shared<QvValue>(numericValue);
    return std::make_shared<QvValue>(std::numeric_limits<double>::quiet_NaN());
}

void SampleCalculatorControl::SetValue(const QString& name, const QvValue& value)
{
    if (name == QLatin1String("Message"))
        SetMessageValue(value.AsString());
    else if (name == QLatin1String("Value"))
        SetNumericValue(value.AsDouble());
}

RunStatus SampleCalculatorControl::RunAsync(QvRunContext&, const QString& name, const QvArgList&, QvValue& Retval)
{
    if (name == QLatin1String("ToString")) {
        Retval = QvValue(QStringLiteral("Object ") + PreferredName());
        return RunStatus::OK;
    }
    // Any name but ToString puts the no-such-method value in Retval, with the status
    // ErrorContinue.
    QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
    return RunStatus::ErrorContinue;
}

} // namespace DuDuzod
