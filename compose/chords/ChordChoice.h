#pragma once

#include "compose/chords/KnowledgeText.h"
#include "music/theory/ChordCode.h"

#include <vector>

namespace zep {

// The next chord after the current one, drawn from the transitions of the text by their weights
// (1 + rate / the rate divisor, 1..9) against a level set by the chord style. finalChord when the
// text has no transition from the chord or 4,000 tries accept none.
ChordCode PickTransition(const ChordCode& current, const KnowledgeText& text);

// The count chords of a cadence of the text that holds exactly that many, preferring one that does
// not start on the previous chord; count finalChords when 4,000 tries find none.
std::vector<ChordCode> PickCadence(const ChordCode& previous, int count, const KnowledgeText& text);

// Any chord: one of the 12 roots, major or minor, now and then diminished, with a major or minor
// seventh.
ChordCode RandomChordCode();

// A major chord a fourth, sixth, fifth or minor third above the current root.
ChordCode NextSubDominantChord(const ChordCode& current);

} // namespace zep
