#pragma once

#include "compose/run/TimerTick.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zep {

// The thread that starts a batch run at the set time of day and ends it at the stop time. It only
// decides: the owner's hooks keep the display awake and start a due run where runs are started.
class TimerThread {
public:
    struct Hooks {
        std::function<void()> keepDisplayAwake;
        std::function<void()> startRun;
    };

    // The period is real time: a virtual clock would let the thread spin, so tests call Tick instead.
    explicit TimerThread(Hooks hooks, std::chrono::milliseconds period = std::chrono::seconds(1));
    ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    void Start();
    // After this no run is started any more, not even by a tick in progress.
    void RequestStop();
    bool StopRequested() const { return stop_.load(); }
    bool Running() const { return running_.load(); }
    void Join();

    // One second of the timer on the calling thread, at the local time of the platform's clock.
    TimerAction Tick();
    int64_t Ticks() const { return ticks_.load(); }

private:
    void Run();

    Hooks hooks_;
    std::chrono::milliseconds period_;
    std::atomic<int64_t> ticks_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

} // namespace zep
