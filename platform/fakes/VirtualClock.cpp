#include "platform/fakes/VirtualClock.h"

#include <chrono>
#include <thread>

namespace zep {

void VirtualClock::SleepMs(int milliseconds) {
    if (milliseconds <= 0)
        return;
    sleptMs_ += milliseconds;
    Pass(milliseconds);
}

void VirtualClock::Advance(int64_t milliseconds) {
    if (milliseconds > 0)
        Pass(milliseconds);
}

void VirtualClock::Pass(int64_t milliseconds) {
    if (VirtualTimeDriver* driver = driver_.load())
        driver->Pass(*this, milliseconds);
    else
        nowMs_ += milliseconds;
}

void VirtualClock::MoveTo(int64_t milliseconds) {
    int64_t now = nowMs_.load();
    while (now < milliseconds && !nowMs_.compare_exchange_weak(now, milliseconds)) {
    }
}

bool VirtualClock::WaitFor(const std::function<bool()>& ready, int milliseconds) {
    for (int waited = 0; !ready(); ++waited) {
        if (waited >= waitGraceMs_.load()) {
            SleepMs(milliseconds);
            return ready();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

LocalTime VirtualClock::LocalNow() {
    std::lock_guard<std::mutex> lock(localMutex_);
    return local_;
}

void VirtualClock::SetLocalTime(const LocalTime& time) {
    std::lock_guard<std::mutex> lock(localMutex_);
    local_ = time;
}

} // namespace zep
