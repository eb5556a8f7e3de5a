#pragma once

#include "compose/ComposerState.h"
#include "music/ScaleString.h"

namespace zep {

// "Fractuation" and "1/f Fractuation": pink noise read as a rung on a ladder of the chord's strong
// tones around the middle of the range. After a rest the noise is made anew.
int FractalPitch(PitchState& state, int previous, int previousUnit, const ScaleString& scale, int length,
                 int part);

// Fills entries 1..500 of the noise table from 500 cosines of amplitude 1 / sqrt(k) and drawn phases;
// each entry is the noise rounded to -10..10, or -20 beyond.
void MakeNoiseTable(PitchState& state);

// The rung `rung` places above (below, for a negative rung) the middle one: the pitches of weight 8
// or 9 within lowest..highest, counted from the first one at or above the middle of the range. A
// rung past an end of the range repeats the one before; rungs beyond 10 are taken as 10.
int NoiseLadderPitch(const ScaleString& scale, int rung, int lowest, int highest);

} // namespace zep
