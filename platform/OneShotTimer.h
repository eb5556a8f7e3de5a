#pragma once

#include <cstdint>
#include <functional>

namespace zep {

using TimerId = uint64_t;
inline constexpr TimerId kNoTimer = 0;

// Drops the timer with that id from a queue ordered by (due time, id).
template <class Queue> void DropPendingTimer(Queue& pending, TimerId id) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->first.second == id) {
            pending.erase(it);
            return;
        }
    }
}

// One-shot timers whose callbacks all run on one timer thread, at a resolution of 1 ms.
class OneShotTimer {
public:
    using Callback = std::function<void()>;
    virtual ~OneShotTimer() = default;
    // The shortest delay the timer keeps, in milliseconds.
    virtual int MinPeriodMs() const = 0;
    // Calls back once, delayMs from now; kNoTimer when no timer could be set.
    virtual TimerId Arm(int delayMs, Callback callback) = 0;
    // Drops a pending timer. When its callback is running on another thread, returns only once it has
    // returned, so that the caller may free what the callback uses; from inside a callback it never waits.
    virtual void Cancel(TimerId id) = 0;
};

} // namespace zep
