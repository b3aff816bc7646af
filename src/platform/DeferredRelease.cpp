#include "platform/DeferredRelease.h"

#include <vector>

namespace Ruvududor::platform {

namespace {
struct State {
    std::vector<std::shared_ptr<void>> pending;
    bool draining = false;
};

State& Local()
{
    thread_local State state;
    return state;
}
} // namespace

void DeferredRelease::Push(std::shared_ptr<void>&& node)
{
    Local().pending.push_back(std::move(node));
}

void DeferredRelease::Drain()
{
    State& state = Local();
    if (state.draining)
        return;
    state.draining = true;
    while (!state.pending.empty()) {
        // Dropping a node may push its own children; the loop takes them next.
        std::shared_ptr<void> node = std::move(state.pending.back());
        state.pending.pop_back();
        node.reset();
    }
    // A big teardown gives its room back; a small one keeps it for the next.
    if (state.pending.capacity() > 4096)
        state.pending.shrink_to_fit();
    state.draining = false;
}

} // namespace Ruvududor::platform
