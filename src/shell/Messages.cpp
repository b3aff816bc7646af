/*
 * Shows fixed notices through the current message dialog, all but the redact notice without a
 * title. No state is kept and the dialog's result is not passed on, so a caller cannot learn from
 * these methods how a notice was closed.
 */
#include "shell/Messages.h"
#include "platform/MessageDialog.h"

namespace Ruvududor::Harborlight {

using platform::MessageDialog;

void Messages::PopupSaveAsNoFileSpecified()
{
    MessageDialog::Current().ShowAsync(QString(), QStringLiteral("No file to save to was selected."));
}

void Messages::PopupNoAddressWasSpecified()
{
    MessageDialog::Current().ShowAsync(QString(),
                                       QStringLiteral("No address to scan was specified (http://example.com)"));
}

void Messages::PopupNoServersFound()
{
    MessageDialog::Current().ShowAsync(QString(), QStringLiteral("No HTTP servers were found."));
}

void Messages::PopupRedactedAsync()
{
    MessageDialog::Current().ShowAsync(QStringLiteral("Shhh!"), QStringLiteral("Redact mode is now on"));
}

void Messages::PopupScanCompleted()
{
    MessageDialog::Current().ShowAsync(QString(), QStringLiteral("Scan completed."));
}

} // namespace Ruvududor::Harborlight
