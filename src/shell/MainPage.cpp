/*
 * Builds the calculator's main page and joins its parts: engine, pages, menu navigation, physical
 * keys, background, popups and preference saver. Construct makes them in an order where each part
 * is handed ones that already exist, and the destructor takes them down in an order of its own.
 * Afterwards the page mostly passes calls on: layout buttons reach their handlers through a table
 * of names, programs reach the engine through GetValue and SetValue, and the property setters
 * announce changes through PropertyChanged.
 */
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

// Returns the tag only when it is stored as a string; a number 5 gives an empty text rather than
// "5", as do a null object and a missing tag.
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
    // Both handlers capture this page but are kept outside it, so they are cleared before the
    // page's parts disappear.
    platform::ApplicationData::Current().SetSaveFailedHandler(nullptr);
    platform::Launcher::SetNothingOpenedHandler(nullptr);
    // The pages go first: while they are torn down they may still touch the
    // engine, the preference saver and the log.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // The engine was given a plain pointer to the saver, which storedAps.reset() frees further
    // down; it has to let go of it first.
    if (storedSimpleCalculator)
        storedSimpleCalculator->SetDoSaveMemoryObject(nullptr);
    // Cleared only while it is still this page's object: another page may have put its own in
    // place since. The same holds for App::mainPage below.
    if (CommonButtonMeasures::Current() == storedCbm)
        CommonButtonMeasures::SetCurrent(nullptr);
    if (App::Current() && App::Current()->mainPage == this)
        App::Current()->mainPage = nullptr;
    storedAps.reset();
    storedCbc.reset();
    log.reset();
}

