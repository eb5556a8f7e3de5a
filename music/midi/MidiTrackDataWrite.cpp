/*
 * Turns a track in on/off form into the bytes of an MTrk chunk and can parse those bytes back.
 * Serialize writes the chunk head, then a delta and the event's own bytes for each written event,
 * and fills in the chunk length at the end. Channel numbers, data bytes and lengths are forced
 * into range on the way, and a message about such a value does not stop the event from being
 * written. A full writer shows in its overflow flag, which makes the result 0. Success leaves the
 * track in the raw state, with size and cursor at the end of the image.
 */
#include "music/common/ByteCodecs.h"
#include "music/common/ByteWriter.h"
#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/SysEx.h"
#include "music/midi/TrackMessages.h"
#include "music/midi/TrackWarnings.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zep {

namespace {
constexpr std::array<uint8_t, 4> kTrackTag{'M', 'T', 'r', 'k'};
constexpr int kChunkHeadSize = 8;
constexpr int kMetaWarnLength = 128;
constexpr int kPolyPressureLimit = 256;

// Has to name the same types as the cases in WriteEvent. Serialize writes the delta before it
// calls WriteEvent, so a type accepted here but unknown there would leave a delta with no event
// behind it. kEventNote is absent because a note with a duration must first become an on and an
// off event.
bool IsWrittenType(int type) {
    switch (type) {
    case kEventNoteOff:
    case kEventNoteOn:
    case kEventKeyPressure:
    case kEventControlChange:
    case kEventProgramChange:
    case kEventChannelPressure:
    case kEventPitchBend:
    case kEventSysEx:
    case kEventSysExEscape:
    case kEventMeta:
        return true;
    default:
        return false;
    }
}

// A value above 127 would read back as a status byte.
uint8_t DataByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

// A channel outside 0 to 15 causes at most a message; its low four bits are used all the same, so
// kind 0x90 with channel 17 gives 0x91.
uint8_t Status(int kind, int channel, bool checked) {
    if (checked && (channel < 0 || channel > 15))
        ShowMessage(kTrackWrongChannel);
    return static_cast<uint8_t>(kind | (channel & 0x0F));
}

// The stored length is cut to the size of the buffer, and a negative one counts as 0. `room` is
// handed to First, so callers keep it alive for as long as they use the span.
std::span<const uint8_t> StoredData(const MidiEvent& event, std::vector<uint8_t>& room) {
    size_t length = static_cast<size_t>(std::clamp(event.dataLength, 0, static_cast<int>(event.data.size())));
    return event.data.First(length, room);
}

// System exclusive as stored (status, length, payload), written with the length of the payload that
// is really there so that the chunk stays readable whatever the stored length byte says.
void WriteSysEx(ByteWriter& out, const MidiEvent& event) {
    std::vector<uint8_t> room;
    std::span<const uint8_t> stored = StoredData(event, room);
    std::span<const uint8_t> payload = stored.subspan(StoredSysExPayloadStart(stored));
    out.u8(event.type == kEventSysEx ? 0xF0 : 0xF7);
    out.vlq(static_cast<int>(payload.size()));
    out.bytes(payload);
}

// The first stored byte supplies the channel in its low four bits, the next two are the data
// bytes. `raw` starts zero-filled, so missing bytes are written as 0. Neither message stops the
// write.
void WritePolyPressure(ByteWriter& out, const MidiEvent& event) {
    if (event.dataLength > kPolyPressureLimit)
        ShowMessage(kTrackError);
    if (FirstTimeWarning(TrackWarning::PolyPressure))
        ShowMessage(kTrackPolyPressure);
    std::array<uint8_t, 3> raw{};
    std::vector<uint8_t> room;
    std::span<const uint8_t> stored = StoredData(event, room);
    std::copy_n(stored.begin(), std::min<size_t>(stored.size(), raw.size()), raw.begin());
    out.u8(static_cast<uint8_t>(0xA0 | (raw[0] & 0x0F)));
    out.u8(DataByte(raw[1]));
    out.u8(DataByte(raw[2]));
}
} // namespace

