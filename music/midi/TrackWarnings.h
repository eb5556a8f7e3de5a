#pragma once

namespace zep {

// Warnings about a file that appear once per track chunk read; every chunk parse clears them all.
enum class TrackWarning { TooLargeEvent, PolyPressure, SeveralMasterVolumes };

void ClearTrackWarnings();
// True the first time it is asked for a warning since the last clear.
bool FirstTimeWarning(TrackWarning warning);

} // namespace zep
