/*
 * Removes FluidSynth's log handler for each level from panic to debug, once per process.
 */
#include "platform/FluidSynthLog.h"

#include <fluidsynth.h>

#include <mutex>

namespace zep {

void SilenceFluidSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace zep
