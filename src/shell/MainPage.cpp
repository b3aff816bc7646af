#include "shell/MainPage.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <cmath>
#include <exception>
#include <limits>

#include "calculator/ICalculatorConnection.h"
#include "calculator/SimpleCalculator.h"
#include "pages/Dice.h"
#include "platform/Cancellation.h"
#include "platform/NumberFormat.h"
#include "shell/AllPagesControl.h"
#include "shell/App.h"
#include "shell/AppearancePopup.h"
#include "shell/ColorPicker.h"
#include "shell/TipPopup.h"
#include "shell/AutoPropertySave.h"
#include "shell/Background.h"
#include "shell/ColorDefinitions.h"
#include "shell/ShareAndClipboard.h"
#include "utilities/CalculatorLog.h"

#include "ui_MainPage.h"

namespace Ruvududor {

namespace {

const QStringList kSubMenuNames = {
    "uiBasicSubMenu", "uiConversionsSubMenu", "uiElectricalEngineeringSubMenu",
    "uiFinancialSubMenu", "uiGeometrySubMenu", "uiHealthSubMenu", "uiGamesSubMenu",
};

QString TagText(const QObject* o)
{
    if (!o)
        return QString();
    const QVariant tag = o->property("tag");
    return tag.typeId() == QMetaType::QString ? tag.toString() : QString();
}

bool IsTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}

// Widgets that can hold the focus and take input, as opposed to labels and
// plain containers.
bool IsControl(const QWidget* w)
{
    return IsTextBox(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w);
}

bool IsGrid(const QWidget* w)
{
    return w && qobject_cast<QGridLayout*>(w->layout()) != nullptr;
}

QList<QWidget*> ChildWidgets(QWidget* panel)
{
    return panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

MainPage::MainPage(QWidget* parent) : QWidget(parent), lastHeight(std::numeric_limits<double>::max())
{
    Construct();
}

MainPage::~MainPage()
{
    qApp->removeEventFilter(this);
    // The pages go first: while they are torn down they may still touch the
    // engine, the preference saver and the log.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    if (_simpleCalculator)
        _simpleCalculator->SetDoSaveMemoryObject(nullptr);
    if (CommonButtonMeasures::Current() == _cbm)
        CommonButtonMeasures::SetCurrent(nullptr);
    if (App::Current() && App::Current()->mainPage == this)
        App::Current()->mainPage = nullptr;
    delete _aps;
    delete _cbc;
    delete Log;
}

void MainPage::Construct()
{
    Log = new CalculatorLog();
    _memoryConverter = nullptr;
    _cbm = new CommonButtonMeasures(this);
    CommonButtonMeasures::SetCurrent(_cbm);
    _cbc = new CalculatorButtonColors();
    _colorDefinitions = new ColorDefinitions(this);

    try {
        Log->WriteWithTime("MainPage: called\r\n");
        if (App::Current())
            App::Current()->mainPage = this;

        Log->WriteWithTime("MainPage: doing: new SimpleCalculator\r\n");
        _simpleCalculator = new SimpleCalculator(this);
        _shareAndClipboard = new ShareAndClipboard(_simpleCalculator, this, this);
        _simpleCalculator->SetShare(this);
        _cbc->SetColorScheme(CalculatorButtonColors::ColorScheme::Colorful);

        Log->WriteWithTime("MainPage: doing: component\r\n");
        ui = std::make_unique<Ui::MainPage>();
        ui->setupUi(this);
        ConnectLayoutHandlers();
        HideButtonsWithoutPages();
        // The window keeps the size the user gives it; a page larger than
        // the window is cut, as a page larger than the screen would be.
        ui->uiMainPageLayout->setSizeConstraint(QLayout::SetNoConstraint);
        setMinimumSize(320, 400);
        // The background pattern lies under the grid at its own size and is
        // cut at the window's edges.
        ui->uiMainGridLayout->removeWidget(ui->uiBackground);
        ui->uiBackground->move(0, 0);
        ui->uiBackground->lower();
        ui->uiBackground->installEventFilter(this);
        // The two popups float over the page.
        _uiTipPopup = new TipPopup(this);
        _uiTipPopup->setObjectName("uiTipPopup");
        _uiTipPopup->setVisible(false);
        _uiAppearancePopup1 = new AppearancePopup(this);
        _uiAppearancePopup1->setObjectName("uiAppearancePopup1");
        _uiAppearancePopup1->setAutoFillBackground(true);
        _uiAppearancePopup1->setVisible(false);

        _MainBackground = new Background(this);
        _dice = new Dice(Log, nullptr, this); // the one roller of every game page

        Log->WriteWithTime("MainPage: doing: make solvers\r\n");
        Log->WriteWithTime("MainPage: doing: orientation\r\n");
        SetOrientation();

        uiAllPages()->Setcbc(_cbc);
        uiAllPages()->InitAllPages(this, _simpleCalculator, _memoryConverter, _dice, Log);
        uiAllPages()->DisplayPage("uiCalculatorAlign");
        MakeMenuVisible();

        qApp->installEventFilter(this);

        SetBackgroundColor(QColor(0, 128, 0, 0x20));

        Log->WriteWithTime("MainPage: doing: aps (auto property save)\r\n");
        _aps = new AutoPropertySave();
        _aps->Init(this);
        _aps->Init(_simpleCalculator);
        _aps->Init(_MainBackground);
        _simpleCalculator->SetDoSaveMemoryObject(_aps);

        if (uiAllPages()->CalculatorInView() == "Programmer_") {
            _simpleCalculator->SetDisplaySpecifier("base10");
            _simpleCalculator->SetDisplaySize("4");
        }

        Log->WriteWithTime("MainPage: doing: keyboard\r\n");
        _MainBackground->Redraw(ui->uiBackground);
        ui->uiBackground->resize(ui->uiBackground->sizeHint());

        CalculatorConnection = uiAllPages()->GetCalculatorConnection();
        if (CalculatorConnection) {
            CalculatorConnection->SetDoStopProgram(this);
            _simpleCalculator->CalculatorConnection = CalculatorConnection;
        }

        uiAllPages()->UpdateKeyboardDisplays();

        _uiAppearancePopup1->simpleCalculator = _simpleCalculator;
        _uiAppearancePopup1->DoAppearance = this;
        _uiAppearancePopup1->Init(_MainBackground);

        const int nError = StartupSelfTests();
        if (nError == 0)
            Log->WriteWithTime("MainPage: doing: test results: PASS\r\n");
        else
            Log->WriteWithTime("MainPage: doing: test results: FAIL: NError={0}\r\n", {nError});

        _simpleCalculator->ClearDebugKeyString();
        Log->WriteWithTime("MainPage: end\r\n");
    } catch (const std::exception& e) {
        Log->WriteWithTime("ERROR: MainPage: Exception!\r\n");
        const QString message = e.what() && *e.what() ? QString::fromUtf8(e.what()) : QString("?message is null");
        Log->WriteWithTime("MainPage: exception: message: {0}\r\n", {message});
        Log->WriteWithTime("MainPage: exception: stack: {0}\r\n", {QString("?stack trace is null")});
    }
}

// The start-up self-tests of the shell's neighbours; each returns its number
// of failed checks. Further self-tests join this sum as their classes come.
int MainPage::StartupSelfTests()
{
    int nError = 0;
    nError += ColorPicker::TestOpacityConversion();
    nError += SimpleCalculator::TestDoubleToEngineering();
    return nError;
}

AllPagesControl* MainPage::uiAllPages() const { return ui ? ui->uiAllPages : nullptr; }
QWidget* MainPage::uiMainGrid() const { return ui->uiMainGrid; }
QWidget* MainPage::uiBackground() const { return ui->uiBackground; }
QAbstractButton* MainPage::uiOpenButton() const { return ui->uiOpenButton; }
QAbstractButton* MainPage::uiCloseButton() const { return ui->uiCloseButton; }
QAbstractButton* MainPage::uiStopProgram() const { return ui->uiStopProgram; }

QWidget* MainPage::SubMenu(const QString& name) const
{
    if (!kSubMenuNames.contains(name))
        return nullptr;
    return findChild<QWidget*>(name);
}

QAbstractButton* MainPage::MenuButton(const QString& tag) const
{
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (TagText(b) == tag)
            return b;
    return nullptr;
}

QWidget* MainPage::window_() const { return window(); }

void MainPage::NotifyPropertyChanged(const QString& propertyName)
{
    emit PropertyChanged(propertyName);
}

// Buttons of the layout name their handler in the dynamic property "click".
void MainPage::ConnectLayoutHandlers()
{
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        const QString handler = b->property("click").toString();
        if (handler.isEmpty())
            continue;
        auto on = [this, b](auto member) { connect(b, &QAbstractButton::clicked, this, member); };
        if (handler == "OnSelectMain")
            on([this, b] { OnSelectMain(b); });
        else if (handler == "OnSelectSub")
            on([this, b] { OnSelectSub(b); });
        else if (handler == "OnSetAlignment")
            on([this, b] { OnSetAlignment(b); });
        else if (handler == "OnOpenButtons")
            on([this] { OnOpenButtons(); });
        else if (handler == "OnCloseButtons")
            on([this] { OnCloseButtons(); });
        else if (handler == "OnBackButton")
            on([this] { MainPage_BackRequested(); });
        else if (handler == "OnCopyToClipboard")
            on([this] { _shareAndClipboard->OnCopyToClipboard(); });
        else if (handler == "OnPasteFromClipboard")
            on([this] { _shareAndClipboard->OnPasteFromClipboard(); });
        else if (handler == "OnShare")
            on([this] { _shareAndClipboard->OnShareDataRequested(); });
        else if (handler == "OnHelp")
            on([this] { _shareAndClipboard->OnHelp(); });
        else if (handler == "OnWebsite")
            on([this] { _shareAndClipboard->OnWebsite(); });
        else if (handler == "OnStopProgram")
            on([this] { OnStopProgram(); });
        else if (handler == "OnAppearance")
            on([this] { OnAppearance(); });
    }
    ui->uiStopProgram->setVisible(false);
}

// A menu button for a page that cannot be made yet is hidden, and so is a
// sub-menu button whose sub-menu has no page to offer.
void MainPage::HideButtonsWithoutPages()
{
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        const QString handler = b->property("click").toString();
        if (handler != "OnSelectMain" && handler != "OnSelectSub")
            continue;
        const QString tag = TagText(b);
        if (tag.endsWith("SubMenu"))
            continue;
        QString page = tag;
        if (page.contains("Wide"))
            page.replace("Wide", "Narrow"); // either form will do
        b->setVisible(AllPagesControl::CanCreate(tag) || AllPagesControl::CanCreate(page));
    }
    for (const QString& sub : kSubMenuNames) {
        QAbstractButton* opener = MenuButton(sub);
        QWidget* panel = SubMenu(sub);
        if (!opener || !panel)
            continue;
        bool any = false;
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
            any = any || !b->isHidden();
        opener->setVisible(any);
    }
}

