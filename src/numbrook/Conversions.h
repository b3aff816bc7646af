#pragma once

namespace Numbrook {

class Conversions {
public:
    static constexpr double DEGREES_PER_RADIAN = 57.29577951308232; // 180 / pi
};

} // namespace Numbrook
