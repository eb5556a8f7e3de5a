#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <mutex>

namespace zep {

// Test double: a pause only moves the virtual time on, so long waits cost nothing.
class VirtualClock : public Clock {
public:
    void SleepMs(int milliseconds) override;
    int64_t NowMs() override { return nowMs_.load(); }
    int64_t UnixSeconds() override { return unixSeconds_.load() + nowMs_.load() / 1000; }
    LocalTime LocalNow() override;

    void Advance(int64_t milliseconds) { nowMs_ += milliseconds; }
    void SetUnixSeconds(int64_t seconds) { unixSeconds_ = seconds; }
    void SetLocalTime(const LocalTime& time);
    // Sum of every pause asked for so far.
    int64_t TotalSleptMs() const { return sleptMs_.load(); }

private:
    std::atomic<int64_t> nowMs_{0};
    std::atomic<int64_t> unixSeconds_{0};
    std::atomic<int64_t> sleptMs_{0};
    std::mutex localMutex_;
    LocalTime local_{};
};

} // namespace zep
