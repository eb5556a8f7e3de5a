#pragma once

#include "compose/shared/ComposerState.h"
#include "compose/shared/PartTrack.h"

namespace zep {

// The second melody voice on channel 6 when the melody asks for one: the workspace's second-voice
// list, moved into the tune's keys, in the melody's program and mixer, 25 softer.
void AddSecondVoiceTrack(PartTrackArray& tracks);
// The Obligato on channel 4 unless it is off: a second line from the melody generator with the
// Obligato's parameters (the melody's own with Obligato kind 6, copied into the style). The
// workspace's melody list is used as scratch and holds what it held before once it returns.
void AddObligatoTrack(ComposerState& state, PartTrackArray& tracks);
// The Environment on channel 8 unless it is off: applause, waves or bird song along the chords.
void AddEnvironmentTrack(PartTrackArray& tracks);

} // namespace zep
