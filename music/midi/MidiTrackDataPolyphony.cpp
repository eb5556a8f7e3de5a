/*
 * Measures how many notes of a track sound at once and cuts notes where there are too many. Both
 * methods walk the on/off form with a NoteStateTable and count at the start of a tick, when the
 * events of the tick before have all been applied. A note that ends where another begins is
 * therefore not counted with it. MaxPolyphony takes the note form and works on a copy, while
 * LimitPolyphony needs the on/off form and changes the track.
 */
#include "music/common/Messages.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/NoteStateTable.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

namespace {

void Follow(NoteStateTable& sounding, const MidiEvent& event) {
    if (IsNoteOnEvent(event))
        sounding.Set(event.channel, event.note);
    else if (IsNoteOffEvent(event))
        sounding.Reset(event.channel, event.note);
}

// The note to end first: the highest channel, and in it the lowest note.
std::pair<int, int> NoteToCut(const NoteStateTable& sounding) {
    for (int channel = kNoteStateChannels - 1; channel >= 0; --channel) {
        for (int note = 0; note < kNoteStateNotes; ++note) {
            if (sounding.IsSet(channel, note))
                return {channel, note};
        }
    }
    // Reached only when nothing sounds. LimitPolyphony asks only while the count is above a limit
    // of at least 0, so it gets a real note.
    return {-1, -1};
}

bool IsNoteEventOf(const MidiEvent& event, int channel, int note) {
    return (event.type == kEventNoteOn || event.type == kEventNoteOff) && event.channel == channel &&
           event.note == note;
}

} // namespace

int MidiTrackData::MaxPolyphony() const {
    if (!RequireState(kTrackStateNotes))
        return 0;
    MidiTrackData onOff = CopyOf(*this);
    if (!onOff.NotesToOnOff())
        return 0;
    NoteStateTable sounding;
    int most = 0;
    for (int i = 0; i < onOff.EventCount(); ++i) {
        const MidiEvent& event = onOff.Event(i);
        // The count is taken before this event is applied. The last event is tested even with
        // delta 0, as no later tick would show what its tick holds.
        if (event.delta != 0 || i == onOff.EventCount() - 1)
            most = std::max(most, CountActiveNotes(sounding));
        Follow(sounding, event);
    }
    return most;
}

// Cuts notes until no more than maxNotes sound, with a negative limit taken as 0. With a limit of
// 2 and a chord of 60, 64 and 67 on one channel, 60 is cut; as it began in that same tick it
// disappears entirely. Returns 0 if there was no room for a note-off; no more cuts are made then,
// but the walk goes on to the end.
int MidiTrackData::LimitPolyphony(int maxNotes) {
    if (!RequireState(kTrackStateOnOff))
        return 0;
    maxNotes = std::max(maxNotes, 0);
    NoteStateTable sounding;
    bool ordered = false;
    bool full = false;
    for (int i = 0; i < EventCount(); ++i) {
        bool tickStart = events_[i].delta != 0 || i == EventCount() - 1;
        while (tickStart && !full && CountActiveNotes(sounding) > maxNotes) {
            if (!HasRoomFor(1)) {
                full = true;
                ShowMessage(kTrackLargeData);
                break;
            }
            auto [channel, note] = NoteToCut(sounding);
            // The note ends at the previous tick: a note-off just in front of this event.
            MidiEvent noteOff;
            noteOff.SetNoteOff(channel, note);
            int offAt = i;
            events_.insert(events_.begin() + offAt, std::move(noteOff));
            // The insertion pushed the current event back by one, so the index follows it.
            ++i;
            sounding.Reset(channel, note);
            // The note has its end now, so its old note-off, the next one for this channel and
            // pitch, is taken out.
            for (int k = i; k < EventCount(); ++k) {
                if (events_[k].type != kEventDeleted && IsNoteOffEvent(events_[k]) &&
                    IsNoteEventOf(events_[k], channel, note)) {
                    events_[k].type = kEventDeleted;
                    break;
                }
            }
            // A note that began in that same tick is dropped whole.
            for (int k = offAt - 1; k >= 0; --k) {
                MidiEvent& earlier = events_[k];
                if (earlier.type != kEventDeleted && IsNoteEventOf(earlier, channel, note)) {
                    if (IsNoteOnEvent(earlier)) {
                        earlier.type = kEventDeleted;
                        events_[offAt].type = kEventDeleted;
                    } else {
                        ShowMessage(kTrackError);
                    }
                    break;
                }
                // A delta other than 0 marks the first event of that tick, so the search stops
                // there.
                if (earlier.delta != 0)
                    break;
            }
            // The new note-off must stand in front of the note-ons of its tick. The first cut puts
            // the whole track in order; after that only the tick that was changed needs it.
            if (ordered) {
                OrderNoteOffsInTickOf(offAt);
            } else {
                OrderNoteOffsFirst();
                ordered = true;
            }
        }

        MidiEvent& event = events_[i];
        if (!NoteStateTable::InRange(event.channel, event.note))
            continue;
        // Keeps the flags and the track in step: a note-on for a note already sounding and a
        // note-off for a silent one are dropped.
        if (IsNoteOnEvent(event)) {
            if (sounding.IsSet(event.channel, event.note))
                event.type = kEventDeleted;
            else
                sounding.Set(event.channel, event.note);
        } else if (IsNoteOffEvent(event)) {
            if (sounding.IsSet(event.channel, event.note))
                sounding.Reset(event.channel, event.note);
            else
                event.type = kEventDeleted;
        }
    }
    // Until here dropped events were only marked, so that the indices in the loop stayed valid.
    Compact();
    OrderNoteOffsFirst();
    return full ? 0 : 1;
}

} // namespace zep