// --- page switching -------------------------------------------------------

void MainPage::SetSelectMain(const QString& value)
{
    try {
        const QString old = _SelectMain;
        _SelectMain = value;
        CollapseAll();
        if (value.endsWith("SubMenu")) {
            if (value == _PrevSubmentSelected) {
                _PrevSubmentSelected = "";
                CollapseAll();
            } else {
                _PrevSubmentSelected = value;
                if (QWidget* sub = SubMenu(value)) {
                    sub->setVisible(true);
                    ui->uiSubMenuColumn->setVisible(!ui->uiMenuColumn->isHidden());
                }
            }
        } else {
            SetPageList(value);
            uiAllPages()->DisplayPage(value);
        }
        _SelectSub = QString();
        NotifyPropertyChanged("SelectMain");

        bool updateKeyboards = false;
        if (value == "uiCalculatorProgrammerAlign" || old == "uiCalculatorProgrammerAlign") {
            const QString prefix = CalculatorInView();
            QString spec = _aps ? _aps->GetSetting(prefix + "DisplaySpecifier") : QString();
            if (spec.isNull())
                spec = "std";
            Log->WriteWithTime("SelectMain: old {0} new {1} calcInView {2} displaysecp {3}\r\n",
                               {old, value, prefix, spec});
            _simpleCalculator->SetDisplaySpecifier(spec);
            updateKeyboards = true;
        }
        if (value == "uiCalculatorProgrammerAlign") {
            _simpleCalculator->SetDisplaySpecifier("base10");
            _simpleCalculator->SetDisplaySize("4");
            _simpleCalculator->SetSizeOpacity(1);
            _simpleCalculator->SetPrecisionOpacity(0);
        } else {
            _simpleCalculator->SetSizeOpacity(0);
            _simpleCalculator->SetPrecisionOpacity(1);
        }
        if (updateKeyboards)
            uiAllPages()->UpdateKeyboardDisplays();
        AutoshowMenuScrollbar();
    } catch (const std::exception& e) {
        Log->WriteWithTime("SelectMain: Exception with " + value + "\r\n");
        const QString message = e.what() && *e.what() ? QString::fromUtf8(e.what()) : QString("?message is null");
        Log->WriteWithTime("SelectMain: exception: message: {0}\r\n", {message});
        Log->WriteWithTime("SelectMain: exception: stack: {0}\r\n", {QString("?stack trace is null")});
    }
}

