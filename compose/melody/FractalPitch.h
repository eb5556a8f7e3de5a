#pragma once

#include "compose/shared/ComposerState.h"
#include "music/theory/ScaleString.h"

namespace zep {

// "Fractuation" and "1/f Fractuation": pink noise read as a rung on a ladder of the chord's strong
// tones around the middle of the range. After a rest the noise is made anew.
int FractalPitch(PitchState& state, int previous, int previousUnit, const ScaleString& scale, int length,
                 int part);

// Makes the noise table anew: 500 cosines of amplitude 1 / sqrt(k) with drawn phases, summed at
// each entry 1..500 and rounded to -10..10, or -20 beyond. Entry 0 is 0.
void MakeNoiseTable(PitchState& state);
// Entry j of the table. Most tables are read at a few entries before a rest makes the next one, so
// each entry is summed only when it is first read.
int32_t NoiseAt(PitchState& state, int j);

// The rung `rung` places above (below, for a negative rung) the middle one: the pitches of weight 8
// or 9 within lowest..highest, counted from the first one at or above the middle of the range. A
// rung past an end of the range repeats the one before; rungs beyond 10 are taken as 10.
int NoiseLadderPitch(const ScaleString& scale, int rung, int lowest, int highest);

} // namespace zep
