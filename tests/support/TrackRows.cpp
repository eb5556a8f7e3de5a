/*
 * Translates between tracks of delta-timed events and flat rows with absolute ticks. TrackRows
 * adds the deltas up and MakeTrack takes the differences again, with EventFromRow filling the
 * other fields. The row builders set the columns for one kind of event, following the same layout,
 * so that expected rows can be compared directly with those taken from a track.
 */
#include "support/TrackRows.h"

#include "music/midi/MetaTypes.h"

namespace zep::test {

namespace {
// Asked in both directions, by TrackRows and EventFromRow, so that the shared value column goes
// back to the field it came from.
bool CarriesVelocity(int type) {
    return type == kEventNote || type == kEventNoteOn || type == kEventNoteOff;
}
} // namespace

std::vector<TrackRow> TrackRows(const MidiTrackData& track) {
    std::vector<TrackRow> rows;
    int64_t tick = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        // Added before the row is made, since a delta counts from the event before: deltas 0, 10,
        // 5 give ticks 0, 10, 15.
        tick += event.delta;
        rows.push_back({tick, event.type, event.channel, event.note,
                        CarriesVelocity(event.type) ? event.velocity : event.value, event.duration,
                        event.subType});
    }
    return rows;
}

std::vector<TrackRow> RowsOfType(const MidiTrackData& track, int type) {
    std::vector<TrackRow> rows;
    for (const TrackRow& row : TrackRows(track))
        if (row.type == type)
            rows.push_back(row);
    return rows;
}

std::vector<int> Deltas(const MidiTrackData& track) {
    std::vector<int> deltas;
    for (int i = 0; i < track.EventCount(); ++i)
        deltas.push_back(track.Event(i).delta);
    return deltas;
}

// Leaves the delta unset, because it depends on the row before; MakeTrack fills it in.
MidiEvent EventFromRow(const TrackRow& row) {
    MidiEvent event;
    event.type = row.type;
    event.channel = row.channel;
    event.note = row.note;
    if (CarriesVelocity(row.type))
        event.velocity = row.value;
    else
        event.value = row.value;
    event.duration = row.duration;
    event.subType = row.subType;
    return event;
}

MidiTrackData MakeTrack(int state, const std::vector<TrackRow>& rows) {
    MidiTrackData track = MidiTrackData::WithState(state);
    int64_t previous = 0;
    for (const TrackRow& row : rows) {
        MidiEvent event = EventFromRow(row);
        // Rows at ticks 96, 96 and 120 give deltas 96, 0 and 24. The first counts from tick 0.
        event.delta = static_cast<int>(row.tick - previous);
        previous = row.tick;
        track.Append(std::move(event));
    }
    return track;
}

TrackRow NoteRow(int64_t tick, int channel, int note, int velocity, int duration) {
    return {tick, kEventNote, channel, note, velocity, duration, 0};
}

TrackRow OnRow(int64_t tick, int channel, int note, int velocity) {
    return {tick, kEventNoteOn, channel, note, velocity, 0, 0};
}

TrackRow OffRow(int64_t tick, int channel, int note, int velocity) {
    return {tick, kEventNoteOff, channel, note, velocity, 0, 0};
}

TrackRow ControlRow(int64_t tick, int channel, int controller, int value) {
    // The controller number travels in the subType column and the note column stays 0.
    return {tick, kEventControlChange, channel, 0, value, 0, controller};
}

TrackRow ProgramRow(int64_t tick, int channel, int program) {
    return {tick, kEventProgramChange, channel, 0, program, 0, 0};
}

TrackRow BendRow(int64_t tick, int channel, int msb) {
    return {tick, kEventPitchBend, channel, 0, msb, 0, 0};
}

// The low part of the bend sits in the note column; the shorter form leaves it at 0.
TrackRow BendRow(int64_t tick, int channel, int msb, int lsb) {
    return {tick, kEventPitchBend, channel, lsb, msb, 0, 0};
}

// Meta events belong to no channel, so TrackChannels passes over them; their type goes in the
// subType column.
TrackRow MetaRow(int64_t tick, int metaType, int value) {
    return {tick, kEventMeta, kNoChannel, 0, value, 0, metaType};
}

TrackRow SysExRow(int64_t tick, int kind) {
    return {tick, kEventSysEx, kNoChannel, 0, 0, 0, kind};
}

TrackRow EndRow(int64_t tick) {
    return MetaRow(tick, kMetaEndOfTrack);
}

// GoogleTest finds this by its name and argument type, so failed comparisons show the columns by
// name.
void PrintTo(const TrackRow& row, std::ostream* out) {
    *out << "{tick " << row.tick << ", type " << row.type << ", ch " << row.channel << ", note " << row.note
         << ", value " << row.value << ", dur " << row.duration << ", sub " << row.subType << "}";
}

} // namespace zep::test