void MainPage::SetSelectSub(const QString& valueIn)
{
    const QString value = valueIn.isNull() ? QString("") : valueIn;
    if (!uiAllPages()->DisplayPage(value))
        return;
    _SelectSub = value;
    MakeMenuVisible(GetScreenSize().DisplayLeftMenu());
    AutoshowMenuScrollbar();
    NotifyPropertyChanged("SelectSub");
}

void MainPage::OnSelectMain(QObject* sender)
{
    if (qobject_cast<QAbstractButton*>(sender))
        DoSelectMain(TagText(sender));
}

void MainPage::DoSelectMain(const QString& valueIn)
{
    QString value = valueIn;
    if (value.contains("Wide"))
        value.replace("Wide", WidthType());
    SetSelectMain(value);
    AutoshowMenuScrollbar();
    if (!GetScreenSize().DisplayLeftMenu() && !value.endsWith("SubMenu"))
        MakeMenuVisible(false);
}

void MainPage::OnSelectSub(QObject* sender)
{
    if (!qobject_cast<QAbstractButton*>(sender))
        return;
    SetSelectSub(TagText(sender));
    _SelectMain = QString();
}

void MainPage::OnSetAlignment(QObject* sender)
{
    SetAlignment(TagText(sender));
}

void MainPage::SetAlignment(const QString& value)
{
    if (value == _Alignment)
        return;
    _Alignment = value;
    NotifyPropertyChanged("Alignment");
    if (!_SelectMain.endsWith("SubMenu"))
        uiAllPages()->DisplayPage(_SelectMain);
    uiAllPages()->DisplayPage(_SelectSub);
}