// Returns the number of bytes written, counted from the 0xFF, or 0 after an overflow.
int WriteMetaEvent(ByteWriter& out, const MidiEvent& event) {
    // FirstTimeWarning is asked last, so only an event that is really too long reaches it.
    if (event.dataLength > kMetaWarnLength && event.subType != kMetaSequencerSpecific &&
        FirstTimeWarning(TrackWarning::TooLargeEvent))
        ShowMessage(kTrackTooLargeEvent);
    size_t start = out.position();
    out.u8(0xFF);
    switch (event.subType) {
    case kMetaEndOfTrack:
        out.u8(kMetaEndOfTrack);
        out.u8(0);
        break;
    case kMetaTempo: {
        // The file has 24 bits for the tempo: 500000 is 0x07A120 and goes out as 07 A1 20.
        uint32_t tempo = static_cast<uint32_t>(std::clamp(event.value, 0, 0xFFFFFF));
        const std::array<uint8_t, 5> bytes{kMetaTempo, 3, static_cast<uint8_t>(tempo >> 16),
                                           static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo)};
        out.bytes(bytes);
        break;
    }
    case kMetaTimeSignature: {
        // The event always has four data bytes in the file; those the stored data lacks stay 0.
        std::array<uint8_t, 6> bytes{kMetaTimeSignature, 4};
        std::copy_n(event.data.begin(), std::min<size_t>(event.data.size(), 4), bytes.begin() + 2);
        out.bytes(bytes);
        break;
    }
    default: {
        std::vector<uint8_t> room;
        std::span<const uint8_t> data = StoredData(event, room);
        out.u8(static_cast<uint8_t>(event.subType));
        out.vlq(static_cast<int>(data.size()));
        out.bytes(data);
        break;
    }
    }
    return out.overflowed() ? 0 : static_cast<int>(out.position() - start);
}

// Writes the event without its delta, which the caller must have written before. Each channel
// event gets its full status byte; running status is not used.
int MidiTrackData::WriteEvent(const MidiEvent& event, ByteWriter& out) {
    size_t start = out.position();
    switch (event.type) {
    case kEventNoteOff:
        out.u8(Status(0x80, event.channel, true));
        out.u8(DataByte(event.note));
        // A fixed release velocity of 64; the event's own velocity is not written.
        out.u8(0x40);
        break;
    case kEventNoteOn:
        out.u8(Status(0x90, event.channel, true));
        out.u8(DataByte(event.note));
        out.u8(DataByte(event.velocity));
        break;
    case kEventKeyPressure:
        WritePolyPressure(out, event);
        break;
    case kEventControlChange:
        out.u8(Status(0xB0, event.channel, true));
        out.u8(DataByte(event.subType));
        out.u8(DataByte(event.value));
        break;
    case kEventProgramChange:
        out.u8(Status(0xC0, event.channel, true));
        out.u8(DataByte(event.value));
        break;
    case kEventChannelPressure:
        out.u8(Status(0xD0, event.channel, false));
        out.u8(DataByte(event.value));
        break;
    case kEventPitchBend:
        out.u8(Status(0xE0, event.channel, false));
        // The note field carries the low seven bits of the bend and value the high seven; the low
        // ones go first.
        out.u8(DataByte(event.note));
        out.u8(DataByte(event.value));
        break;
    case kEventSysEx:
    case kEventSysExEscape:
        WriteSysEx(out, event);
        break;
    case kEventMeta:
        WriteMetaEvent(out, event);
        break;
    default:
        ShowMessage(kTrackUndefinedEvent);
        return 0;
    }
    return out.overflowed() ? 0 : static_cast<int>(out.position() - start);
}

int MidiTrackData::Serialize() {
    // No end-of-track event is added here, so the track must already end with one.
    if (state != kTrackStateOnOff || events_.empty() || !IsEndOfTrack(events_.back())) {
        ShowMessage(kTrackInternalError);
        return 0;
    }
    // Channel events, nearly all that a track holds, take four bytes.
    bytes.reserve(std::min<size_t>(kChunkHeadSize + 4 * events_.size(), kFileImageCapacity));
    ByteWriter out(bytes, 0, kFileImageCapacity);
    out.bytes(kTrackTag);
    // Holds the place of the chunk length, which is known only after the last event.
    out.u32be(0);
    // An event that is not written passes its delta on, so that the others keep their times.
    int64_t carried = 0;
    for (const auto& event : events_) {
        if (!IsWrittenType(event.type)) {
            if (event.type != kEventDeleted)
                ShowMessage(kTrackUndefinedEvent);
            // A deleted event of delta 10 before an event of delta 20 makes the latter go out with
            // 30.
            carried += event.delta;
            continue;
        }
        out.vlq(ToDelta(carried + event.delta));
        carried = 0;
        WriteEvent(event, out);
        if (out.overflowed())
            break;
    }
    if (out.overflowed()) {
        ShowMessage(kDataTooLarge);
        // A size of 0 makes ReadOwnImage refuse the partial image. The state stays on/off.
        size = 0;
        return 0;
    }
    size = static_cast<int>(out.position());
    // The length counts only what follows the tag and the length field, hence the 8 bytes taken
    // off.
    StoreBigEndian32(std::span<uint8_t>(bytes).subspan<4, 4>(), static_cast<uint32_t>(size - kChunkHeadSize));
    cursor = size;
    // From here on Serialize refuses the track until it is in on/off form again.
    state = kTrackStateRaw;
    return 1;
}

int MidiTrackData::ReadOwnImage() {
    if (size <= 0 || static_cast<size_t>(size) > bytes.size())
        return 0;
    // A copy, so that the image being parsed stays whole should Parse change the track's own
    // bytes.
    const std::vector<uint8_t> image(bytes.begin(), bytes.begin() + size);
    return Parse(image, 0);
}

} // namespace zep
