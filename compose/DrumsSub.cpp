#include "compose/DrumsSub.h"

namespace zep {

// The Drums(Sub) writers are not in the program yet: the tune plays as with the part off.
void AddSubDrumTrack(PartTrackArray& /*tracks*/) {}

} // namespace zep
