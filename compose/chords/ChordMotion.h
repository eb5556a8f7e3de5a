#pragma once

#include "music/theory/ChordCode.h"

#include <vector>

namespace zep {

// The chord method "Motion Caluculation": chords chosen by how well their tones sit in the key and
// how smoothly they move from the chord before.

// The next chord after the current one: random chords, often a fifth or fourth above, scored until
// one is consonant enough for the chord style and moves by close steps.
ChordCode NextChordByMotion(const ChordCode& current);

// A cadence of count chords, each resolving the one before.
std::vector<ChordCode> MakeCadenceByMotion(ChordCode previous, int count);
ChordCode NextFinalChordByMotion(const ChordCode& previous);

// 0..8: 2 for each tone of the chord in the key's scale, less for tones outside it.
int MotionScore(const ChordCode& chord);

} // namespace zep