// Everything from the engine on runs inside the try. An exception leaves the page standing with
// whatever was built by then, which is why several methods test ui, storedAps or the engine for
// null before using them.
void MainPage::Construct()
{
    log = std::make_unique<CalculatorLog>();
    CalculatorLog* Log = log.get();
    memoryObject = std::make_shared<MemoryConverter>();
    // memoryObject owns the converter; this plain pointer is for handing it around. The converter
    // is made before the engine and receives it a few steps later.
    storedMemoryConverter = memoryObject.get();
    storedCbm = new CommonButtonMeasures(this);
    CommonButtonMeasures::SetCurrent(storedCbm);
    storedCbc = std::make_unique<CalculatorButtonColors>();
    storedColorDefinitions = new ColorDefinitions(this);

    try {
        Log->WriteWithTime("MainPage: called\r\n");
        if (App::Current())
            App::Current()->mainPage = this;

        Log->WriteWithTime("MainPage: doing: new SimpleCalculator\r\n");
        storedSimpleCalculator = new SimpleCalculator(this);
        storedMemoryConverter->simpleCalculator = storedSimpleCalculator;
        storedShareAndClipboard = new ShareAndClipboard(storedSimpleCalculator, this, this);
        storedSimpleCalculator->SetShare(this);
        storedCbc->SetColorScheme(CalculatorButtonColors::ColorScheme::Colorful);

        Log->WriteWithTime("MainPage: doing: component\r\n");
        ui = std::make_unique<Ui::MainPage>();
        ui->setupUi(this);
        navigation = new MenuNavigation(this, ui.get(), storedCbm, Log, this);
        navigation->SetMainSelected([this](const QString& old, const QString& value) { OnMainSelected(old, value); });
        connect(navigation, &MenuNavigation::PropertyChanged, this, &MainPage::PropertyChanged);
        exchange = new CalculatorExchange(storedSimpleCalculator, this);
        // Must follow the making of navigation: LayoutHandlers copies that pointer into its
        // handlers, and an earlier call would store the old value for good.
        ConnectLayoutHandlers();
        navigation->HideButtonsWithoutPages();
        // The window keeps the size the user gives it; a page larger than
        // the window is cut, as a page larger than the screen would be.
        ui->uiMainPageLayout->setSizeConstraint(QLayout::SetNoConstraint);
        setMinimumSize(320, 400);
        // The background pattern lies under the grid at its own size and is
        // cut at the window's edges.
        ui->uiMainGridLayout->removeWidget(ui->uiBackground);
        // Out of the layout, the pattern gets neither place nor size from it. The place is fixed
        // here; the size is set by hand after the first Redraw and later in eventFilter.
        ui->uiBackground->move(0, 0);
        ui->uiBackground->lower();
        ui->uiBackground->installEventFilter(this);
        // The two popups float over the page.
        storedUiTipPopup = new TipPopup(this);
        storedUiTipPopup->setObjectName("uiTipPopup");
        storedUiTipPopup->setVisible(false);
        storedUiAppearancePopup1 = new AppearancePopup(this);
        storedUiAppearancePopup1->setObjectName("uiAppearancePopup1");
        storedUiAppearancePopup1->setAutoFillBackground(true);
        storedUiAppearancePopup1->setVisible(false);
        // ClosePopup finds popups by this property alone, so a new popup needs it to be closed the
        // same way.
        storedUiTipPopup->setProperty("rvdClosesOnEscape", true);
        storedUiAppearancePopup1->setProperty("rvdClosesOnEscape", true);
        new FocusRing(this);
        for (QAbstractButton* b : findChildren<QAbstractButton*>())
            if (b->property("click").toString() == "OnAppearance")
                storedUiAppearancePopup1->SetOpener(b);

        mainBackground = new Background(this);
        storedDice = new Dice(Log, nullptr, this); // the one roller of every game page

        Log->WriteWithTime("MainPage: doing: make solvers\r\n");
        Log->WriteWithTime("MainPage: doing: orientation\r\n");
        navigation->SetOrientation();

        uiAllPages()->Setcbc(storedCbc.get());
        // The pages take the engine, the converter, the dice and the log from here, so all of them
        // must exist by now.
        uiAllPages()->InitAllPages(this, storedSimpleCalculator, storedMemoryConverter, storedDice, Log);
        uiAllPages()->DisplayPage("uiCalculatorAlign");
        navigation->MakeMenuVisible();

        // The filter sits on the application, so it sees keys whichever widget has the focus.
        // Deleting the object removes the filter too, which is why the destructor only has to
        // reset it.
        keys = std::make_unique<PhysicalKeys>(this, storedSimpleCalculator, [this] { navigation->BackRequested(); });
        qApp->installEventFilter(keys.get());
        keys->SetShortcuts({.copy = [this] { storedShareAndClipboard->OnCopyToClipboard(); },
                            .paste = [this] { storedShareAndClipboard->OnPasteFromClipboard(); },
                            .close = [this] { window()->close(); },
                            .help = [this] { storedShareAndClipboard->OnHelp(); },
                            .closePopup = [this] { return ClosePopup(); }});

        // Green at alpha 32 of 255, about an eighth opaque. It is set ahead of the saver's Init
        // calls, so a colour they set is not overwritten by this default.
        SetBackgroundColor(QColor(0, 128, 0, 0x20));

        Log->WriteWithTime("MainPage: doing: aps (auto property save)\r\n");
        storedAps = std::make_unique<AutoPropertySave>();
        storedAps->Init(this);
        storedAps->Init(storedSimpleCalculator);
        storedAps->Init(mainBackground);
        storedSimpleCalculator->SetDoSaveMemoryObject(storedAps.get());

        // The same base and size that OnMainSelected gives on entering the programmer's
        // calculator. Placed after the saver's Init calls, they replace whatever display format
        // those may have set.
        if (uiAllPages()->CalculatorInView() == "Programmer_") {
            storedSimpleCalculator->SetDisplaySpecifier("base10");
            storedSimpleCalculator->SetDisplaySize("4");
        }

        Log->WriteWithTime("MainPage: doing: keyboard\r\n");
        // Redraw comes first because the size hint depends on what the pattern holds.
        mainBackground->Redraw(ui->uiBackground);
        ui->uiBackground->resize(ui->uiBackground->sizeHint());

        // There may be no connection; the engine's pointer is then left alone and no program can
        // reach the stop button this way.
        calculatorConnection = uiAllPages()->GetCalculatorConnection();
        if (calculatorConnection) {
            calculatorConnection->SetDoStopProgram(this);
            storedSimpleCalculator->CalculatorConnection = calculatorConnection;
        }

        uiAllPages()->UpdateKeyboardDisplays();

        // The engine and the page are assigned before Init, so that it can already use them.
        storedUiAppearancePopup1->simpleCalculator = storedSimpleCalculator;
        storedUiAppearancePopup1->DoAppearance = this;
        storedUiAppearancePopup1->Init(mainBackground);

        // The result goes to the log only; a failed check does not keep the page from starting.
        const int nError = StartupSelfTests();
        if (nError == 0)
            Log->WriteWithTime("MainPage: doing: test results: PASS\r\n");
        else
            Log->WriteWithTime("MainPage: doing: test results: FAIL: NError={0}\r\n", {nError});

        storedSimpleCalculator->ClearDebugKeyString();
        platform::ApplicationData& data = platform::ApplicationData::Current();
        // A save that failed before this point had no handler from this page to tell, so
        // SettingsWritable is asked directly once the handlers are in place.
        data.SetSaveFailedHandler([this] { TellSettingsCannotBeSaved(); });
        platform::Launcher::SetNothingOpenedHandler(
            [this](const QString& target, const QString& reason) { TellNothingOpened(target, reason); });
        if (!data.SettingsWritable())
            TellSettingsCannotBeSaved();
        Log->WriteWithTime("MainPage: end\r\n");
    } catch (const std::exception& e) {
        Log->WriteWithTime("ERROR: MainPage: Exception!\r\n");
        // A null or empty what() is replaced by a fixed text, and a standard exception carries no
        // stack trace, so that log line is constant.
        const QString message = e.what() && *e.what() ? QString::fromUtf8(e.what()) : QString("?message is null");
        Log->WriteWithTime("MainPage: exception: message: {0}\r\n", {message});
        Log->WriteWithTime("MainPage: exception: stack: {0}\r\n", {QString("?stack trace is null")});
    }
}

