#include "shell/MainPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QTimer>
#include <cmath>
#include <exception>

#include "calculator/ICalculatorConnection.h"
#include "duduzod/values/QvValue.h"
#include "shell/FocusRing.h"
#include "shell/MemoryConverter.h"
#include "calculator/SimpleCalculator.h"
#include "pages/Dice.h"
#include "pages/ResultControl.h"
#include "platform/ApplicationData.h"
#include "platform/Cancellation.h"
#include "platform/Launcher.h"
#include "platform/NumberFormat.h"
#include "shell/AllPagesControl.h"
#include "shell/App.h"
#include "shell/AppearancePopup.h"
#include "shell/ColorPicker.h"
#include "shell/Tip.h"
#include "shell/TipPopup.h"
#include "shell/AutoPropertySave.h"
#include "shell/Background.h"
#include "shell/ColorDefinitions.h"
#include "shell/ShareAndClipboard.h"
#include "duduzod/rtl/InterpolationLibrary.h"
#include "duduzod/rtl/RTLCsvRfc4180.h"
#include "statistics/GraphGeometry.h"
#include "statistics/StatisticsClassical.h"
#include "uicontrols/CalculatorExchange.h"
#include "uicontrols/PhysicalKeys.h"
#include "utilities/CalculatorLog.h"

#include "ui_MainPage.h"

