#pragma once

#include "style/StyleData.h"

namespace zep {

// Crosses the current style with the partner: about a hundred settings are each taken from the
// partner on an even draw, in a fixed order, and the result is named "Mixed Style". The knowledge
// files are then chosen for the mixed key, meter and chord style.
void MixStyles(StyleData partner);

// The number of draws one mix makes.
inline constexpr int kMixDraws = 107;

} // namespace zep
