/*
 * Runs callbacks on one thread in order of due time. Arm queues a timer under mutex_ and wakes the
 * thread; Run sleeps until the earliest is due, then calls it with the mutex released, so a
 * callback may itself arm or cancel timers.
 */
#include "platform/SteadyOneShotTimer.h"

#include <system_error>

namespace zep {

SteadyOneShotTimer::~SteadyOneShotTimer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool SteadyOneShotTimer::StartThread() {
    if (thread_.joinable())
        return true;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    // Written while Arm holds mutex_, which Run needs before its first callback.
    threadId_ = thread_.get_id();
    return true;
}

TimerId SteadyOneShotTimer::Arm(int delayMs, Callback callback) {
    if (delayMs < 0 || delayMs > kMaxDelayMs || !callback)
        return kNoTimer;
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    TimerId id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || !StartThread())
            return kNoTimer;
        id = nextId_++;
        // The id in the key keeps timers due at the same instant apart, in arming order.
        pending_.emplace(Due{due, id}, std::move(callback));
    }
    wake_.notify_all();
    return id;
}

void SteadyOneShotTimer::Cancel(TimerId id) {
    if (id == kNoTimer)
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    DropPendingTimer(pending_, id);
    // A callback cancelling its own timer would otherwise wait for itself forever.
    if (std::this_thread::get_id() != threadId_)
        finished_.wait(lock, [&] { return running_ != id; });
}

void SteadyOneShotTimer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = pending_.begin();
        // Checked again after each wait, as an earlier timer may have come or the wake been
        // spurious.
        if (std::chrono::steady_clock::now() < first->first.first) {
            wake_.wait_until(lock, first->first.first);
            continue;
        }
        running_ = first->first.second;
        Callback callback = std::move(first->second);
        pending_.erase(first);
        lock.unlock();
        callback();
        // Destroys the captures before Cancel can return.
        callback = nullptr;
        lock.lock();
        running_ = kNoTimer;
        finished_.notify_all();
    }
}

} // namespace zep
