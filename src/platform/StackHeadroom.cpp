#include "platform/StackHeadroom.h"

#include <cstdint>
#include <limits>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace Ruvududor::platform {

namespace {
// The lowest usable address of this thread's stack, 0 when unknown.
std::uintptr_t StackLow()
{
    thread_local std::uintptr_t low = [] {
        std::uintptr_t found = 0;
#if defined(__linux__)
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* address = nullptr;
            std::size_t size = 0;
            std::size_t guard = 0;
            if (pthread_attr_getstack(&attr, &address, &size) == 0) {
                found = reinterpret_cast<std::uintptr_t>(address);
                if (pthread_attr_getguardsize(&attr, &guard) == 0)
                    found += guard;
            }
            pthread_attr_destroy(&attr);
        }
#endif
        return found;
    }();
    return low;
}
} // namespace

std::size_t StackHeadroom()
{
    const std::uintptr_t low = StackLow();
    // The frame itself, not a local: a checker may keep locals elsewhere.
    const auto at = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (low == 0 || at <= low)
        return low == 0 ? std::numeric_limits<std::size_t>::max() : 0;
    // The stack grows downwards on every platform this runs on.
    return at - low;
}

} // namespace Ruvududor::platform
