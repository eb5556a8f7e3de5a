#pragma once

#include "compose/shared/ComposeWorkspace.h"
#include "music/theory/ChordCode.h"

namespace zep {

// Plans the tune's sections and fills their chords: ordinary sections from the time charts and the
// transitions, the last one as a cadence.
void MakeChordProgression();

// The number of sections (at most 200) and the order in which they are played (at most 1,024
// entries).
void MakeSectionPlan();
// Chords of every section but the last.
void MakeSectionChordLists();
// One section from finalChord on: lengths from the time chart (or by rule), chords by the style's
// chord style and method.
void MakeSectionChords(PartEventList& list, ChordLengths& lengths);
// The last section: a cadence after the previous chord on the lengths of the final time chart.
void MakeFinalSection(PartEventList& list, const ChordCode& previous, ChordLengths& lengths);

// r = RandomBetween(1, high + 2): r itself up to high, else the favoured value.
int RandomFavouring(int favoured, int high);

// The code of the list's last event, "CMPS" when it is empty.
ChordCode LastChordOfList(const PartEventList& list);

} // namespace zep
