#pragma once

#include <cstdint>
#include <random>

namespace DuDuzod {

// The language's pseudo-random generator: uniform doubles in [0, 1). A given
// seed always gives the same sequence.
class QvRandom {
public:
    QvRandom(); // a time-dependent seed
    explicit QvRandom(std::int32_t seed);
    double NextDouble();

private:
    std::mt19937_64 engine;
};

} // namespace DuDuzod