namespace Ruvududor {

namespace {

QString TagText(const QObject* o)
{
    if (!o)
        return QString();
    const QVariant tag = o->property("tag");
    return tag.typeId() == QMetaType::QString ? tag.toString() : QString();
}

} // namespace

MainPage::MainPage(QWidget* parent) : QWidget(parent)
{
    Construct();
}

MainPage::~MainPage()
{
    // The keys go first: no key may reach an engine being torn down.
    keys.reset();
    platform::ApplicationData::Current().SetSaveFailedHandler(nullptr);
    platform::Launcher::SetNothingOpenedHandler(nullptr);
    // The pages go first: while they are torn down they may still touch the
    // engine, the preference saver and the log.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    if (_simpleCalculator)
        _simpleCalculator->SetDoSaveMemoryObject(nullptr);
    if (CommonButtonMeasures::Current() == _cbm)
        CommonButtonMeasures::SetCurrent(nullptr);
    if (App::Current() && App::Current()->mainPage == this)
        App::Current()->mainPage = nullptr;
    _aps.reset();
    _cbc.reset();
    log.reset();
}

void MainPage::Construct()
{
    log = std::make_unique<CalculatorLog>();
    CalculatorLog* Log = log.get();
    _memoryObject = std::make_shared<MemoryConverter>();
    _memoryConverter = _memoryObject.get();
    _cbm = new CommonButtonMeasures(this);
    CommonButtonMeasures::SetCurrent(_cbm);
    _cbc = std::make_unique<CalculatorButtonColors>();
    _colorDefinitions = new ColorDefinitions(this);

    try {
        Log->WriteWithTime("MainPage: called\r\n");
        if (App::Current())
            App::Current()->mainPage = this;

        Log->WriteWithTime("MainPage: doing: new SimpleCalculator\r\n");
        _simpleCalculator = new SimpleCalculator(this);
        _memoryConverter->simpleCalculator = _simpleCalculator;
        _shareAndClipboard = new ShareAndClipboard(_simpleCalculator, this, this);
        _simpleCalculator->SetShare(this);
        _cbc->SetColorScheme(CalculatorButtonColors::ColorScheme::Colorful);

        Log->WriteWithTime("MainPage: doing: component\r\n");
        ui = std::make_unique<Ui::MainPage>();
        ui->setupUi(this);
        navigation = new MenuNavigation(this, ui.get(), _cbm, Log, this);
        navigation->SetMainSelected([this](const QString& old, const QString& value) { OnMainSelected(old, value); });
        connect(navigation, &MenuNavigation::PropertyChanged, this, &MainPage::PropertyChanged);
        exchange = new CalculatorExchange(_simpleCalculator, this);
        ConnectLayoutHandlers();
        navigation->HideButtonsWithoutPages();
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
        _uiTipPopup->setProperty("rvdClosesOnEscape", true);
        _uiAppearancePopup1->setProperty("rvdClosesOnEscape", true);
        new FocusRing(this);
        for (QAbstractButton* b : findChildren<QAbstractButton*>())
            if (b->property("click").toString() == "OnAppearance")
                _uiAppearancePopup1->SetOpener(b);

        _MainBackground = new Background(this);
        _dice = new Dice(Log, nullptr, this); // the one roller of every game page

        Log->WriteWithTime("MainPage: doing: make solvers\r\n");
        Log->WriteWithTime("MainPage: doing: orientation\r\n");
        navigation->SetOrientation();

        uiAllPages()->Setcbc(_cbc.get());
        uiAllPages()->InitAllPages(this, _simpleCalculator, _memoryConverter, _dice, Log);
        uiAllPages()->DisplayPage("uiCalculatorAlign");
        navigation->MakeMenuVisible();

        keys = std::make_unique<PhysicalKeys>(this, _simpleCalculator, [this] { navigation->BackRequested(); });
        qApp->installEventFilter(keys.get());
        keys->SetShortcuts({.copy = [this] { _shareAndClipboard->OnCopyToClipboard(); },
                            .paste = [this] { _shareAndClipboard->OnPasteFromClipboard(); },
                            .close = [this] { window()->close(); },
                            .help = [this] { _shareAndClipboard->OnHelp(); },
                            .closePopup = [this] { return ClosePopup(); }});

        SetBackgroundColor(QColor(0, 128, 0, 0x20));

        Log->WriteWithTime("MainPage: doing: aps (auto property save)\r\n");
        _aps = std::make_unique<AutoPropertySave>();
        _aps->Init(this);
        _aps->Init(_simpleCalculator);
        _aps->Init(_MainBackground);
        _simpleCalculator->SetDoSaveMemoryObject(_aps.get());

        if (uiAllPages()->CalculatorInView() == "Programmer_") {
            _simpleCalculator->SetDisplaySpecifier("base10");
            _simpleCalculator->SetDisplaySize("4");
        }

        Log->WriteWithTime("MainPage: doing: keyboard\r\n");
        _MainBackground->Redraw(ui->uiBackground);
        ui->uiBackground->resize(ui->uiBackground->sizeHint());

        calculatorConnection = uiAllPages()->GetCalculatorConnection();
        if (calculatorConnection) {
            calculatorConnection->SetDoStopProgram(this);
            _simpleCalculator->CalculatorConnection = calculatorConnection;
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
        platform::ApplicationData& data = platform::ApplicationData::Current();
        data.SetSaveFailedHandler([this] { TellSettingsCannotBeSaved(); });
        platform::Launcher::SetNothingOpenedHandler(
            [this](const QString& target, const QString& reason) { TellNothingOpened(target, reason); });
        if (!data.SettingsWritable())
            TellSettingsCannotBeSaved();
        Log->WriteWithTime("MainPage: end\r\n");
    } catch (const std::exception& e) {
        Log->WriteWithTime("ERROR: MainPage: Exception!\r\n");
        const QString message = e.what() && *e.what() ? QString::fromUtf8(e.what()) : QString("?message is null");
        Log->WriteWithTime("MainPage: exception: message: {0}\r\n", {message});
        Log->WriteWithTime("MainPage: exception: stack: {0}\r\n", {QString("?stack trace is null")});
    }
}

// Said once a run, on the message line: the user's changes will be lost.
void MainPage::TellSettingsCannotBeSaved()
{
    if (toldSettingsCannotBeSaved || !_simpleCalculator)
        return;
    toldSettingsCannotBeSaved = true;
    const QString folder = QDir::toNativeSeparators(platform::ApplicationData::Current().SettingsFolder());
    const QString text = "Settings cannot be saved: " + folder + " cannot be written";
    log->WriteWithTime("MainPage: " + text + "\r\n");
    _simpleCalculator->SetErrorMessage(text);
}

// Help and the web address open in other programs; when none did, the
// message line says so.
void MainPage::TellNothingOpened(const QString& target, const QString& reason)
{
    log->WriteWithTime("MainPage: nothing opened " + target + ": " + reason + "\r\n");
    // The message line is short: a file by its name, the log has the path.
    const QString name = target.startsWith('/') ? QFileInfo(target).fileName() : target;
    if (_simpleCalculator)
        _simpleCalculator->SetErrorMessage("Nothing opened " + name + " (no program for it)");
}

// The start-up self-tests of the shell's neighbours; each returns its number
// of failed checks. Further self-tests join this sum as their classes come.
int MainPage::StartupSelfTests()
{
    int nError = 0;
    nError += ColorPicker::TestOpacityConversion();
    nError += SimpleCalculator::TestDoubleToEngineering();
    nError += Statistics::StatisticsClassical::TestA();
    nError += Statistics::StatisticsIQR::Test_Interpolate();
    nError += Statistics::StatisticsIQR::Test_IQR();
    nError += Statistics::DrawRange::Test();
    nError += DuDuzod::RTLCsvRfc4180::TestParseCsv();
    nError += DuDuzod::InterpolationLibrary::Test();
    return nError;
}

AllPagesControl* MainPage::uiAllPages() const
{
    return ui ? ui->uiAllPages : nullptr;
}
QWidget* MainPage::uiMainGrid() const
{
    return ui->uiMainGrid;
}
QWidget* MainPage::uiBackground() const
{
    return ui->uiBackground;
}
QAbstractButton* MainPage::uiOpenButton() const
{
    return ui->uiOpenButton;
}
QAbstractButton* MainPage::uiCloseButton() const
{
    return ui->uiCloseButton;
}
QAbstractButton* MainPage::uiStopProgram() const
{
    return ui->uiStopProgram;
}

void MainPage::NotifyPropertyChanged(const QString& propertyName)
{
    emit PropertyChanged(propertyName);
}

// Buttons of the layout name their handler in the dynamic property "click".
QHash<QString, std::function<void(QAbstractButton*)>> MainPage::LayoutHandlers()
{
    MenuNavigation* nav = navigation;
    return {
        {"OnSelectMain", [nav](QAbstractButton* b) { nav->OnSelectMain(b); }},
        {"OnSelectSub", [nav](QAbstractButton* b) { nav->OnSelectSub(b); }},
        {"OnSetAlignment", [nav](QAbstractButton* b) { nav->OnSetAlignment(b); }},
        {"OnOpenButtons", [nav](QAbstractButton*) { nav->OnOpenButtons(); }},
        {"OnCloseButtons", [nav](QAbstractButton*) { nav->OnCloseButtons(); }},
        {"OnBackButton", [nav](QAbstractButton*) { nav->BackRequested(); }},
        {"OnCopyToClipboard", [this](QAbstractButton*) { _shareAndClipboard->OnCopyToClipboard(); }},
        {"OnPasteFromClipboard", [this](QAbstractButton*) { _shareAndClipboard->OnPasteFromClipboard(); }},
        {"OnShare", [this](QAbstractButton*) { _shareAndClipboard->OnShareDataRequested(); }},
        {"OnHelp", [this](QAbstractButton*) { _shareAndClipboard->OnHelp(); }},
        {"OnWebsite", [this](QAbstractButton*) { _shareAndClipboard->OnWebsite(); }},
        {"OnStopProgram", [this](QAbstractButton*) { OnStopProgram(); }},
        {"OnAppearance", [this](QAbstractButton*) { OnAppearance(); }},
    };
}

QStringList MainPage::LayoutHandlerNames()
{
    return LayoutHandlers().keys();
}

void MainPage::ConnectLayoutHandlers()
{
    const auto handlers = LayoutHandlers();
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        const QString name = b->property("click").toString();
        if (name.isEmpty())
            continue;
        const auto it = handlers.constFind(name);
        if (it == handlers.constEnd()) {
            // A layout test keeps every name answered; a stray one is told, not hidden.
            qWarning("MainPage: no handler answers \"%s\" of %s", qUtf8Printable(name),
                     qUtf8Printable(b->objectName()));
            continue;
        }
        const auto handler = it.value();
        connect(b, &QAbstractButton::clicked, this, [handler, b] { handler(b); });
        if (name == QLatin1String("OnWebsite"))
            b->setVisible(!TipAddresses::Website().isEmpty()); // no address, no button
    }
    ui->uiStopProgram->setVisible(false);
    // The stop button's room stays while it is hidden: nothing below it
    // moves when a program starts, so a key pressed then hits that key.
    QSizePolicy stopPolicy = ui->uiStopProgram->sizePolicy();
    stopPolicy.setRetainSizeWhenHidden(true);
    ui->uiStopProgram->setSizePolicy(stopPolicy);
    // Tab reaches every button of the layout (a click leaves the focus where
    // it was); a caption of symbols alone is said as the button's tip.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->focusPolicy() == Qt::NoFocus)
            b->setFocusPolicy(Qt::TabFocus);
        const QString caption = b->text(); // one text: begin and end of the same string
        const bool hasWords = std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (!hasWords && b->accessibleName().isEmpty())
            b->setAccessibleName(b->toolTip());
    }
}

