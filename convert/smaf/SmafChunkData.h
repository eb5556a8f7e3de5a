#pragma once

#include "music/common/ByteReader.h"
#include "music/common/ByteWriter.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zep {

class SmafReadNotices;

// No chunk body holds more.
inline constexpr size_t kSmafChunkBodyLimit = 65536;
inline constexpr size_t kSmafChunkHeadSize = 8;

using SmafTag = std::array<uint8_t, 4>;

SmafTag MakeSmafTag(std::string_view letters, uint8_t last);
SmafTag MakeSmafTag(std::string_view fourLetters);

// Appends tag, big-endian body size and body.
bool WriteSmafChunk(ByteWriter& out, const SmafTag& tag, std::span<const uint8_t> body);

// What every chunk of a SMAF file shares: a tag as it stands in the file, and the body.
struct SmafChunkData {
    // True when the tag begins with the letters.
    bool TagStartsWith(std::string_view letters) const;
    bool WriteTo(ByteWriter& out) const;
    // Takes the chunk at the reader's place. A size that runs past the bytes left is noticed and the
    // chunk keeps what is there.
    static SmafChunkData ReadFrom(ByteReader& in, SmafReadNotices& notices);
    // Every chunk from the reader's place to its end, in their order; bytes too few for a chunk
    // head at the end are passed over.
    static std::vector<SmafChunkData> ReadAll(ByteReader& in, SmafReadNotices& notices);
    // The tag of the chunk at the reader's place, the reader left where it was; zeros when short.
    static SmafTag PeekTag(const ByteReader& in);

    SmafTag tag{};
    std::vector<uint8_t> body;
};

// A body being written: a buffer of the chunk limit that refuses what does not fit.
class SmafBodyWriter {
public:
    SmafBodyWriter() : buffer_(kSmafChunkBodyLimit, 0), out_(buffer_) {}
    SmafBodyWriter(const SmafBodyWriter&) = delete;
    SmafBodyWriter& operator=(const SmafBodyWriter&) = delete;

    std::vector<uint8_t> Written() const;
    ByteWriter& Out() { return out_; }
    bool Overflowed() const { return out_.overflowed(); }

private:
    std::vector<uint8_t> buffer_;
    ByteWriter out_;
};

} // namespace zep
