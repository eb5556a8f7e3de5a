/*
 * Keeps one flag per warning for the whole program, raised by the first question.
 */
#include "music/midi/TrackWarnings.h"

#include <atomic>

namespace zep {

namespace {
std::atomic<bool> warned[3];

std::atomic<bool>& FlagOf(TrackWarning warning) {
    return warned[static_cast<int>(warning)];
}
} // namespace

void ClearTrackWarnings() {
    for (auto& flag : warned)
        flag.store(false);
}

// Reading and setting are one step, so two threads cannot both get true.
bool FirstTimeWarning(TrackWarning warning) {
    return !FlagOf(warning).exchange(true);
}

} // namespace zep
