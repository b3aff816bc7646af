#pragma once
// A small example of a calculator programs can reach: a number, a message
// line and five buttons (the library, and four programmable keys) that
// talk to a language host. Nothing creates or registers it.
#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/values/IObjectValue.h"

#include <QWidget>

namespace DuDuzod {

class ICalculatorConnection;

class SampleCalculatorControl : public QWidget, public ICalculator, public IObjectValue {
    Q_OBJECT
public:
    explicit SampleCalculatorControl(QWidget* parent = nullptr);

    // --- ICalculator
    double NumericValue() const override { return numericValue; }
    void SetNumericValue(double value) override;
    QString MessageValue() const override { return messageValue; }
    // Also becomes the changed message.
    void SetMessageValue(const QString& value) override;
    QString ChangedMessageValue() const override { return changedMessageValue; }
    void SetChangedMessageValue(const QString& value) override;

    void NotifyPropertyChanged(const QString& name) { emit PropertyChanged(name); }

    // The host the buttons talk to; without one they do nothing.
    ICalculatorConnection* CalculatorConnection = nullptr;

    // The library button.
    void OnProg();
    // A programmable key: runs the program bound to the button's tag.
    void OnKey(QObject* sender);

    // --- IObjectValue
    QString PreferredName() const override { return QStringLiteral("Calculator"); }
    // "Value" is the number; every other name reads as NaN.
    QvValuePtr GetValue(const QString& name) override;
    // "Message" and "Value" are written; other names are ignored.
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override { return {QStringLiteral("Message"), QStringLiteral("Value")}; }
    void InitializeForRun() override {}
    void RunComplete() override {}
    void Dispose() override {}
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval) override;

signals:
    void PropertyChanged(const QString& name);

private:
    double numericValue = 0;
    QString messageValue = QStringLiteral("calculator");
    QString changedMessageValue;
};

} // namespace DuDuzod
