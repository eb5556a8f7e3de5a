#pragma once

#include "music/theory/ChordCode.h"
#include "music/theory/ScaleString.h"

namespace zep {

// The note weights of the chord under the current style's scale: the chord's line of the NOTE text
// for custom chords and scale codes 1, 6 and 7 (the C-major weights when it has none), else the
// scale code's template. A scale code that names no scale shows message 13 and is repaired to 1.
void GetScaleString(const ChordCode& code, ScaleString& out);

} // namespace zep
