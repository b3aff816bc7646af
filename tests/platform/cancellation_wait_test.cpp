/*
 * Checks cancellation, the waits that keep the UI event loop turning, and the dispatcher that
 * carries work to the UI thread. A token follows the flag of the source it came from, and a wait
 * returns true when it runs its time or meets its condition, false when it is cancelled. The
 * waiting tests must run on the UI thread, because their timers and posted work are delivered only
 * while a wait handles events.
 */
#include "platform/Cancellation.h"
#include "platform/Dispatcher.h"
#include "platform/Wait.h"

#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace Ruvududor::platform;

TEST(Cancellation, CallbacksRunOnceAndTokensShareTheFlag)
{
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    CancellationToken copy = token;
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    // The flag read in place is the one every token of the source shares.
    const std::atomic<bool>* flag = copy.CancelledFlag();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag, token.CancelledFlag());
    EXPECT_FALSE(flag->load());

    int calls = 0, removed = 0;
    token.Register([&] { ++calls; });
    int id = token.Register([&] { ++removed; });
    // One of the two callbacks that count in removed leaves by its id and the other by the end of
    // its scope, both before Cancel, so removed must still be 0 afterwards.
    token.Unregister(id);
    {
        CancellationRegistration scoped(token, [&] { ++removed; }); // gone at the end of the scope
    }
    source.Cancel();
    // The second Cancel finds the flag already set, so calls must stay at 1.
    source.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(copy.IsCancellationRequested());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(flag->load());

    // Registering on a cancelled token runs the callback at once.
    bool late = false;
    // An id of 0 means nothing was kept to unregister, here because the callback has already run.
    // The None token below gives 0 too, because it can never be cancelled.
    EXPECT_EQ(token.Register([&] { late = true; }), 0);
    EXPECT_TRUE(late);

    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_EQ(none.CancelledFlag(), nullptr);
    EXPECT_EQ(none.Register([] {}), 0);
}

TEST(Cancellation, CancelFromManyThreadsRunsEachCallbackOnce)
{
    CancellationTokenSource source;
    std::atomic<int> calls{0};
    for (int i = 0; i < 100; ++i)
        source.Token().Register([&] { ++calls; });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { source.Cancel(); });
    for (auto& t : threads)
        t.join();
    // Eight threads race to cancel one source with 100 callbacks. A lost callback would leave the
    // sum below 100 and a repeated one would push it above.
    EXPECT_EQ(calls.load(), 100);
}

TEST(Wait, RunsItsTimeAndKeepsTheEventLoopGoing)
{
    bool ran = false;
    Dispatcher::Post([&] { ran = true; });
    EXPECT_TRUE(Wait(20));
    EXPECT_TRUE(ran); // queued work ran inside the wait
    EXPECT_TRUE(Wait(0));
}

TEST(Wait, EndsEarlyWhenCancelled)
{
    CancellationTokenSource before;
    before.Cancel();
    EXPECT_FALSE(Wait(60000, before.Token()));

    // Cancelled by the UI thread's own timer while waiting a minute.
    CancellationTokenSource source;
    QTimer::singleShot(10, [&] { source.Cancel(); });
    EXPECT_FALSE(Wait(60000, source.Token()));

    // Cancelled from another thread.
    CancellationTokenSource other;
    // The thread uses other by reference, so it has to be joined before other leaves the scope.
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        other.Cancel();
    });
    EXPECT_FALSE(Wait(60000, other.Token()));
    t.join();
}

TEST(Wait, WaitUntilStopsOnTheCondition)
{
    int polls = 0;
    // The condition is asked again until it holds: false at polls 1 and 2, true at 3.
    EXPECT_TRUE(WaitUntil([&] { return ++polls >= 3; }));
    // The third argument is a time limit in milliseconds, and running into it returns false just
    // as a cancellation does.
    EXPECT_FALSE(WaitUntil([] { return false; }, {}, 20));
    CancellationTokenSource source;
    QTimer::singleShot(10, [&] { source.Cancel(); });
    EXPECT_FALSE(WaitUntil([] { return false; }, source.Token()));
}

TEST(Dispatcher, RunsWorkOnTheUiThread)
{
    EXPECT_TRUE(Dispatcher::IsUiThread());
    QThread* ui = QThread::currentThread();
    std::atomic<QThread*> postedOn{nullptr}, invokedOn{nullptr};
    // Starts as true, so that the false expected below can only have been written by the worker.
    std::atomic<bool> workerSawUi{true};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        workerSawUi = Dispatcher::IsUiThread();
        Dispatcher::Post([&] { postedOn = QThread::currentThread(); });
        Dispatcher::Invoke([&] { invokedOn = QThread::currentThread(); }); // waits for the UI thread
        done = true;
    });
    // The wait has to handle events here. Invoke holds the worker until the UI thread has run its
    // work, so joining the worker first would leave each thread waiting for the other.
    EXPECT_TRUE(WaitUntil([&] { return done.load() && postedOn.load(); }, {}, 10000));
    worker.join();
    EXPECT_FALSE(workerSawUi.load());
    EXPECT_EQ(postedOn.load(), ui);
    EXPECT_EQ(invokedOn.load(), ui);

    // On the UI thread Invoke runs at once.
    bool now = false;
    Dispatcher::Invoke([&] { now = true; });
    EXPECT_TRUE(now);
}
