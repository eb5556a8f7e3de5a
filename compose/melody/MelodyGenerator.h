#pragma once

#include "compose/shared/ComposerState.h"
#include "compose/shared/PartEventList.h"
#include "music/theory/ChordRecord.h"

namespace zep {

// A section whose melody keeps leaving the part's range is made again; the last attempt allowed
// turns such notes into rests instead, so that composing always ends.
inline constexpr int kMaxSectionAttempts = 10000;
inline constexpr int kLoopNoticeEvery = 1000;

// The melody of every section of the progression into the workspace's sectionParts. 1 when done,
// 0 when the user's stop request ended it (the batch run is then stopped too).
int ComposeSectionMelodies(ComposerState& state, int part);

// The melody of one section: its chord events, each followed by the notes under it, appended to out.
// 1 done; 0 when a note left the part's range (the caller truncates out and tries again). With
// lastAttempt such a note becomes a rest and the section is always done.
int GenerateSectionMelody(ComposerState& state, int section, int part, const PartEventList& chords,
                          PartEventList& out, bool lastAttempt = false);

// The part in playing order from the section lists, noting where the key changes begin; the
// section lists are cleared. Returns the last note copied (0 when there is none). In Convert mode
// the source tune's lines stand in for the sections.
int AssemblePart(int part, PartEventListArray& sections, PartEventList& out);

// Composing the melody of a tune over its progression: the sections, the second voice when the
// melody part asks for one, the assembled melody and second voice, and their endings. 0 when
// stopped.
int ComposeMelodyParts(ComposerState& state);

// A sounding note brought into the part's range: by octaves for a range wider than 19 semitones,
// else by small random steps.
void FoldIntoRange(int part, int& note);
// 1 when the note lies in the part's range; a note that can never sound (below 12 or above 127)
// becomes a rest and passes.
int InPartRange(int& note, int part);
// The note, or a rest as the part's rest rate draws it.
int ApplyRestRate(int note, int part);

// Messages 4 and 5 for a chord that does not fill whole bars of 3/4 or 7/8.
void CheckChordLength(int length);
int BarTicks();
// 12 (the C above) in a major key, 9 in a minor key.
int TonicPitchClass();
// 1 when the note's pitch class is the root, third or fifth of the chord; 0 in Convert mode and for
// a record naming no chord.
int IsChordTone(int note, const ChordRecord& record);

} // namespace zep
