#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zep {

// The head of a Standard MIDI File as it lies on disk, every number big-endian.
struct SmfHeaderRecord {
    char tag[4];       // "MThd"
    uint8_t length[4]; // bytes of header data that follow, 6 in every file this program writes
    uint8_t format[2]; // 0 one track, 1 several tracks
    uint8_t trackCount[2];
    uint8_t division[2]; // ticks per quarter note
};
static_assert(sizeof(SmfHeaderRecord) == 14);
static_assert(offsetof(SmfHeaderRecord, length) == 4);
static_assert(offsetof(SmfHeaderRecord, format) == 8);
static_assert(offsetof(SmfHeaderRecord, trackCount) == 10);
static_assert(offsetof(SmfHeaderRecord, division) == 12);

inline constexpr int kSmfHeaderSize = sizeof(SmfHeaderRecord);
inline constexpr int kMacBinaryHeadSize = 128;
// The largest file the program writes: one byte below the image capacity, so that the whole-file
// reader, which takes a full image for a file too large, reads it back.
inline constexpr int kSmfWriteLimit = 327679;

// A header as read.
struct SmfHeader {
    int offset = 0;      // where "MThd" stands
    uint32_t length = 0; // as declared, at least 6
    int format = 0;      // the format word as it stands
    int trackCount = 0;
    int division = 0;
    // Where the first chunk after the header begins.
    size_t FirstChunk() const { return static_cast<size_t>(offset) + 8 + length; }
};

// Reads the header at the offset; nothing when the bytes there are not a whole "MThd" header of at
// least six bytes of data.
std::optional<SmfHeader> ReadSmfHeader(std::span<const uint8_t> image, size_t offset);
// The header at the start of the image, or behind a 128-byte MacBinary head.
std::optional<SmfHeader> ProbeSmf(std::span<const uint8_t> image);
// A division with its top bit set counts SMPTE frames, not ticks per quarter note: such a file is
// refused with its message, since its times cannot be read. True when refused.
bool RefuseSmpteDivision(const SmfHeader& header);
// The offset of the next track chunk from the offset on, stepping over chunks of other kinds that lie
// whole inside the image. Where no chunk of another kind stands, the offset is returned as it is and
// the track reader says what is wrong there.
int FindTrackChunk(std::span<const uint8_t> image, int offset);
// Writes the 14 header bytes at the start of the image; false when it is too small.
bool WriteSmfHeader(std::span<uint8_t> image, int format, int trackCount, int division);

} // namespace zep