void MainPage::SetPageList(const QString& page)
{
    const QString last = PageList.isEmpty() ? QString("uiCalculatorAlign") : PageList.last();
    if (page != last)
        PageList.append(page);
    while (PageList.size() > 2)
        PageList.removeFirst();
}

QString MainPage::GetRecentPage(int countFromTop) const
{
    if (PageList.isEmpty())
        return "uiCalculatorAlign";
    return PageList.at(std::max(0, int(PageList.size()) - 1 - countFromTop));
}

void MainPage::MainPage_BackRequested()
{
    switch (CurrScreenVisibility) {
    case ScreenVisibilityState::MenuOnly: {
        MakeMenuVisible(false);
        const QString previous = PageList.isEmpty()
            ? QString("uiCalculatorAlign")
            : PageList.at(std::max(0, int(PageList.size()) - 2));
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

void MainPage::CollapseAll()
{
    for (const QString& name : kSubMenuNames)
        if (QWidget* sub = SubMenu(name))
            sub->setVisible(false);
    ui->uiSubMenuColumn->setVisible(false);
}

void MainPage::OnOpenButtons() { MakeMenuVisible(true); }
void MainPage::OnCloseButtons() { MakeMenuVisible(false); }

void MainPage::MakeMenuVisible() { MakeMenuVisible(GetScreenSize().DisplayLeftMenu()); }

void MainPage::MakeMenuVisible(bool makeMenuVisible)
{
    if (makeMenuVisible) {
        ui->uiMenuColumn->setVisible(true);
        bool anySub = false;
        for (const QString& name : kSubMenuNames)
            anySub = anySub || !SubMenu(name)->isHidden();
        ui->uiSubMenuColumn->setVisible(anySub);
        ui->uiOpenButton->setVisible(false);
        ui->uiPageBackButton->setVisible(false);
        ui->uiCloseButton->setVisible(true);
        const double w = ui->uiMainGrid->width();
        if (std::isnan(w) || w < 10 || w >= 600) {
            SetPageVisibility(true);
            CurrScreenVisibility = ScreenVisibilityState::MenuAndPage;
        } else {
            SetPageVisibility(false);
            CurrScreenVisibility = ScreenVisibilityState::MenuOnly;
        }
        // Back only means something while the menu hides the page.
        ui->uiMenuBackButton->setVisible(CurrScreenVisibility == ScreenVisibilityState::MenuOnly);
    } else {
        ui->uiMenuColumn->setVisible(false);
        ui->uiSubMenuColumn->setVisible(false);
        ui->uiCloseButton->setVisible(false);
        ui->uiOpenButton->setVisible(true);
        ui->uiPageBackButton->setVisible(true);
        SetPageVisibility(true);
        CurrScreenVisibility = ScreenVisibilityState::PageOnly;
    }
}

void MainPage::SetPageVisibility(bool Visible)
{
    ui->uiPageArea->setVisible(Visible);
    ui->uiMainGridLayout->setColumnStretch(2, Visible ? 1 : 0);
    // With the page hidden the menu takes the whole width.
    ui->uiMainGridLayout->setColumnStretch(0, Visible ? 0 : 1);
}

void MainPage::AutoshowMenuScrollbar()
{
    if (ui->uiMenuColumn->isHidden())
        return;
    const double h = height();
    if (std::isnan(h) || h < 10)
        return;
    const double d = ui->uiMenuStack->sizeHint().height();
    if (h == lastHeight)
        return;
    lastHeight = h;
    ui->uiMenuScroller->setVerticalScrollBarPolicy(d > h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

MainPage::ScreenSize MainPage::GetScreenSize() const
{
    using S = CommonButtonMeasures::Size;
    const int w = window_()->width();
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

QString MainPage::WidthType() const
{
    const double w = window_()->width();
    const double h = window_()->height();
    return h > 0 && w / h > 1.7 ? QString("Wide") : QString("Narrow");
}

void MainPage::ReselectMainForWidth()
{
    if (_SelectMain.isEmpty())
        return;
    if (!_SelectMain.contains("Wide") && !_SelectMain.contains("Narrow"))
        return;
    QString name = _SelectMain;
    name.replace(_SelectMain.contains("Wide") ? "Wide" : "Narrow", WidthType());
    SetSelectMain(name);
}

void MainPage::SetOrientation()
{
    const QWidget* w = window_();
    SetOrientation(w->height() >= w->width() ? Orientation::Portrait : Orientation::Landscape);
    _cbm->Init(GetScreenSize().Size);
    MakeMenuVisible(GetScreenSize().DisplayLeftMenu());
    ReselectMainForWidth();
}

void MainPage::Current_SizeChanged()
{
    SetOrientation();
    AutoshowMenuScrollbar();
}

void MainPage::SetOrientation(Orientation orientation)
{
    if (orientation == CurrOrientation)
        return;
    CurrOrientation = orientation;
    QGridLayout* mainGrid = ui->uiMainGridLayout;
    for (int i = 0; i < mainGrid->count(); ++i) {
        QWidget* w = mainGrid->itemAt(i)->widget();
        int row, col, rowSpan, colSpan;
        mainGrid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
        auto* grid = w ? qobject_cast<QGridLayout*>(w->layout()) : nullptr;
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
    for (QWidget* w : children)
        grid->removeWidget(w);
    return children;
}
} // namespace

void MainPage::SetOrientationPortrait(QGridLayout* grid)
{
    const QList<QWidget*> children = TakeFirstFourWidgets(grid);
    for (int i = 0; i < children.size(); ++i)
        grid->addWidget(children[i], i, 0, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
}

void MainPage::SetOrientationLandscape(QGridLayout* grid)
{
    const QList<QWidget*> children = TakeFirstFourWidgets(grid);
    static const int place[4][3] = {{0, 0, 2}, {1, 0, 1}, {1, 1, 1}, {2, 0, 2}};
    for (int i = 0; i < children.size(); ++i)
        grid->addWidget(children[i], place[i][0], place[i][1], 1, place[i][2]);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
}

QString MainPage::CalculatorInView() const
{
    return uiAllPages() ? uiAllPages()->CalculatorInView() : QString("");
}

// --- physical keyboard ------------------------------------------------------

int MainPage::VirtualKey(const QKeyEvent* e, bool* shifted)
{
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (shifted)
        *shifted = false;
    auto withShift = [shifted](int vk) {
        if (shifted)
            *shifted = true;
        return vk;
    };
    if (key == Qt::Key_Shift)
        return e->nativeVirtualKey() == 0xffe2 ? 161 : 16; // right Shift on X11
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
        // Shift turns the number-pad digits into their second meaning; the
        // key is still the digit key.
        if (shift) {
            switch (key) {
            case Qt::Key_Insert: return 96;
            case Qt::Key_End: return 97;
            case Qt::Key_Down: return 98;
            case Qt::Key_PageDown: return 99;
            case Qt::Key_Left: return 100;
            case Qt::Key_Clear: return 101;
            case Qt::Key_Right: return 102;
            case Qt::Key_Home: return 103;
            case Qt::Key_Up: return 104;
            case Qt::Key_PageUp: return 105;
            case Qt::Key_Delete: return 110;
            default: break;
            }
        }
        return 0;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    switch (key) {
    // The characters Shift makes of the digit row and the "=" key count as
    // typed with Shift, whichever keys the keyboard layout puts them on.
    case Qt::Key_ParenRight: return withShift(48);
    case Qt::Key_Exclam: return withShift(49);
    case Qt::Key_At: return withShift(50);
    case Qt::Key_NumberSign: return withShift(51);
    case Qt::Key_Dollar: return withShift(52);
    case Qt::Key_Percent: return withShift(53);
    case Qt::Key_AsciiCircum: return withShift(54);
    case Qt::Key_Ampersand: return withShift(55);
    case Qt::Key_Asterisk: return withShift(56);
    case Qt::Key_ParenLeft: return withShift(57);
    case Qt::Key_Plus: return withShift(187);
    case Qt::Key_C: return 67;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    default: return 0;
    }
}

void MainPage::OnKeyDown(int key)
{
    if (key == 16)
        isLeftShift = true;
    else if (key == 161)
        isRightShift = true;
}

bool MainPage::OnKeyUp(int k, bool focusIsTextBox)
{
    if (k == 16)
        isLeftShift = false;
    else if (k == 161)
        isRightShift = false;
    if (focusIsTextBox)
        return false;

    const bool shift = isShift();
    int c = k;
    if (!shift && k == 187) c = 13;
    if (shift && k == 187) c = 107;
    if (shift && k == 56) c = 106;
    if (!shift && k == 189) c = 109;
    if (!shift && k == 190) c = 110;
    if (!shift && k == 191) c = 111;
    if (k >= 96 && k <= 105) c = k - 48;

    SimpleCalculator* calc = _simpleCalculator;
    if (c == 13) {
        calc->DoFinalButton("=");
        return true;
    }
    if (c >= 48 && c <= 57) {
        const QString digit = QString(QChar('0' + (c - 48)));
        if (!shift) {
            calc->DoNumericalButton(digit);
            return true;
        }
        if (c == 48) calc->DoAction(")");
        else if (c == 53) calc->DoMonoOp("%");
        else if (c == 57) calc->DoAction("(");
        return true; // the other shifted digits do nothing
    }
    switch (c) {
    case 67: calc->DoAction("C"); return true;
    case 106: calc->DoPartialButton("*"); return true;
    case 107: calc->DoPartialButton("+"); return true;
    case 109: calc->DoPartialButton("-"); return true;
    case 110:
        if (!shift)
            calc->DoNumericalButton(".");
        return true;
    case 111: calc->DoPartialButton("/"); return true;
    default: return false;
    }
}

void MainPage::DoButton(const QString& value)
{
    _simpleCalculator->DoButton(value);
}

void MainPage::OnButton(QObject* sender)
{
    auto* b = qobject_cast<QAbstractButton*>(sender);
    if (!b || b->property("tag").typeId() != QMetaType::QString)
        return;
    const QString tag = TagText(b);
    _simpleCalculator->DoButton(tag);
    if (!tag.startsWith("#KEY"))
        Log->WriteWithTime("ERROR: invalid key sequence  " + tag);
    setFocus(Qt::OtherFocusReason);
}

bool MainPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (ui && watched == ui->uiBackground && type == QEvent::LayoutRequest) {
        ui->uiBackground->resize(ui->uiBackground->sizeHint()); // redrawn: new size
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !ui || w->window() != window())
        return false;

    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::BackButton)
            return false;
        if (type == QEvent::MouseButtonRelease)
            MainPage_BackRequested();
        return true;
    }

    // Key events go to the focus widget first; act there only, not again
    // while the event travels up to the parents.
    QWidget* focus = QApplication::focusWidget();
    if (watched != (focus && focus->window() == window() ? focus : window()))
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const bool textBox = IsTextBox(focus);
    if (type == QEvent::KeyPress) {
        if ((ke->key() == Qt::Key_Left && (ke->modifiers() & Qt::AltModifier)) || ke->key() == Qt::Key_Back) {
            MainPage_BackRequested();
            return true;
        }
        bool shifted = false;
        const int vk = VirtualKey(ke, &shifted);
        OnKeyDown(vk);
        // The key means what it meant when pressed: Shift is often let go
        // a moment before the key itself.
        if (!ke->isAutoRepeat() && vk != 16 && vk != 161)
            pressedKeys.insert(ke->nativeScanCode(),
                               {vk, shifted || bool(ke->modifiers() & Qt::ShiftModifier)});
        return false;
    }
    if (ke->isAutoRepeat())
        return false;
    bool shifted = false;
    int vk = VirtualKey(ke, &shifted);
    bool shiftHeld = shifted || (ke->modifiers() & Qt::ShiftModifier);
    if (vk != 16 && vk != 161) {
        const auto pressed = pressedKeys.find(ke->nativeScanCode());
        if (pressed != pressedKeys.end()) {
            vk = pressed->vk;
            shiftHeld = pressed->shift;
            pressedKeys.erase(pressed);
        }
        // A Shift released while another window had the focus is never
        // seen; the key's own state says whether Shift was held.
        isLeftShift = shiftHeld && !isRightShift;
        if (!shiftHeld)
            isRightShift = false;
    }
    if (vk == 0)
        return false;
    const bool handled = OnKeyUp(vk, textBox);
    if (handled)
        ke->accept();
    return handled;
}

void MainPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ui && _aps)
        Current_SizeChanged();
}

void MainPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loadedOnce) {
        loadedOnce = true;
        OnLoaded();
    }
}

