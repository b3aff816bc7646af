#pragma once
// Sharing a text. On the desktop the title and text go to the clipboard.
#include <QString>

namespace Ruvududor::platform {

class IShareService {
public:
    virtual ~IShareService() = default;
    virtual void ShareText(const QString& title, const QString& text) = 0;
};

class Share {
public:
    static IShareService& Current();
    static IShareService* SetInstance(IShareService* share); // nullptr: the clipboard one; returns the replaced one
    // What the clipboard receives: the title, a line break and the text (the
    // text alone when there is no title).
    static QString ClipboardText(const QString& title, const QString& text);
};

} // namespace Ruvududor::platform
