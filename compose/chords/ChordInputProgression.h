#pragma once

#include <cstdint>

namespace zep {

// Beats of the chord input's progression, as its last preparation counted them.
extern int32_t TotalBeats;

// The section plan of the workspace from the current style's own chord list (the song editor's chord
// input): a new section for every four chords, each played once in order, the closing chord "CMPS".
// A list that has no end mark where its last whole record ends shows message 16 and is taken as far
// as it was read.
void PrepareChordInputProgression();

} // namespace zep
