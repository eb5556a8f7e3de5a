#pragma once

#include "compose/shared/ComposerState.h"
#include "compose/shared/PartEventList.h"
#include "compose/shared/PartTrack.h"

namespace zep {

// subDrumKind 0: the melody generator's line with the part's own parameters; any other kind plays
// the fixed rhythm.
inline constexpr int kSubDrumsMelodyLine = 0;

// The Drums(Sub) track on channel 5, unless the part is off. The workspace's melody list is its
// scratch (song rendering has emptied it by then) and is left empty.
void AddSubDrumTrack(ComposerState& state, PartTrackArray& tracks);

// The sixteen-step figure on one note over the whole chord list, appended to out as notes only:
// each chord is cut into whole steps (32 ticks with a triplet feel of 3, else 48) and one shorter
// piece, and the figure runs on across the chords. The key-change positions of the plan are set to
// where the key-change chords begin in out.
void WriteBonodoriRhythm(PartEventList& out);

} // namespace zep
