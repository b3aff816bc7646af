#include "platform/DeferredRelease.h"

#include <vector>

namespace Ruvududor::platform {

namespace {
struct State {
    std::vector<std::shared_ptr<void>> pending;
    bool draining = false;
    ~State();
};

// Constant-initialized, so it can be read at any time of the thread's life,
// also while and after its State is destroyed.
thread_local bool stateGone = false;

State& Local()
{
    thread_local State state;
    return state;
}

State::~State()
{
    // Nodes still waiting go now; a node dropped after this point is let go
    // where it is (only at the very end of a thread).
    while (!pending.empty()) {
        std::shared_ptr<void> node = std::move(pending.back());
        pending.pop_back();
        node.reset();
    }
    stateGone = true;
}
} // namespace

void DeferredRelease::Push(std::shared_ptr<void>&& node)
{
    if (stateGone) {
        node.reset();
        return;
    }
    Local().pending.push_back(std::move(node));
}

void DeferredRelease::Drain()
{
    if (stateGone)
        return;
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
