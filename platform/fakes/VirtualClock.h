#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <mutex>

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
    // Gives the other threads a little real time to get ready before the virtual time moves on, so
    // that a bounded wait does not run out merely because they have not been scheduled yet.
    bool WaitFor(const std::function<bool()>& ready, int milliseconds) override;

    void Advance(int64_t milliseconds);
    // Moves the time forward to the given moment; never back.
    void MoveTo(int64_t milliseconds);
    void SetUnixSeconds(int64_t seconds) { unixSeconds_ = seconds; }
    void SetLocalTime(const LocalTime& time);
    // Sum of every pause asked for so far.
    int64_t TotalSleptMs() const { return sleptMs_.load(); }
    void SetDriver(VirtualTimeDriver* driver) { driver_ = driver; }
    // Real milliseconds a wait step grants the other threads (20 unless set).
    void SetWaitGraceMs(int milliseconds) { waitGraceMs_ = milliseconds; }

private:
    void Pass(int64_t milliseconds);

    std::atomic<int64_t> nowMs_{0};
    std::atomic<int64_t> unixSeconds_{0};
    std::atomic<int64_t> sleptMs_{0};
    std::atomic<VirtualTimeDriver*> driver_{nullptr};
    std::atomic<int> waitGraceMs_{20};
    std::mutex localMutex_;
    LocalTime local_{};
};

} // namespace zep
