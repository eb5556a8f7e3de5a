/*
 * Thins out pitch bends in two passes over an on/off track. The first marks bends that lie between
 * their neighbours in value while no note sounds, the second marks repeats of the bend before.
 * Events are deleted only after both passes, so that the indices and values they compare stay as
 * they were.
 */
#include "music/midi/PitchBendThinning.h"

#include "music/midi/MidiTrackData.h"
#include "music/midi/NoteStateTable.h"
#include "music/midi/OnOffForm.h"

#include <vector>

namespace zep {

namespace {

// Holds for rising and falling values alike, with both ends included.
bool Between(int low, int middle, int high) {
    return (low <= middle && middle <= high) || (low >= middle && middle >= high);
}

void ThinOnOff(MidiTrackData& track) {
    // Marks first, so that a bend dropped by the first pass still counts as the one before in the
    // second.
    std::vector<bool> drop(static_cast<size_t>(track.EventCount()), false);
    NoteStateTable sounding;
    // A note that began and ended between two bends leaves the count at 0, yet the earlier bend
    // was heard; this flag keeps that bend.
    bool noteOnSince = false;
    int later = -1;
    int earlier = -1;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (IsNoteOnEvent(event)) {
            sounding.Set(event.channel, event.note);
            noteOnSince = true;
        } else if (IsNoteOffEvent(event)) {
            sounding.Reset(event.channel, event.note);
        } else if (event.type == kEventPitchBend) {
            if (!noteOnSince && sounding.Count() == 0 && later >= 0 && earlier >= 0 &&
                Between(track.Event(earlier).PitchBendValue(), track.Event(later).PitchBendValue(),
                        event.PitchBendValue())) {
                // Both positions are forgotten, so the next drop needs three new bends: of six
                // rising bends in silence, the second and the fifth go.
                drop[static_cast<size_t>(later)] = true;
                later = -1;
                earlier = -1;
            } else {
                earlier = later;
                later = i;
            }
            noteOnSince = false;
        }
    }
    int previous = -1;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (event.type != kEventPitchBend)
            continue;
        if (previous >= 0 && track.Event(previous).note == event.note &&
            track.Event(previous).value == event.value)
            drop[static_cast<size_t>(i)] = true;
        previous = i;
    }
    for (int i = 0; i < track.EventCount(); ++i)
        if (drop[static_cast<size_t>(i)])
            track.Event(i).type = kEventDeleted;
    track.Compact();
}

} // namespace

int ThinPitchBends(MidiTrackData& track) {
    return InOnOffForm(track, ThinOnOff);
}

} // namespace zep
