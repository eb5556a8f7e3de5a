#pragma once

#include "compose/shared/ComposerState.h"
#include "music/theory/ChordTones.h"

#include <cstdint>

namespace zep {

// "Melody Table": an interval class drawn from the style's melody table, moved onto scale and
// chord tones as the table's check boxes ask, turning its direction by the table's second row.
// The note may be halved (length is in/out).
int NextMelodyPitch(PitchState& state, int previous, const ChordTones& chord, int positionInChord,
                    int32_t& length, int chordLength);

} // namespace zep
