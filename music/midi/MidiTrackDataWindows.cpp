/*
 * Rearranges the notes of a track inside time windows by rewriting event deltas; the events keep
 * their order. PlaceNotes walks the track and picks a placing rule by the number of notes in the
 * window. The rule lists those notes, works out target offsets and has the notes moved one after
 * another. Time is stored only as deltas, so a move changes the deltas around the note, and
 * absolute ticks have to be worked out afresh afterwards. The calls for a single window use the
 * same rules, with a walk from the track's first event.
 */
#include "music/common/Messages.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

// Where a walk over the events begins: the first index and the tick of the event before it.
struct MidiTrackData::WalkStart {
    int index = 0;
    int64_t tickBefore = 0;
};

// The range is half open: a note at `from` is in, one at `to` is not. The walk stops at the first
// event at or past `to`, which relies on deltas not being negative. Moves leave every event at its
// index, so the list stays valid while its notes are being moved.
std::vector<int> MidiTrackData::NotesInRange(WalkStart start, int64_t from, int64_t to) const {
    std::vector<int> notes;
    int64_t tick = start.tickBefore;
    for (int i = start.index; i < EventCount(); ++i) {
        tick += events_[i].delta;
        if (tick >= to)
            break;
        if (tick >= from && events_[i].type == kEventNote)
            notes.push_back(i);
    }
    return notes;
}

// Adds the deltas up to and including the event's own. An index before start.index gives just
// tickBefore.
int64_t MidiTrackData::TickFrom(WalkStart start, int index) const {
    int64_t tick = start.tickBefore;
    for (int i = start.index; i <= index && i < EventCount(); ++i)
        tick += events_[i].delta;
    return tick;
}

int MidiTrackData::CountNotesInRange(int64_t from, int64_t to) const {
    if (state != kTrackStateNotes) {
        ShowMessage(kTrackError);
        return 0;
    }
    return static_cast<int>(NotesInRange({}, from, to).size());
}

// A note at or after `from` ends the walk, but so does any event at or past `to`. With no note in
// the range the result is that event's tick, or the track's last tick, so the result alone does
// not tell that a note was found.
int64_t MidiTrackData::FirstNoteTickInRange(int64_t from, int64_t to) const {
    int64_t tick = 0;
    for (const auto& event : events_) {
        tick += event.delta;
        if ((event.type == kEventNote && tick >= from) || tick >= to)
            return tick;
    }
    return tick;
}

// Gives 0 when the range holds no note, the same as for a note at tick 0.
int64_t MidiTrackData::LastNoteTickInRange(int64_t from, int64_t to) const {
    int64_t tick = 0;
    int64_t last = 0;
    for (const auto& event : events_) {
        tick += event.delta;
        if (event.type == kEventNote && tick >= from && tick < to)
            last = tick;
    }
    return last;
}

// `offset` is where the note stands in its window and `target` where it goes; only their
// difference counts. Returns the note's new tick, or the given one when nothing moves.
int64_t MidiTrackData::MoveNoteInWindow(int index, int64_t tick, int offset, int target) {
    if (index < 0 || index >= EventCount() || target == offset)
        return tick;
    if (target > offset) {
        int64_t shift = int64_t{target} - offset;
        events_[index].delta = ToDelta(events_[index].delta + shift);
        // What the note's delta gained is taken from the events behind it, so that later ones keep
        // their ticks. With a shift of 30 and following deltas of 10 and 50, these become 0 and
        // 30: the first event is pushed to the note's new tick, the second stays where it was.
        int64_t left = shift;
        for (int k = index + 1; k < EventCount() && left > 0; ++k) {
            MidiEvent& next = events_[k];
            if (next.delta < left) {
                left -= next.delta;
                next.delta = 0;
            } else {
                next.delta = ToDelta(next.delta - left);
                left = 0;
            }
        }
        return tick + shift;
    }
    // Earlier: the events the note passes on its way back come along to its new tick.
    int64_t shift = int64_t{offset} - target;
    // The time comes out of the note's own delta first, then out of those before it. With a shift
    // of 25, a note delta of 20 and a delta of 10 before it, these become 0 and 5.
    int64_t left = shift;
    for (int k = index; k >= 0 && left > 0; --k) {
        MidiEvent& event = events_[k];
        if (event.delta >= left) {
            event.delta = ToDelta(event.delta - left);
            left = 0;
        } else {
            left -= event.delta;
            event.delta = 0;
        }
    }
    // Less than the shift only when the track's start is reached. The next event gets back exactly
    // what was taken, so it and those after it keep their ticks.
    int64_t moved = shift - left;
    if (index + 1 < EventCount())
        events_[index + 1].delta = ToDelta(events_[index + 1].delta + moved);
    return tick - moved;
}

// Pairs notes and targets in order and stops when either runs out. The targets have to rise, or a
// note moved earlier would drag along one that is already placed.
void MidiTrackData::MoveNotesTo(WalkStart start, int64_t from, const std::vector<int>& notes,
                                std::initializer_list<int64_t> targets) {
    size_t k = 0;
    for (int64_t target : targets) {
        if (k >= notes.size())
            return;
        // Worked out for each note in turn, because a move before it may have pushed this one
        // along.
        int64_t tick = TickFrom(start, notes[k]);
        MoveNoteInWindow(notes[k], tick, static_cast<int>(tick - from), static_cast<int>(target));
        ++k;
    }
}

