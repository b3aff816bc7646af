#pragma once
// Waiting without freezing the window: a local event loop runs until the
// time is up or the token is cancelled, so queued work and input go on.
#include "platform/Cancellation.h"

namespace Ruvududor::platform {

// Waits ms milliseconds (0 or less: one pass of the event loop). Returns
// true when the wait ran its full time, false when it was cancelled
// (also when the token was cancelled before the call).
bool Wait(int ms, const CancellationToken& token = {});

// Runs the event loop until done() is true, the token is cancelled or
// timeoutMs passes (negative: no time-out). done() is checked each time
// an event was handled and every pollMs. Returns done()'s last answer.
bool WaitUntil(const std::function<bool()>& done, const CancellationToken& token = {}, int timeoutMs = -1,
               int pollMs = 10);

} // namespace Ruvududor::platform
