#pragma once
#include "calculator/IFormatDouble.h"

namespace Ruvududor {

// Plain formatter: the shortest text in the user's culture that reads back
// to the same value.
class D2S : public IFormatDouble {
public:
    QString DoubleToString(double d) override;
};

} // namespace Ruvududor
