/*
 * Trims a song to its loop by cutting behind the first stop marker and before the first start
 * marker. Both cuts work on the track in place: they find the marker, move it to the edge of its
 * tick, mark unwanted events as deleted and let Compact take them out. Marking instead of removing
 * keeps the indexes steady while a loop runs. The cut at the stop also has to end notes that would
 * sound past it.
 */
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/NoteStateTable.h"

namespace zep {

namespace {

int FirstIndexWhere(const MidiTrackData& track, bool (*pick)(const MidiEvent&)) {
    for (int i = 0; i < track.EventCount(); ++i) {
        if (pick(track.Event(i)))
            return i;
    }
    return -1;
}

// An event with delta 0 shares the tick of the one before it, so the walk goes back until an event
// has a delta of its own or the track begins.
int FirstOfTick(const MidiTrackData& track, int index) {
    while (index > 0 && track.Event(index).delta == 0)
        --index;
    return index;
}

int LastOfTick(const MidiTrackData& track, int index) {
    while (index + 1 < track.EventCount() && track.Event(index + 1).delta == 0)
        ++index;
    return index;
}

bool IsAnyNoteEvent(const MidiEvent& event) {
    return event.type == kEventNote || event.type == kEventNoteOn || event.type == kEventNoteOff;
}

void MakeEndOfTrack(MidiEvent& event) {
    // The delta is left alone, so the end stands on the marker's tick. The data is the meta
    // prefix, the End of Track type and a length of 0.
    event.type = kEventMeta;
    event.subType = kMetaEndOfTrack;
    event.ResizeData(kEventDataSize);
    event.data[0] = 0xFF;
    event.data[1] = 0x2F;
    event.data[2] = 0x00;
    event.dataLength = 3;
}

// Nothing may sound beyond the end: notes are shortened to it, notes starting on it dropped, and in
// on/off form the notes still sounding get their note-offs there, in front of the last event.
void EndNotesAt(MidiTrackData& track, int64_t endTick) {
    std::vector<int64_t> ticks = track.Ticks();
    NoteStateTable sounding;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        if (event.type == kEventNote) {
            // With the end at 120, a note of 50 ticks at tick 100 is cut to 20, while one at tick
            // 120 comes out at 0 and is dropped just below.
            if (ticks[i] + event.duration > endTick)
                event.duration = ToDelta(endTick - ticks[i]);
            if (event.duration <= 0)
                event.type = kEventDeleted;
        } else if (IsNoteOnEvent(event)) {
            if (ticks[i] >= endTick)
                event.type = kEventDeleted;
            else
                sounding.Set(event.channel, event.note);
        } else if (IsNoteOffEvent(event)) {
            sounding.Reset(event.channel, event.note);
        }
    }
    for (int channel = 0; channel < kNoteStateChannels && sounding.Count() > 0; ++channel) {
        for (int note = 0; note < kNoteStateNotes; ++note) {
            if (!sounding.IsSet(channel, note))
                continue;
            MidiEvent noteOff;
            noteOff.SetNoteOff(channel, note);
            track.InsertAtTick(-1, std::move(noteOff), kInsertBehind);
            sounding.Reset(channel, note);
        }
    }
}

} // namespace

int MidiF0Data::CutAtStop(int keepMarker) {
    if (!RequireTrackState(kTrackStateOnOff, kTrackStateNotes))
        return 0;
    MidiTrackData& events = *track;
    int stop = FirstIndexWhere(events, IsLoopStopMarker);
    if (stop >= 0) {
        // Read before the marker is moved and events are removed, after which `stop` no longer
        // points to it.
        int64_t stopTick = events.TickOf(stop);
        if (keepMarker != 1)
            MakeEndOfTrack(events.Event(stop));
        // Moved rather than exchanged, so that the rest of the tick keeps its playing order.
        int last = LastOfTick(events, stop);
        events.MoveEvent(stop, last);
        for (int i = last + 1; i < events.EventCount(); ++i)
            events.Event(i).type = kEventDeleted;
        // Compacted now so that the marker is the last event when EndNotesAt puts note-offs in
        // front of it, and again afterwards for the notes marked there.
        events.Compact();
        EndNotesAt(events, stopTick);
        events.Compact();
    }
    if (keepMarker == 1)
        events.AppendEndOfTrack();
    return stop >= 0 ? 1 : 0;
}

int MidiF0Data::CutAtStart(int testOnly) {
    if (!RequireTrackState(kTrackStateOnOff, kTrackStateNotes))
        return 0;
    MidiTrackData& events = *track;
    int start = FirstIndexWhere(events, IsLoopStartMarker);
    if (start < 0 || testOnly == 1)
        return start >= 0 ? 1 : 0;
    events.Event(start).type = kEventDeleted;
    int front = FirstOfTick(events, start);
    events.MoveEvent(start, front);
    // Settings from before the marker stay and gather at tick 0, so they still apply where the
    // song now begins; only the notes among them go. Events on the marker's own tick stand behind
    // `front` after the move, so a note struck there is kept and opens the song.
    for (int i = 0; i <= front; ++i) {
        MidiEvent& event = events.Event(i);
        event.delta = 0;
        if (IsAnyNoteEvent(event))
            event.type = kEventDeleted;
    }
    events.Compact();
    return 1;
}

} // namespace zep
