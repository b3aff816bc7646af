#pragma once
// The title and text the next share or copy hands out. The calculator
// fills it after a result; the main page holds it.
#include <QString>

namespace Ruvududor {

class IShare {
public:
    virtual ~IShare() = default;
    virtual QString ShareTitle() const = 0;
    virtual void SetShareTitle(const QString& value) = 0;
    virtual QString ShareString() const = 0;
    virtual void SetShareString(const QString& value) = 0;
};

} // namespace Ruvududor