// --- physical keyboard ------------------------------------------------------

int MainPage::VirtualKey(const QKeyEvent* e, bool* shifted)
{
    return PhysicalKeys::VirtualKey(e, shifted);
}
void MainPage::OnKeyDown(int key)
{
    keys->OnKeyDown(key);
}
bool MainPage::OnKeyUp(int key, bool focusIsTextBox)
{
    return keys->OnKeyUp(key, focusIsTextBox);
}
bool MainPage::isShift() const
{
    return keys->IsShift();
}
bool MainPage::isRightShift() const
{
    return keys->IsRightShift();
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
        log->WriteWithTime("ERROR: invalid key sequence  " + tag);
    setFocus(Qt::OtherFocusReason);
}

bool MainPage::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->uiBackground && event->type() == QEvent::LayoutRequest)
        ui->uiBackground->resize(ui->uiBackground->sizeHint()); // redrawn: new size
    return false;
}

void MainPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Without a window manager nothing holds the window to its minimum
    // size; below it texts overlap.
    if (isWindow() && (width() < minimumWidth() || height() < minimumHeight()))
        QTimer::singleShot(0, this, [this] { resize(size().expandedTo(minimumSize())); });
    if (ui && _aps)
        navigation->Current_SizeChanged();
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
    log->Write(CalculatorLog::FormatRoundTripTime(QDateTime::currentDateTime()) + ": " + "MainPage: Loaded: Start\r\n");
    if (_uiTipPopup)
        _tips.ShowTipIfDue(*_uiTipPopup, navigation);
    log->Write(CalculatorLog::FormatRoundTripTime(QDateTime::currentDateTime()) + ": " + "MainPage: Loaded: End\r\n");
}

