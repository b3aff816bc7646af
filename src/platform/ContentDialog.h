#pragma once
// A modal dialog with content of its own. The choice form: a title, a list
// of texts with one preselected, and a confirm and a cancel button; it
// answers the chosen index, or nothing when it was not confirmed.
#include "platform/Cancellation.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Ruvududor::platform {

struct ContentDialogChoice {
    QString Title;
    QStringList Items;
    int SelectedIndex = 0; // preselected; out of range: none
    QString PrimaryButtonText = QStringLiteral("OK");
    QString SecondaryButtonText = QStringLiteral("Cancel");
    int MinimumWidth = 300;                              // of the list
    QString Background = QStringLiteral("AntiqueWhite"); // a named colour behind the list
};

class IContentDialog {
public:
    virtual ~IContentDialog() = default;
    // Shows the dialog in its own loop until it closes. Nothing when it was
    // cancelled, closed another way, or the token was cancelled.
    virtual std::optional<int> ShowChoiceAsync(const ContentDialogChoice& choice,
                                               const CancellationToken& token = {}) = 0;
};

class ContentDialog {
public:
    static IContentDialog& Current();
    // nullptr: the unattended one (answers nothing); returns the replaced one.
    static IContentDialog* SetInstance(IContentDialog* dialog);
};

} // namespace Ruvududor::platform
