#pragma once

#include "compose/shared/ComposerState.h"

namespace zep {

// Prepared rhythms of one chord, each named after the chord length it fills. A pattern writes the
// start of the buffer; entries behind it keep what they held, and the caller's clamp ends the
// chord before they are read.
void RhythmFor48(LengthBuffer& out);
void RhythmFor96(LengthBuffer& out);
void RhythmFor144(LengthBuffer& out);
void RhythmFor192(LengthBuffer& out);
void RhythmFor240(LengthBuffer& out);
void RhythmFor288(LengthBuffer& out);
void RhythmFor336(LengthBuffer& out);
void RhythmFor384(LengthBuffer& out);
void RhythmFor432(LengthBuffer& out);
void RhythmFor720(LengthBuffer& out);
void RhythmFor768(LengthBuffer& out);
// The all-triplet forms of a bar and of two bars.
void TripletRhythmFor384(LengthBuffer& out);
void TripletRhythmFor768(LengthBuffer& out);

// The first n entries (at most the buffer) set to the value.
void FillLengths(LengthBuffer& out, int n, int32_t value);

} // namespace zep
