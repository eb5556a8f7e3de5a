#include "compose/shared/TrackEffects.h"

#include "music/common/Messages.h"
#include "music/midi/TrackMessages.h"

#include <array>

namespace zep {

namespace {

constexpr int kClashIntervals[] = {1, 2, 11, 13};

// The channel's events go to the front of their tick, in their order, so that a note of the other
// channel struck together with one of them is tested against it.
void MoveChannelToTickStart(MidiTrackData& track, int channel) {
    int front = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        if (i == 0 || track.Event(i).delta != 0)
            front = i;
        if (track.Event(i).channel != channel)
            continue;
        // Swapping keeps each position's delta, so every event stays in its tick.
        for (int j = i; j > front; --j)
            track.SwapEvents(j - 1, j);
        ++front;
    }
}

bool Clashes(int pitch, const std::array<bool, 128>& sounding) {
    for (int interval : kClashIntervals) {
        for (int other : {pitch - interval, pitch + interval})
            if (other >= 0 && other < 128 && sounding[static_cast<size_t>(other)])
                return true;
    }
    return false;
}

} // namespace

void RemoveClashes(MidiF0Data& song, int keepChannel, int yieldChannel) {
    if (song.state != kTrackStateNotes || !song.track) {
        ShowMessage(kTrackInternalError);
        return;
    }
    MidiTrackData& track = *song.track;
    MoveChannelToTickStart(track, keepChannel);
    if (!song.NotesToOnOff())
        return;
    std::array<bool, 128> sounding{};
    for (int i = 0; i < track.EventCount();) {
        const MidiEvent& event = track.Event(i);
        bool inRange = event.note >= 0 && event.note < 128;
        if (event.channel == keepChannel && inRange && IsNoteOnEvent(event)) {
            sounding[static_cast<size_t>(event.note)] = true;
        } else if (event.channel == keepChannel && inRange && IsNoteOffEvent(event)) {
            sounding[static_cast<size_t>(event.note)] = false;
        } else if (event.channel == yieldChannel && IsNoteOnEvent(event) && Clashes(event.note, sounding)) {
            // Its note-off finds no partner and goes when the notes are made again.
            track.RemoveEvent(i);
            continue;
        }
        ++i;
    }
    song.OnOffToNotes();
}

} // namespace zep
