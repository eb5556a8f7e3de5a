#include "compose/HarmonyTracks.h"

namespace zep {

// The harmony pattern writers are not in the program yet: the tune plays as with both parts off.
void AddHarmonyMainTrack(PartTrackArray& /*tracks*/) {}
void AddHarmonySubTrack(PartTrackArray& /*tracks*/) {}

} // namespace zep
