#pragma once

#include "compose/shared/PartEventList.h"

namespace zep {

// The part of a Convert-mode tune taken from the source tune's lines (SourceMelodyList,
// SourceSubMelodyList) rather than from composed sections, written into the workspace's melody
// (the melody, the Obligato, Drums(Sub)) or second voice. The section lists are cleared; returns 0.
int AssembleSourcePart(int part, PartEventListArray& sections);

// Both fittings walk the source notes alongside the workspace's chord list in time, the chord under
// a note being the one its start falls in, and end when the notes or the chords run out. Lengths
// are those of the source; out is cleared first.

// The source line over the new chords: the first note sounding under each chord moves up to the
// chord's nearest root, third or fifth (not while Convert mode keeps the original melody); the
// other notes and the rests stay.
void FitSourceToChordTones(PartEventList& out, const PartEventList& source);

// A line against the source's contour: each note becomes a chord tone below its source note,
// within 24 semitones and at least 3 from it (modulo 12), reached by moving down where the source
// rose and up where it fell. Source notes of 12 or less and chords without a root give rests.
void FitContourToChordTones(PartEventList& out, const PartEventList& source);

} // namespace zep
