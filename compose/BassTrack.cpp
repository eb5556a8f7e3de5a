#include "compose/BassTrack.h"

namespace zep {

// The bass writers are not in the program yet: the tune plays as with the bass off.
void AddBassTrack(PartTrackArray& /*tracks*/) {}

} // namespace zep