// A main selection into or out of the programmer's calculator takes that
// calculator's display format.
void MainPage::OnMainSelected(const QString& old, const QString& value)
{
    bool updateKeyboards = false;
    if (value == "uiCalculatorProgrammerAlign" || old == "uiCalculatorProgrammerAlign") {
        const QString prefix = CalculatorInView();
        QString spec = _aps ? _aps->GetSetting(prefix + "DisplaySpecifier") : QString();
        if (spec.isNull())
            spec = "std";
        log->WriteWithTime("SelectMain: old {0} new {1} calcInView {2} displaysecp {3}\r\n",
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
}

// --- preferences and appearance ----------------------------------------------

QString MainPage::ColorScheme() const
{
    return _colorScheme == CalculatorButtonColors::ColorScheme::Plain ? "Plain" : "Colorful";
}

void MainPage::SetColorScheme(const QString& value)
{
    const auto scheme =
        value == "Plain" ? CalculatorButtonColors::ColorScheme::Plain : CalculatorButtonColors::ColorScheme::Colorful;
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

QString MainPage::GetAppDetails()
{
    return _shareAndClipboard->GetAppDetails();
}

double MainPage::NumericValue() const
{
    return _simpleCalculator->ResultDouble();
}

void MainPage::SetNumericValue(double value)
{
    const double old = _simpleCalculator->ResultDouble();
    if (value == old && !std::isnan(value))
        return;
    _simpleCalculator->SetResultDouble(value);
    NotifyPropertyChanged("NumericValue");
}

QString MainPage::MessageValue() const
{
    return _simpleCalculator->ErrorMessage();
}

void MainPage::SetMessageValue(const QString& value)
{
    if (value == _simpleCalculator->ErrorMessage())
        return;
    _simpleCalculator->SetErrorMessage(value);
    NotifyPropertyChanged("MessageValue");
}

DuDuzod::QvValuePtr MainPage::GetValue(const QString& name)
{
    if (name == QLatin1String("Value"))
        return std::make_shared<DuDuzod::QvValue>(_simpleCalculator->ResultDouble());
    if (name == QLatin1String("ValueString"))
        return std::make_shared<DuDuzod::QvValue>(_simpleCalculator->ResultString());
    // "Message" can be written, not read.
    return DuDuzod::QvValue::MakeNoSuchProperty(this, name, DuDuzod::QvValue::NO_SUCH_PROPERTY);
}

void MainPage::SetValue(const QString& name, const DuDuzod::QvValue& value)
{
    if (name == QLatin1String("Message")) {
        _ChangedMessageValue = value.AsString();
        _simpleCalculator->SetErrorMessage(_ChangedMessageValue);
    } else if (name == QLatin1String("Value")) {
        _simpleCalculator->SetResultDouble(value.AsDouble());
    }
}

QStringList MainPage::GetNames()
{
    return {"Message", "Value", "ValueString"};
}

DuDuzod::RunStatus MainPage::RunAsync(DuDuzod::QvRunContext&, const QString& name, const DuDuzod::QvArgList&,
                                      DuDuzod::QvValue& Retval)
{
    if (name == QLatin1String("ToString")) {
        Retval = DuDuzod::QvValue(QStringLiteral("Object Calculator"));
        return DuDuzod::RunStatus::OK;
    }
    return DuDuzod::RunStatus::ErrorContinue;
}

std::shared_ptr<DuDuzod::IObjectValue> MainPage::CalculatorObject()
{
    return std::shared_ptr<DuDuzod::IObjectValue>(std::shared_ptr<void>(), static_cast<DuDuzod::IObjectValue*>(this));
}

void MainPage::DoBack(QObject*)
{
    uiAllPages()->DisplayPage("uiCalculatorLibraryConnectionPopupAlign");
}

void MainPage::OnStopProgram()
{
    _stopProgramSources.OnStopProgram();
}

void MainPage::ShowStopProgram(bool visible)
{
    if (ui && ui->uiStopProgram)
        ui->uiStopProgram->setVisible(visible);
}

void MainPage::SetStopProgramVisibility(DuDuzod::Visibility visibility)
{
    _stopProgramSources.SetStopProgramVisibility(visibility);
}

void MainPage::SetStopProgramCancellationTokenSource(platform::CancellationTokenSource* source)
{
    _stopProgramSources.SetStopProgramCancellationTokenSource(source);
}

bool MainPage::ClosePopup()
{
    for (QWidget* popup : findChildren<QWidget*>()) {
        if (popup->property("rvdClosesOnEscape").toBool() && popup->isVisible()) {
            popup->hide();
            return true;
        }
    }
    return false;
}

void MainPage::OnAppearance()
{
    if (!_uiAppearancePopup1)
        return;
    if (!_uiAppearancePopup1->isHidden()) {
        _uiAppearancePopup1->hide();
        return;
    }
    // A menu that hides the page makes way, so the changes can be watched.
    if (CurrScreenVisibility() == ScreenVisibilityState::MenuOnly) {
        navigation->MakeMenuVisible(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    _uiAppearancePopup1->adjustSize();
    _uiAppearancePopup1->setGeometry(AppearancePlace(_uiAppearancePopup1->sizeHint()));
    _uiAppearancePopup1->show();
    _uiAppearancePopup1->raise();
}

// Beside the display when there is room on its right, else below it: the
// value stays in view while the look changes.
QRect MainPage::AppearancePlace(const QSize& wanted) const
{
    const int gap = 6;
    const QSize size = wanted.boundedTo(this->size());
    QRect display;
    for (ResultControl* r : findChildren<ResultControl*>())
        if (r->isVisible())
            display = QRect(r->mapTo(this, QPoint(0, 0)), r->size());
    if (display.isEmpty())
        return QRect(QPoint(width() - size.width(), 0), size);
    if (display.right() + gap + size.width() <= width())
        return QRect(QPoint(display.right() + gap, display.top()), size);
    const int x = std::clamp(display.right() + 1 - size.width(), 0, std::max(0, width() - size.width()));
    const int y = std::min(display.bottom() + gap, std::max(0, height() - size.height()));
    return QRect(QPoint(x, y), QSize(size.width(), std::min(size.height(), height() - y)));
}

// --- tool pages: the exchange of values with the calculator ---------------

void MainPage::DoToCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator)
{
    CalculatorExchange::DoToCalc(b, simpleCalculator);
}

QString MainPage::TypedEntryText(const QString& boxText)
{
    return CalculatorExchange::TypedEntryText(boxText);
}

void MainPage::DoFromCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator,
                          const std::function<void(QWidget*)>& textboxChanged)
{
    CalculatorExchange::DoFromCalc(b, simpleCalculator, textboxChanged);
}

QWidget* MainPage::GetClosestControl(QWidget* panel, QWidget* ignore, const QString& Name)
{
    return CalculatorExchange::GetClosestControl(panel, ignore, Name);
}

QWidget* MainPage::GetControlOrChildControl(QWidget* panel, const QString& Name)
{
    return CalculatorExchange::GetControlOrChildControl(panel, Name);
}

QString MainPage::GetText(QWidget* control, bool* found)
{
    return CalculatorExchange::GetText(control, found);
}

void MainPage::SetText(QWidget* control, const QString& Value)
{
    CalculatorExchange::SetText(control, Value);
}

void MainPage::OnSuspend()
{
    if (_aps)
        _aps->SaveMemory();
}

} // namespace Ruvududor
