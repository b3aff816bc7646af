#pragma once
#include "pages/KeyboardControlBase.h"

namespace Ruvududor {

// Format and precision keys only; a command key, should a layout add one,
// is handed to the engine without the other keyboards' checks.
class KeyboardFormatControl : public KeyboardControlBase {
    Q_OBJECT
public:
    explicit KeyboardFormatControl(QWidget* parent = nullptr) : KeyboardControlBase("KeyboardFormatControl", parent) {}
    void OnButton(QObject* sender) override;
};

} // namespace Ruvududor
