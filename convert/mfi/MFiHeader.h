#pragma once

#include "convert/mfi/MFiModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zep {

// The 13 bytes at the front of an MFi or PMD file, as they lie there (numbers big-endian).
struct MFiHeaderRecord {
    char magic[4];
    uint8_t restLength[4]; // bytes after this field: file size - 8
    uint8_t infoLength[2]; // the three bytes that follow and all info chunks
    uint8_t major;
    uint8_t minor;
    uint8_t trackCount;
};
static_assert(sizeof(MFiHeaderRecord) == 13);
static_assert(offsetof(MFiHeaderRecord, infoLength) == 8);
static_assert(offsetof(MFiHeaderRecord, trackCount) == 12);

inline constexpr int kMFiHeaderSize = sizeof(MFiHeaderRecord);
// The info length counts the major, minor and track-count bytes besides the chunks.
inline constexpr int kMFiInfoLengthExtra = 3;

class MFiHeader {
public:
    MFiHeader() = default;
    // For writing: magic and versions of the model.
    explicit MFiHeader(MFiModel fileModel);

    // The 13 bytes; false after "MFiHeaderでエラーが発生しました。" for a model whose track count
    // is not known (the byte is then 0).
    bool Write(int infoTotal, int tracksTotal);
    // Reads the first 13 bytes; false after the message when the magic is unknown (model 251) or the
    // bytes are too few.
    bool Read(std::span<const uint8_t> bytes);

    std::span<const uint8_t> Image() const { return image; }

    std::string magic;
    int major = 0;
    int minor = 0;
    MFiModel model = 0;
    int length = 0;     // bytes after the rest-length field
    int infoLength = 0; // the field at bytes 8-9
    std::array<uint8_t, kMFiHeaderSize> image{};
};

} // namespace zep
