#pragma once

#include "platform/OneShotTimer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace zep {

// The real timer: one thread that waits on the steady clock. The thread starts with the first timer
// and is joined with the object; timers still pending then are dropped.
class SteadyOneShotTimer : public OneShotTimer {
public:
    SteadyOneShotTimer() = default;
    ~SteadyOneShotTimer() override;
    SteadyOneShotTimer(const SteadyOneShotTimer&) = delete;
    SteadyOneShotTimer& operator=(const SteadyOneShotTimer&) = delete;

    int MinPeriodMs() const override { return 1; }
    TimerId Arm(int delayMs, Callback callback) override;
    void Cancel(TimerId id) override;

    // Longer delays are refused, as no caller means them.
    static constexpr int kMaxDelayMs = 24 * 60 * 60 * 1000;

private:
    using Due = std::pair<std::chrono::steady_clock::time_point, TimerId>;
    void Run();
    bool StartThread();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::map<Due, Callback> pending_;
    TimerId nextId_ = 1;
    TimerId running_ = kNoTimer;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

} // namespace zep
