#pragma once

#include "compose/shared/ComposerState.h"
#include "music/theory/ChordTones.h"
#include "music/theory/ScaleString.h"

namespace zep {

// "Jump Filter": chord tones on a chord's first note, tensions and leaps that resolve downward,
// repeated notes, steps over strong tones and rests, within the melody part's range.
int JumpFilterPitch(PitchState& state, int previous, const ScaleString& scale, int length,
                    int positionInChord, const ChordTones& chord, int previousUnit, int beforePrevious,
                    int chordLength);

// Steps from start until the stepped pitch weighs 8 or 9 (at most 101 steps), continuing from 7
// inside the range when a step leaves it. 0 for a start below 12.
int ScaleStepFrom(const ScaleString& scale, int start, int step);

} // namespace zep
