#pragma once
#include <QString>

namespace Ruvududor {

// How a result number is written as text: the calculator engine writes it in
// its display format, D2S in the plain default form.
class IFormatDouble {
public:
    virtual ~IFormatDouble() = default;
    virtual QString DoubleToString(double d) = 0;
};

} // namespace Ruvududor
