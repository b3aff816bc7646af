/*
 * Turns menu choices, back requests and window resizes into what the main page shows. A main
 * selection collapses the sub-menus, then either opens one of them or displays a page and adds it
 * to the short page list that back requests read. A sub selection goes straight to the page
 * display and is stored only if that succeeds. The window's width sets the button size and whether
 * the menu stays open beside the page, and the resulting visibility state decides what a back
 * request does.
 */
#include "shell/MenuNavigation.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QScrollArea>
#include <cmath>
#include <exception>
#include <limits>

#include "shell/AllPagesControl.h"
#include "utilities/CalculatorLog.h"

#include "ui_MainPage.h"

namespace Ruvududor {

namespace {

// Each name serves twice: as the object name of a sub-menu panel and as the tag of the button that
// opens it. SetSelectMain tells sub-menus from pages by the shared ending "SubMenu", so a new
// entry needs that ending too.
const QStringList kSubMenuNames = {
    "uiBasicSubMenu",     "uiConversionsSubMenu", "uiElectricalEngineeringSubMenu",
    "uiFinancialSubMenu", "uiGeometrySubMenu",    "uiHealthSubMenu",
    "uiGamesSubMenu",
};

// A null text stands for a missing object, a missing tag and a tag of another type, so a tag
// holding the number 5 does not come back as "5".
QString TagText(const QObject* o)
{
    if (!o)
        return QString();
    const QVariant tag = o->property("tag");
    return tag.typeId() == QMetaType::QString ? tag.toString() : QString();
}

} // namespace

// lastHeight starts at the largest double so that the first usable height in AutoshowMenuScrollbar
// counts as a change.
MenuNavigation::MenuNavigation(QWidget* page, Ui::MainPage* ui, CommonButtonMeasures* cbm, CalculatorLog* log,
                               QObject* parent)
    : QObject(parent), host(page), ui(ui), cbm(cbm), log(log), lastHeight(std::numeric_limits<double>::max())
{}

void MenuNavigation::SetMainSelected(std::function<void(const QString&, const QString&)> mainSelected)
{
    this->mainSelected = std::move(mainSelected);
}

AllPagesControl* MenuNavigation::uiAllPages() const
{
    return ui->uiAllPages;
}

void MenuNavigation::SetPageString(const QString& pageName, const QString& partName, const QString& value)
{
    uiAllPages()->SetStringAsync(pageName, partName, value);
}

// Names outside the list are refused before the search, so a page name cannot bring back some
// other child widget of the host.
QWidget* MenuNavigation::SubMenu(const QString& name) const
{
    if (!kSubMenuNames.contains(name))
        return nullptr;
    return host->findChild<QWidget*>(name);
}

QAbstractButton* MenuNavigation::MenuButton(const QString& tag) const
{
    for (QAbstractButton* b : host->findChildren<QAbstractButton*>())
        if (TagText(b) == tag)
            return b;
    return nullptr;
}

// A menu button for a page that cannot be made yet is hidden, and so is a
// sub-menu button whose sub-menu has no page to offer.
void MenuNavigation::HideButtonsWithoutPages()
{
    for (QAbstractButton* b : host->findChildren<QAbstractButton*>()) {
        // Only buttons whose "click" property names one of these two handlers lead to pages; the
        // others keep their visibility.
        const QString handler = b->property("click").toString();
        if (handler != "OnSelectMain" && handler != "OnSelectSub")
            continue;
        const QString tag = TagText(b);
        // Sub-menu openers wait for the second loop, which depends on the visibility set here for
        // the buttons inside the panels.
        if (tag.endsWith("SubMenu"))
            continue;
        QString other = tag;
        if (other.contains("Wide"))
            other.replace("Wide", "Narrow"); // either form will do
        const bool shown = AllPagesControl::CanCreate(tag) || AllPagesControl::CanCreate(other);
        b->setVisible(shown);
    }
    for (const QString& sub : kSubMenuNames) {
        QAbstractButton* opener = MenuButton(sub);
        QWidget* panel = SubMenu(sub);
        if (!opener || !panel)
            continue;
        bool any = false;
        // isHidden reads the button's own flag. isVisible would be false for every button in a
        // collapsed panel, and the opener would then disappear.
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
            any = any || !b->isHidden();
        opener->setVisible(any);
    }
}

// The old name is kept for the callback, and both selections are settled before PropertyChanged
// goes out, so a listener reads the final state. An exception is logged and goes no further, but
// fields changed before it stay changed.
void MenuNavigation::SetSelectMain(const QString& value)
{
    try {
        const QString old = selectMain;
        selectMain = value;
        CollapseAll();
        if (value.endsWith("SubMenu")) {
            // Choosing the same sub-menu twice in a row toggles it: the first "uiGamesSubMenu" is
            // remembered and shown, the second matches the remembered name, clears it and leaves
            // everything collapsed.
            if (value == prevSubmenuSelected) {
                prevSubmenuSelected = "";
                CollapseAll();
            } else {
                prevSubmenuSelected = value;
                if (QWidget* sub = SubMenu(value)) {
                    sub->setVisible(true);
                    // The sub-menu column follows the menu column, so it does not appear on its
                    // own while the menu is closed.
                    ui->uiSubMenuColumn->setVisible(!ui->uiMenuColumn->isHidden());
                }
            }
        } else {
            SetPageList(value);
            uiAllPages()->DisplayPage(value);
        }
        selectSub = QString();
        emit PropertyChanged("SelectMain");

        if (mainSelected)
            mainSelected(old, value);
        AutoshowMenuScrollbar();
    } catch (const std::exception& e) {
        log->WriteWithTime("SelectMain: Exception with " + value + "\r\n");
        const QString message = e.what() && *e.what() ? QString::fromUtf8(e.what()) : QString("?message is null");
        log->WriteWithTime("SelectMain: exception: message: {0}\r\n", {message});
        log->WriteWithTime("SelectMain: exception: stack: {0}\r\n", {QString("?stack trace is null")});
    }
}

void MenuNavigation::SetSelectSub(const QString& valueIn)
{
    // When the page cannot be displayed, the earlier sub selection and the menu stay as they were
    // and no signal is sent.
    const QString value = valueIn.isNull() ? QString("") : valueIn;
    if (!uiAllPages()->DisplayPage(value))
        return;
    selectSub = value;
    // Below a window width of 850 this closes the menu to uncover the page; from 850 on the menu
    // stays open.
    MakeMenuVisible(GetScreenSize().DisplayLeftMenu());
    AutoshowMenuScrollbar();
    emit PropertyChanged("SelectSub");
}

void MenuNavigation::OnSelectMain(QObject* sender)
{
    if (qobject_cast<QAbstractButton*>(sender))
        DoSelectMain(TagText(sender));
}

void MenuNavigation::DoSelectMain(const QString& valueIn)
{
    QString value = valueIn;
    // "Wide" in a tag is replaced by the form that suits the window: at 1000 by 500 (ratio 2) it
    // stays "Wide", at 800 by 600 (about 1.33) it becomes "Narrow".
    if (value.contains("Wide"))
        value.replace("Wide", WidthType());
    SetSelectMain(value);
    AutoshowMenuScrollbar();
    // In a narrower window a chosen page closes the menu, while a chosen sub-menu keeps it open so
    // that an entry can be picked from it.
    if (!GetScreenSize().DisplayLeftMenu() && !value.endsWith("SubMenu"))
        MakeMenuVisible(false);
}

void MenuNavigation::OnSelectSub(QObject* sender)
{
    if (!qobject_cast<QAbstractButton*>(sender))
        return;
    SetSelectSub(TagText(sender));
    // Cleared after the sub selection, so a later resize finds no main page to select again in
    // ReselectMainForWidth.
    selectMain = QString();
}

void MenuNavigation::OnSetAlignment(QObject* sender)
{
    SetAlignment(TagText(sender));
}

void MenuNavigation::SetAlignment(const QString& value)
{
    if (value == alignment)
        return;
    alignment = value;
    emit PropertyChanged("Alignment");
    // A sub-menu name is not a page, so it is not passed to the page display.
    if (!selectMain.endsWith("SubMenu"))
        uiAllPages()->DisplayPage(selectMain);
    uiAllPages()->DisplayPage(selectSub);
}

void MenuNavigation::SetPageList(const QString& page)
{
    // An empty list counts as ending in the default page, so selecting that page first adds
    // nothing, and neither does selecting the last page again.
    const QString last = pageList.isEmpty() ? QString("uiCalculatorAlign") : pageList.last();
    if (page != last)
        pageList.append(page);
    // Two entries are enough for the current page and the one before: A, B and then C leaves B, C.
    while (pageList.size() > 2)
        pageList.removeFirst();
}

QString MenuNavigation::GetRecentPage(int countFromTop) const
{
    if (pageList.isEmpty())
        return "uiCalculatorAlign";
    // 0 means the newest page and 1 the one before. A larger count stops at the oldest: with two
    // entries, 5 gives index -4, which is raised to 0.
    return pageList.at(std::max(0, int(pageList.size()) - 1 - countFromTop));
}

// From the page alone, back opens the menu. From the menu alone, it closes the menu and selects
// the previous page, which SetPageList then appends: A, B becomes B, A, so the next return leads
// to B.
void MenuNavigation::BackRequested()
{
    switch (currScreenVisibility) {
    case ScreenVisibilityState::MenuOnly: {
        MakeMenuVisible(false);
        const QString previous =
            pageList.isEmpty() ? QString("uiCalculatorAlign") : pageList.at(std::max(0, int(pageList.size()) - 2));
        SetSelectMain(previous);
        break;
    }
    case ScreenVisibilityState::PageOnly:
        MakeMenuVisible(true);
        break;
    case ScreenVisibilityState::Init:
    case ScreenVisibilityState::MenuAndPage:
        break;
    }
}

void MenuNavigation::CollapseAll()
{
    for (const QString& name : kSubMenuNames)
        if (QWidget* sub = SubMenu(name))
            sub->setVisible(false);
    ui->uiSubMenuColumn->setVisible(false);
}

void MenuNavigation::OnOpenButtons()
{
    MakeMenuVisible(true);
}
void MenuNavigation::OnCloseButtons()
{
    MakeMenuVisible(false);
}

void MenuNavigation::MakeMenuVisible()
{
    MakeMenuVisible(GetScreenSize().DisplayLeftMenu());
}

void MenuNavigation::MakeMenuVisible(bool makeMenuVisible)
{
    if (makeMenuVisible) {
        ui->uiMenuColumn->setVisible(true);
        // Closing the menu hides only the column, not the panels' own flags, so a sub-menu that
        // was open comes back with the menu.
        bool anySub = false;
        for (const QString& name : kSubMenuNames)
            anySub = anySub || !SubMenu(name)->isHidden();
        ui->uiSubMenuColumn->setVisible(anySub);
        ui->uiOpenButton->setVisible(false);
        ui->uiPageBackButton->setVisible(false);
        ui->uiCloseButton->setVisible(true);
        const double w = ui->uiMainGrid->width();
        // A width below 10 is taken as not laid out yet and treated as wide. Otherwise 599 gives
        // the menu alone and 600 gives menu and page together.
        if (std::isnan(w) || w < 10 || w >= 600) {
            SetPageVisibility(true);
            currScreenVisibility = ScreenVisibilityState::MenuAndPage;
        } else {
            SetPageVisibility(false);
            currScreenVisibility = ScreenVisibilityState::MenuOnly;
        }
        // Back only means something while the menu hides the page.
        ui->uiMenuBackButton->setVisible(currScreenVisibility == ScreenVisibilityState::MenuOnly);
    } else {
        ui->uiMenuColumn->setVisible(false);
        ui->uiSubMenuColumn->setVisible(false);
        ui->uiCloseButton->setVisible(false);
        ui->uiOpenButton->setVisible(true);
        ui->uiPageBackButton->setVisible(true);
        SetPageVisibility(true);
        currScreenVisibility = ScreenVisibilityState::PageOnly;
    }
}

void MenuNavigation::SetPageVisibility(bool Visible)
{
    ui->uiPageArea->setVisible(Visible);
    // Stretch must change along with visibility, or column 2 would go on claiming space for a
    // hidden page.
    ui->uiMainGridLayout->setColumnStretch(2, Visible ? 1 : 0);
    // With the page hidden the menu takes the whole width.
    ui->uiMainGridLayout->setColumnStretch(0, Visible ? 0 : 1);
}

void MenuNavigation::AutoshowMenuScrollbar()
{
    // Returning before lastHeight is stored leaves the check open for when the menu is shown
    // again.
    if (ui->uiMenuColumn->isHidden())
        return;
    const double h = host->height();
    if (std::isnan(h) || h < 10)
        return;
    const double d = ui->uiMenuStack->sizeHint().height();
    if (h == lastHeight)
        return;
    lastHeight = h;
    // The bar is allowed only if the menu's preferred height exceeds the host's: 700 in a host of
    // 500 allows it, 400 turns it off.
    ui->uiMenuScroller->setVerticalScrollBarPolicy(d > h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// The button size does not simply grow with the width: 800 gives Normal without the left menu, 900
// drops to Smaller because the menu now takes room beside the page, and 1000 returns to Normal
// with the menu.
MenuNavigation::ScreenSize MenuNavigation::GetScreenSize() const
{
    using S = CommonButtonMeasures::Size;
    const int w = host->window()->width();
    if (w < 600)
        return ScreenSize(S::Tiny, false);
    if (w < 750)
        return ScreenSize(S::Smaller, false);
    if (w < 850)
        return ScreenSize(S::Normal, false);
    if (w < 1000)
        return ScreenSize(S::Smaller, true);
    return ScreenSize(S::Normal, true);
}

QString MenuNavigation::WidthType() const
{
    const double w = host->window()->width();
    const double h = host->window()->height();
    // 1920 by 1080 (about 1.78) is wide, 1280 by 800 (1.6) is narrow. A height of zero gives
    // "Narrow" without dividing.
    return h > 0 && w / h > 1.7 ? QString("Wide") : QString("Narrow");
}

void MenuNavigation::ReselectMainForWidth()
{
    if (selectMain.isEmpty())
        return;
    if (!selectMain.contains("Wide") && !selectMain.contains("Narrow"))
        return;
    QString name = selectMain;
    name.replace(selectMain.contains("Wide") ? "Wide" : "Narrow", WidthType());
    // The selection is made even if the name did not change, so the callback can receive equal old
    // and new names.
    SetSelectMain(name);
}

void MenuNavigation::SetOrientation()
{
    const QWidget* w = host->window();
    // A square window counts as portrait. The reselection comes last because SetSelectMain reads
    // the menu visibility that the steps before it set.
    SetOrientation(w->height() >= w->width() ? Orientation::Portrait : Orientation::Landscape);
    cbm->Init(GetScreenSize().Size);
    MakeMenuVisible(GetScreenSize().DisplayLeftMenu());
    ReselectMainForWidth();
}

void MenuNavigation::Current_SizeChanged()
{
    SetOrientation();
    AutoshowMenuScrollbar();
}

void MenuNavigation::SetOrientation(Orientation orientation)
{
    if (orientation == currOrientation)
        return;
    currOrientation = orientation;
    QGridLayout* mainGrid = ui->uiMainGridLayout;
    for (int i = 0; i < mainGrid->count(); ++i) {
        QWidget* w = mainGrid->itemAt(i)->widget();
        int row, col, rowSpan, colSpan;
        mainGrid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
        auto* grid = w ? qobject_cast<QGridLayout*>(w->layout()) : nullptr;
        // Only shown widgets in the page column that have a grid layout are rearranged. The moves
        // happen inside those grids, so the indexes of this loop stay valid.
        if (!grid || col != 2 || w->isHidden())
            continue;
        if (orientation == Orientation::Portrait)
            SetOrientationPortrait(grid);
        else if (orientation == Orientation::Landscape)
            SetOrientationLandscape(grid);
    }
}

namespace {
// The grid's first four widgets, in order, taken out so they can be placed anew.
QList<QWidget*> TakeFirstFourWidgets(QGridLayout* grid)
{
    QList<QWidget*> children;
    for (int i = 0; i < grid->count() && children.size() < 4; ++i)
        if (QWidget* w = grid->itemAt(i)->widget())
            children.append(w);
    // Removal waits until all are collected, because taking an item out shifts the indexes of
    // those after it. The widgets keep their parent.
    for (QWidget* w : children)
        grid->removeWidget(w);
    return children;
}
} // namespace

void MenuNavigation::SetOrientationPortrait(QGridLayout* grid)
{
    // The panels are stacked in column 0, rows 0 to 3, and that column takes all the stretch.
    const QList<QWidget*> children = TakeFirstFourWidgets(grid);
    for (int i = 0; i < children.size(); ++i)
        grid->addWidget(children[i], i, 0, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
}

void MenuNavigation::SetOrientationLandscape(QGridLayout* grid)
{
    const QList<QWidget*> children = TakeFirstFourWidgets(grid);
    // Each entry is row, column and column span: the first and fourth panels span both columns,
    // the second and third share row 1. Taking at most four widgets keeps the index inside the
    // table.
    static const int place[4][3] = {{0, 0, 2}, {1, 0, 1}, {1, 1, 1}, {2, 0, 2}};
    for (int i = 0; i < children.size(); ++i)
        grid->addWidget(children[i], place[i][0], place[i][1], 1, place[i][2]);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
}

QString MenuNavigation::CalculatorInView() const
{
    return uiAllPages() ? uiAllPages()->CalculatorInView() : QString("");
}

} // namespace Ruvududor
