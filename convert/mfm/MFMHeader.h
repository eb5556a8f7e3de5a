#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zep {

// The 14 bytes at the front of an MFM file, as they lie there (numbers big-endian).
struct MFMHeaderRecord {
    char magic[4];
    uint8_t restLength[4]; // file size - 8
    uint8_t version[4];    // 01 00 00 04
    uint8_t infoLength[2]; // the info chunks
};
static_assert(sizeof(MFMHeaderRecord) == 14);
static_assert(offsetof(MFMHeaderRecord, version) == 8);
static_assert(offsetof(MFMHeaderRecord, infoLength) == 12);

inline constexpr int kMFMHeaderSize = sizeof(MFMHeaderRecord);
// The header's bytes besides the magic and the rest length: the version and the info length.
inline constexpr int kMFMLengthExtra = 6;
inline constexpr char kMFMMagic[] = "mfmp";
inline constexpr char kMFMNotHeader[] = "MFMHeaderではありません。";

class MFMHeader {
public:
    // The 14 bytes of a file whose info chunks and track chunks take these many bytes.
    void Write(int infoTotal, int tracksTotal);
    // False when the bytes do not start with the magic; the fields are read all the same.
    bool Read(std::span<const uint8_t> bytes);
    std::span<const uint8_t> Image() const { return image; }

    std::string magic = kMFMMagic;
    int length = 0; // bytes after the rest-length field
    int infoLength = 0;
    std::array<uint8_t, kMFMHeaderSize> image{};
};

} // namespace zep
