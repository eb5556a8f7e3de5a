/*
 * Pending timers wait in a map ordered by due time and then id, and Pass runs those that fall due
 * on the thread that pauses the clock. One pause at a time holds driving_, while mutex_ guards the
 * map and the running id. mutex_ is released around each callback, so a callback may arm or cancel
 * timers.
 */
#include "platform/fakes/FakeOneShotTimer.h"

namespace zep {

FakeOneShotTimer::FakeOneShotTimer(VirtualClock& clock) : clock_(clock) {
    clock_.SetDriver(this);
}

FakeOneShotTimer::~FakeOneShotTimer() {
    clock_.SetDriver(nullptr);
    // Waits for a Pass still running on another thread before the members it uses are destroyed.
    std::lock_guard<std::mutex> drive(driving_);
}

TimerId FakeOneShotTimer::Arm(int delayMs, Callback callback) {
    if (delayMs < 0 || !callback)
        return kNoTimer;
    int allowance = refuseAfter_.load();
    if (allowance == 0)
        return kNoTimer;
    if (allowance > 0)
        refuseAfter_ = allowance - 1;
    std::lock_guard<std::mutex> lock(mutex_);
    TimerId id = nextId_++;
    pending_.emplace(Due{clock_.NowMs() + delayMs, id}, std::move(callback));
    ++armed_;
    return id;
}

void FakeOneShotTimer::Cancel(TimerId id) {
    if (id == kNoTimer)
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    DropPendingTimer(pending_, id);
    // A callback that cancels its own timer must not wait, since it would wait for itself. Other
    // threads wait until that callback has returned.
    if (dispatcher_.load() != std::this_thread::get_id())
        finished_.wait(lock, [&] { return running_ != id; });
}

size_t FakeOneShotTimer::PendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

void FakeOneShotTimer::Pass(VirtualClock& clock, int64_t milliseconds) {
    // A pause inside a callback only moves the time: the timers behind it wait for the running pause.
    if (dispatcher_.load() == std::this_thread::get_id()) {
        clock.MoveTo(clock.NowMs() + milliseconds);
        return;
    }
    std::lock_guard<std::mutex> drive(driving_);
    int64_t target = clock.NowMs() + milliseconds;
    for (;;) {
        Callback callback;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The map is read afresh each round, so timers armed by callbacks count too: in a
            // pause from 0 to 10, a timer due at 4 that arms another for 3 ms later has it run at
            // 7.
            if (pending_.empty() || pending_.begin()->first.first > target)
                break;
            auto first = pending_.begin();
            clock.MoveTo(first->first.first);
            running_ = first->first.second;
            callback = std::move(first->second);
            pending_.erase(first);
            dispatcher_ = std::this_thread::get_id();
        }
        callback();
        // Destroys what the callback captured before a waiting Cancel is let go.
        callback = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = kNoTimer;
            dispatcher_ = std::thread::id{};
        }
        finished_.notify_all();
    }
    clock.MoveTo(target);
}

} // namespace zep
