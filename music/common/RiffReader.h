#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>

namespace zep {

#pragma pack(push, 1)
// The "fmt " record of a WAVE file, as it is stored (little-endian).
struct WaveFormatRecord {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t averageBytesPerSecond;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    // The size of the extra format bytes that follow in some formats; 0 when the chunk ends before.
    uint16_t extraSize;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormatRecord) == 18);
static_assert(offsetof(WaveFormatRecord, samplesPerSecond) == 4);
static_assert(offsetof(WaveFormatRecord, bitsPerSample) == 14);
static_assert(offsetof(WaveFormatRecord, extraSize) == 16);

inline constexpr uint16_t kWaveFormatPcm = 1;

// The reader's codes.
inline constexpr int kRiffFileNotFound = 257;
inline constexpr int kRiffCannotOpen = 259;
inline constexpr int kRiffCannotRead = 261;
inline constexpr int kRiffChunkNotFound = 265;

// Where the parts of a WAVE file lie.
struct WaveLayout {
    WaveFormatRecord format{};
    uint64_t dataOffset = 0;
    // The size of the "data" chunk, cut to the bytes the file really holds.
    uint32_t dataSize = 0;
    // Whether a "fmt " chunk was there, also when the "data" chunk was not.
    bool formatFound = false;
};

// Reads the chunks of a RIFF "WAVE" form from the stream, whatever its bytes: 0 with the layout, or
// kRiffChunkNotFound when the form, its "fmt " chunk or its "data" chunk is missing, kRiffCannotRead
// when the "fmt " chunk is cut short. Chunks may come in any order; unknown ones are stepped over.
int ReadWaveLayout(std::istream& in, WaveLayout& layout);
// The same over a file image in memory.
int ReadWaveLayout(std::span<const uint8_t> image, WaveLayout& layout);

} // namespace zep
