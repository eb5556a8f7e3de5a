/*
 * Pauses advance the virtual time and the slept total together; the local time stands apart and
 * changes only when set.
 */
#include "platform/VirtualClock.h"

namespace zep {

void VirtualClock::SleepMs(int milliseconds) {
    if (milliseconds <= 0)
        return;
    nowMs_ += milliseconds;
    sleptMs_ += milliseconds;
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
