/*
 * Shows the outcome of a run and passes its value on when the user asks for that. A result with an
 * error status gets a dialog with OK alone; an OK result gets a second button whose label and
 * action both depend on whether a calculator is given. The dialog's text is what gets handed on
 * unless a calculator can take the result directly as a double.
 */
#include "duduzod/ui/RunResultDialog.h"

#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/values/QvValue.h"
#include "platform/Clipboard.h"
#include "platform/MessageDialog.h"
#include "platform/NumberFormat.h"

namespace DuDuzod {

using namespace Ruvududor::platform;

namespace {
const QString kOk = QStringLiteral("OK");
const QString kToCalculator = QStringLiteral("→▣");
const QString kCopy = QStringLiteral("Copy");
} // namespace

QString RunResultDialog::SecondButton(const ICalculator* calculator)
{
    return calculator ? kToCalculator : kCopy;
}

void RunResultDialog::Show(const RunResult& retval, ICalculator* calculator)
{
    // Tested before the status, so a silent result shows nothing even when it failed.
    if (retval.IsSilent)
        return;
    const QString text = retval.ToString();
    if (retval.Status != RunStatus::OK) {
        MessageDialog::Current().ShowAsync(QString(), text, {kOk}, -1, -1);
        return;
    }
    const QString second = SecondButton(calculator);
    // No default or cancel button: closing the dialog does nothing.
    const int chosen = MessageDialog::Current().ShowAsync(retval.GetMessage(QStringLiteral("Program Result")), text,
                                                          {kOk, second}, -1, -1);
    // Index 1 is the second button; any other answer ends here without handing anything on.
    if (chosen != 1)
        return;
    if (calculator && retval.Result && retval.Result->CurrentType() == QvValue::ValueType::IsDouble)
        calculator->SetNumericValue(retval.Result->AsDouble()); // the value itself, not its shown digits
    else if (calculator)
        SendToCalculator(text, *calculator);
    else
        Clipboard::Current().SetText(text);
}

void RunResultDialog::SendToCalculator(const QString& text, ICalculator& calculator)
{
    if (const std::optional<double> value = NumberFormat::TryParseDouble(text, Culture::Current()))
        calculator.SetNumericValue(*value);
    else
        calculator.SetMessageValue(text);
}

} // namespace DuDuzod
