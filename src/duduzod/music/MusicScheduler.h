#pragma once
// When the note player's next step runs. The player never waits itself: it
// hands its next step to a scheduler and returns, so the program goes on.
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

namespace DuDuzod {

class IMusicScheduler {
public:
    virtual ~IMusicScheduler() = default;
    // Runs step once, ms (> 0) milliseconds from now, on the UI thread.
    virtual void Schedule(int ms, std::function<void()> step) = 0;
};

// Single-shot precise timers; steps still pending die with the scheduler.
class TimerMusicScheduler : public IMusicScheduler {
public:
    void Schedule(int ms, std::function<void()> step) override;

private:
    QObject timers;
};

// Tests: keeps the steps until the test runs them, and writes "wait <ms>"
// for every request to Log (so it can share one list with a recording synth).
class ManualMusicScheduler : public IMusicScheduler {
public:
    QStringList* Log = &Waits;
    QStringList Waits;

    void Schedule(int ms, std::function<void()> step) override
    {
        Log->append(QStringLiteral("wait %1").arg(ms));
        pending.push_back(std::move(step));
    }
    int Pending() const { return static_cast<int>(pending.size()); }
    // Runs the oldest pending step as if its time had come; false when none.
    bool RunNext()
    {
        if (pending.empty())
            return false;
        auto step = std::move(pending.front());
        pending.pop_front();
        step();
        return true;
    }
    // Runs steps until none is pending (at most limit of them).
    int RunAll(int limit = 10000)
    {
        int n = 0;
        while (n < limit && RunNext())
            ++n;
        return n;
    }

private:
    std::deque<std::function<void()>> pending;
};

} // namespace DuDuzod
