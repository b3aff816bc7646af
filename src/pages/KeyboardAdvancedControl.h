/*
 * A keyboard whose keys come from the KeyboardAdvancedControl layout; the base does the rest.
 */
#pragma once
#include "pages/KeyboardControlBase.h"

namespace Ruvududor {

class KeyboardAdvancedControl : public KeyboardControlBase {
    Q_OBJECT
public:
    explicit KeyboardAdvancedControl(QWidget* parent = nullptr) : KeyboardControlBase("KeyboardAdvancedControl", parent)
    {}
};

} // namespace Ruvududor
