/*
 * Reads the style's chord list record by record and deals the chords into sections of four, each
 * entered once in the section order. Everything from an earlier plan is cleared first, and
 * whatever was read before a stop is kept. Ten chords, for example, become sections of 4, 4 and 2.
 */
#include "compose/chords/ChordInputProgression.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Messages.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "style/StyleTable.h"

#include <span>

namespace zep {

namespace {

constexpr int kEditingInitError = 16;
constexpr int kChordsPerSection = 4;

// True when the two bytes at the position are the end mark of a chord list.
bool EndMarkAt(std::span<const uint8_t> list, size_t position) {
    return position + 2 <= list.size() && list[position] == 0 && list[position + 1] == 0;
}

} // namespace

int32_t TotalBeats = 0;

void PrepareChordInputProgression() {
    ComposeWorkspace& w = Workspace;
    ClearPartEventListArray(w.sectionChords);
    w.sectionCount = 0;
    w.sectionOrderCount = 0;
    w.finalChord = kDefaultChord;
    TotalBeats = 0;

    std::span<const uint8_t> list(CurrentStyle.chordList);
    for (int i = 0;; ++i) {
        ChordRecord record;
        // A failed read is a normal end if two zero bytes stand where the record would start; the
        // end mark may be shorter than a record.
        if (!ReadChordRecord(list, i, record)) {
            if (!EndMarkAt(list, static_cast<size_t>(i) * kChordRecordSize))
                ShowNumberedError(kEditingInitError);
            return;
        }
        if (record.Length() == 0)
            return;
        if (i % kChordsPerSection == 0) {
            // Once the sections are used up, the remaining chords are dropped without a message.
            if (w.sectionCount >= kMaxSections)
                return;
            ++w.sectionCount;
            w.AppendSectionOrder(w.sectionCount);
        }
        ChordTones chord(record);
        // Each chord is rounded down to whole beats by itself: two chords of 144 ticks count as 2
        // beats, not 3.
        TotalBeats += record.Length() / 96;
        w.sectionChords[static_cast<size_t>(w.sectionCount - 1)].AddChord(chord);
    }
}

} // namespace zep
