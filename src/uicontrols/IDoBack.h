#pragma once

class QObject;

namespace Ruvududor {

// Who leaves a view: the parameter names the part that asks to be left.
class IDoBack {
public:
    virtual ~IDoBack() = default;
    virtual void DoBack(QObject* param) = 0;
};

} // namespace Ruvududor
