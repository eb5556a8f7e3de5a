#pragma once

#include "music/MidiTrackData.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zep {

// A track of a format-1 song. Every constructor clears the warn-once flag of the pitch-bend range
// reader, so that its warning appears once per song read.
class MidiF1TrackData : public MidiTrackData {
public:
    MidiF1TrackData();
    // The chunk at the offset of the image.
    static MidiF1TrackData FromMtrk(std::span<const uint8_t> image, int offset);
    // A copy of a track in notes form.
    static MidiF1TrackData FromTrack(const MidiTrackData& track);
    static MidiF1TrackData NewWithState(int state);
    // A track of the events, in their order.
    static MidiF1TrackData FromEvents(std::vector<MidiEvent> events, int state);

    // 1 for an empty track or one of several events that are all meta events.
    int IsMetaOnly() const;
    // A GS use-for-rhythm-part message for the channel as the first event.
    int InsertGsRhythmPart(int on, int channel);
    static void ShowError(int code);
};

void ClearBendRangeWarning();
// True the first time it is asked since the last clear.
bool FirstBendRangeWarning();

} // namespace zep
