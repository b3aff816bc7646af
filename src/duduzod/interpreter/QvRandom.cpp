/*
 * Draws 64-bit numbers from a Mersenne Twister engine, seeded at random or from a sign-extended
 * 32-bit number, and scales them to doubles.
 */
#include "duduzod/interpreter/QvRandom.h"

#include <QRandomGenerator>

namespace DuDuzod {

QvRandom::QvRandom() : engine(QRandomGenerator::global()->generate64()) {}

QvRandom::QvRandom(std::int32_t seed) : engine(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed))) {}

double QvRandom::NextDouble()
{
    // 53 random bits: uniform in [0, 1), never 1.
    return static_cast<double>(engine() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace DuDuzod