void MainPage::OnLoaded()
{
    Log->Write(CalculatorLog::FormatRoundTripTime(QDateTime::currentDateTime()) + ": "
               + "MainPage: Loaded: Start\r\n");
    if (_uiTipPopup)
        _tips.ShowTipIfDue(*_uiTipPopup, this);
    Log->Write(CalculatorLog::FormatRoundTripTime(QDateTime::currentDateTime()) + ": "
               + "MainPage: Loaded: End\r\n");
}

// --- preferences and appearance ----------------------------------------------

QString MainPage::ColorScheme() const
{
    return _colorScheme == CalculatorButtonColors::ColorScheme::Plain ? "Plain" : "Colorful";
}

void MainPage::SetColorScheme(const QString& value)
{
    const auto scheme = value == "Plain" ? CalculatorButtonColors::ColorScheme::Plain
                                         : CalculatorButtonColors::ColorScheme::Colorful;
    if (scheme == _colorScheme)
        return;
    _colorScheme = scheme;
    _cbc->SetColorScheme(scheme);
    uiAllPages()->UpdateKeyboardDisplays();
    NotifyPropertyChanged("cbc");
}

void MainPage::SetBackgroundColor(const QColor& value)
{
    if (value.rgba() == _BackgroundColor.rgba() && _BackgroundColor.isValid())
        return;
    _BackgroundColor = value;
    QPalette pal = ui->uiMainGrid->palette();
    pal.setColor(QPalette::Window, value);
    ui->uiMainGrid->setPalette(pal);
    ui->uiMainGrid->setAutoFillBackground(true);
    NotifyPropertyChanged("BackgroundColor");
}

