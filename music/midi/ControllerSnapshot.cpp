/*
 * Gathers the latest program, bend, controller, tempo and time signature values from events and
 * turns them back into events. ScanTo feeds a track's events to Apply one by one, and EmitEvents
 * writes out what is no longer -1. Scanning does not reset the fields, so a second ScanTo on the
 * same object builds on the state left by the first.
 */
#include "music/midi/ControllerSnapshot.h"

#include "music/common/Messages.h"
#include "music/common/NumberHelpers.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"

namespace zep {

namespace {
bool IsChannel(int channel) {
    return channel >= 0 && channel < 16;
}
} // namespace

// The arrays have no initialisers in the class, so they must be filled here before EmitEvents
// compares them with -1.
ControllerSnapshot::ControllerSnapshot() {
    program.fill(-1);
    for (auto& bend : pitchBend)
        bend.fill(-1);
    for (auto& controllers : control)
        controllers.fill(-1);
}

void ControllerSnapshot::Apply(const MidiEvent& event) {
    switch (event.type) {
    case kEventControlChange:
        // Both indexes are checked because an event's channel can be kNoChannel (255), far outside
        // the 16 by 128 table.
        if (IsChannel(event.channel) && event.subType >= 0 && event.subType < 128)
            control[event.channel][event.subType] = event.value;
        break;
    case kEventProgramChange:
        if (IsChannel(event.channel))
            program[event.channel] = event.value;
        break;
    case kEventPitchBend:
        if (IsChannel(event.channel))
            pitchBend[event.channel] = {event.value, event.note};
        break;
    case kEventMeta:
        if (event.subType == kMetaTempo)
            tempo = event.value;
        else if (event.subType == kMetaTimeSignature)
            timeSignature = event.value;
        break;
    default:
        break;
    }
}

int ControllerSnapshot::ScanTo(const MidiF0Data& song, int64_t tick, int64_t& outputTick) {
    outputTick = 0;
    if (!song.track)
        return 0;
    const MidiTrackData& track = *song.track;
    int64_t at = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        at += track.Event(i).delta;
        // Tested before applying, so an event exactly at the tick is left to the caller. With
        // events at ticks 0, 10 and 20 and tick 20, two are applied, the result is 2 and
        // outputTick is 10.
        if (at >= tick)
            return i;
        Apply(track.Event(i));
        outputTick = at;
    }
    return track.EventCount();
}

int ControllerSnapshot::EmitEvents(std::vector<MidiEvent>& out) const {
    size_t before = out.size();
    for (int channel = 0; channel < 16; ++channel) {
        if (program[channel] != -1) {
            MidiEvent event;
            event.type = kEventProgramChange;
            event.channel = channel;
            event.value = program[channel];
            out.push_back(std::move(event));
        }
        // Apply stores both halves of a bend together, so the MSB alone tells whether one was
        // seen.
        if (pitchBend[channel][0] != -1)
            out.push_back(MidiEvent::PitchBend(channel, pitchBend[channel][0], pitchBend[channel][1]));
        for (int controller = 0; controller < 128; ++controller) {
            if (control[channel][controller] != -1)
                out.push_back(MidiEvent::ControlChange(channel, controller, control[channel][controller]));
        }
    }
    if (tempo != -1) {
        MidiEvent event;
        event.SetTempo(tempo);
        out.push_back(std::move(event));
    }
    if (timeSignature != -1) {
        if (timeSignature == 0)
            ShowMessage("error!");
        MidiEvent event;
        event.type = kEventMeta;
        event.subType = kMetaTimeSignature;
        event.value = timeSignature;
        int length = 0;
        // First(4) makes the event hold four bytes to write into; the length that comes back
        // becomes its dataLength.
        MakeTimeSignatureData(timeSignature, event.data.First(4).first<4>(), length);
        event.dataLength = length;
        out.push_back(std::move(event));
    }
    return static_cast<int>(out.size() - before);
}

} // namespace zep
