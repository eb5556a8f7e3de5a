#pragma once

#include "platform/OneShotTimer.h"
#include "platform/fakes/VirtualClock.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace zep {

// Test double, driven by a virtual clock: a timer falls due when a pause moves the virtual time past
// it, and its callback runs on the pausing thread with the clock standing at the timer's own time. One
// pause runs at a time, so callbacks never overlap, as on the one timer thread of the real timer.
class FakeOneShotTimer : public OneShotTimer, private VirtualTimeDriver {
public:
    explicit FakeOneShotTimer(VirtualClock& clock);
    ~FakeOneShotTimer() override;
    FakeOneShotTimer(const FakeOneShotTimer&) = delete;
    FakeOneShotTimer& operator=(const FakeOneShotTimer&) = delete;

    int MinPeriodMs() const override { return 1; }
    TimerId Arm(int delayMs, Callback callback) override;
    void Cancel(TimerId id) override;

    // After this many more timers every one is refused; -1 never refuses.
    void RefuseAfter(int granted) { refuseAfter_ = granted; }
    size_t PendingCount() const;
    int ArmedCount() const { return armed_.load(); }

private:
    using Due = std::pair<int64_t, TimerId>;
    void Pass(VirtualClock& clock, int64_t milliseconds) override;

    VirtualClock& clock_;
    std::mutex driving_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::map<Due, Callback> pending_;
    TimerId nextId_ = 1;
    TimerId running_ = kNoTimer;
    std::atomic<std::thread::id> dispatcher_{};
    std::atomic<int> refuseAfter_{-1};
    std::atomic<int> armed_{0};
};

} // namespace zep