// Said once a run, on the message line: the user's changes will be lost.
void MainPage::TellSettingsCannotBeSaved()
{
    // Without an engine there is no message line. The flag is left unset in that case, so a later
    // call can still tell the user.
    if (toldSettingsCannotBeSaved || !storedSimpleCalculator)
        return;
    toldSettingsCannotBeSaved = true;
    const QString folder = QDir::toNativeSeparators(platform::ApplicationData::Current().SettingsFolder());
    const QString text = "Settings cannot be saved: " + folder + " cannot be written";
    log->WriteWithTime("MainPage: " + text + "\r\n");
    storedSimpleCalculator->SetErrorMessage(text);
}

// Help and the web address open in other programs; when none did, the
// message line says so.
void MainPage::TellNothingOpened(const QString& target, const QString& reason)
{
    // Logged even when there is no engine to show a message. For the message line
    // "/usr/share/help.html" is cut to "help.html", while a web address does not begin with a
    // slash and stays whole.
    log->WriteWithTime("MainPage: nothing opened " + target + ": " + reason + "\r\n");
    // The message line is short: a file by its name, the log has the path.
    const QString name = target.startsWith('/') ? QFileInfo(target).fileName() : target;
    if (storedSimpleCalculator)
        storedSimpleCalculator->SetErrorMessage("Nothing opened " + name + " (no program for it)");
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
    // Null while the layout is not built; the accessors below need it to exist.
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
    // Copied by value into the navigation handlers, so it must be set before the table is built.
    // The other handlers capture the page and read its members at the moment of the click.
    MenuNavigation* nav = navigation;
    return {
        {"OnSelectMain", [nav](QAbstractButton* b) { nav->OnSelectMain(b); }},
        {"OnSelectSub", [nav](QAbstractButton* b) { nav->OnSelectSub(b); }},
        {"OnSetAlignment", [nav](QAbstractButton* b) { nav->OnSetAlignment(b); }},
        {"OnOpenButtons", [nav](QAbstractButton*) { nav->OnOpenButtons(); }},
        {"OnCloseButtons", [nav](QAbstractButton*) { nav->OnCloseButtons(); }},
        {"OnBackButton", [nav](QAbstractButton*) { nav->BackRequested(); }},
        {"OnCopyToClipboard", [this](QAbstractButton*) { storedShareAndClipboard->OnCopyToClipboard(); }},
        {"OnPasteFromClipboard", [this](QAbstractButton*) { storedShareAndClipboard->OnPasteFromClipboard(); }},
        {"OnShare", [this](QAbstractButton*) { storedShareAndClipboard->OnShareDataRequested(); }},
        {"OnHelp", [this](QAbstractButton*) { storedShareAndClipboard->OnHelp(); }},
        {"OnWebsite", [this](QAbstractButton*) { storedShareAndClipboard->OnWebsite(); }},
        {"OnStopProgram", [this](QAbstractButton*) { OnStopProgram(); }},
        {"OnAppearance", [this](QAbstractButton*) { OnAppearance(); }},
    };
}