void MainPage::SetFont(const QString& value)
{
    if (value == "Segoe")
        _cbm->SetStandardFont();
    else if (value == "7seg")
        _cbm->Set7SegmentFont();
    else if (value == "Dots")
        _cbm->SetCarriageDot();
    else if (value == "Monogram")
        _cbm->SetCarriageMonogram();
    else
        return;
    if (value != _currFont) {
        _currFont = value;
        NotifyPropertyChanged("Font");
    }
}

void MainPage::SetColor(const QString& tag, const QColor& color)
{
    if (tag == "Background") {
        SetBackgroundColor(color);
    } else if (tag == "BackgroundSymbol") {
        _MainBackground->SetTextColor(color);
        _MainBackground->RedrawColor();
    }
}

QColor MainPage::GetColor(const QString& tag)
{
    if (tag == "BackgroundSymbol")
        return _MainBackground->TextColor();
    return _BackgroundColor;
}

// --- share target and application details ---------------------------------

QString MainPage::GetAppDetails() { return _shareAndClipboard->GetAppDetails(); }

double MainPage::NumericValue() const { return _simpleCalculator->ResultDouble(); }

void MainPage::SetNumericValue(double value)
{
    const double old = _simpleCalculator->ResultDouble();
    if (value == old && !std::isnan(value))
        return;
    _simpleCalculator->SetResultDouble(value);
    NotifyPropertyChanged("NumericValue");
}

