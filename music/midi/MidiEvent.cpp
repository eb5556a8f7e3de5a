/*
 * Builds and fills MIDI events, and turns events of the mobile song model into them. The factories
 * start from a default event and hand it to the Set methods, which change only the fields their
 * kind uses, so a reused event keeps its other values. FromMobileEvent takes the delta, picks the
 * channel and passes meta events on to FromMobileMeta, which chooses the MIDI event by subType.
 */
#include "music/midi/MidiEvent.h"

#include "music/common/Messages.h"
#include "music/common/TextHelpers.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MobileMetaCode.h"

#include <algorithm>
#include <string>

namespace zep {

namespace {
const char kMidiEventError[] = "MidiEventでエラーが発生しました。";

// Only the type changes, so a delta set before stays in the event and its time is not lost.
void MakeDeleted(MidiEvent& event) {
    event.type = kEventDeleted;
}
} // namespace

MidiEvent MidiEvent::WithDelta(int delta) {
    MidiEvent event;
    event.delta = delta;
    return event;
}

MidiEvent MidiEvent::CopyOf(const MidiEvent& source) {
    MidiEvent event;
    event.CopyFrom(source);
    return event;
}

MidiEvent MidiEvent::ControlChange(int channelNumber, int controller, int controlValue, int delta) {
    MidiEvent event = WithDelta(delta);
    event.SetControlChange(channelNumber, controller, controlValue);
    return event;
}

MidiEvent MidiEvent::PitchBend(int channelNumber, int msb, int lsb, int delta) {
    MidiEvent event = WithDelta(delta);
    event.SetPitchBend(channelNumber, msb, lsb);
    return event;
}

// The channel is declared in this class, so the base copy cannot cover it.
void MidiEvent::CopyFrom(const MidiEvent& source) {
    MusicEvent::CopyFrom(source);
    channel = source.channel;
}

void MidiEvent::SetControlChange(int channelNumber, int controller, int controlValue) {
    type = kEventControlChange;
    channel = channelNumber;
    subType = controller;
    value = controlValue;
}

void MidiEvent::SetNoteOff(int channelNumber, int noteNumber) {
    type = kEventNoteOff;
    channel = channelNumber;
    note = noteNumber;
}

// The halves go where PitchBendValue reads them: msb 64 and lsb 0 give 0 + 64 * 128 = 8192, the
// centre.
void MidiEvent::SetPitchBend(int channelNumber, int msb, int lsb) {
    type = kEventPitchBend;
    channel = channelNumber;
    note = lsb;
    value = msb;
}

void MidiEvent::SetTempo(int microsecondsPerQuarter) {
    type = kEventMeta;
    subType = 81;
    channel = kNoChannel;
    value = microsecondsPerQuarter;
    // The tempo bytes go behind the data already counted by dataLength, so a caller that reuses an
    // event must set dataLength to 0 first. The clamp keeps the offset inside the buffer.
    int at = std::clamp(dataLength, 0, static_cast<int>(data.size()));
    // High byte first: 500000 is 0x07A120 and is stored as 07, A1, 20. Three bytes hold at most
    // kLargestTempo; higher bits are dropped here, while value keeps the full number.
    const uint8_t bytes[] = {static_cast<uint8_t>(microsecondsPerQuarter >> 16),
                             static_cast<uint8_t>(microsecondsPerQuarter >> 8),
                             static_cast<uint8_t>(microsecondsPerQuarter)};
    data.Write(static_cast<size_t>(at), bytes);
    dataLength = at + 3;
}

// As the data bytes are left out, two markers with different texts of the same length count as
// equal when their other fields match.
int MidiEvent::Equals(const MidiEvent& other) const {
    return delta == other.delta && dataLength == other.dataLength && type == other.type &&
                   note == other.note && duration == other.duration && subType == other.subType &&
                   value == other.value && channel == other.channel && velocity == other.velocity
               ? 1
               : 0;
}

int MidiEvent::NamesPortB() const {
    // Without the clamp, a negative or too large dataLength would make a range outside the buffer.
    int length = std::clamp(dataLength, 0, static_cast<int>(data.size()));
    std::string text(data.begin(), data.begin() + length);
    return IsSc88bName(text.c_str());
}

void MidiEvent::FromMobileEvent(const MusicEvent& source, int channelNumber, int kind) {
    delta = source.delta;
    // Everything a drum voice plays or sets belongs to the drum channel.
    const int target = kind == kMobileChannelDrum ? kDrumChannel : channelNumber;
    if (source.type == kEventNote) {
        type = kEventNote;
        note = source.note;
        velocity = source.velocity;
        duration = source.duration;
        channel = target;
    } else if (source.type == kEventMeta) {
        FromMobileMeta(source, target, kind);
    } else {
        MakeDeleted(*this);
    }
}

void MidiEvent::FromMobileMeta(const MusicEvent& source, int channelNumber, int kind) {
    switch (source.subType) {
    case kMobileProgramChange:
        // A drum voice's program change is not carried over; the event stays as a deleted one with
        // its delta.
        if (kind == kMobileChannelDrum) {
            MakeDeleted(*this);
            return;
        }
        type = kEventProgramChange;
        value = source.value;
        channel = channelNumber;
        return;
    case kMobileVolume:
        // 7, 10 and 11 in this and the next two cases are the controllers for volume, pan and
        // expression.
        SetControlChange(channelNumber, 7, source.value);
        return;
    case kMobilePan:
        SetControlChange(channelNumber, 10, source.value);
        return;
    case kMobileExpression:
        SetControlChange(channelNumber, 11, source.value);
        return;
    case kMobileTempo:
        // A tempo belongs to the whole song, not to the voice's channel.
        dataLength = 0;
        SetTempo(source.value);
        return;
    case kMobilePitchBend:
        // A value too large is reported but still converted, so 130 becomes 127. A negative value
        // becomes 0 without a message.
        if (source.value >= 128)
            ShowMessage(kMidiEventError);
        SetPitchBend(channelNumber, std::clamp(source.value, 0, 127), std::clamp(source.note, 0, 127));
        return;
    case kMobileLoopMarker:
        if (source.value == kMobileLoopStart || source.value == kMobileLoopStop) {
            type = kEventMeta;
            subType = kMetaMarker;
            channel = kNoChannel;
            // These are the texts that IsLoopStartMarker and IsLoopStopMarker compare with, so the
            // loop is found again in the MIDI track.
            SetEventData(*this, source.value == kMobileLoopStart ? "START" : "STOP");
        } else {
            MakeDeleted(*this);
        }
        return;
    case kMobileMasterVolume:
    case kMobileMasterVolumeSysEx: {
        type = kEventSysEx;
        subType = 1;
        value = source.value;
        channel = kNoChannel;
        // The universal master volume message as a MIDI file stores it: after F0 comes the count
        // of the bytes that follow, 7 with the closing F7, which makes the 9 of dataLength. The
        // volume is the high 7-bit half, the low one being 0, and the mask keeps it below 128 as a
        // data byte must be.
        const uint8_t bytes[] = {
            0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, static_cast<uint8_t>(source.value & 0x7F), 0xF7};
        data.Write(0, bytes);
        dataLength = 9;
        return;
    }
    default:
        MakeDeleted(*this);
        // Codes the formats use without a MIDI event of their own (kind marks, ends, bend ranges,
        // which take three events, format codes) go silently; only a code no format makes is told.
        if (!IsKnownMobileMetaCode(source.subType))
            ShowMessage(kMidiEventError);
        return;
    }
}

} // namespace zep
