#pragma once
// The hardware keyboard (and the mouse's back button) as calculator keys:
// watches the key events of one window and runs the keys on the engine.
// A key held with Ctrl, Alt or Meta is never a calculator key; a few of
// them are the window's shortcuts.
#include <QHash>
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace Ruvududor {

class SimpleCalculator;

class PhysicalKeys : public QObject {
    Q_OBJECT
public:
    // backRequested runs for Alt+Left, the Back key and the mouse's back button.
    PhysicalKeys(QWidget* window, SimpleCalculator* simpleCalculator, std::function<void()> backRequested,
                 QObject* parent = nullptr);

    // What the window's shortcuts do; an empty one leaves its key alone.
    // closePopup runs for Escape and answers whether it closed anything.
    struct Shortcuts {
        std::function<void()> copy;  // Ctrl+C, Ctrl+Insert
        std::function<void()> paste; // Ctrl+V, Shift+Insert
        std::function<void()> close; // Ctrl+Q
        std::function<void()> help;  // F1
        std::function<bool()> closePopup;
    };
    void SetShortcuts(Shortcuts value) { shortcuts = std::move(value); }

    // Virtual-key code of a Qt key event (0 when it has none); shifted
    // tells that the key's character is one only Shift makes.
    static int VirtualKey(const QKeyEvent* e, bool* shifted = nullptr);
    void OnKeyDown(int key);
    // Runs a released key on the engine; false when the key means nothing.
    bool OnKeyUp(int key, bool focusIsTextBox);

    bool IsLeftShift() const { return isLeftShift; }
    bool IsRightShift() const { return isRightShift; }
    bool IsShift() const { return isLeftShift || isRightShift; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    SimpleCalculator* simpleCalculator;
    std::function<void()> backRequested;
    Shortcuts shortcuts;
    bool RunShortcut(const QKeyEvent* e, bool textBox);
    bool isLeftShift = false;
    bool isRightShift = false;
    struct PressedKey {
        int vk;
        bool shift;
    };
    QHash<quint32, PressedKey> pressedKeys; // by the key's scan code
};

} // namespace Ruvududor
