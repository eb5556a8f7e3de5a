/*
 * Turns the bytes of a read sequence into events. Decode reads a time and a first byte again and
 * again: 0x00 leads to a control, 0xFF to an exclusive or an empty event, anything else is a note.
 * An event starts out as deleted and only a recognised one gets a real type, so the list at first
 * holds the unrecognised ones too. ApplyReadShifts then works the octave shifts into the notes and
 * removes what is marked deleted, after which the kinds of the channels are taken.
 */
#include "convert/mobile/MobileEvents.h"
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"
#include "convert/smaf/SmafSequenceDataChunk.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kNoteBase = 36;
// The format's notes hold no velocity: they sound at the middle one.
constexpr int kNoteVelocity = 64;
constexpr uint8_t kBendHead[] = {0x43, 0x03, 0x90};
// The channel byte of the markers the writer puts behind bends.
constexpr uint8_t kMarkerChannelByte = 0xC0;
constexpr uint8_t kLastMarkerByte = 0x11;

void SetMeta(MidiEvent& event, int channel, int code, int value) {
    event.type = kEventMeta;
    event.subType = code;
    event.value = value;
    event.channel = channel;
}

// The event of a control byte of kind 3 and its value byte.
void ReadLongControl(MidiEvent& event, int channel, int choice, int value, SmafReadNotices& notices) {
    switch (choice) {
    case 0x0:
        SetMeta(event, channel, kMobileProgramChange, value);
        return;
    case 0x1:
        if (value == 0x80)
            SetMeta(event, channel, kMobileKindMark, 1);
        else
            SetMeta(event, channel, kSmafBankSelect, value);
        return;
    case 0x2: {
        int shift = 0;
        // An unknown code counts as no shift, so that the notes stay notes.
        if (!SmafOctaveShiftOfCode(value, shift))
            notices.Add(kSmafSequenceFault);
        SetMeta(event, channel, kSmafOctaveShift, shift);
        return;
    }
    case 0x3:
        SetMeta(event, channel, kSmafModulation, value);
        return;
    case 0x4:
        SetMeta(event, channel, kMobilePitchBend, value);
        return;
    case 0x7:
        SetMeta(event, channel, kMobileVolume, value);
        return;
    case 0xA:
        SetMeta(event, channel, kMobilePan, value);
        return;
    case 0xB:
        SetMeta(event, channel, kSmafExpression, value);
        return;
    default:
        notices.Add(kSmafUndefinedEvent);
        return;
    }
}

void ReadControl(ByteReader& in, MidiEvent& event, SmafReadNotices& notices) {
    int control = in.u8();
    int channel = control >> 6;
    int value = control & 0x0F;
    // The top two bits are the channel, the next two the kind, the low four a value or the choice
    // of a long control: 0xB7 is channel 2, kind 3, choice 7.
    switch ((control >> 4) & 0x03) {
    case 0:
        // A 0 with no delta is the end of sequence, whose last byte is skipped; after a delta the
        // same byte is an expression of 0.
        if (value == 0 && event.delta == 0) {
            SetMeta(event, kNoChannel, kSmafEndOfSequence, 0);
            in.skip(1);
        } else {
            SetMeta(event, channel, kSmafExpression, value);
        }
        return;
    case 1:
        SetMeta(event, channel, kMobilePitchBend, value);
        return;
    case 2:
        SetMeta(event, channel, kSmafModulation, value);
        return;
    default:
        ReadLongControl(event, channel, value, in.u8(), notices);
        return;
    }
}

void ReadExclusive(ByteReader& in, MidiEvent& event, SmafReadNotices& notices) {
    size_t length = in.u8();
    ByteReader data = in.Chunk(length);
    std::vector<uint8_t> bytes(data.size());
    data.bytes(bytes);
    // A cut, empty or unterminated message stays a deleted event, so its delta is still in the
    // list when RemoveDeleted runs.
    if (bytes.size() < length || length == 0 || bytes.back() != 0xF7) {
        notices.Add(kSmafBadExclusive);
        return;
    }
    // At least six bytes: the three of the head, a channel byte, a bend byte and the closing 0xF7.
    bool bend = bytes.size() >= 6 && std::equal(std::begin(kBendHead), std::end(kBendHead), bytes.begin());
    if (!bend) {
        event.type = kEventSysEx;
        return;
    }
    if (bytes[3] == kMarkerChannelByte) {
        SetMeta(event, kNoChannel, kSmafBendMarker, bytes[4] == kLastMarkerByte ? 1 : 0);
        return;
    }
    // 0xB2 gives channel 2, as the writer puts it.
    int channel = bytes[3] & 0x0F;
    if (channel >= kSmafTrackChannels) {
        notices.Add(kSmafSequenceFault);
        return;
    }
    SetMeta(event, channel, kMobilePitchBend, SmafBendValue(bytes[4]));
}

} // namespace

SmafSequenceDataChunk::SmafSequenceDataChunk(const SmafChunkData& chunk, SmafReadNotices* notices)
    : SmafChunkData(chunk) {
    // Stays empty when the file has its own notices, so its Show below does nothing then.
    SmafReadNotices own;
    Decode(notices ? *notices : own);
    ApplyReadShifts();
    TakeKinds();
    own.Show();
}

void SmafSequenceDataChunk::Decode(SmafReadNotices& notices) {
    ByteReader in(body);
    while (in.remaining() > 0) {
        MidiEvent event = MidiEvent::WithDelta(ReadSmafTime(in));
        event.type = kEventDeleted;
        event.channel = kNoChannel;
        int first = in.u8();
        if (first == 0x00) {
            ReadControl(in, event, notices);
        } else if (first == 0xFF) {
            int second = in.u8();
            if (second == 0xF0)
                ReadExclusive(in, event, notices);
            else if (second != 0x00)
                notices.Add(kSmafUndefinedEvent);
        } else {
            event.type = kEventNote;
            event.channel = first >> 6;
            // 0x5B is channel 1, octave 1, step 11: note 36 + 12 + 11 = 59.
            event.note = kNoteBase + 12 * ((first >> 4) & 0x03) + (first & 0x0F);
            event.duration = ReadSmafTime(in);
            event.velocity = kNoteVelocity;
        }
        // An event cut off by the end of the body is not one.
        if (in.failed())
            break;
        if (track.AppendCopy(event) == 0)
            break;
        // Moves only past events that were kept, so after a cut-off one it stays where that event
        // begins.
        cursor = in.position();
    }
}

void SmafSequenceDataChunk::ApplyReadShifts() {
    // The shift of each channel holds until its next one. The list is walked in order, so a shift
    // of 1 turns a later 78 into 90 and leaves earlier notes alone.
    std::array<int, kSmafTrackChannels> shift{};
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        // Events without a channel would index outside the shifts.
        if (event.channel < 0 || event.channel >= kSmafTrackChannels)
            continue;
        if (IsMobileMeta(event, kSmafOctaveShift)) {
            shift[event.channel] = event.value;
            event.type = kEventDeleted;
        } else if (IsMobileNote(event)) {
            event.note = std::clamp(event.note + 12 * shift[event.channel], 0, 127);
        }
    }
    track.RemoveDeleted();
}

} // namespace zep
