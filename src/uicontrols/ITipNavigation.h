#pragma once
// Moving between the pages of the main window without knowing it: the menu
// implements this for the tips and for any page that links to another.
#include <QString>

namespace Ruvududor {

class ITipNavigation {
public:
    virtual ~ITipNavigation() = default;
    // The current main selection (the backing value, not re-chosen for width).
    virtual QString SelectMain() const = 0;
    // A sub-menu name opens the sub-menu, a page name shows the page.
    virtual void SetSelectMain(const QString& value) = 0;
    virtual void SetSelectSub(const QString& value) = 0;
    // The page host's SetStringAsync: creates the page and hands it a text.
    virtual void SetPageString(const QString& pageName, const QString& partName, const QString& value) = 0;
};

} // namespace Ruvududor
