#pragma once
// The desktop clipboard's text.
#include <QString>

namespace Ruvududor::platform {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual QString GetText() = 0;
    virtual void SetText(const QString& text) = 0;
};

class Clipboard {
public:
    static IClipboard& Current();
    static IClipboard* SetInstance(IClipboard* clipboard); // nullptr: the fallback; returns the replaced one
};

} // namespace Ruvududor::platform
