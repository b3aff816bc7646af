/*
 * Names the KeyboardConstantsControl layout for the base, which loads its keys and handles the
 * clicks.
 */
#pragma once
#include "pages/KeyboardControlBase.h"

namespace Ruvududor {

class KeyboardConstantsControl : public KeyboardControlBase {
    Q_OBJECT
public:
    explicit KeyboardConstantsControl(QWidget* parent = nullptr)
        : KeyboardControlBase("KeyboardConstantsControl", parent)
    {}
};

} // namespace Ruvududor
