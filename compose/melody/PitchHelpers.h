#pragma once

#include "music/common/NumberHelpers.h"
#include "music/theory/ChordCode.h"
#include "music/theory/ScaleString.h"
#include "style/StyleData.h"

namespace zep {

// Small pitch arithmetic that the melody Parts share.

// The C at the middle of the part's range: 12 x ((lowest + highest) / 24).
int MiddleOctave(const PartParams& params);

// Whole octaves down while above highest, then up while below lowest.
int FoldByOctaves(int note, int lowest, int highest);

// The first pitch after start, moving by step (+1 or -1), whose weight reaches the minimum. A walk
// never goes further than an octave: when no pitch class qualifies, start comes back unchanged.
int WalkToWeight(const ScaleString& scale, int start, int step, int minimumWeight);
// The same, with start itself tested first.
int WalkFromToWeight(const ScaleString& scale, int start, int step, int minimumWeight);

// The note weights of a chord under the current style, through the active chord context.
ScaleString ScaleOf(const ChordCode& code);

} // namespace zep
