#pragma once

#include "music/common/Messages.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

namespace zep {

// Runs the work on a track in on/off form: an on/off track as it is, a notes track through its
// on/off form and back. Any other form shows the format-1 track error and runs nothing. Returns 1
// when the work ran.
template <class Work> int InOnOffForm(MidiTrackData& track, Work work) {
    if (track.state == kTrackStateOnOff) {
        work(track);
        return 1;
    }
    if (track.state != kTrackStateNotes || !track.NotesToOnOff()) {
        ShowMessage(kF1TrackErrorText);
        return 0;
    }
    work(track);
    track.OnOffToNotes();
    return 1;
}

} // namespace zep
