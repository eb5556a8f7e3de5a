#pragma once

#include "style/StyleData.h"

namespace zep {

// The narrowest range a melody-type part may have: narrower ones could never hold a melody.
inline constexpr int32_t kMinPartRange = 2;

// Makes the note ranges of the melody-type parts (melody, Obligato, Drums(Sub)) usable: within
// 12..127, lowest below highest and at least two semitones apart. A usable range is left alone.
void RepairPartRanges(StyleData& style);

} // namespace zep