QStringList MainPage::LayoutHandlerNames()
{
    // QHash keeps no order, so the names come in an arbitrary one; sort them before comparing
    // lists.
    return LayoutHandlers().keys();
}

void MainPage::ConnectLayoutHandlers()
{
    const auto handlers = LayoutHandlers();
    // Searches the whole tree below the page, but only as it stands now: a button made later, such
    // as one in the popups, is not connected here.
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
        // The handler is captured as a copy because the table is local to this method. The button
        // is the sender, so the pointer to it is valid whenever the signal arrives.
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
        // Only buttons that took no focus at all are changed; any other policy from the layout is
        // kept.
        if (b->focusPolicy() == Qt::NoFocus)
            b->setFocusPolicy(Qt::TabFocus);
        const QString caption = b->text(); // one text: begin and end of the same string
        // "Copy" and "7" count as words; an arrow or an empty caption does not, and then the tip
        // becomes the accessible name unless the layout has given one.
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
    // Needs the object made near the end of Construct; the same holds for the three forwarders
    // below.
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
    storedSimpleCalculator->DoButton(value);
}

void MainPage::OnButton(QObject* sender)
{
    // A null sender, a sender that is no button and a button without a string tag are all ignored.
    auto* b = qobject_cast<QAbstractButton*>(sender);
    if (!b || b->property("tag").typeId() != QMetaType::QString)
        return;
    const QString tag = TagText(b);
    // The engine gets the tag first, whatever it is; the prefix test afterwards only adds a log
    // line.
    storedSimpleCalculator->DoButton(tag);
    if (!tag.startsWith("#KEY"))
        log->WriteWithTime("ERROR: invalid key sequence  " + tag);
    // The page takes the focus back, so that the next Space or Enter does not press the clicked
    // button again.
    setFocus(Qt::OtherFocusReason);
}

bool MainPage::eventFilter(QObject* watched, QEvent* event)
{
    // Qt posts this request when the widget's size hint changes. As no layout manages the pattern,
    // the new size has to be applied here.
    if (ui && watched == ui->uiBackground && event->type() == QEvent::LayoutRequest)
        ui->uiBackground->resize(ui->uiBackground->sizeHint()); // redrawn: new size
    return false;
}

// A window below its minimum is enlarged by a zero timer, after this event has been handled,
// rather than by a resize nested inside it: 300 by 500 becomes 320 by 500. Navigation hears of a
// new size only once storedAps exists, so resizes early in Construct are not passed on.
void MainPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Without a window manager nothing holds the window to its minimum
    // size; below it texts overlap.
    if (isWindow() && (width() < minimumWidth() || height() < minimumHeight()))
        QTimer::singleShot(0, this, [this] { resize(size().expandedTo(minimumSize())); });
    if (ui && storedAps)
        navigation->Current_SizeChanged();
}

void MainPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the page is hidden and shown; the flag lets OnLoaded run for
    // the first only.
    if (!loadedOnce) {
        loadedOnce = true;
        OnLoaded();
    }
}

