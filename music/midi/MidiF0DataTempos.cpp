/*
 * Tidies the tempo events of a song, mainly around its first note. FirstNoteTickLastIndex gives
 * the border that EnsureTempo and DropEarlyTempos work up to: the one adds a default tempo when
 * none stands there, the other keeps only the last one found there. MoveTemposToFront does the
 * reordering for both EnsureTempo and MoveTemposToTickStart.
 */
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"

#include <algorithm>

namespace zep {

namespace {
// 100 beats per minute.
constexpr int kDefaultTempo = 600000;

bool IsTempo(const MidiEvent& event) {
    return IsMetaOf(event, kMetaTempo);
}

bool IsNoteStart(const MidiEvent& event) {
    return event.type == kEventNote || IsNoteOnEvent(event);
}
} // namespace

int MidiF0Data::FirstNoteTickLastIndex() const {
    if (!WarnUnlessNotes())
        return 0;
    const MidiTrackData& events = *track;
    int index = 0;
    while (index < events.EventCount() && !IsNoteStart(events.Event(index)))
        ++index;
    if (index == events.EventCount())
        return index;
    while (index + 1 < events.EventCount() && events.Event(index + 1).delta == 0)
        ++index;
    return index;
}

void MidiF0Data::EnsureTempo() {
    if (!WarnUnlessNotes())
        return;
    MidiTrackData& events = *track;
    // Without notes the index equals the event count, so no tempo is added, though the tempos
    // present are still moved to the front of their ticks.
    int last = FirstNoteTickLastIndex();
    if (last < events.EventCount()) {
        bool hasTempo = false;
        for (int i = 0; i <= last && !hasTempo; ++i)
            hasTempo = IsTempo(events.Event(i));
        // Put at the first note's own tick, also when that note opens its tick.
        if (!hasTempo) {
            MidiEvent tempo;
            tempo.SetTempo(kDefaultTempo);
            // `last` shares the tick of the first note, so its tick is the right one even when
            // several events follow that note there.
            events.InsertAtTick(events.TickOf(last), std::move(tempo), kInsertInFront);
        }
    }
    MoveTemposToFront();
}

void MidiF0Data::MoveTemposToTickStart() {
    if (!RequireState(kTrackStateNotes))
        return;
    MoveTemposToFront();
}

void MidiF0Data::MoveTemposToFront() {
    MidiTrackData& events = *track;
    events.MoveEventsToTickStart(kEventMeta, kMetaTempo);
    // The tempos of a tick now lead it in their order; the last of them is the one in force.
    for (int i = 0; i + 1 < events.EventCount(); ++i) {
        MidiEvent& event = events.Event(i);
        const MidiEvent& next = events.Event(i + 1);
        // Of tempos A, B and C on one tick, A and B are each followed by a tempo at delta 0 and
        // go, while C stays.
        if (IsTempo(event) && IsTempo(next) && next.delta == 0)
            event.type = kEventDeleted;
    }
    events.Compact();
}

void MidiF0Data::DropEarlyTempos() {
    if (!RequireState(kTrackStateNotes))
        return;
    MidiTrackData& events = *track;
    // A song without notes gives an index one past the end, which is brought back to the last
    // event. An empty track gives -1, and neither loop runs.
    int last = std::min(FirstNoteTickLastIndex(), events.EventCount() - 1);
    int kept = last;
    while (kept >= 0 && !IsTempo(events.Event(kept)))
        --kept;
    // Runs backwards so that a removal does not shift the events still to be looked at.
    for (int i = kept - 1; i >= 0; --i) {
        if (IsTempo(events.Event(i)))
            events.RemoveEvent(i);
    }
}

} // namespace zep
