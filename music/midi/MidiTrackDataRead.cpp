#include "music/common/ByteCodecs.h"
#include "music/common/ByteReader.h"
#include "music/common/Messages.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"
#include "music/midi/TrackWarnings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace zep {

namespace {
constexpr std::string_view kTrackTag = "MTrk";
constexpr int kChunkHeadSize = 8;
constexpr int kCommonTime = 4 * 256 + 4;

bool IsChannelStatus(int status) {
    return status >= 0x80 && status <= 0xEF;
}

// Data bytes of the system common messages, which have no place in a file but a fixed length
// wherever they stand: song position 2, time code quarter frame and song select 1, the others none.
int SystemCommonDataBytes(int status) {
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    default:
        return 0;
    }
}

// The payload a fixed-length meta event has in a well-formed file; -1 for the other kinds.
int StandardMetaLength(int metaType) {
    switch (metaType) {
    case kMetaSequenceNumber:
        return 2;
    case kMetaChannelPrefix:
        return 1;
    case kMetaEndOfTrack:
        return 0;
    case kMetaTempo:
        return 3;
    case kMetaSmpteOffset:
        return 5;
    case kMetaTimeSignature:
        return 4;
    case kMetaKeySignature:
        return 2;
    default:
        return -1;
    }
}

bool IsKeptTextMeta(int metaType) {
    return (metaType >= kMetaText && metaType <= kMetaCuePoint) || metaType == kMetaSequencerSpecific;
}

// Powers up to 7 (a denominator of 128) keep the code's low byte a denominator; 0 is x/1.
bool IsValidTimeSignature(int numerator, int denominatorPower) {
    return numerator > 0 && denominatorPower >= 0 && denominatorPower <= 7;
}

void StoreBytes(MusicEvent& event, std::span<const uint8_t> bytes) {
    if (bytes.size() > event.data.size())
        event.ResizeData(static_cast<int>(bytes.size()));
    event.data.Write(0, bytes);
    event.dataLength = static_cast<int>(bytes.size());
}
} // namespace

// The events of one chunk being read. A damaged chunk could otherwise raise one box per bad byte,
// so each of the reader's texts is shown at most once per chunk.
struct MidiTrackData::ChunkReading {
    explicit ChunkReading(std::span<const uint8_t> events) : reader(events) {}

    void Warn(const char* text) {
        if (std::find(shown.begin(), shown.end(), text) != shown.end())
            return;
        shown.push_back(text);
        ShowMessage(text);
    }
    // A length and the payload it announces, cut to what the chunk still holds; nothing when the
    // length cannot be read.
    std::optional<std::span<const uint8_t>> LengthAndPayload() {
        uint32_t length = ReadVarLen(*this);
        if (stopped)
            return std::nullopt;
        size_t available = std::min<size_t>(length, reader.remaining());
        if (available < length)
            Warn(kTrackInternalError);
        scratch.resize(available);
        reader.bytes(scratch);
        return std::span<const uint8_t>(scratch);
    }

    ByteReader reader;
    // Events read that are dropped or End of Track: without them the track needs no compaction.
    int droppedOrEnded = 0;
    std::vector<const char*> shown;
    std::vector<uint8_t> scratch;
    // The last channel status of this chunk: a file reads the same whatever was read before it.
    uint8_t runningStatus = 0;
    bool stopped = false;
};

int MidiTrackData::TimeSignatureCode(int numerator, int denominatorPower) {
    if (!IsValidTimeSignature(numerator, denominatorPower)) {
        ShowMessage(kTrackError);
        return kCommonTime;
    }
    return numerator * 256 + (1 << denominatorPower);
}