void MainPage::OnLoaded()
{
    log->Write(CalculatorLog::FormatRoundTripTime(QDateTime::currentDateTime()) + ": " + "MainPage: Loaded: Start\r\n");
    // Null if Construct stopped before the popups were made.
    if (storedUiTipPopup)
        storedTips.ShowTipIfDue(*storedUiTipPopup, navigation);
    log->Write(CalculatorLog::FormatRoundTripTime(QDateTime::currentDateTime()) + ": " + "MainPage: Loaded: End\r\n");
}

// A main selection into or out of the programmer's calculator takes that
// calculator's display format.
void MainPage::OnMainSelected(const QString& old, const QString& value)
{
    bool updateKeyboards = false;
    if (value == "uiCalculatorProgrammerAlign" || old == "uiCalculatorProgrammerAlign") {
        // The prefix forms the setting's name: "Programmer_" asks for
        // "Programmer_DisplaySpecifier". Before the saver exists, or when it answers null, the
        // specifier is "std".
        const QString prefix = CalculatorInView();
        QString spec = storedAps ? storedAps->GetSetting(prefix + "DisplaySpecifier") : QString();
        if (spec.isNull())
            spec = "std";
        log->WriteWithTime("SelectMain: old {0} new {1} calcInView {2} displaysecp {3}\r\n",
                           {old, value, prefix, spec});
        storedSimpleCalculator->SetDisplaySpecifier(spec);
        updateKeyboards = true;
    }
    // On entering the programmer's calculator this replaces the specifier set just above, so the
    // looked-up one lasts only when leaving it. Size and precision trade places: one has opacity 1
    // while the other has 0.
    if (value == "uiCalculatorProgrammerAlign") {
        storedSimpleCalculator->SetDisplaySpecifier("base10");
        storedSimpleCalculator->SetDisplaySize("4");
        storedSimpleCalculator->SetSizeOpacity(1);
        storedSimpleCalculator->SetPrecisionOpacity(0);
    } else {
        storedSimpleCalculator->SetSizeOpacity(0);
        storedSimpleCalculator->SetPrecisionOpacity(1);
    }
    // Comes last, so the keyboards are updated once with the final specifier and not with the
    // passing one.
    if (updateKeyboards)
        uiAllPages()->UpdateKeyboardDisplays();
}

// --- preferences and appearance ----------------------------------------------

QString MainPage::ColorScheme() const
{
    return colorScheme == CalculatorButtonColors::ColorScheme::Plain ? "Plain" : "Colorful";
}

void MainPage::SetColorScheme(const QString& value)
{
    const auto scheme =
        value == "Plain" ? CalculatorButtonColors::ColorScheme::Plain : CalculatorButtonColors::ColorScheme::Colorful;
    if (scheme == colorScheme)
        return;
    colorScheme = scheme;
    // The colours change before the keyboards are updated and before the signal, so whoever reads
    // them in answer finds the new scheme.
    storedCbc->SetColorScheme(scheme);
    uiAllPages()->UpdateKeyboardDisplays();
    NotifyPropertyChanged("cbc");
}

void MainPage::SetBackgroundColor(const QColor& value)
{
    // The comparison includes alpha. An invalid QColor reports the same rgba as opaque black, so
    // without isValid() a first call with black would be dropped.
    if (value.rgba() == backgroundColor.rgba() && backgroundColor.isValid())
        return;
    backgroundColor = value;
    QPalette pal = ui->uiMainGrid->palette();
    pal.setColor(QPalette::Window, value);
    ui->uiMainGrid->setPalette(pal);
    // Without automatic filling the widget would not paint the palette's window colour.
    ui->uiMainGrid->setAutoFillBackground(true);
    NotifyPropertyChanged("BackgroundColor");
}

void MainPage::SetFont(const QString& value)
{
    if (value == "Segoe")
        storedCbm->SetStandardFont();
    else if (value == "7seg")
        storedCbm->Set7SegmentFont();
    else if (value == "Dots")
        storedCbm->SetCarriageDot();
    else if (value == "Monogram")
        storedCbm->SetCarriageMonogram();
    else
        return;
    // The font is applied again even when the name is unchanged; only the signal is held back. An
    // unknown name has returned above, so currFont always keeps a known one.
    if (value != currFont) {
        currFont = value;
        NotifyPropertyChanged("Font");
    }
}

