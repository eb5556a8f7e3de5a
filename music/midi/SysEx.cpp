/*
 * Builds system-exclusive events from bytes and works out what a stored one means. Both directions
 * share one layout: F0, a one-byte length, the payload, F7, which puts a GS address in bytes 6 to
 * 8 and its value in byte 9. The text builders fill in the length once the message is complete and
 * hand the bytes to MakeSysExEvent. ClassifySysEx matches fixed positions and passes GS effect,
 * equalizer and part addresses on to the ClassifyGs methods, which rely on it having reset the
 * kind and stored the value.
 */
#include "music/midi/SysEx.h"

#include "music/common/ByteReader.h"
#include "music/common/Messages.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>
#include <vector>

namespace zep {

namespace {

// A one-byte length reaches 0x7F. Six header bytes and F7 take 7 of that, leaving 120 characters.
constexpr size_t kXgTextLimit = 0x7F - 7;
// Seven header bytes, the checksum and F7 take 9, leaving 118 characters.
constexpr size_t kGsTextLimit = 0x7F - 9;

void AppendText(std::vector<uint8_t>& bytes, std::string_view text, size_t limit) {
    for (char c : text.substr(0, limit)) {
        uint8_t byte = static_cast<uint8_t>(c);
        bytes.push_back(byte < 0x80 ? byte : '?');
    }
}

} // namespace

uint8_t RolandChecksum(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (uint8_t byte : bytes)
        sum += byte;
    // The outer remainder turns 128 into 0 when the sum is already a multiple of 128. For the GS
    // reset, 40 00 7F 00 sums to 191, 191 % 128 is 63, and 128 - 63 gives 0x41.
    return static_cast<uint8_t>((128 - sum % 128) % 128);
}

void GsChecksum(std::span<uint8_t> data) {
    if (data.size() > 10)
        data[10] = RolandChecksum(data.subspan(6, 4));
}

// Part 0 of a block is the drum channel, so the channels below it move up by one and those above
// keep their number: with base 0x40, channel 0 gives 0x41 and channel 10 gives 0x4A.
void GsPartAddress(int channel, uint8_t& where, int base) {
    if (channel >= 0 && channel <= 8)
        where = static_cast<uint8_t>(base + channel + 1);
    else if (channel == kDrumChannel)
        where = static_cast<uint8_t>(base);
    else if (channel >= 10 && channel <= 15)
        where = static_cast<uint8_t>(base + channel);
}

int GsPartChannel(int partByte, int base) {
    int part = partByte - base;
    if (part < 0 || part > 15)
        return -1;
    if (part == 0)
        return kDrumChannel;
    // The inverse of GsPartAddress: with base 0x10, 0x11 is channel 0 and 0x1A is channel 10.
    return part <= 9 ? part - 1 : part;
}

int GsRhythmPartChannel(const MidiEvent& event) {
    static constexpr uint8_t kHead[] = {0x41, 0x10, 0x42, 0x12, 0x40};
    constexpr uint8_t kRhythmPartAddressLow = 0x15;
    constexpr int kValueByte = 9;
    const auto& d = event.data;
    // Both lengths are tested because the data array may be larger than the message in it. The
    // length byte d[1] is not compared, nor is the checksum.
    if (event.type != kEventSysEx || event.dataLength <= kValueByte || d.size() <= kValueByte ||
        d[0] != 0xF0 || !std::equal(kHead, kHead + 5, d.begin() + 2) || d[8] != kRhythmPartAddressLow ||
        d[kValueByte] == 0)
        return -1;
    return GsPartChannel(d[7], kGsRhythmPartBase);
}

MidiEvent MakeSysExEvent(std::span<const uint8_t> bytes) {
    MidiEvent event;
    event.type = kEventSysEx;
    if (bytes.size() > event.data.size())
        event.ResizeData(static_cast<int>(bytes.size()));
    event.data.Write(0, bytes);
    // The array is only ever grown here, so dataLength, not data.size(), tells how many bytes
    // belong to the message.
    event.dataLength = static_cast<int>(bytes.size());
    return event;
}

size_t StoredSysExPayloadStart(std::span<const uint8_t> stored) {
    ByteReader reader(stored);
    reader.skip(1);
    reader.vlq();
    // The fallback is capped at the stored size, so a message shorter than two bytes still gives a
    // usable offset.
    return reader.failed() ? std::min<size_t>(2, stored.size()) : reader.position();
}

MidiEvent MakeMasterVolumeEvent(int volume) {
    std::array<uint8_t, 9> bytes = kFullMasterVolumeMessage;
    bytes[7] = static_cast<uint8_t>(std::clamp(volume, 0, 127));
    MidiEvent event = MakeSysExEvent(bytes);
    event.subType = kSysExMasterVolume;
    event.value = bytes[7];
    return event;
}

MidiEvent MakeXgDisplayText(std::string_view text) {
    std::vector<uint8_t> bytes{0xF0, 0x00, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00};
    AppendText(bytes, text, kXgTextLimit);
    bytes.push_back(0xF7);
    // The length counts everything behind itself, F7 included: two characters make 11 bytes in all
    // and a length of 9.
    bytes[1] = static_cast<uint8_t>(bytes.size() - 2);
    return MakeSysExEvent(bytes);
}

MidiEvent MakeGsDisplayText(std::string_view text) {
    std::vector<uint8_t> bytes{0xF0, 0x00, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00};
    AppendText(bytes, text, kGsTextLimit);
    // Covers the address from byte 6 on and the text, so it has to be taken after the text is in
    // and before F7 is added.
    bytes.push_back(RolandChecksum(std::span<const uint8_t>(bytes).subspan(6)));
    bytes.push_back(0xF7);
    bytes[1] = static_cast<uint8_t>(bytes.size() - 2);
    return MakeSysExEvent(bytes);
}

void MidiTrackData::ClassifySysEx(MidiEvent& event) {
    if (event.type != kEventSysEx) {
        ShowMessage(kTrackInternalError);
        return;
    }
    // Reset first, so that an event matching no pattern below ends without a kind even if it had
    // one before.
    event.subType = kSysExNoKind;
    int length = std::clamp(event.dataLength, 0, static_cast<int>(event.data.size()));
    // A position past the data reads as -1, which no test matches.
    auto d = [&](int i) { return i < length ? static_cast<int>(event.data[i]) : -1; };
    // A length byte of 0x80 or more starts a longer quantity, which would shift the payload away
    // from the positions tested below.
    if (d(1) < 0 || d(1) >= 0x80)
        return;
    auto classify = [&](int kind, int value, int channel) {
        event.subType = kind;
        event.value = value;
        event.channel = channel;
    };

    if (d(2) == 0x7F && d(3) == 0x7F && d(4) == 0x04 && d(8) == 0xF7 && (d(5) == 0x01 || d(5) == 0x02)) {
        classify(d(5) == 0x01 ? kSysExMasterVolume : kSysExMasterBalance, d(7), kNoChannel);
        return;
    }
    if (d(2) == 0x41 && d(3) == 0x10 && d(4) == 0x42 && d(5) == 0x12) {
        int block = d(6), part = d(7), address = d(8), value = d(9);
        if (block == 0x40 && part == 0x00 && address == 0x04 && value >= 0) {
            classify(kSysExMasterVolume, value, kNoChannel);
        } else if (block == 0x40 && address >= 0 && value >= 0 &&
                   (part == 0x01 || part == 0x02 || (part >= 0x10 && part <= 0x1F) ||
                    (part >= 0x40 && part <= 0x4F))) {
            // Stored before the address is looked up, so the value is set even when the address
            // turns out to have no kind.
            event.value = value;
            if (part == 0x01)
                ClassifyGsEffect(event, address);
            else if (part == 0x02)
                ClassifyGsEqualizer(event, address);
            else if (part <= 0x1F)
                ClassifyGsRhythmPart(event, part, address);
            else
                ClassifyGsPartParameter(event, part, address);
        } else if (block == 0x00 && part == 0x00 && address == 0x7F) {
            // Only block 00 matches here. The GS reset, 40 00 7F, passes through all branches and
            // keeps no kind.
            classify(kSysExGsSystemMode, 0, kNoChannel);
        }
        return;
    }
    if (d(2) == 0x43 && d(3) == 0x79 && d(4) == 0x06 && d(5) == 0x7F && d(8) == 0xF7) {
        classify(kSysExYamaha7906, 0, kNoChannel);
        return;
    }
    if (d(2) == 0x7E && d(3) == 0x7F && d(4) == 0x09 && d(5) == 0x01 && d(6) == 0xF7)
        classify(kSysExGmSystemOn, 0, kNoChannel);
}

void MidiTrackData::ClassifyGsEffect(MidiEvent& event, int address) {
    int kind = kSysExNoKind;
    if (address >= 0x30 && address <= 0x35)
        kind = kSysExGsEffect30 + address - 0x30;
    else if (address >= 0x37 && address <= 0x40)
        kind = kSysExGsEffect37 + address - 0x37;
    else if (address >= 0x50 && address <= 0x59)
        kind = kSysExGsEffect50 + address - 0x50;
    else if (address == 0x5A)
        kind = kSysExGsEffect5A;
    // Addresses between the ranges, such as 0x36, leave kind and channel as they were. Inside a
    // range the offset is added to its first kind: 0x52 gives 48 + 2 = 50.
    if (kind != kSysExNoKind) {
        event.subType = kind;
        event.channel = kNoChannel;
    }
}

void MidiTrackData::ClassifyGsEqualizer(MidiEvent& event, int address) {
    if (address >= 0x00 && address <= 0x03) {
        event.subType = kSysExGsEqualizer + address;
        event.channel = kNoChannel;
    }
}

void MidiTrackData::ClassifyGsRhythmPart(MidiEvent& event, int part, int address) {
    // A value of 0 is classified as well, unlike in GsRhythmPartChannel, which answers -1 for it.
    if (address == 0x15) {
        event.subType = kSysExGsRhythmPart;
        event.channel = GsPartChannel(part, kGsRhythmPartBase);
    }
}

void MidiTrackData::ClassifyGsPartParameter(MidiEvent& event, int part, int address) {
    if (address == 0x20) {
        event.subType = kSysExGsPartParameter;
        event.channel = GsPartChannel(part, kGsPartParameterBase);
    }
}

} // namespace zep
