#include "platform/Fft.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>

namespace Ruvududor::platform {

namespace {
// Planning is not thread-safe in FFTW.
std::mutex& PlanMutex()
{
    static std::mutex m;
    return m;
}

bool Run(std::vector<float>& buffer, int n, bool forward)
{
    if (n < 1 || buffer.size() < static_cast<size_t>(n) + 2)
        return false;
    // Plan on a scratch buffer: FFTW_ESTIMATE never touches the data, but an
    // aligned copy keeps the plan independent of the caller's storage.
    float* data = fftwf_alloc_real(static_cast<size_t>(n) + 2);
    if (!data)
        return false;
    for (int i = 0; i < n + 2; ++i)
        data[i] = buffer[static_cast<size_t>(i)];
    fftwf_plan plan;
    {
        std::lock_guard<std::mutex> lock(PlanMutex());
        auto* complexData = reinterpret_cast<fftwf_complex*>(data);
        plan = forward ? fftwf_plan_dft_r2c_1d(n, data, complexData, FFTW_ESTIMATE)
                       : fftwf_plan_dft_c2r_1d(n, complexData, data, FFTW_ESTIMATE);
    }
    if (!plan) {
        fftwf_free(data);
        return false;
    }
    fftwf_execute(plan);
    {
        std::lock_guard<std::mutex> lock(PlanMutex());
        fftwf_destroy_plan(plan);
    }
    const float scale = static_cast<float>(1.0 / std::sqrt(static_cast<double>(n)));
    // r2c fills 2 * (n/2 + 1) floats; c2r fills n. The rest stays as it was.
    const int written = forward ? 2 * (n / 2 + 1) : n;
    for (int i = 0; i < written; ++i)
        buffer[static_cast<size_t>(i)] = data[i] * scale;
    fftwf_free(data);
    return true;
}
} // namespace

bool Fft::ForwardReal(std::vector<float>& buffer, int n)
{
    return Run(buffer, n, true);
}
bool Fft::InverseReal(std::vector<float>& buffer, int n)
{
    return Run(buffer, n, false);
}

} // namespace Ruvududor::platform
