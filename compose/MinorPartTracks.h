#pragma once

#include "compose/PartTrack.h"

namespace zep {

// The second melody voice on channel 6 when the melody asks for one; the Obligato on channel 4 and
// the Environment on channel 8 unless they are off.
void AddSecondVoiceTrack(PartTrackArray& tracks);
void AddObligatoTrack(PartTrackArray& tracks);
void AddEnvironmentTrack(PartTrackArray& tracks);

} // namespace zep