void MainPage::SetColor(const QString& tag, const QColor& color)
{
    if (tag == "Background") {
        SetBackgroundColor(color);
    } else if (tag == "BackgroundSymbol") {
        // The colour is stored first and the pattern redrawn with it second. Unlike the page
        // colour, this one raises no PropertyChanged from here.
        mainBackground->SetTextColor(color);
        mainBackground->RedrawColor();
    }
}

QColor MainPage::GetColor(const QString& tag)
{
    if (tag == "BackgroundSymbol")
        return mainBackground->TextColor();
    return backgroundColor;
}

// --- share target and application details ---------------------------------

QString MainPage::GetAppDetails()
{
    return storedShareAndClipboard->GetAppDetails();
}

double MainPage::NumericValue() const
{
    return storedSimpleCalculator->ResultDouble();
}

void MainPage::SetNumericValue(double value)
{
    const double old = storedSimpleCalculator->ResultDouble();
    // NaN equals nothing, itself included, so setting NaN always goes through and signals even if
    // the result is NaN already. 0.0 and -0.0 compare equal, so a change of that sign alone is
    // dropped.
    if (value == old && !std::isnan(value))
        return;
    storedSimpleCalculator->SetResultDouble(value);
    NotifyPropertyChanged("NumericValue");
}

QString MainPage::MessageValue() const
{
    return storedSimpleCalculator->ErrorMessage();
}

void MainPage::SetMessageValue(const QString& value)
{
    // Setting the text already shown raises no signal, which also stops a listener that writes the
    // same value back from looping.
    if (value == storedSimpleCalculator->ErrorMessage())
        return;
    storedSimpleCalculator->SetErrorMessage(value);
    NotifyPropertyChanged("MessageValue");
}

DuDuzod::QvValuePtr MainPage::GetValue(const QString& name)
{
    // "Value" gives the result as a number, "ValueString" as the engine's text for it; any other
    // name gets the no-such-property value rather than a null pointer.
    if (name == QLatin1String("Value"))
        return std::make_shared<DuDuzod::QvValue>(storedSimpleCalculator->ResultDouble());
    if (name == QLatin1String("ValueString"))
        return std::make_shared<DuDuzod::QvValue>(storedSimpleCalculator->ResultString());
    // "Message" can be written, not read.
    return DuDuzod::QvValue::MakeNoSuchProperty(this, name, DuDuzod::QvValue::NO_SUCH_PROPERTY);
}

void MainPage::SetValue(const QString& name, const DuDuzod::QvValue& value)
{
    // Goes straight to the engine: no comparison with the old value and no PropertyChanged, unlike
    // SetMessageValue and SetNumericValue. "ValueString" and unknown names are ignored without an
    // error.
    if (name == QLatin1String("Message")) {
        changedMessageValue = value.AsString();
        storedSimpleCalculator->SetErrorMessage(changedMessageValue);
    } else if (name == QLatin1String("Value")) {
        storedSimpleCalculator->SetResultDouble(value.AsDouble());
    }
}

QStringList MainPage::GetNames()
{
    return {"Message", "Value", "ValueString"};
}

DuDuzod::RunStatus MainPage::RunAsync(DuDuzod::QvRunContext&, const QString& name, const DuDuzod::QvArgList&,
                                      DuDuzod::QvValue& Retval)
{
    // The only method a program can call on this object; for any other name Retval is left
    // untouched and the status reports the error.
    if (name == QLatin1String("ToString")) {
        Retval = DuDuzod::QvValue(QStringLiteral("Object Calculator"));
        return DuDuzod::RunStatus::OK;
    }
    return DuDuzod::RunStatus::ErrorContinue;
}

std::shared_ptr<DuDuzod::IObjectValue> MainPage::CalculatorObject()
{
    // Aliases an empty owner: the pointer is usable but counts no references and will not delete
    // the page. Holders therefore must not use it after the page is gone.
    return std::shared_ptr<DuDuzod::IObjectValue>(std::shared_ptr<void>(), static_cast<DuDuzod::IObjectValue*>(this));
}