void MidiTrackData::PlaceOne(WalkStart start, int64_t from, int64_t to, int window) {
    std::vector<int> notes = NotesInRange(start, from, to);
    if (notes.empty())
        return;
    int64_t offset = TickFrom(start, notes.front()) - from;
    // With a window of 120, a note at offset 59 goes to 0 and one at 60 goes to 80.
    MoveNotesTo(start, from, notes, {offset < window / 2 ? 0 : 2 * (window / 3)});
}

void MidiTrackData::PlaceTwo(WalkStart start, int64_t from, int64_t to, int window) {
    std::vector<int> notes = NotesInRange(start, from, to);
    if (notes.empty())
        return;
    // With a window of 120, offsets 10 and 70 go to 0 and 80, offsets 60 and 100 to 40 and 80, and
    // offsets 10 and 50 to 0 and 40.
    bool firstEarly = TickFrom(start, notes.front()) - from < window / 2;
    bool lastEarly = TickFrom(start, notes.back()) - from < window / 2;
    int third = window / 3;
    if (firstEarly && !lastEarly)
        MoveNotesTo(start, from, notes, {0, 2 * third});
    else if (!firstEarly && !lastEarly)
        MoveNotesTo(start, from, notes, {third, 2 * third});
    else
        MoveNotesTo(start, from, notes, {0, third});
}

void MidiTrackData::PlaceThree(WalkStart start, int64_t from, int64_t to, int window) {
    int third = window / 3;
    MoveNotesTo(start, from, NotesInRange(start, from, to), {0, third, 2 * third});
}

void MidiTrackData::PlaceEvenly(WalkStart start, int64_t from, int64_t to, int window, int count) {
    int groups = (count - 1) / 3 + 1;
    // The test on groups keeps the division below from a zero divisor: a count of -3 gives -4 / 3
    // + 1 = 0.
    if (count > 64 || groups <= 0) {
        ShowMessage(kTrackError);
        return;
    }
    std::vector<int> notes = NotesInRange(start, from, to);
    int64_t step = window / groups;
    for (int k = 0; k < count && k < static_cast<int>(notes.size()); ++k) {
        int64_t tick = TickFrom(start, notes[k]);
        MoveNoteInWindow(notes[k], tick, static_cast<int>(tick - from), static_cast<int>(k * step));
    }
}

void MidiTrackData::PlaceOneNote(int64_t from, int64_t to, int window) {
    if (window > 0)
        PlaceOne({}, from, to, window);
}

void MidiTrackData::PlaceTwoNotes(int64_t from, int64_t to, int window) {
    if (window > 0)
        PlaceTwo({}, from, to, window);
}

void MidiTrackData::PlaceThreeNotes(int64_t from, int64_t to, int window) {
    if (window > 0)
        PlaceThree({}, from, to, window);
}

void MidiTrackData::PlaceNotesEvenly(int64_t from, int64_t to, int window, int count) {
    if (window > 0)
        PlaceEvenly({}, from, to, window, count);
}

void MidiTrackData::PlaceNotesInWindows(int window) {
    PlaceNotes(window, false);
}

void MidiTrackData::PlaceNotesInWindowsSimple(int window) {
    PlaceNotes(window, true);
}

// With `simple` set, three or more notes go by the two-note rule as well.
void MidiTrackData::PlaceNotes(int window, bool simple) {
    if (window <= 0 || state != kTrackStateNotes) {
        ShowMessage(kTrackError);
        return;
    }
    // One window before the track, so that the first event, at tick 0 or later, opens the window
    // at 0.
    int64_t windowStart = -window;
    int64_t tick = 0;
    // The first event at or after the window's start; nothing before it moves any more.
    WalkStart start;
    for (int i = 0; i < EventCount(); ++i) {
        tick += events_[i].delta;
        if (tick < windowStart + window)
            continue;
        // One window further per event, even when the event lies several windows on.
        windowStart += window;
        // Windows only move forward, so the deltas of events before this one are summed once and
        // later walks skip them.
        while (start.index < i && start.tickBefore + events_[start.index].delta < windowStart)
            start.tickBefore += events_[start.index++].delta;
        int64_t windowEnd = windowStart + window;
        int count = static_cast<int>(NotesInRange(start, windowStart, windowEnd).size());
        if (count == 1)
            PlaceOne(start, windowStart, windowEnd, window);
        else if (count == 2 || (simple && count > 2))
            PlaceTwo(start, windowStart, windowEnd, window);
        else if (count == 3)
            PlaceThree(start, windowStart, windowEnd, window);
        else if (count > 3)
            PlaceEvenly(start, windowStart, windowEnd, window, count);
        // Placing may have moved event i, so the running tick is taken again from the changed
        // deltas.
        tick = TickFrom(start, i);
    }
}

} // namespace zep
