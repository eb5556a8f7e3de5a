/*
 * Checks the one-shot timers and the virtual clock that drives the fake one. Arm returns an id, or
 * kNoTimer when it refuses, and Cancel returns only once a callback already running on another
 * thread has ended. The real timer calls back on a thread of its own, so those tests share state
 * through a mutex or atomics and poll for results. The fake runs its callbacks inside the clock's
 * SleepMs, on the thread that pauses, so times can be compared exactly. The last tests cover the
 * clock with several threads, where a Hold keeps the pauses of others from passing.
 */
#include "platform/SteadyOneShotTimer.h"
#include "platform/fakes/FakeOneShotTimer.h"
#include "support/PlaybackFixture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace zep {
namespace {

using test::Eventually;

TEST(SteadyOneShotTimerTest, CallsBackOnceInTheOrderOfTheDelays) {
    SteadyOneShotTimer timer;
    std::mutex mutex;
    std::vector<int> order;
    std::thread::id callbackThread;
    auto note = [&](int which) {
        // The number is captured by value because the parameter is gone by the time the callback
        // runs; the rest outlives it in the test body.
        return [&, which] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(which);
            callbackThread = std::this_thread::get_id();
        };
    };
    // Armed as 60, 1, 30, so the expected order can only come from the delays, not from the order
    // of arming.
    EXPECT_NE(timer.Arm(60, note(3)), kNoTimer);
    EXPECT_NE(timer.Arm(1, note(1)), kNoTimer);
    EXPECT_NE(timer.Arm(30, note(2)), kNoTimer);
    // Due before the 60 ms timer, so if the cancel had no effect, 99 would stand in the list.
    TimerId dropped = timer.Arm(40, note(99));
    timer.Cancel(dropped);
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() == 3;
    }));
    // Leaves time for a wrong second call to show up. The lock is taken only afterwards, since
    // holding it would block such a call.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(timer.MinPeriodMs(), 1);
}

