/*
 * Implements waiting and time reading on the standard clocks: the counter and the deadlines use
 * the steady clock, so setting the system time does not shift them, while dates come from the
 * system clock.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace zep {

// Tests ready only before and after one full pause; SystemClock replaces this with polling.
bool Clock::WaitFor(const std::function<bool()>& ready, int milliseconds) {
    if (ready())
        return true;
    SleepMs(milliseconds);
    return ready();
}

void SystemClock::SleepMs(int milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t SystemClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool SystemClock::WaitFor(const std::function<bool()>& ready, int milliseconds) {
    using namespace std::chrono;
    auto deadline = steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    while (!ready()) {
        auto now = steady_clock::now();
        if (now >= deadline)
            return false;
        // Asks for at most 2 ms between tests and no more than the time left: a 5 ms wait sleeps
        // about 2, 2 and 1.
        std::this_thread::sleep_for(
            std::min<steady_clock::duration>(deadline - now, std::chrono::milliseconds(2)));
    }
    return true;
}

LocalTime SystemClock::LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm counts years from 1900 and months from 0.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

} // namespace zep
