/*
 * Splits each page into shared loading logic and a small choice of keyboards.
 * KeyboardFourPanelBase keeps the frame, the display and the waiting callable; a derived class
 * calls SetMain in its constructor and InitializeFrame from Initialize. The standard and advanced
 * wide pages also take a calculator connection, so they implement a different interface from the
 * one-keyboard pages, which share a template.
 */
#pragma once
// The six keyboard pages: each holds one scaling four-slot frame, uiMain,
// with the display in its top slot and the keyboard(s) in its main slot,
// and hands the wiring it receives to the keyboards once it is loaded.
#include "uicontrols/FourPanel.h"
#include "uicontrols/PageInterfaces.h"

#include <functional>

namespace Ruvududor {

// The pages hold only pointers to these, so the full headers are needed in the .cpp alone.
class ResultControl;
class KeyboardCalculatorControl;
class KeyboardAdvancedControl;
class KeyboardProgrammerControl;
class KeyboardFormatControl;
class KeyboardConstantsControl;

class KeyboardFourPanelBase : public QWidget {
    Q_OBJECT
public:
    FourPanelViewbox* uiMain = nullptr;
    ResultControl* uiResult = nullptr;
    // Turns true when a hand-over starts, so being shown before Initialize does not set it.
    bool IsLoaded() const { return loaded; }

protected:
    explicit KeyboardFourPanelBase(QWidget* parent);
    void SetMain(QWidget* main);
    // Frame set-up, then the keyboards are wired on Loaded.
    void InitializeFrame(SimpleCalculator* simpleCalculator, std::function<void()> handOver);
    bool event(QEvent* e) override;

private:
    void OnLoaded();
    bool loaded = false;
    // Empty means nothing is waiting: either Initialize has not been called or its wiring has
    // already been taken to run.
    std::function<void()> pendingHandOver;
};

class KeyboardCalculatorFourPanelControl : public KeyboardFourPanelBase,
                                           public IInitializeCalculatorAndKeyboardAndButtonList {
    Q_OBJECT
public:
    explicit KeyboardCalculatorFourPanelControl(QWidget* parent = nullptr);
    void Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                    IUpdateKeyboardDisplays* updateKeyboardDisplays,
                    DuDuzod::ICalculatorConnection* calculatorConnection) override;
    KeyboardCalculatorControl* Keyboard() const { return keyboard; }

private:
    KeyboardCalculatorControl* keyboard;
};

// Holds two keyboards side by side and passes the calculator connection to the calculator keyboard
// only.
class KeyboardAdvancedWideFourPanelControl : public KeyboardFourPanelBase,
                                             public IInitializeCalculatorAndKeyboardAndButtonList {
    Q_OBJECT
public:
    explicit KeyboardAdvancedWideFourPanelControl(QWidget* parent = nullptr);
    void Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                    IUpdateKeyboardDisplays* updateKeyboardDisplays,
                    DuDuzod::ICalculatorConnection* calculatorConnection) override;
    KeyboardAdvancedControl* Advanced() const { return advanced; }
    KeyboardCalculatorControl* Calculator() const { return calculator; }

private:
    KeyboardAdvancedControl* advanced;
    KeyboardCalculatorControl* calculator;
};

// Carries no Q_OBJECT because moc does not support class templates; each concrete page below adds
// its own. The bodies are in the .cpp, so a further Keyboard type has to be instantiated there.
template <class Keyboard>
class KeyboardSimpleFourPanel : public KeyboardFourPanelBase, public IInitializeCalculatorAndKeyboard {
public:
    explicit KeyboardSimpleFourPanel(QWidget* parent);
    void Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                    IUpdateKeyboardDisplays* updateKeyboardDisplays) override;
    Keyboard* KeyboardControl() const { return keyboard; }

protected:
    Keyboard* keyboard;
};

class KeyboardAdvancedNarrowFourPanelControl : public KeyboardSimpleFourPanel<KeyboardAdvancedControl> {
    Q_OBJECT
public:
    explicit KeyboardAdvancedNarrowFourPanelControl(QWidget* parent = nullptr);
};

class KeyboardProgrammerFourPanelControl : public KeyboardSimpleFourPanel<KeyboardProgrammerControl> {
    Q_OBJECT
public:
    explicit KeyboardProgrammerFourPanelControl(QWidget* parent = nullptr);
};

class KeyboardFormatFourPanelControl : public KeyboardSimpleFourPanel<KeyboardFormatControl> {
    Q_OBJECT
public:
    explicit KeyboardFormatFourPanelControl(QWidget* parent = nullptr);
};

class KeyboardConstantsFourPanelControl : public KeyboardSimpleFourPanel<KeyboardConstantsControl> {
    Q_OBJECT
public:
    explicit KeyboardConstantsFourPanelControl(QWidget* parent = nullptr);
};

} // namespace Ruvududor
