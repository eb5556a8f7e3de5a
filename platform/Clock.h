#pragma once

#include <cstdint>
#include <functional>

namespace zep {

struct LocalTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Time as the program sees it: pauses, a millisecond counter and the time of day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void SleepMs(int milliseconds) = 0;
    // Milliseconds on a monotonic counter.
    virtual int64_t NowMs() = 0;
    // Whole seconds since 1970-01-01 UTC.
    virtual int64_t UnixSeconds() = 0;
    virtual LocalTime LocalNow() = 0;
    // One step of a bounded wait for another thread: pauses at most milliseconds, ending early once
    // ready() holds. Returns ready().
    virtual bool WaitFor(const std::function<bool()>& ready, int milliseconds);
};

class SystemClock : public Clock {
public:
    void SleepMs(int milliseconds) override;
    int64_t NowMs() override;
    int64_t UnixSeconds() override;
    LocalTime LocalNow() override;
    bool WaitFor(const std::function<bool()>& ready, int milliseconds) override;
};

} // namespace zep
