/*
 * Builds the keyboard pages and delays wiring their keyboards until the page has a parent or is
 * shown. Derived constructors create the keyboards and pass them to SetMain; Initialize then wraps
 * the engine pointers in a callable and gives it to InitializeFrame. That sets up the frame and
 * display at once, while OnLoaded runs the callable once, either straight away or from event().
 * The pointers are captured raw, so their objects must live until the callable has run.
 */
#include "pages/KeyboardFourPanelControls.h"

#include "pages/KeyboardAdvancedControl.h"
#include "pages/KeyboardCalculatorControl.h"
#include "pages/KeyboardConstantsControl.h"
#include "pages/KeyboardFormatControl.h"
#include "pages/KeyboardProgrammerControl.h"
#include "pages/ResultControl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Ruvududor {

KeyboardFourPanelBase::KeyboardFourPanelBase(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanelViewbox(this);
    uiMain->setObjectName("uiMain");
    layout->addWidget(uiMain);
    // The main slot stays empty here; each derived constructor fills it through SetMain once its
    // keyboards exist.
    uiResult = new ResultControl;
    uiMain->SetItemTop(uiResult);
}

void KeyboardFourPanelBase::SetMain(QWidget* main)
{
    uiMain->SetItemMain(main);
}

void KeyboardFourPanelBase::InitializeFrame(SimpleCalculator* simpleCalculator, std::function<void()> handOver)
{
    uiMain->Initialize();
    uiResult->Bind(simpleCalculator);
    // A second call before loading replaces the waiting callable, so only the latest wiring runs.
    pendingHandOver = std::move(handOver);
    // Already in a window: Loaded has happened, so wire now.
    if (parentWidget() || isVisible())
        OnLoaded();
}

void KeyboardFourPanelBase::OnLoaded()
{
    // A parent change and a show can both arrive; the later one finds nothing pending and leaves.
    if (!pendingHandOver)
        return;
    loaded = true;
    // Emptied before the call, so an event raised while the keyboards are being wired cannot run
    // it again. A moved-from std::function has no guaranteed state, hence the explicit nullptr.
    auto handOver = std::move(pendingHandOver);
    pendingHandOver = nullptr;
    handOver();
}

bool KeyboardFourPanelBase::event(QEvent* e)
{
    // A ParentChange that leaves the page without a parent does not count; Show covers a page used
    // as a top-level window.
    if ((e->type() == QEvent::ParentChange && parentWidget()) || e->type() == QEvent::Show)
        OnLoaded();
    return QWidget::event(e);
}

// ------------------------------------------------------------ standard

KeyboardCalculatorFourPanelControl::KeyboardCalculatorFourPanelControl(QWidget* parent)
    : KeyboardFourPanelBase(parent), keyboard(new KeyboardCalculatorControl)
{
    SetMain(keyboard);
}

void KeyboardCalculatorFourPanelControl::Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                                                    IUpdateKeyboardDisplays* update, DuDuzod::ICalculatorConnection* cc)
{
    InitializeFrame(simpleCalculator, [=, this] { keyboard->Initialize(log, simpleCalculator, update, cc); });
}

// -------------------------------------------------------- advanced wide

KeyboardAdvancedWideFourPanelControl::KeyboardAdvancedWideFourPanelControl(QWidget* parent)
    : KeyboardFourPanelBase(parent), advanced(new KeyboardAdvancedControl), calculator(new KeyboardCalculatorControl)
{
    auto* grid = new QWidget;
    grid->setObjectName("uiKeyboards");
    auto* row = new QHBoxLayout(grid);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // addWidget makes both keyboards children of grid, which is where Initialize looks for them.
    row->addWidget(advanced);
    row->addWidget(calculator);
    SetMain(grid);
}

void KeyboardAdvancedWideFourPanelControl::Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                                                      IUpdateKeyboardDisplays* update,
                                                      DuDuzod::ICalculatorConnection* cc)
{
    InitializeFrame(simpleCalculator, [=, this] {
        // children() also returns the row layout, which matches neither cast and is skipped.
        for (QObject* child : uiMain->ItemMain()->children()) {
            if (auto* a = qobject_cast<KeyboardAdvancedControl*>(child))
                a->Initialize(log, simpleCalculator, update);
            else if (auto* c = qobject_cast<KeyboardCalculatorControl*>(child))
                c->Initialize(log, simpleCalculator, update, cc);
        }
    });
}

// --------------------------------------------------- one-keyboard pages

template <class Keyboard>
KeyboardSimpleFourPanel<Keyboard>::KeyboardSimpleFourPanel(QWidget* parent)
    : KeyboardFourPanelBase(parent), keyboard(new Keyboard)
{
    SetMain(keyboard);
}

template <class Keyboard>
void KeyboardSimpleFourPanel<Keyboard>::Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                                                   IUpdateKeyboardDisplays* update)
{
    InitializeFrame(simpleCalculator, [=, this] { keyboard->Initialize(log, simpleCalculator, update); });
}

KeyboardAdvancedNarrowFourPanelControl::KeyboardAdvancedNarrowFourPanelControl(QWidget* parent)
    : KeyboardSimpleFourPanel<KeyboardAdvancedControl>(parent)
{}
KeyboardProgrammerFourPanelControl::KeyboardProgrammerFourPanelControl(QWidget* parent)
    : KeyboardSimpleFourPanel<KeyboardProgrammerControl>(parent)
{}
KeyboardFormatFourPanelControl::KeyboardFormatFourPanelControl(QWidget* parent)
    : KeyboardSimpleFourPanel<KeyboardFormatControl>(parent)
{}
KeyboardConstantsFourPanelControl::KeyboardConstantsFourPanelControl(QWidget* parent)
    : KeyboardSimpleFourPanel<KeyboardConstantsControl>(parent)
{}

// The template's member bodies are visible only in this file, so these lines emit them for other
// files to link against.
template class KeyboardSimpleFourPanel<KeyboardAdvancedControl>;
template class KeyboardSimpleFourPanel<KeyboardProgrammerControl>;
template class KeyboardSimpleFourPanel<KeyboardFormatControl>;
template class KeyboardSimpleFourPanel<KeyboardConstantsControl>;

} // namespace Ruvududor
