#pragma once
#include "pages/KeyboardControlBase.h"

#include <QPointer>

namespace DuDuzod {
class ButtonToProgramList;
class ICalculatorConnection;
} // namespace DuDuzod

namespace Ruvududor {

// The standard keyboard, with the programmable keys P1 to P5 whose
// captions follow the key bindings.
class KeyboardCalculatorControl : public KeyboardControlBase {
    Q_OBJECT
public:
    explicit KeyboardCalculatorControl(QWidget* parent = nullptr);

    QPointer<DuDuzod::ButtonToProgramList> QvButtonList;

    using KeyboardControlBase::Initialize;
    void Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                    IUpdateKeyboardDisplays* updateKeyboardDisplays, DuDuzod::ICalculatorConnection* cc);

    QWidget* uiGrid() const { return KeyGrid(); }
    QPushButton* uiEqual1() const;

    void UpdateButtonsAsync();
    void UpdateButtons();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnBindingsChanged();

private:
    bool loaded = false;
};

} // namespace Ruvududor
