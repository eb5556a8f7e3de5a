#pragma once

#include "compose/PartTrack.h"

namespace zep {

// The Drums(Sub) track on channel 5, unless the part is off.
void AddSubDrumTrack(PartTrackArray& tracks);

} // namespace zep