void MainPage::DoBack(QObject*)
{
    // The target is fixed and the sender unused, so the page shown before makes no difference.
    uiAllPages()->DisplayPage("uiCalculatorLibraryConnectionPopupAlign");
}

void MainPage::OnStopProgram()
{
    // The click arrives through the handler table. Visibility requests and cancellation sources go
    // to the same stopProgramSources object, so the page itself keeps no state about running
    // programs.
    stopProgramSources.OnStopProgram();
}

void MainPage::ShowStopProgram(bool visible)
{
    if (ui && ui->uiStopProgram)
        ui->uiStopProgram->setVisible(visible);
}

void MainPage::SetStopProgramVisibility(DuDuzod::Visibility visibility)
{
    stopProgramSources.SetStopProgramVisibility(visibility);
}

void MainPage::SetStopProgramCancellationTokenSource(platform::CancellationTokenSource* source)
{
    stopProgramSources.SetStopProgramCancellationTokenSource(source);
}

bool MainPage::ClosePopup()
{
    // Hides the first visible popup found and stops, so two open popups take two calls. The answer
    // tells the caller whether anything was closed. Any widget below the page with the property
    // counts, at whatever depth.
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
    if (!storedUiAppearancePopup1)
        return;
    // The same button opens and closes the popup.
    if (!storedUiAppearancePopup1->isHidden()) {
        storedUiAppearancePopup1->hide();
        return;
    }
    // A menu that hides the page makes way, so the changes can be watched.
    if (CurrScreenVisibility() == ScreenVisibilityState::MenuOnly) {
        navigation->MakeMenuVisible(false);
        // Hiding the menu only queues the new layout. Handling those requests now puts the display
        // in its final place before AppearancePlace measures it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    storedUiAppearancePopup1->adjustSize();
    storedUiAppearancePopup1->setGeometry(AppearancePlace(storedUiAppearancePopup1->sizeHint()));
    storedUiAppearancePopup1->show();
    storedUiAppearancePopup1->raise();
}

// Beside the display when there is room on its right, else below it: the
// value stays in view while the look changes.
QRect MainPage::AppearancePlace(const QSize& wanted) const
{
    const int gap = 6;
    // The popup is cut to the page's size first, so the differences below cannot go negative.
    const QSize size = wanted.boundedTo(this->size());
    // If several displays are visible the last one found decides; with none the rectangle stays
    // empty and the popup goes to the top right corner.
    QRect display;
    for (ResultControl* r : findChildren<ResultControl*>())
        if (r->isVisible())
            display = QRect(r->mapTo(this, QPoint(0, 0)), r->size());
    if (display.isEmpty())
        return QRect(QPoint(width() - size.width(), 0), size);
    // right() is left + width - 1. On a page 800 wide, a display at 100 with width 400 has right()
    // 499: a popup 250 wide needs 755 and goes beside it at 505, one 300 wide needs 805 and goes
    // below.
    if (display.right() + gap + size.width() <= width())
        return QRect(QPoint(display.right() + gap, display.top()), size);
    // Lines up the right edges where possible: for that 300 wide popup x is 500 - 300 = 200. The
    // clamp keeps it between the page's edges.
    const int x = std::clamp(display.right() + 1 - size.width(), 0, std::max(0, width() - size.width()));
    // A popup too tall for the room below moves up to stay within the page: with the display's
    // bottom at 199, page height 600 and popup height 450, y is min(205, 150) = 150.
    const int y = std::min(display.bottom() + gap, std::max(0, height() - size.height()));
    return QRect(QPoint(x, y), QSize(size.width(), std::min(size.height(), height() - y)));
}

// --- tool pages: the exchange of values with the calculator ---------------

void MainPage::DoToCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator)
{
    // This and the forwarders below add nothing of their own; a change to how values are exchanged
    // belongs in CalculatorExchange.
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
    // The saver is missing if Construct ended early; there is then nothing to save with.
    if (storedAps)
        storedAps->SaveMemory();
}

} // namespace Ruvududor