TEST(SteadyOneShotTimerTest, CancelWaitsForACallbackThatIsRunning) {
    SteadyOneShotTimer timer;
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    TimerId id = timer.Arm(0, [&] {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    // The callback must have begun: a cancel before that would stop it from running, and
    // `finished` would stay false.
    ASSERT_TRUE(Eventually([&] { return inside.load(); }));
    timer.Cancel(id);
    EXPECT_TRUE(finished.load());
}

TEST(SteadyOneShotTimerTest, ACallbackMayCancelAndArmWithoutDeadlock) {
    SteadyOneShotTimer timer;
    std::atomic<int> calls{0};
    // Atomic because this thread stores the id while the callback may already be reading it on the
    // timer's thread.
    std::atomic<TimerId> self{kNoTimer};
    self = timer.Arm(1, [&] {
        // Here Cancel must not wait for the running callback, since that callback is its own
        // caller and the wait would never end.
        timer.Cancel(self.load());
        ++calls;
        timer.Arm(1, [&] { ++calls; });
    });
    EXPECT_TRUE(Eventually([&] { return calls.load() == 2; }));
}

TEST(SteadyOneShotTimerTest, RefusesDelaysItCannotKeep) {
    SteadyOneShotTimer timer;
    EXPECT_EQ(timer.Arm(-1, [] {}), kNoTimer);
    EXPECT_EQ(timer.Arm(SteadyOneShotTimer::kMaxDelayMs + 1, [] {}), kNoTimer);
    EXPECT_EQ(timer.Arm(5, nullptr), kNoTimer);
}

TEST(FakeOneShotTimerTest, TimersRunAtTheirVirtualTimeWhenAPausePassesThem) {
    VirtualClock clock;
    FakeOneShotTimer timer(clock);
    std::vector<std::pair<int, int64_t>> runs;
    timer.Arm(5, [&] { runs.push_back({5, clock.NowMs()}); });
    timer.Arm(3, [&] {
        runs.push_back({3, clock.NowMs()});
        // Armed from a callback, due inside the same pause.
        timer.Arm(1, [&] { runs.push_back({4, clock.NowMs()}); });
    });
    TimerId dropped = timer.Arm(4, [&] { runs.push_back({99, clock.NowMs()}); });
    timer.Cancel(dropped);
    // The pause runs from 0 to 4. The timer due at 3 runs first and arms another for 3 + 1 = 4,
    // which is still inside the pause; the one due at 5 stays pending.
    clock.SleepMs(4);
    EXPECT_EQ(runs, (std::vector<std::pair<int, int64_t>>{{3, 3}, {4, 4}}));
    EXPECT_EQ(clock.NowMs(), 4);
    clock.SleepMs(10);
    EXPECT_EQ(runs.back(), (std::pair<int, int64_t>{5, 5}));
    EXPECT_EQ(clock.NowMs(), 14);
    EXPECT_EQ(timer.PendingCount(), 0u);
}

TEST(FakeOneShotTimerTest, APauseInsideACallbackOnlyMovesTheTime) {
    VirtualClock clock;
    FakeOneShotTimer timer(clock);
    int64_t secondAt = -1;
    // The outer pause reaches 1, and this callback moves the time to 501 without running the timer
    // due at 2. That one runs afterwards and sees 501. The outer pause was to end at 10, which has
    // passed, so the time stays at 501.
    timer.Arm(1, [&] { clock.SleepMs(500); });
    timer.Arm(2, [&] { secondAt = clock.NowMs(); });
    clock.SleepMs(10);
    EXPECT_EQ(secondAt, 501);
    EXPECT_EQ(clock.NowMs(), 501);
}

TEST(FakeOneShotTimerTest, RefusesWhenToldAndCancelWaitsForARunningCallback) {
    VirtualClock clock;
    FakeOneShotTimer timer(clock);
    // One more Arm succeeds and the next is refused; -1 lifts the limit again.
    timer.RefuseAfter(1);
    EXPECT_NE(timer.Arm(1, [] {}), kNoTimer);
    EXPECT_EQ(timer.Arm(1, [] {}), kNoTimer);
    timer.RefuseAfter(-1);

    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    TimerId id = timer.Arm(1, [&] {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    // The callback blocks the thread that pauses, so the pause needs a thread of its own while
    // this one cancels.
    std::thread driver([&] { clock.SleepMs(5); });
    ASSERT_TRUE(Eventually([&] { return inside.load(); }));
    timer.Cancel(id);
    EXPECT_TRUE(finished.load());
    driver.join();
}

TEST(VirtualClockTest, WaitForEndsAsSoonAsReadyAndOtherwiseMovesTheTimeOn) {
    VirtualClock clock;
    std::atomic<bool> ready{false};
    EXPECT_FALSE(clock.WaitFor([&] { return ready.load(); }, 100));
    // A wait that fails uses up its whole time.
    EXPECT_EQ(clock.NowMs(), 100);
    std::thread other([&] { ready = true; });
    other.join();
    EXPECT_TRUE(clock.WaitFor([&] { return ready.load(); }, 100));
    EXPECT_EQ(clock.NowMs(), 100);
}

TEST(VirtualClockTest, AStepWaitsWhileWorkIsPendingAndEndsWhenTheOthersPassItsTime) {
    VirtualClock clock;
    std::atomic<bool> working{false};
    std::atomic<bool> ready{false};
    auto isReady = [&] { return ready.load(); };
    clock.SetWorkPending([&] { return working.load(); });
    // Nothing pending: the step passes its time at once.
    EXPECT_FALSE(clock.WaitFor(isReady, 100));
    EXPECT_EQ(clock.NowMs(), 100);

    // A worker slow to be scheduled: the wait does not give up before it has run.
    working = true;
    std::thread slow([&] {
        // Real time, twice the number of the virtual limit: pending work has to hold the step
        // back, however long the worker takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ready = true;
    });
    EXPECT_TRUE(clock.WaitFor(isReady, 100));
    EXPECT_EQ(clock.NowMs(), 100);
    slow.join();

    // A worker whose own pause passes the step's end; the hold lets it pause only during the wait.
    ready = false;
    std::thread sleeper;
    {
        VirtualClock::Hold hold(clock);
        sleeper = std::thread([&] { clock.SleepMs(150); });
        // The step would end at 100 + 100 = 200. The sleeper's pause goes from 100 to 250 and
        // passes that end, so the wait gives up with the clock at 250.
        EXPECT_FALSE(clock.WaitFor(isReady, 100));
        EXPECT_EQ(clock.NowMs(), 250);
    }
    sleeper.join();
    // The first step's 100 and the sleeper's 150; the step that overlapped the sleeper adds
    // nothing.
    EXPECT_EQ(clock.TotalSleptMs(), 250);
}

TEST(VirtualClockTest, UnderAHoldTheOthersTimePassesOnlyWhileTheHolderWaitsForWhatHasNotHappened) {
    VirtualClock clock;
    std::atomic<int> pauses{0};
    std::atomic<bool> stop{false};
    std::thread player;
    {
        VirtualClock::Hold hold(clock);
        player = std::thread([&] {
            while (!stop.load()) {
                clock.SleepMs(100);
                ++pauses;
            }
        });
        // Real time in which the player can reach its first pause, which the hold keeps from
        // passing.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(pauses.load(), 0);
        // Exactly the pauses waited for pass.
        EXPECT_TRUE(clock.WaitInRealTime([&] { return pauses.load() == 3; }, std::chrono::seconds(20)));
        EXPECT_EQ(clock.NowMs(), 300);
        // The holder's own pause passes its time alone.
        clock.SleepMs(50);
        EXPECT_EQ(clock.NowMs(), 350);
        EXPECT_EQ(pauses.load(), 3);
        // Set while the hold still stops the player in its fourth pause. Once released, it counts
        // that pause and leaves the loop; set after the hold, further pauses could slip in.
        stop = true;
    }
    // Joined only after the hold has ended, since the player could not finish its pause under it.
    player.join();
    EXPECT_EQ(pauses.load(), 4);
}

} // namespace
} // namespace zep
