/*
 * Takes its key handling unchanged from the shared base, giving it only a layout name.
 */
#pragma once
#include "pages/KeyboardControlBase.h"

namespace Ruvududor {

class KeyboardProgrammerControl : public KeyboardControlBase {
    Q_OBJECT
public:
    explicit KeyboardProgrammerControl(QWidget* parent = nullptr)
        : KeyboardControlBase("KeyboardProgrammerControl", parent)
    {}
};

} // namespace Ruvududor
