#pragma once
// A modal message with buttons; answers the index of the chosen button.
#include <QString>
#include <QStringList>

namespace Ruvududor::platform {

class IMessageDialog {
public:
    virtual ~IMessageDialog() = default;
    // buttons empty: one "OK" button. Returns the chosen button's index;
    // closing the dialog (Escape, window close) answers cancelIndex (or -1).
    virtual int ShowAsync(const QString& title, const QString& text, const QStringList& buttons = {},
                          int defaultIndex = 0, int cancelIndex = -1) = 0;
};

class MessageDialog {
public:
    static IMessageDialog& Current();
    static IMessageDialog* SetInstance(IMessageDialog* dialog); // nullptr: the widget one; returns the replaced one
};

} // namespace Ruvududor::platform
