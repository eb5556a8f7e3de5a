#pragma once

#include "music/midi/MidiTrackData.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace zep::test {

// One event of a track as tests compare it: absolute tick instead of delta, and one column for
// the velocity of note events (16, 128, 144) or the value of any other event.
struct TrackRow {
    int64_t tick = 0;
    int type = 0;
    int channel = kNoChannel;
    int note = 0;
    int value = 0;
    int duration = 0;
    int subType = 0;

    bool operator==(const TrackRow&) const = default;
};

std::vector<TrackRow> TrackRows(const MidiTrackData& track);
std::vector<int> Deltas(const MidiTrackData& track);
// Only the rows of one event type.
std::vector<TrackRow> RowsOfType(const MidiTrackData& track, int type);
// A track holding the rows, in their order; ticks must not fall.
MidiTrackData MakeTrack(int state, const std::vector<TrackRow>& rows);
MidiEvent EventFromRow(const TrackRow& row);

TrackRow NoteRow(int64_t tick, int channel, int note, int velocity, int duration);
TrackRow OnRow(int64_t tick, int channel, int note, int velocity = 100);
TrackRow OffRow(int64_t tick, int channel, int note, int velocity = 0);
TrackRow ControlRow(int64_t tick, int channel, int controller, int value);
TrackRow ProgramRow(int64_t tick, int channel, int program);
TrackRow BendRow(int64_t tick, int channel, int msb);
TrackRow BendRow(int64_t tick, int channel, int msb, int lsb);
TrackRow MetaRow(int64_t tick, int metaType, int value = 0);
TrackRow SysExRow(int64_t tick, int kind = 0);
TrackRow EndRow(int64_t tick);

void PrintTo(const TrackRow& row, std::ostream* out);

} // namespace zep::test
