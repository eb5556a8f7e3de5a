#pragma once

#include "compose/shared/PartEventList.h"
#include "music/theory/ScaleString.h"

namespace zep {

// The closing figures after the tune's last chord, under the closing chord's scale. Every note is
// brought into the part's range before it is added.

// The closing chord of two bars, then the part's ending from the last note.
void AddMelodyEnding(int part, PartEventList& out, int last);

// The last note, or, when it cannot be played (outside 24..127), the tonic an octave under the
// middle of the range.
int EndingStartNote(int last, int part);

// The tonic in the note's octave, 192 ticks.
void EndOnTonic(int part, PartEventList& out, int note);
// Down the scale to a strong tone, then up a fourth onto the next one, 192 ticks.
void EndOnScaleWalk(int part, PartEventList& out, int note, const ScaleString& scale);
// A fanfare of 576 ticks: onto a strong tone, the C, three leading-tone pairs (a rest and the third
// in minor), then the leading tone and the tonic.
void EndWithFanfare(int part, PartEventList& out, int note, const ScaleString& scale);
// Sixteen wandering steps over the strong tones, then the tonic up to 576 ticks.
void EndWandering(int part, PartEventList& out, int note, const ScaleString& scale);

} // namespace zep
