/*
 * Holds the composer state of the run and the section memory, from which a later chord can repeat
 * the rhythm and intervals of an earlier chord of equal length. Lengths and intervals lie in two
 * flat tables with a row of kMemoryNotes slots per chord, and a chord's note count decides how
 * much of its row can be read. SetChordLength has to come before the Remember calls for that
 * chord, because it sets the count back to 0.
 */
#include "compose/shared/ComposerState.h"

#include <algorithm>

namespace zep {

ComposerState ComposerRunState;

namespace {

size_t Slot(int chord, int note) {
    return static_cast<size_t>(chord) * kMemoryNotes + static_cast<size_t>(note);
}

bool Inside(int chord, int note) {
    return chord >= 0 && chord < kMemoryChords && note >= 0 && note < kMemoryNotes;
}

} // namespace

SectionMemory::SectionMemory()
    : lengths_(static_cast<size_t>(kMemoryChords) * kMemoryNotes),
      intervals_(static_cast<size_t>(kMemoryChords) * kMemoryNotes) {}

// The two big tables keep their old numbers: with the note counts at 0, Length and Interval return
// 0 without reading them.
void SectionMemory::Clear() {
    noteCounts_.fill(0);
    chordLengths_.fill(0);
    chordCount_ = 0;
}

void SectionMemory::Remember(int chord, int note, int32_t length, int32_t interval) {
    if (!Inside(chord, note))
        return;
    // Notes come in order, so every slot below the count was written by this section.
    lengths_[Slot(chord, note)] = length;
    intervals_[Slot(chord, note)] = interval;
    noteCounts_[static_cast<size_t>(chord)] = std::max(noteCounts_[static_cast<size_t>(chord)], note + 1);
}

void SectionMemory::SetChordLength(int chord, int32_t length) {
    if (chord < 0 || chord >= kMemoryChords)
        return;
    chordLengths_[static_cast<size_t>(chord)] = length;
    noteCounts_[static_cast<size_t>(chord)] = 0;
    chordCount_ = std::max(chordCount_, chord + 1);
}

int SectionMemory::EarlierChordOfLength(int chord, int32_t length) const {
    // Stops before the chord itself, whose own length may be set already. With lengths 384, 192,
    // 384, 192, asking for chord 3 and length 192 gives 1.
    int end = std::min(chord, chordCount_);
    for (int j = 0; j < end; ++j)
        if (chordLengths_[static_cast<size_t>(j)] == length)
            return j;
    return -1;
}

int32_t SectionMemory::Length(int chord, int note) const {
    if (!Inside(chord, note) || note >= noteCounts_[static_cast<size_t>(chord)])
        return 0;
    return lengths_[Slot(chord, note)];
}

int32_t SectionMemory::Interval(int chord, int note) const {
    if (!Inside(chord, note) || note >= noteCounts_[static_cast<size_t>(chord)])
        return 0;
    return intervals_[Slot(chord, note)];
}

} // namespace zep