int MidiTrackData::Parse(std::span<const uint8_t> image, int offset) {
    Clear();
    ClearTrackWarnings();
    state = kTrackStateRaw;
    size = 0;
    cursor = 0;

    ByteReader file(image);
    std::array<uint8_t, 4> tag{};
    if (offset < 0 || !file.seek(static_cast<size_t>(offset)) || !file.bytes(tag) ||
        std::memcmp(tag.data(), kTrackTag.data(), tag.size()) != 0) {
        ShowMessage(kTrackNotMidiFile);
        return 0;
    }
    uint64_t length = file.u32be();
    uint64_t total = kChunkHeadSize + length;
    if (file.failed() || static_cast<uint64_t>(offset) + total > image.size() || total > kFileImageCapacity) {
        ShowMessage(kTrackInternalError);
        return 0;
    }
    // The events are read where they lie: the track leaves raw form, and its own image is only
    // written again.
    size = static_cast<int>(total);

    ChunkReading reading(
        image.subspan(static_cast<size_t>(offset) + kChunkHeadSize, static_cast<size_t>(length)));
    // Most events take three bytes or more.
    events_.reserve(std::min<size_t>(static_cast<size_t>(length) / 3 + 1, kMaxTrackEvents));
    while (!reading.stopped && reading.reader.remaining() > 0)
        ReadEvent(reading);
    cursor = size;
    // The track ends with one End of Track, at its last event, so that it can be written back: one
    // that stood before other events goes, and a track without one gets it.
    bool endsLast = !events_.empty() && IsEndOfTrack(events_.back());
    if (reading.droppedOrEnded > (endsLast ? 1 : 0)) {
        for (int i = 0; i + 1 < EventCount(); ++i) {
            if (IsEndOfTrack(events_[i]))
                events_[i].type = kEventDeleted;
        }
        Compact();
    }
    AppendEndOfTrackAt(0);
    state = kTrackStateOnOff;
    return 1;
}

void MidiTrackData::ReadEvent(ChunkReading& reading) {
    if (state != kTrackStateRaw) {
        reading.Warn(kTrackInternalError);
        reading.stopped = true;
        return;
    }
    MidiEvent event;
    event.delta = static_cast<int32_t>(ReadVarLen(reading));
    if (reading.stopped)
        return;
    ParseEvent(reading, event);
    if (event.type == kEventDeleted || IsEndOfTrack(event))
        ++reading.droppedOrEnded;
    // A full track takes nothing more ("Large data" has been shown).
    if (Append(std::move(event)) < 0)
        reading.stopped = true;
}

uint32_t MidiTrackData::ReadVarLen(ChunkReading& reading) {
    uint32_t value = reading.reader.vlq();
    if (reading.reader.failed()) {
        reading.Warn(kTrackInternalError);
        reading.stopped = true;
    }
    return value;
}

void MidiTrackData::ParseEvent(ChunkReading& reading, MidiEvent& event) {
    ByteReader& in = reading.reader;
    if (in.remaining() == 0) {
        reading.Warn(kTrackInternalError);
        return;
    }
    size_t start = in.position();
    uint8_t status = in.u8();
    if (status < 0x80) {
        // Running status: the byte read is the first data byte.
        status = reading.runningStatus;
        if (!IsChannelStatus(status)) {
            reading.Warn(kTrackUndefinedEvent);
            return;
        }
        in.seek(start);
    } else if (!IsChannelStatus(status) && status != 0xF0 && status != 0xF7 && status != 0xFF) {
        // System common and real-time messages have no place in a file; they are passed over with
        // their data bytes, so that those are not read as deltas.
        reading.Warn(kTrackUndefinedEvent);
        for (int k = SystemCommonDataBytes(status); k > 0 && in.remaining() > 0; --k) {
            // A status byte where a data byte was due begins the next event.
            size_t at = in.position();
            if (in.u8() >= 0x80) {
                in.seek(at);
                break;
            }
        }
        return;
    }
    if (ParseEventBody(reading, status, event) == 0)
        return;
    if (event.dataLength >= kEventDataSize && event.subType != kMetaSequencerSpecific &&
        FirstTimeWarning(TrackWarning::TooLargeEvent))
        ShowMessage(kTrackTooLargeEvent);
    // Meta and system-exclusive events leave the channel status in force.
    if (IsChannelStatus(status))
        reading.runningStatus = status;
}

