#pragma once

#include "compose/PartTrack.h"

namespace zep {

// The bass track on channel 2 over the tune's chord list, unless the bass is off.
void AddBassTrack(PartTrackArray& tracks);

} // namespace zep