QString MainPage::MessageValue() const { return _simpleCalculator->ErrorMessage(); }

void MainPage::SetMessageValue(const QString& value)
{
    if (value == _simpleCalculator->ErrorMessage())
        return;
    _simpleCalculator->SetErrorMessage(value);
    NotifyPropertyChanged("MessageValue");
}

void MainPage::OnStopProgram()
{
    if (StopProgramCancellationTokenSource)
        StopProgramCancellationTokenSource->Cancel();
}

void MainPage::OnAppearance()
{
    if (!_uiAppearancePopup1)
        return;
    if (!_uiAppearancePopup1->isHidden()) {
        _uiAppearancePopup1->hide();
        return;
    }
    _uiAppearancePopup1->adjustSize();
    const QSize size = _uiAppearancePopup1->size().boundedTo(this->size());
    _uiAppearancePopup1->setGeometry(width() - size.width(), 0, size.width(), size.height());
    _uiAppearancePopup1->show();
    _uiAppearancePopup1->raise();
}

void MainPage::SetPageString(const QString& pageName, const QString& partName, const QString& value)
{
    uiAllPages()->SetStringAsync(pageName, partName, value);
}

// --- memory cells and tool pages -------------------------------------------

QWidget* MainPage::GetControlOrChildControl(QWidget* panel, const QString& Name)
{
    for (QWidget* child : ChildWidgets(panel)) {
        if (IsGrid(child)) {
            if (QWidget* found = GetControlOrChildControl(child, Name))
                return found;
        } else if (IsControl(child) && (child->objectName() == Name || TagText(child) == Name)) {
            return child;
        }
    }
    return nullptr;
}

