/*
 * Builds format-1 tracks from a file chunk, another track, a bare state or a list of events, and
 * tests or extends them. The static factories fill a default-constructed track, so each of them
 * re-arms the warn-once flag kept here. That flag is one per process, shared by the tracks of all
 * threads.
 */
#include "music/midi/MidiF1TrackData.h"
#include "music/midi/TrackMessages.h"

#include "music/common/Messages.h"
#include "music/midi/SysEx.h"

#include <algorithm>
#include <atomic>

namespace zep {

namespace {
std::atomic<bool> bendRangeWarned{false};

constexpr int kRhythmPartMessageLength = 12;
} // namespace

void ClearBendRangeWarning() {
    bendRangeWarned.store(false);
}

bool FirstBendRangeWarning() {
    // exchange sets the flag and returns its old value in one step, so of several threads asking
    // at once just one gets true.
    return !bendRangeWarned.exchange(true);
}

MidiF1TrackData::MidiF1TrackData() {
    ClearBendRangeWarning();
}

MidiF1TrackData MidiF1TrackData::FromMtrk(std::span<const uint8_t> image, int offset) {
    MidiF1TrackData track;
    track.Parse(image, offset);
    return track;
}

MidiF1TrackData MidiF1TrackData::FromTrack(const MidiTrackData& source) {
    MidiF1TrackData track;
    track.CopyNotesFrom(source);
    return track;
}

MidiF1TrackData MidiF1TrackData::NewWithState(int initialState) {
    MidiF1TrackData track;
    track.state = initialState;
    return track;
}

MidiF1TrackData MidiF1TrackData::FromEvents(std::vector<MidiEvent> events, int initialState) {
    MidiF1TrackData track = NewWithState(initialState);
    for (MidiEvent& event : events) {
        // A refused event ends the loop: the track keeps the events before it, and the rest are
        // dropped.
        if (track.Append(std::move(event)) < 0)
            break;
    }
    return track;
}

int MidiF1TrackData::IsMetaOnly() const {
    if (EventCount() == 0)
        return 1;
    // A lone event gives 0 even when it is a meta event.
    if (EventCount() == 1)
        return 0;
    for (int i = 0; i < EventCount(); ++i) {
        if (Event(i).type != kEventMeta)
            return 0;
    }
    return 1;
}

int MidiF1TrackData::InsertGsRhythmPart(int on, int channel) {
    MidiEvent event;
    event.type = kEventSysEx;
    event.subType = kSysExGsRhythmPart;
    event.channel = channel;
    event.value = on != 0 ? 1 : 0;
    event.data.Write(0, kGsRhythmPartTemplate);
    GsPartAddress(channel, event.data[7], kGsRhythmPartBase);
    event.data[9] = static_cast<uint8_t>(event.value);
    // Comes after the address and the on/off byte are in place, because the checksum depends on
    // them.
    GsChecksum(event.data.First(kRhythmPartMessageLength));
    event.dataLength = kRhythmPartMessageLength;
    return InsertEvent(0, kInsertInFront, std::move(event)) >= 0 ? 1 : 0;
}

void MidiF1TrackData::ShowError(int code) {
    ShowMessage(code == kThinToZeroVoices ? "０ボイスには間引けません。" : kF1TrackErrorText);
}

} // namespace zep
