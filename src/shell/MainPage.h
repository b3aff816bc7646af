#pragma once
// The application's single page: the menu with its sub-menus beside the
// page host. It owns the calculator engine, the page host and the shared
// objects of the shell and wires them together at construction; the menu
// (MenuNavigation), the hardware keys (PhysicalKeys) and the exchange of
// values with the pages' boxes (CalculatorExchange) are parts of their own.
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "shell/CalculatorButtonColors.h"
#include "uicontrols/CommonButtonMeasures.h"
#include "shell/IDoAppearance.h"
#include "shell/MenuNavigation.h"
#include "uicontrols/PageInterfaces.h"
#include "shell/StopProgramSources.h"
#include "shell/Tips.h"
#include "duduzod/values/IObjectValue.h"
#include "uicontrols/IDoBack.h"

class QAbstractButton;
class QKeyEvent;
class QGridLayout;

namespace Ui {
class MainPage;
}

namespace DuDuzod {
class ICalculatorConnection;
}

namespace Ruvududor {

namespace platform {
class CancellationTokenSource;
}

class AllPagesControl;
class AppearancePopup;
class CalculatorExchange;
class PhysicalKeys;
class AutoPropertySave;
class TipPopup;
class Background;
class CalculatorLog;
class ColorDefinitions;
class MemoryConverter;
class ShareAndClipboard;
class SimpleCalculator;

class MainPage : public QWidget,
                 public IShare,
                 public IGetAppDetails,
                 public IDoAppearance,
                 public DuDuzod::ICalculator,
                 public DuDuzod::IObjectValue,
                 public IDoBack,
                 public DuDuzod::IDoStopProgram {
    Q_OBJECT
public:
    using Orientation = MenuNavigation::Orientation;
    using ScreenVisibilityState = MenuNavigation::ScreenVisibilityState;
    using ScreenSize = MenuNavigation::ScreenSize;

    explicit MainPage(QWidget* parent = nullptr);
    ~MainPage() override;

    // --- shared objects
    CalculatorLog* Log() const { return log.get(); }
    SimpleCalculator* simpleCalculator() const { return storedSimpleCalculator; }
    Dice* dice() const { return storedDice; }
    Background* MainBackground() const { return mainBackground; }
    MemoryConverter* memoryConverter() const { return storedMemoryConverter; }
    ColorDefinitions* colorDefinitions() const { return storedColorDefinitions; }
    AutoPropertySave* aps() const { return storedAps.get(); }
    AllPagesControl* uiAllPages() const;
    CommonButtonMeasures* cbm() const { return storedCbm; }
    CalculatorButtonColors* cbc() const { return storedCbc.get(); }
    MenuNavigation* Navigation() const { return navigation; }
    PhysicalKeys* Keys() const { return keys.get(); }
    CalculatorExchange* Exchange() const { return exchange; }

    QWidget* uiMainGrid() const;
    QWidget* uiBackground() const;
    QAbstractButton* uiOpenButton() const;
    QAbstractButton* uiCloseButton() const;
    QAbstractButton* uiStopProgram() const;
    QWidget* SubMenu(const QString& name) const { return navigation->SubMenu(name); }
    TipPopup* uiTipPopup() const { return storedUiTipPopup; }
    AppearancePopup* uiAppearancePopup1() const { return storedUiAppearancePopup1; }
    Tips& tips() { return storedTips; }
    // The layout's button whose tag is the given text (nullptr when none).
    QAbstractButton* MenuButton(const QString& tag) const { return navigation->MenuButton(tag); }

    void NotifyPropertyChanged(const QString& propertyName);

    // --- page switching (the menu's, kept here for the settings and tests)
    QString SelectMain() const { return navigation->SelectMain(); }
    void SetSelectMain(const QString& value) { navigation->SetSelectMain(value); }
    QString SelectSub() const { return navigation->SelectSub(); }
    void SetSelectSub(const QString& value) { navigation->SetSelectSub(value); }
    QString Alignment() const { return navigation->Alignment(); }
    void SetAlignment(const QString& value) { navigation->SetAlignment(value); }
    void DoSelectMain(const QString& value) { navigation->DoSelectMain(value); }
    void OnOpenButtons() { navigation->OnOpenButtons(); }
    void OnCloseButtons() { navigation->OnCloseButtons(); }
    void MainPage_BackRequested() { navigation->BackRequested(); }
    ScreenSize GetScreenSize() const { return navigation->GetScreenSize(); }
    QString GetRecentPage(int countFromTop) const { return navigation->GetRecentPage(countFromTop); }
    QString CalculatorInView() const { return navigation->CalculatorInView(); }
    const QStringList& PageList() const { return navigation->PageList(); }
    Orientation CurrOrientation() const { return navigation->CurrOrientation(); }
    ScreenVisibilityState CurrScreenVisibility() const { return navigation->CurrScreenVisibility(); }

    // --- physical keyboard
    static int VirtualKey(const QKeyEvent* e, bool* shifted = nullptr);
    void OnKeyDown(int key);
    bool OnKeyUp(int key, bool focusIsTextBox);
    bool isShift() const;
    bool isRightShift() const;
    void DoButton(const QString& value);
    void OnButton(QObject* sender);

    // --- preferences and appearance
    QString ColorScheme() const override;
    void SetColorScheme(const QString& value) override;
    QColor BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const QColor& value);
    QString Font() const { return currFont; }
    void DismissAppearancePopup() override {}
    void SetColor(const QString& tag, const QColor& color) override;
    QColor GetColor(const QString& tag) override;
    void SetFont(const QString& value) override;
    QString GetFont() override { return Font(); }

