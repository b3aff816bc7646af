#pragma once
// A modal dialog with content of its own. The choice form: a title, a list
// of texts with one preselected, and a confirm and a cancel button; it
// answers the chosen index, or nothing when it was not confirmed. The text
// form: a title, a long read-only text the user can select and copy, and
// one button.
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

struct ContentDialogText {
    QString Title;
    QString Text; // shown as it is, never as markup
    QString PrimaryButtonText = QStringLiteral("OK");
    // The scroll area around the text grows with it up to this size; it
    // always shows its horizontal bar.
    int MaxWidth = 600;
    int MaxHeight = 400;
};

class IContentDialog {
public:
    virtual ~IContentDialog() = default;
    // Shows the dialog in its own loop until it closes. Nothing when it was
    // cancelled, closed another way, or the token was cancelled.
    virtual std::optional<int> ShowChoiceAsync(const ContentDialogChoice& choice,
                                               const CancellationToken& token = {}) = 0;
    // Shows the text in its own loop until the button or the window closes it.
    virtual void ShowTextAsync(const ContentDialogText& text) = 0;
};

class ContentDialog {
public:
    static IContentDialog& Current();
    // nullptr: the unattended one (answers nothing); returns the replaced one.
    static IContentDialog* SetInstance(IContentDialog* dialog);
};

} // namespace Ruvududor::platform
