#pragma once
// The application's single page: the menu with its sub-menus beside the
// page host. It owns the calculator engine, the page host and the shared
// objects of the shell and wires them together at construction.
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
#include "uicontrols/PageInterfaces.h"
#include "shell/Tips.h"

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
                 public IMemoryButtonHandler,
                 public IDoAppearance,
                 public ITipNavigation,
                 public DuDuzod::ICalculator,
                 public DuDuzod::IDoStopProgram {
    Q_OBJECT
public:
    enum class Orientation { NotSet = 0, Portrait = 1, Landscape = 2 };
    enum class ScreenVisibilityState { Init = 0, MenuOnly = 1, PageOnly = 2, MenuAndPage = 3 };

    struct ScreenSize {
        ScreenSize(CommonButtonMeasures::Size size, bool displayLeftMenu)
            : Size(size), displayLeftMenu_(displayLeftMenu) {}
        CommonButtonMeasures::Size Size;
        bool DisplayLeftMenu() const { return displayLeftMenu_; }
    private:
        bool displayLeftMenu_;
    };

    explicit MainPage(QWidget* parent = nullptr);
    ~MainPage() override;

    // --- shared objects
    CalculatorLog* Log = nullptr;
    SimpleCalculator* simpleCalculator() const { return _simpleCalculator; }
    Dice* dice() const { return _dice; }
    Background* MainBackground() const { return _MainBackground; }
    MemoryConverter* memoryConverter() const { return _memoryConverter; }
    ColorDefinitions* colorDefinitions() const { return _colorDefinitions; }
    AutoPropertySave* aps() const { return _aps; }
    AllPagesControl* uiAllPages() const;
    CommonButtonMeasures* cbm() const { return _cbm; }
    CalculatorButtonColors* cbc() const { return _cbc; }

    QWidget* uiMainGrid() const;
    QWidget* uiBackground() const;
    QAbstractButton* uiOpenButton() const;
    QAbstractButton* uiCloseButton() const;
    QAbstractButton* uiStopProgram() const;
    QWidget* SubMenu(const QString& name) const;
    TipPopup* uiTipPopup() const { return _uiTipPopup; }
    AppearancePopup* uiAppearancePopup1() const { return _uiAppearancePopup1; }
    Tips& tips() { return _tips; }
    // The layout's button whose tag is the given text (nullptr when none).
    QAbstractButton* MenuButton(const QString& tag) const;

    void NotifyPropertyChanged(const QString& propertyName);

    // --- page switching
    QString SelectMain() const override { return _SelectMain; }
    void SetSelectMain(const QString& value) override;
    QString SelectSub() const { return _SelectSub; }
    void SetSelectSub(const QString& value) override;
    void SetPageString(const QString& pageName, const QString& partName, const QString& value) override;
    QString Alignment() const { return _Alignment; }
    void SetAlignment(const QString& value);
    void DoSelectMain(const QString& value);
    void OnSelectMain(QObject* sender);
    void OnSelectSub(QObject* sender);
    void OnSetAlignment(QObject* sender);
    void OnOpenButtons();
    void OnCloseButtons();
    // The back request (Alt+Left, the mouse's back button, the back buttons).
    void MainPage_BackRequested();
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

    QStringList PageList;
    QString _PrevSubmentSelected;
    Orientation CurrOrientation = Orientation::NotSet;
    ScreenVisibilityState CurrScreenVisibility = ScreenVisibilityState::Init;
    double lastHeight;

    // --- physical keyboard
    bool isLeftShift = false;
    bool isRightShift = false;
    bool isShift() const { return isLeftShift || isRightShift; }
    // Virtual-key code of a Qt key event (0 when it has none); shifted
    // tells that the key's character is one only Shift makes.
    static int VirtualKey(const QKeyEvent* e, bool* shifted = nullptr);
    void OnKeyDown(int key);
    // Runs a released key on the engine; false when the key means nothing.
    bool OnKeyUp(int key, bool focusIsTextBox);
    void DoButton(const QString& value);
    void OnButton(QObject* sender);

    // --- preferences and appearance
    QString ColorScheme() const override;
    void SetColorScheme(const QString& value) override;
    QColor BackgroundColor() const { return _BackgroundColor; }
    void SetBackgroundColor(const QColor& value);
    QString Font() const { return _currFont; }
    void DismissAppearancePopup() override {}
    void SetColor(const QString& tag, const QColor& color) override;
    QColor GetColor(const QString& tag) override;
    void SetFont(const QString& value) override;
    QString GetFont() override { return Font(); }

    // --- share target and application details
    QString ShareTitle() const override { return _ShareTitle; }
    void SetShareTitle(const QString& value) override { _ShareTitle = value; }
    QString ShareString() const override { return _ShareString; }
    void SetShareString(const QString& value) override { _ShareString = value; }
    QString GetAppDetails() override;
    ShareAndClipboard* shareAndClipboard() const { return _shareAndClipboard; }

    // --- the calculator as programs see it
    double NumericValue() const override;
    void SetNumericValue(double value) override;
    QString MessageValue() const override;
    void SetMessageValue(const QString& value) override;
    QString ChangedMessageValue() const override { return _ChangedMessageValue; }
    void SetChangedMessageValue(const QString& value) override { _ChangedMessageValue = value; }

    // --- the language host
    DuDuzod::ICalculatorConnection* CalculatorConnection = nullptr;
    platform::CancellationTokenSource* StopProgramCancellationTokenSource = nullptr;
    void OnStopProgram();
    void OnAppearance();

    // --- memory cells and tool pages
    void OnFromCalc(QObject* sender) override;
    void OnToCalc(QObject* sender) override;
    void OnMemoryPlus(QObject* sender) override;
    void OnMemoryMinus(QObject* sender) override;
    void OnMemoryClear(QObject* sender) override;
    static void DoToCalc(QAbstractButton* b, SimpleCalculator* simpleCalculator);
    // The text a to-calculator button types for a box (see the .cpp).
    static QString TypedEntryText(const QString& boxText);
    // textboxChanged lets a solver page recompute from the written box.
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

signals:
    void PropertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Construct();
    void ConnectLayoutHandlers();
    void HideButtonsWithoutPages();
    void OnLoaded();
    void MemoryButton(QObject* sender, int kind);
    void SetOrientationPortrait(QGridLayout* grid);
    void SetOrientationLandscape(QGridLayout* grid);
    QWidget* window_() const;

    std::unique_ptr<Ui::MainPage> ui;
    SimpleCalculator* _simpleCalculator = nullptr;
    Dice* _dice = nullptr;
    Background* _MainBackground = nullptr;
    MemoryConverter* _memoryConverter = nullptr;
    ColorDefinitions* _colorDefinitions = nullptr;
    AutoPropertySave* _aps = nullptr;
    CommonButtonMeasures* _cbm = nullptr;
    CalculatorButtonColors* _cbc = nullptr;
    CalculatorButtonColors::ColorScheme _colorScheme = CalculatorButtonColors::ColorScheme::Colorful;
    QColor _BackgroundColor;
    QString _currFont = "Segoe";
    QString _Alignment = "Center";
    QString _SelectMain;
    QString _SelectSub;
    ShareAndClipboard* _shareAndClipboard = nullptr;
    TipPopup* _uiTipPopup = nullptr;
    AppearancePopup* _uiAppearancePopup1 = nullptr;
    Tips _tips;
    QString _ShareTitle;
    QString _ShareString;
    QString _ChangedMessageValue;
    bool loadedOnce = false;
    struct PressedKey {
        int vk;
        bool shift;
    };
    QHash<quint32, PressedKey> pressedKeys; // by the key's scan code
};

} // namespace Ruvududor