int MidiTrackData::ParseEventBody(ChunkReading& reading, uint8_t status, MidiEvent& event) {
    ByteReader& in = reading.reader;
    // Counted with the status byte, which under running status stands in the previous event.
    size_t entry = in.position();
    auto occupied = [&] { return reading.stopped ? 0 : static_cast<int>(1 + in.position() - entry); };
    if (status == 0xFF) {
        ParseMeta(reading, event);
        return occupied();
    }
    if (status == 0xF0 || status == 0xF7) {
        std::optional<std::span<const uint8_t>> read = reading.LengthAndPayload();
        if (!read)
            return 0;
        std::span<const uint8_t> payload = *read;
        // Stored as F0 (or F7), the length and the payload; the length is that of what was there.
        std::array<uint8_t, 4> vlq;
        int vlqLength = EncodeVlq(static_cast<int>(payload.size()), vlq);
        std::vector<uint8_t> message;
        message.reserve(1 + vlqLength + payload.size());
        message.push_back(status);
        message.insert(message.end(), vlq.begin(), vlq.begin() + vlqLength);
        message.insert(message.end(), payload.begin(), payload.end());
        StoreBytes(event, message);
        event.type = status;
        if (status == 0xF0)
            ClassifySysEx(event);
        return occupied();
    }

    int kind = status & 0xF0;
    int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
    std::array<uint8_t, 3> raw{status, 0, 0};
    if (!in.bytes(std::span<uint8_t>(raw).subspan(1, static_cast<size_t>(dataBytes)))) {
        reading.Warn(kTrackInternalError);
        return 0;
    }
    if (raw[1] >= 0x80 && (kind == 0x80 || kind == 0x90))
        reading.Warn(kTrackError);
    if (raw[1] >= 0x80 && kind == 0xC0) {
        reading.Warn(kTrackWrongProgram);
        raw[1] = 0;
    }
    // A data byte keeps 7 bits; with the top bit set it would index past 128-entry tables.
    raw[1] &= 0x7F;
    raw[2] &= 0x7F;
    StoreBytes(event, std::span<const uint8_t>(raw).first(static_cast<size_t>(1 + dataBytes)));

    int channel = status & 0x0F;
    switch (kind) {
    case 0x80:
    case 0x90:
        event.type = kind == 0x90 && raw[2] > 0 ? kEventNoteOn : kEventNoteOff;
        event.channel = channel;
        event.note = raw[1];
        event.velocity = raw[2];
        break;
    case 0xA0:
        event.type = kEventKeyPressure;
        break;
    case 0xB0:
        event.type = kEventControlChange;
        event.channel = channel;
        event.subType = raw[1];
        event.value = raw[2];
        break;
    case 0xC0:
        event.type = kEventProgramChange;
        event.channel = channel;
        event.value = raw[1];
        break;
    case 0xD0:
        event.type = kEventChannelPressure;
        event.channel = channel;
        event.value = raw[1];
        break;
    default:
        event.type = kEventPitchBend;
        event.channel = channel;
        event.note = raw[1];
        event.value = raw[2];
        break;
    }
    return occupied();
}

int MidiTrackData::ParseMeta(ChunkReading& reading, MidiEvent& event) {
    ByteReader& in = reading.reader;
    size_t entry = in.position();
    uint8_t metaType = in.u8();
    if (in.failed()) {
        reading.Warn(kTrackInternalError);
        reading.stopped = true;
        return 0;
    }
    event.type = kEventMeta;
    event.subType = metaType;
    if (StandardMetaLength(metaType) >= 0) {
        ParseFixedMeta(reading, event);
    } else {
        ParseTextMeta(reading, event);
        if (metaType == 9)
            event.subType = kMetaInstrumentName;
        else if (!IsKeptTextMeta(metaType))
            event.type = kEventDeleted;
    }
    return static_cast<int>(in.position() - entry);
}

int MidiTrackData::ParseFixedMeta(ChunkReading& reading, MidiEvent& event) {
    // Read by its own length, so that an unusual length does not lose the place in the chunk; the
    // event keeps the standard number of bytes.
    size_t entry = reading.reader.position();
    std::optional<std::span<const uint8_t>> read = reading.LengthAndPayload();
    if (!read)
        return 0;
    std::span<const uint8_t> payload = *read;
    int standard = StandardMetaLength(event.subType);
    std::array<uint8_t, 5> d{};
    std::copy_n(payload.begin(), std::min<size_t>(payload.size(), static_cast<size_t>(standard)), d.begin());
    event.dataLength = standard;
    switch (event.subType) {
    case kMetaTempo:
        event.value = d[0] << 16 | d[1] << 8 | d[2];
        if (event.value == 0) {
            reading.Warn(kTrackZeroTempo);
            event.value = kSmfDefaultTempo;
        }
        break;
    case kMetaTimeSignature:
        if (IsValidTimeSignature(d[0], d[1])) {
            event.value = TimeSignatureCode(d[0], d[1]);
        } else {
            reading.Warn(kTrackError);
            event.value = kCommonTime;
        }
        event.data.Write(0, std::span(d).first(static_cast<size_t>(standard)));
        break;
    default:
        event.data.Write(0, std::span(d).first(static_cast<size_t>(standard)));
        break;
    }
    return static_cast<int>(reading.reader.position() - entry);
}

int MidiTrackData::ParseTextMeta(ChunkReading& reading, MidiEvent& event) {
    size_t entry = reading.reader.position();
    std::optional<std::span<const uint8_t>> payload = reading.LengthAndPayload();
    if (!payload)
        return 0;
    SetEventData(event, std::string_view(reinterpret_cast<const char*>(payload->data()), payload->size()));
    return static_cast<int>(reading.reader.position() - entry);
}

} // namespace zep
