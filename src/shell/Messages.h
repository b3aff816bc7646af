#pragma once
// Fixed-text message popups; each returns when the user dismisses it.
#include <QString>

namespace Ruvududor::Harborlight {

class Messages {
public:
    static void PopupSaveAsNoFileSpecified();
    static void PopupNoAddressWasSpecified();
    static void PopupNoServersFound();
    static void PopupRedactedAsync();
    static void PopupScanCompleted();
};

} // namespace Ruvududor::Harborlight
