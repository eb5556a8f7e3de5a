/*
 * Holds the shared settings block and advances its tune number atomically.
 */
#include "music/common/AppSettings.h"

namespace zep {

AppSettingsBlock AppSettings;

int32_t AdvanceTuneNumber() {
    std::atomic_ref<int32_t> tune(AppSettings.TuneNumber);
    int32_t current = tune.load(std::memory_order_relaxed);
    int32_t next;
    do {
        // A failed exchange reloads `current`, so the step is worked out again: two threads
        // starting at 98 get 99 and 0.
        next = current >= 0 && current < 99 ? current + 1 : 0;
    } while (!tune.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return next;
}

} // namespace zep
