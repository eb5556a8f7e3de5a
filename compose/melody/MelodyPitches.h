#pragma once

#include "compose/melody/DirectionalPitch.h"
#include "compose/melody/FractalPitch.h"
#include "compose/melody/JumpFilterPitch.h"
#include "compose/melody/LagrangePitch.h"
#include "compose/melody/MelodyTablePitch.h"
#include "music/theory/ChordCode.h"
#include "music/theory/ChordTones.h"
#include "music/theory/ScaleString.h"

namespace zep {

// Pitch algorithms of a melody-type part.
inline constexpr int32_t kAlgorithmLagrange = 1;
inline constexpr int32_t kAlgorithmDirectional = 2;
inline constexpr int32_t kAlgorithmFractuation = 3;
inline constexpr int32_t kAlgorithmPinkFractuation = 4;
inline constexpr int32_t kAlgorithmJumpFilter = 5;
inline constexpr int32_t kAlgorithmMelodyTable = 6;
inline constexpr int32_t kAlgorithmMonoNote = 7;

// Moves a pitch away from the previous note until its weight passes a level drawn against the
// part's dissonance (at most 800 tries; then a rest). A leap beyond 23 semitones mostly falls back
// to the previous note. A rest comes back unchanged.
int IntervalCheck(int pitch, const ScaleString& scale, int length, int previousUnit, int previous,
                  int positionInBar, int part);

// By the part's tension: a ninth, seventh or added tone near the previous note, or a blue note;
// otherwise, and for a rest, the pitch as it is.
int SnapToChordTones(int pitch, int positionInBar, const ChordTones& chord, int previous, int length,
                     int part);

// 71 + k for a pitch class k of weight 9 under the chord (C never counts); after 1,000 draws the
// next one stands unchecked.
int RandomScaleNote(const ChordCode& code);

} // namespace zep
