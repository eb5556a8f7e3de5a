/*
 * Stores the events of melodies, section chords and bar lists, and changes their key in place.
 * Events enter by two routes with the same capacity: notes and bar markers announce that the list
 * is filling up, while chords and copies are dropped silently once it is full. Copying between
 * lists goes through the silent route and leaves the marker letters behind. The transposing
 * methods read the current style, so it must be set before they are called.
 */
#include "compose/shared/PartEventList.h"

#include "compose/shared/RootLetters.h"
#include "music/common/Messages.h"
#include "music/theory/ChordTones.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kListFullMessage = 1055;
constexpr int kHighestPlayableNote = 126;

} // namespace

void PartEventList::Clear() {
    events_.clear();
}

// A count that is negative or not below the current one changes nothing, so a count saved before
// an attempt can be passed back even if the attempt added no events.
void PartEventList::Truncate(int32_t count) {
    if (count >= 0 && count < Count())
        events_.resize(static_cast<size_t>(count));
}

int32_t PartEventList::AddCounted(const PartEvent& event) {
    if (Count() >= kPartEventListCapacity)
        return kPartEventListCapacity;
    // Shown while the last free place is being taken, so a full list does not repeat it. The
    // returned 16384 does not tell whether this event was added.
    if (Count() == kPartEventListCapacity - 1)
        ShowNumberedError(kListFullMessage);
    events_.push_back(event);
    return Count();
}

int32_t PartEventList::AddUnchecked(const PartEvent& event) {
    if (Count() < kPartEventListCapacity)
        events_.push_back(event);
    return Count();
}

int32_t PartEventList::AddNote(int32_t length, int32_t note) {
    PartEvent event;
    event.length = length;
    event.note = note;
    event.kind = kPartEventNote;
    return AddCounted(event);
}

int32_t PartEventList::AddBarMarker(int32_t length, std::string_view marker) {
    PartEvent event;
    event.length = length;
    event.kind = kPartEventBar;
    // Letters beyond four are cut, and missing ones stay NUL. Four letters leave no terminator, so
    // the marker has to be read by its fixed size.
    std::copy_n(marker.begin(), std::min<size_t>(marker.size(), 4), event.marker);
    return AddCounted(event);
}

int32_t PartEventList::AddChord(const ChordTones& chord) {
    PartEvent event;
    event.length = chord.length;
    event.kind = kPartEventChord;
    event.chordCode = chord.code;
    event.bassDigits[0] = chord.bassInterval[0];
    event.bassDigits[1] = chord.bassInterval[1];
    return AddUnchecked(event);
}

int32_t PartEventList::AddCopy(const PartEvent& source) {
    PartEvent event;
    event.length = source.length;
    event.note = source.note;
    event.kind = source.kind;
    event.chordCode = source.chordCode;
    event.bassDigits[0] = source.bassDigits[0];
    event.bassDigits[1] = source.bassDigits[1];
    return AddUnchecked(event);
}

void PartEventList::Append(const PartEventList& other) {
    // Counted first, so that appending a list to itself doubles it once.
    int32_t count = other.Count();
    for (int32_t i = 0; i < count; ++i)
        AddCopy(PartEvent(other[i]));
}

void PartEventList::CopyFrom(const PartEventList& other) {
    // Clear would empty the source before it could be read. Wiping the markers alone gives what a
    // copy from another list would give.
    if (&other == this) {
        for (PartEvent& event : events_)
            std::fill_n(event.marker, 4, '\0');
        return;
    }
    Clear();
    Append(other);
}

// Rests, bar markers and lengths stay as they are. A chord changes only its root letter, because
// its bass digits count from the root and remain right in the new key.
void PartEventList::TransposeUp(int32_t from) {
    if (CurrentStyle.enableTranspose != 1)
        return;
    int highest = CurrentStyle.partParams[kPartMelody].highestNote;
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < events_.size(); ++i) {
        PartEvent& event = events_[i];
        if (event.kind == kPartEventNote && event.note != 0) {
            // Going past 126 drops the note an octave: 126 becomes 115. The range check follows:
            // with a highest note of 60, 72 rises to 73, exceeds 72 and ends as 61.
            event.note = event.note + 1 > kHighestPlayableNote ? event.note - 11 : event.note + 1;
            if (event.note > highest + 12)
                event.note -= 12;
        } else if (event.kind == kPartEventChord) {
            event.chordCode.letters[0] = RootLetterSemitoneUp(event.chordCode.Root());
        }
    }
}

void PartEventList::TransposeDown(int32_t from) {
    if (CurrentStyle.enableTranspose != 1)
        return;
    int lowest = CurrentStyle.partParams[kPartMelody].lowestNote;
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < events_.size(); ++i) {
        PartEvent& event = events_[i];
        if (event.kind == kPartEventNote && event.note != 0) {
            event.note -= 1;
            // With a lowest note of 60, 48 falls to 47, is below 48 and ends as 59.
            if (event.note < lowest - 12)
                event.note += 12;
        } else if (event.kind == kPartEventChord) {
            event.chordCode.letters[0] = RootLetterSemitoneDown(event.chordCode.Root());
        }
    }
}

void ClearPartEventListArray(PartEventListArray& lists) {
    for (PartEventList& list : lists)
        list.Clear();
}

} // namespace zep
