#pragma once
// The menu and what it shows: the main and sub selections, the sub-menus,
// the menu column opening and closing with the window's width, the back
// request, and the portrait or landscape placing of the pages' panels.
// Pages and tips navigate through ITipNavigation (uicontrols), without
// the main page.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "uicontrols/CommonButtonMeasures.h"
#include "uicontrols/ITipNavigation.h"

class QAbstractButton;
class QGridLayout;
class QWidget;

namespace Ui {
class MainPage;
}

namespace Ruvududor {

class AllPagesControl;
class CalculatorLog;

class MenuNavigation : public QObject, public ITipNavigation {
    Q_OBJECT
public:
    enum class Orientation { NotSet = 0, Portrait = 1, Landscape = 2 };
    enum class ScreenVisibilityState { Init = 0, MenuOnly = 1, PageOnly = 2, MenuAndPage = 3 };

    struct ScreenSize {
        ScreenSize(CommonButtonMeasures::Size size, bool displayLeftMenu) : Size(size), displayLeftMenu(displayLeftMenu)
        {}
        CommonButtonMeasures::Size Size;
        bool DisplayLeftMenu() const { return displayLeftMenu; }

    private:
        bool displayLeftMenu;
    };

    // page is the widget the layout ui was set up on; cbm takes the button
    // size for the window's width.
    MenuNavigation(QWidget* page, Ui::MainPage* ui, CommonButtonMeasures* cbm, CalculatorLog* log,
                   QObject* parent = nullptr);

    // Runs after a main selection was made, with the old and the new name.
    void SetMainSelected(std::function<void(const QString& old, const QString& value)> mainSelected);

    QString SelectMain() const override { return selectMain; }
    void SetSelectMain(const QString& value) override;
    QString SelectSub() const { return selectSub; }
    void SetSelectSub(const QString& value) override;
    void SetPageString(const QString& pageName, const QString& partName, const QString& value) override;
    QString Alignment() const { return alignment; }
    void SetAlignment(const QString& value);
    void DoSelectMain(const QString& value);
    void OnSelectMain(QObject* sender);
    void OnSelectSub(QObject* sender);
    void OnSetAlignment(QObject* sender);
    void OnOpenButtons();
    void OnCloseButtons();
    // The back request (Alt+Left, the mouse's back button, the back buttons).
    void BackRequested();
    void Current_SizeChanged();

    ScreenSize GetScreenSize() const;
    QString WidthType() const;
    void ReselectMainForWidth();
    void SetOrientation();
    void SetOrientation(Orientation orientation);
    void MakeMenuVisible();
    void MakeMenuVisible(bool makeMenuVisible);
    void SetPageVisibility(bool Visible);
    void AutoshowMenuScrollbar();
    void CollapseAll();
    void SetPageList(const QString& page);
    QString GetRecentPage(int countFromTop) const;
    QString CalculatorInView() const;

    const QStringList& PageList() const { return pageList; }
    Orientation CurrOrientation() const { return currOrientation; }
    ScreenVisibilityState CurrScreenVisibility() const { return currScreenVisibility; }

    QWidget* SubMenu(const QString& name) const;
    // The layout's button whose tag is the given text (nullptr when none).
    QAbstractButton* MenuButton(const QString& tag) const;
    // Hides the menu buttons of pages this build cannot make.
    void HideButtonsWithoutPages();

signals:
    void PropertyChanged(const QString& name);

private:
    AllPagesControl* uiAllPages() const;
    void SetOrientationPortrait(QGridLayout* grid);
    void SetOrientationLandscape(QGridLayout* grid);

    QWidget* host; // the widget the layout was set up on
    Ui::MainPage* ui;
    CommonButtonMeasures* cbm;
    CalculatorLog* log;
    std::function<void(const QString&, const QString&)> mainSelected;
    QString selectMain;
    QString selectSub;
    QString alignment = "Center";
    QStringList pageList;
    QString prevSubmenuSelected;
    Orientation currOrientation = Orientation::NotSet;
    ScreenVisibilityState currScreenVisibility = ScreenVisibilityState::Init;
    double lastHeight;
};

} // namespace Ruvududor