    // --- share target and application details
    QString ShareTitle() const override { return shareTitle; }
    void SetShareTitle(const QString& value) override { shareTitle = value; }
    QString ShareString() const override { return shareString; }
    void SetShareString(const QString& value) override { shareString = value; }
    QString GetAppDetails() override;
    ShareAndClipboard* shareAndClipboard() const { return storedShareAndClipboard; }

    // --- the calculator as programs see it
    double NumericValue() const override;
    void SetNumericValue(double value) override;
    QString MessageValue() const override;
    void SetMessageValue(const QString& value) override;
    QString ChangedMessageValue() const override { return changedMessageValue; }
    void SetChangedMessageValue(const QString& value) override { changedMessageValue = value; }

    // --- the calculator as the language's "Calculator" object
    QString PreferredName() const override { return QStringLiteral("Calculator"); }
    DuDuzod::QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const DuDuzod::QvValue& value) override;
    QStringList GetNames() override;
    void InitializeForRun() override { changedMessageValue.clear(); }
    void RunComplete() override {}
    DuDuzod::RunStatus RunAsync(DuDuzod::QvRunContext& context, const QString& name, const DuDuzod::QvArgList& ArgList,
                                DuDuzod::QvValue& Retval) override;
    // The page as a registered object; the page outlives the connections.
    std::shared_ptr<DuDuzod::IObjectValue> CalculatorObject();
    std::shared_ptr<MemoryConverter> MemoryObject() const { return memoryObject; }

    // Leaves the language's view: back to the last other page.
    void DoBack(QObject* param) override;

    // --- the language host
    DuDuzod::ICalculatorConnection* CalculatorConnection() const { return calculatorConnection; }
    // The stop button serves every live run, newest first (runs nest).
    void SetStopProgramVisibility(DuDuzod::Visibility visibility) override;
    void SetStopProgramCancellationTokenSource(platform::CancellationTokenSource* source) override;
    void OnStopProgram();
    void OnAppearance();
    // Escape: hides the shown popup (the tip, the appearance panel, the
    // library's code lists: widgets marked rvdClosesOnEscape); false when none showed.
    bool ClosePopup();

    // --- tool pages: the exchange of values with the calculator
    static void DoToCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator);
    static QString TypedEntryText(const QString& boxText);
    static void DoFromCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator,
                           const std::function<void(QWidget*)>& textboxChanged = {});
    static QWidget* GetClosestControl(QWidget* panel, QWidget* ignore, const QString& Name);
    static QWidget* GetControlOrChildControl(QWidget* panel, const QString& Name);
    static QString GetText(QWidget* control, bool* found = nullptr);
    static void SetText(QWidget* control, const QString& Value);

    // Writes the memory cells (also done on every change).
    void OnSuspend();

    // Sum of the error counts of the start-up self-tests.
    static int StartupSelfTests();
    // The names a layout button may give in its "click" property.
    QStringList LayoutHandlerNames();

signals:
    void PropertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Construct();
    QHash<QString, std::function<void(QAbstractButton*)>> LayoutHandlers();
    void ConnectLayoutHandlers();
    void OnLoaded();
    void OnMainSelected(const QString& old, const QString& value);
    void TellSettingsCannotBeSaved();
    void TellNothingOpened(const QString& target, const QString& reason);
    QRect AppearancePlace(const QSize& wanted) const;

    std::unique_ptr<CalculatorLog> log;
    std::unique_ptr<Ui::MainPage> ui;
    SimpleCalculator* storedSimpleCalculator = nullptr;
    Dice* storedDice = nullptr;
    Background* mainBackground = nullptr;
    MemoryConverter* storedMemoryConverter = nullptr;
    std::shared_ptr<MemoryConverter> memoryObject;
    ColorDefinitions* storedColorDefinitions = nullptr;
    std::unique_ptr<AutoPropertySave> storedAps;
    CommonButtonMeasures* storedCbm = nullptr;
    std::unique_ptr<CalculatorButtonColors> storedCbc;
    MenuNavigation* navigation = nullptr;
    std::unique_ptr<PhysicalKeys> keys;
    CalculatorExchange* exchange = nullptr;
    CalculatorButtonColors::ColorScheme colorScheme = CalculatorButtonColors::ColorScheme::Colorful;
    QColor backgroundColor;
    QString currFont = "Segoe";
    ShareAndClipboard* storedShareAndClipboard = nullptr;
    TipPopup* storedUiTipPopup = nullptr;
    AppearancePopup* storedUiAppearancePopup1 = nullptr;
    Tips storedTips;
    QString shareTitle;
    QString shareString;
    QString changedMessageValue;
    DuDuzod::ICalculatorConnection* calculatorConnection = nullptr;
    // The sources of the live runs, newest last.
    StopProgramSources stopProgramSources{[this](bool visible) { ShowStopProgram(visible); }};
    void ShowStopProgram(bool visible);
    bool loadedOnce = false;
    bool toldSettingsCannotBeSaved = false;
};

} // namespace Ruvududor
