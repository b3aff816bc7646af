#pragma once

#include <cstddef>

namespace Ruvududor::platform {

// Bytes of stack left below the caller on the current thread; a very large
// number where the thread's stack cannot be found out.
std::size_t StackHeadroom();

} // namespace Ruvududor::platform
