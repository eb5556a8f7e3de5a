#pragma once

#include "compose/shared/ComposerState.h"
#include "style/MelodyOptionValues.h"

#include <cstdint>

namespace zep {

// The length in ticks of the next note of the part, by its note-length mode. position counts the
// ticks since the cycle began (the bar, or the chord in "Short Long"); previousUnit is the last
// length / 24. The result never reaches past the cycle or the chord; 0 ends the chord.
int32_t NextNoteLength(RhythmState& state, int part, int position, int cycle, int chordLength,
                       int previousUnit);

// Modes 0 to 5: units of sixteenths drawn by the beat, with triplet groups and all-triplet forms.
int32_t BasicNoteLength(RhythmState& state, int part, int position, int cycle, int chordLength,
                        int previousUnit);
// "Long": a table of long and short notes by the position in the bar.
int32_t LongNoteLength(int position, int cycle, int chordLength);
// "Slow Fractuation": a character drawn for each cycle decides between short and long notes.
int32_t SlowFractuationLength(RhythmState& state, int position, int cycle, int chordLength);
// "Short Long": a prepared rhythm for the chord's length.
int32_t ShortLongLength(RhythmState& state, int position, int cycle, int chordLength);
// "Mixed": a prepared rhythm, kept from chord to chord of the same length.
int32_t NextNoteLengthMode8(RhythmState& state, int position, int cycle, int chordLength, int previousUnit);

// "Short Long" in 4/4 without an all-triplet feel: a chord's melody may start 48 ticks early on the
// next chord, which then gives the time back. Only the notes' length changes, never the chord's.
void AdjustChordLengthMode9(RhythmState& state, int32_t& chordLength, bool lastOfSection, int part);

// Cuts a length at the end of the cycle, then at the end of the chord.
int32_t ClampNoteLength(int32_t length, int position, int cycle, int chordLength);

} // namespace zep
