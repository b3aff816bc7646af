#pragma once

#include <vector>

namespace Ruvududor::platform {

// Packed real transforms in single precision, scaled by 1/sqrt(n) both ways.
// The buffer holds n + 2 floats: for the forward transform the first n are
// the samples and the spectrum X0..X(n/2) comes back as (re, im) pairs; the
// inverse reads that packed layout and gives back the n samples.
class Fft {
public:
    // Transforms buffer in place; n is the sample count (buffer.size() - 2).
    // A buffer too short for n + 2 values, or n < 1, leaves it unchanged and
    // answers false.
    static bool ForwardReal(std::vector<float>& buffer, int n);
    static bool InverseReal(std::vector<float>& buffer, int n);
};

} // namespace Ruvududor::platform
