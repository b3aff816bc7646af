#pragma once
// Queueing work to the UI thread (the thread of the application object).
#include <functional>

namespace Ruvududor::platform {

class Dispatcher {
public:
    // Queues work to run on the UI thread after the current event; safe from
    // any thread. Work queued before the application object exists is dropped.
    static void Post(std::function<void()> work);
    // Runs work on the UI thread and waits for it (at once when already there).
    static void Invoke(const std::function<void()>& work);
    static bool IsUiThread();
};

} // namespace Ruvududor::platform
