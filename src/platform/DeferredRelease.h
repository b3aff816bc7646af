#pragma once

#include <memory>
#include <utility>

namespace Ruvududor::platform {

// Tears down deep trees of shared nodes without recursion: a node's
// destructor hands its children here instead of dropping them, and the
// outermost release drops them one at a time from a flat list.
class DeferredRelease {
public:
    // Takes ptr over (ptr is empty afterwards); when this is the only owner
    // the node is dropped later from the flat list.
    template <typename T>
    static void Release(std::shared_ptr<T>& ptr)
    {
        if (!ptr)
            return;
        if (ptr.use_count() > 1) {
            ptr.reset();
            return;
        }
        Push(std::shared_ptr<void>(std::move(ptr)));
    }

    // Called at the end of a destructor that released its children.
    static void Drain();

private:
    static void Push(std::shared_ptr<void>&& node);
};

} // namespace Ruvududor::platform
