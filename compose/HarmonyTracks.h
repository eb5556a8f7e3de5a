#pragma once

#include "compose/PartTrack.h"

namespace zep {

// Harmony(Main) on channel 3, after its doubled copy on channel 11 when it has one; Harmony(Sub) on
// channel 7. A part that is off adds nothing.
void AddHarmonyMainTrack(PartTrackArray& tracks);
void AddHarmonySubTrack(PartTrackArray& tracks);

} // namespace zep
