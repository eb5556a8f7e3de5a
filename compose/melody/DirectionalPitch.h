#pragma once

#include "compose/shared/ComposerState.h"
#include "music/theory/ChordTones.h"
#include "music/theory/ScaleString.h"

namespace zep {

// "Directional": steps drawn until one lands on a pitch of weight 5 or more (8 or more on a chord's
// first note), at most 10,000 draws (the last one stands). strength 1 takes the melodic rules of
// DirectionalStep, else the plain random walk.
int DirectionalPitch(PitchState& state, int previous, int beforePrevious, const ScaleString& scale,
                     int positionInChord, int part, int strength, const ChordTones& chord);

// A step of 0 to 12 semitones in the walk's direction, which turns now and then and at the range
// ends. A previous note of 0 starts from the middle of the range.
int SimpleDirectionalStep(PitchState& state, int previous, int highest, int lowest);

// A candidate after the previous note a and the one before it b, by the last interval, the chord
// and the place in the range; held to the range.
int DirectionalStep(int a, int b, int highest, int lowest, const ChordTones& chord);

} // namespace zep
