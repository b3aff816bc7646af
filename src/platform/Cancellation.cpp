/*
 * A source and its tokens share one state through a shared_ptr, so it lasts until the last of them
 * is gone. Register and Cancel take the same mutex: a callback is either stored before the flag is
 * set, and run by Cancel, or finds the flag set and runs at once in Register.
 */
#include "platform/Cancellation.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace Ruvududor::platform {

namespace detail {
struct CancellationState {
    std::mutex mutex;
    // Read without the lock: a run loop asks at every statement.
    std::atomic<bool> cancelled{false};
    // Starts at 1 because 0 is the id that says nothing was registered.
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};
} // namespace detail

CancellationToken::CancellationToken() = default;

CancellationToken::CancellationToken(std::shared_ptr<detail::CancellationState> state) : state(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const
{
    if (!state)
        return false;
    // Acquire pairs with the store in Cancel, so a thread that sees true also sees what the
    // cancelling thread wrote before it.
    return state->cancelled.load(std::memory_order_acquire);
}

const std::atomic<bool>* CancellationToken::CancelledFlag() const
{
    return state ? &state->cancelled : nullptr;
}

bool CancellationToken::CanBeCanceled() const
{
    return state != nullptr;
}

int CancellationToken::Register(std::function<void()> callback) const
{
    if (!state || !callback)
        return 0;
    {
        std::lock_guard lock(state->mutex);
        if (!state->cancelled) {
            int id = state->nextId++;
            state->callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    // Runs after the lock is released, since the mutex is not recursive and the callback may use
    // the token itself.
    callback();
    return 0;
}

void CancellationToken::Unregister(int id) const
{
    if (!state || id == 0)
        return;
    std::lock_guard lock(state->mutex);
    state->callbacks.erase(id);
}

CancellationTokenSource::CancellationTokenSource() : state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() = default;

void CancellationTokenSource::Cancel()
{
    std::map<int, std::function<void()>> callbacks;
    {
        std::lock_guard lock(state->mutex);
        if (state->cancelled)
            return;
        state->cancelled = true;
        // Emptying the shared map under the lock hands the callbacks to this call alone; a second
        // Cancel returns above.
        callbacks.swap(state->callbacks);
    }
    // Outside the lock: a callback may register or query the token again.
    for (auto& [id, callback] : callbacks)
        callback();
}

bool CancellationTokenSource::IsCancellationRequested() const
{
    std::lock_guard lock(state->mutex);
    return state->cancelled;
}

CancellationToken CancellationTokenSource::Token() const
{
    return CancellationToken(state);
}

CancellationRegistration::CancellationRegistration(const CancellationToken& token, std::function<void()> callback)
    : token(token), id(token.Register(std::move(callback)))
{}

CancellationRegistration::~CancellationRegistration()
{
    // An id of 0, from an empty or already cancelled token, is ignored there.
    token.Unregister(id);
}

} // namespace Ruvududor::platform
