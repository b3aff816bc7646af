#pragma once
// Cancellation of long operations: a source cancels, the tokens handed out
// report it and run their registered callbacks. Thread-safe.
#include <atomic>
#include <functional>
#include <memory>

namespace Ruvududor::platform {

namespace detail {
struct CancellationState;
}

class CancellationToken {
public:
    CancellationToken(); // a token that is never cancelled
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const;
    // The flag IsCancellationRequested reads, for a loop that asks at every
    // step; null for a token that is never cancelled. Lives as long as any
    // token or source of the same cancellation.
    const std::atomic<bool>* CancelledFlag() const;

    // Runs callback on cancellation (at once, on this thread, when already
    // cancelled). Returns an id for Unregister; 0 when nothing was registered.
    // Callbacks run on the thread that calls Cancel().
    int Register(std::function<void()> callback) const;
    void Unregister(int id) const;

    bool operator==(const CancellationToken& other) const { return state == other.state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state);
    std::shared_ptr<detail::CancellationState> state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    void Cancel();
    bool IsCancellationRequested() const;
    CancellationToken Token() const;

private:
    std::shared_ptr<detail::CancellationState> state;
};

// Registers a callback for the lifetime of this object.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(const CancellationToken& token, std::function<void()> callback);
    ~CancellationRegistration();
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

private:
    CancellationToken token;
    int id = 0;
};

} // namespace Ruvududor::platform
