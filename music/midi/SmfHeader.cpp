/*
 * Reads, checks and writes the header chunk of a Standard MIDI File and finds track chunks behind
 * it. The header is looked for at a given offset, so one check serves both a plain file and one
 * behind a MacBinary head. Reading leaves the image as it is, and a header that fails a check
 * gives an empty result.
 */
#include "music/midi/SmfHeader.h"

#include "music/common/ByteReader.h"
#include "music/common/ByteWriter.h"
#include "music/common/Messages.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zep {

namespace {
constexpr std::array<uint8_t, 4> kHeaderTag{'M', 'T', 'h', 'd'};
constexpr std::array<uint8_t, 4> kTrackTag{'M', 'T', 'r', 'k'};
constexpr uint32_t kStandardHeaderLength = 6;
constexpr int kSmpteDivisionBit = 0x8000;
constexpr int kFormatNotSupported = 1004;

// The most significant byte comes first: 01 E0 gives 480.
template <size_t N> uint32_t BigEndian(const uint8_t (&bytes)[N]) {
    uint32_t value = 0;
    for (uint8_t b : bytes)
        value = value << 8 | b;
    return value;
}

bool IsChunkTag(const std::array<uint8_t, 4>& tag) {
    return std::all_of(tag.begin(), tag.end(), [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
}
} // namespace

std::optional<SmfHeader> ReadSmfHeader(std::span<const uint8_t> image, size_t offset) {
    ByteReader reader(image);
    SmfHeaderRecord record;
    if (!reader.seek(offset) ||
        !reader.bytes(std::span(reinterpret_cast<uint8_t*>(&record), sizeof record)) ||
        std::memcmp(record.tag, kHeaderTag.data(), kHeaderTag.size()) != 0)
        return std::nullopt;
    SmfHeader header;
    header.offset = static_cast<int>(offset);
    header.length = BigEndian(record.length);
    header.format = static_cast<int>(BigEndian(record.format));
    header.trackCount = static_cast<int>(BigEndian(record.trackCount));
    header.division = static_cast<int>(BigEndian(record.division));
    // A header length above 6 is accepted as long as the first chunk's position does not lie past
    // the end of the image.
    if (header.length < kStandardHeaderLength || header.FirstChunk() > image.size())
        return std::nullopt;
    return header;
}

std::optional<SmfHeader> ProbeSmf(std::span<const uint8_t> image) {
    if (auto header = ReadSmfHeader(image, 0))
        return header;
    return ReadSmfHeader(image, kMacBinaryHeadSize);
}

// A set top bit means SMPTE time in place of ticks per quarter note; a division of 480 passes.
bool RefuseSmpteDivision(const SmfHeader& header) {
    if ((header.division & kSmpteDivisionBit) == 0)
        return false;
    ShowNumberedError(kFormatNotSupported);
    return true;
}

// Steps over chunks of other kinds and returns where the walk ended. That need not be a track
// chunk: an unprintable tag or a chunk running past the end also stops it. A negative offset comes
// back unchanged.
int FindTrackChunk(std::span<const uint8_t> image, int offset) {
    if (offset < 0)
        return offset;
    ByteReader reader(image);
    while (reader.seek(static_cast<size_t>(offset))) {
        std::array<uint8_t, 4> tag{};
        if (!reader.bytes(tag) || tag == kTrackTag || !IsChunkTag(tag))
            break;
        uint64_t length = reader.u32be();
        // Summed in 64 bits, so that a huge length cannot wrap round and pass the test below. A
        // chunk at 14 with length 10 leads to 14 + 8 + 10 = 32.
        uint64_t next = static_cast<uint64_t>(offset) + 8 + length;
        if (reader.failed() || next > image.size())
            break;
        offset = static_cast<int>(next);
    }
    return offset;
}

// Takes 14 bytes and gives false when the image has less room. The three values keep only their
// low 16 bits.
bool WriteSmfHeader(std::span<uint8_t> image, int format, int trackCount, int division) {
    ByteWriter out(image);
    out.bytes(kHeaderTag);
    out.u32be(kStandardHeaderLength);
    out.u16be(static_cast<uint16_t>(format));
    out.u16be(static_cast<uint16_t>(trackCount));
    out.u16be(static_cast<uint16_t>(division));
    return !out.overflowed();
}

} // namespace zep
