#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zep {

class VirtualClock;

// What makes virtual time pass during a pause: a fake timer installs one so that the timers falling
// due meanwhile run at their own virtual times.
class VirtualTimeDriver {
public:
    virtual ~VirtualTimeDriver() = default;
    virtual void Pass(VirtualClock& clock, int64_t milliseconds) = 0;
};

// Test double: a pause only moves the virtual time on, so long waits cost nothing.
class VirtualClock : public Clock {
public:
    void SleepMs(int milliseconds) override;
    int64_t NowMs() override { return nowMs_.load(); }
    int64_t UnixSeconds() override { return unixSeconds_.load() + nowMs_.load() / 1000; }
    LocalTime LocalNow() override;
    // A step ends when ready() holds or when the other threads' pauses have moved the time past it.
    // Until then the waiting thread waits in real time while work is pending (see SetWorkPending), so
    // that a bounded wait never runs out merely because a worker has not been scheduled yet; only
    // then does it move the time on itself.
    bool WaitFor(const std::function<bool()>& ready, int milliseconds) override;
    // Waits in real time, at most the limit, until the condition holds; a hold lets the others' time
    // pass meanwhile.
    bool WaitInRealTime(const std::function<bool()>& condition, std::chrono::milliseconds limit);

    void Advance(int64_t milliseconds);
    // Moves the time forward to the given moment; never back.
    void MoveTo(int64_t milliseconds);
    void SetUnixSeconds(int64_t seconds) { unixSeconds_ = seconds; }
    void SetLocalTime(const LocalTime& time);
    // Sum of every pause asked for so far.
    int64_t TotalSleptMs() const { return sleptMs_.load(); }
    void SetDriver(VirtualTimeDriver* driver) { driver_ = driver; }
    // Tells whether some other thread still has work a wait may be for (the player's workers).
    // Without it a wait step grants the others 20 real milliseconds.
    void SetWorkPending(std::function<bool()> pending);
    // A fixed grace in real milliseconds for every wait step from now on; for a test whose worker
    // is known to be stuck, so that the bounds of the waits are reached at once. -1 waits while work
    // is pending again.
    void SetWaitGraceMs(int milliseconds) { waitGraceMs_ = milliseconds; }

    // While a hold lives, the pauses of the other threads wait while the holding thread runs: their
    // time passes only while it waits on this clock for something that has not happened yet. To them
    // the holder is infinitely fast, as a test is next to a song that would play for minutes.
    class Hold {
    public:
        explicit Hold(VirtualClock& clock);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        VirtualClock& clock_;
    };

    // Beyond this a wait on another thread is taken for a hang and given up.
    static constexpr std::chrono::seconds kHangLimit{20};

private:
    // Marks the holder as waiting for the condition for the lifetime of the object.
    class Awaiting;
    void Pass(int64_t milliseconds);
    bool WorkPending(std::chrono::steady_clock::duration waited);
    // Called by a thread other than the holder before its time passes.
    void WaitForTurn();

    std::atomic<int64_t> nowMs_{0};
    std::atomic<int64_t> unixSeconds_{0};
    std::atomic<int64_t> sleptMs_{0};
    std::atomic<VirtualTimeDriver*> driver_{nullptr};
    std::atomic<int> waitGraceMs_{-1};
    std::mutex localMutex_;
    LocalTime local_{};

    std::mutex pendingMutex_;
    std::function<bool()> workPending_;

    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    std::atomic<bool> held_{false};
    std::thread::id holder_;
    // What the holder waits for while it waits; null while it runs.
    const std::function<bool()>* holderAwaits_ = nullptr;
};

} // namespace zep
