/*
 * Cuts time out of a song or puts time into it, track by track, and can set a marker at tick 0
 * before the first chord. Events hold only the delta from the event before, so each walk that
 * needs a tick sums the deltas from the start. The walks that drop events mark them first and
 * compact the track once at the end, so that indexes hold during the loop.
 */
#include "editors/song/SongTimeEdits.h"

#include "editors/song/MidiF1ChordData.h"
#include "music/midi/MetaTypes.h"

namespace zep {

namespace {

void RemoveNotesStartingIn(MidiTrackData& track, int64_t from, int64_t to) {
    int64_t tick = 0;
    bool removed = false;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        tick += event.delta;
        if (event.type == kEventNote && tick >= from && tick < to) {
            event.type = kEventDeleted;
            removed = true;
        }
    }
    if (removed)
        track.Compact();
}

void DropStackedMarkers(MidiTrackData& track) {
    int64_t tick = 0;
    int lastMarker = -1;
    int64_t lastTick = -1;
    bool removed = false;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        tick += event.delta;
        if (event.type != kEventMeta || event.subType != kMetaMarker)
            continue;
        // With three markers on one tick, the second deletes the first and the third deletes the
        // second, so the last one survives.
        if (lastMarker >= 0 && lastTick == tick) {
            track.Event(lastMarker).type = kEventDeleted;
            removed = true;
        }
        lastMarker = i;
        lastTick = tick;
    }
    if (removed)
        track.Compact();
}

// End of Track stays the last event.
bool MovesWithTheSong(const MidiEvent& event) {
    return event.type == kEventNote ||
           (event.type == kEventMeta && (event.subType == kMetaMarker || event.subType == kMetaEndOfTrack));
}

// The events of tick 0 that stay go first, in their order; the rest of the track moves by the ticks.
void InsertAtTrackStart(MidiTrackData& track, int ticks) {
    int staying = 0;
    // The deltas here are all 0, so reordering changes no tick. Note, tempo, marker, program
    // becomes tempo, program, note, marker.
    for (int i = 0; i < track.EventCount() && track.Event(i).delta == 0; ++i)
        if (!MovesWithTheSong(track.Event(i)))
            track.MoveEvent(i, staying++);
    // Later deltas are relative, so raising this single one moves the whole rest of the track.
    if (staying < track.EventCount())
        track.Event(staying).delta = ToDelta(int64_t{track.Event(staying).delta} + ticks);
}

} // namespace

void InsertSongTime(MidiF1ChordData& song, int64_t tick, int ticks) {
    if (ticks <= 0)
        return;
    if (tick > 0) {
        song.InsertTime(tick, ticks);
        return;
    }
    for (int k = 0; k < song.trackCount; ++k)
        InsertAtTrackStart(*song.tracks[static_cast<size_t>(k)], ticks);
}

void DeleteSongTime(MidiF1ChordData& song, int64_t from, int64_t to) {
    if (to <= from)
        return;
    // Must run before DeleteTime, while the ticks still match from and to.
    for (int k = 0; k < song.trackCount; ++k)
        RemoveNotesStartingIn(*song.tracks[static_cast<size_t>(k)], from, to);
    song.DeleteTime(from, to);
    if (song.trackCount > 0)
        DropStackedMarkers(*song.tracks[0]);
}

int MarkSongStart(MidiF1ChordData& song) {
    if (song.chordCount < 1 || song.chordStart[0] <= 0)
        return 0;
    if (song.InsertMetaText(0, kMetaMarker, "N/C") != 1)
        return 0;
    // The chord list was built without the new marker, so it has to be built again.
    song.BuildChordList();
    return 1;
}

} // namespace zep