QWidget* MainPage::GetClosestControl(QWidget* panel, QWidget* ignore, const QString& Name)
{
    if (!panel)
        return nullptr;
    for (QWidget* child : ChildWidgets(panel)) {
        if (child == ignore)
            continue;
        if (IsGrid(child)) {
            if (QWidget* found = GetControlOrChildControl(child, Name))
                return found;
        }
        if (child->objectName() == Name || TagText(child) == Name)
            return child;
    }
    return GetClosestControl(panel->parentWidget(), panel, Name);
}

QString MainPage::GetText(QWidget* control, bool* found)
{
    if (found)
        *found = true;
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        return edit->toPlainText();
    if (found)
        *found = false;
    return QString();
}

void MainPage::SetText(QWidget* control, const QString& Value)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(Value);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(Value);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(Value);
}

// The pressed button carries its box's tag itself, so the search passes
// over the button.
void MainPage::DoToCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator)
{
    if (!b || !simpleCalculator)
        return;
    QWidget* control = GetClosestControl(b->parentWidget(), b, TagText(b));
    bool found = false;
    const QString text = GetText(control, &found);
    if (!found)
        return;
    simpleCalculator->DoClearX();
    simpleCalculator->DoNumericalButton(TypedEntryText(text));
}

QString MainPage::TypedEntryText(const QString& boxText)
{
    // Boxes show numbers in the user's culture, but the engine reads typed
    // entry with a point: in a culture with another decimal separator,
    // "2,5" would arrive as 25. A box number is handed over in the
    // engine's own form; any other text is typed as it stands.
    using namespace platform;
    const Culture culture = Culture::Current();
    if (culture.NumberDecimalSeparator == QStringLiteral("."))
        return boxText;
    const auto value = NumberFormat::TryParseDouble(boxText.trimmed(), culture);
    if (!value || !std::isfinite(*value))
        return boxText;
    return NumberFormat::Format(*value, u"R", Culture::Invariant());
}

void MainPage::DoFromCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator,
                          const std::function<void(QWidget*)>& textboxChanged)
{
    if (!b || !simpleCalculator)
        return;
    QWidget* control = GetClosestControl(b->parentWidget(), b, TagText(b));
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPlainTextEdit*>(control))
        return;
    SetText(control, simpleCalculator->ResultString());
    // Committed as a user's edit would be, so a bound memory cell takes it.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        emit edit->editingFinished();
    if (textboxChanged)
        textboxChanged(control);
}

void MainPage::OnFromCalc(QObject* sender)
{
    DoFromCalc(qobject_cast<QAbstractButton*>(sender), _simpleCalculator);
}

void MainPage::OnToCalc(QObject* sender)
{
    DoToCalc(qobject_cast<QAbstractButton*>(sender), _simpleCalculator);
}

void MainPage::OnMemoryPlus(QObject* sender) { MemoryButton(sender, +1); }
void MainPage::OnMemoryMinus(QObject* sender) { MemoryButton(sender, -1); }
void MainPage::OnMemoryClear(QObject* sender) { MemoryButton(sender, 0); }

void MainPage::MemoryButton(QObject* sender, int kind)
{
    auto* b = qobject_cast<QAbstractButton*>(sender);
    if (!b)
        return;
    QWidget* control = GetClosestControl(b->parentWidget(), b, TagText(b));
    if (!control)
        return;
    const int index = SimpleCalculator::MemoryIndex(TagText(control));
    if (index < 0 || index >= SimpleCalculator::NMemory)
        return;
    const QString text = kind == 0 ? _simpleCalculator->MemorySet(index, 0.0)
                                   : _simpleCalculator->MemoryIncrement(index, double(kind));
    if (kind != 0 && text.isEmpty())
        return; // the cell holds no number
    SetText(control, text);
}

void MainPage::OnSuspend()
{
    if (_aps)
        _aps->SaveMemory();
}

} // namespace Ruvududor
