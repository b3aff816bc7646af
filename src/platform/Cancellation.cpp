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
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};
} // namespace detail

CancellationToken::CancellationToken() = default;

CancellationToken::CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const
{
    if (!state_)
        return false;
    return state_->cancelled.load(std::memory_order_acquire);
}

const std::atomic<bool>* CancellationToken::CancelledFlag() const
{
    return state_ ? &state_->cancelled : nullptr;
}

bool CancellationToken::CanBeCanceled() const
{
    return state_ != nullptr;
}

int CancellationToken::Register(std::function<void()> callback) const
{
    if (!state_ || !callback)
        return 0;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled) {
            int id = state_->nextId++;
            state_->callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    callback();
    return 0;
}

void CancellationToken::Unregister(int id) const
{
    if (!state_ || id == 0)
        return;
    std::lock_guard lock(state_->mutex);
    state_->callbacks.erase(id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() = default;

void CancellationTokenSource::Cancel()
{
    std::map<int, std::function<void()>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled)
            return;
        state_->cancelled = true;
        callbacks.swap(state_->callbacks);
    }
    // Outside the lock: a callback may register or query the token again.
    for (auto& [id, callback] : callbacks)
        callback();
}

bool CancellationTokenSource::IsCancellationRequested() const
{
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

CancellationToken CancellationTokenSource::Token() const
{
    return CancellationToken(state_);
}

CancellationRegistration::CancellationRegistration(const CancellationToken& token, std::function<void()> callback)
    : token_(token), id_(token.Register(std::move(callback)))
{}

CancellationRegistration::~CancellationRegistration()
{
    token_.Unregister(id_);
}

} // namespace Ruvududor::platform
