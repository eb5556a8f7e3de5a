/*
 * Reads numbers and blocks from a byte span, with Take() as the bounds check behind the multi-byte
 * reads. A failed read moves the cursor to the end, so callers can read several fields and test
 * failed() once afterwards.
 */
#include "music/common/ByteReader.h"

#include <algorithm>

namespace zep {

void ByteReader::Fail() {
    failed_ = true;
    position_ = bytes_.size();
}

std::span<const uint8_t> ByteReader::Take(size_t n) {
    // Comparing with what remains avoids the overflow that position_ + n could have for a huge n.
    if (n > remaining()) {
        Fail();
        return {};
    }
    std::span<const uint8_t> taken = bytes_.subspan(position_, n);
    position_ += n;
    return taken;
}

uint16_t ByteReader::u16be() {
    auto b = Take(2);
    // Two bytes were asked for, so an empty span can only mean failure here.
    return b.empty() ? 0 : static_cast<uint16_t>(b[0] << 8 | b[1]);
}

uint16_t ByteReader::u16le() {
    auto b = Take(2);
    return b.empty() ? 0 : static_cast<uint16_t>(b[1] << 8 | b[0]);
}

uint32_t ByteReader::u32be() {
    auto b = Take(4);
    return b.empty() ? 0 : uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

uint32_t ByteReader::u32le() {
    auto b = Take(4);
    return b.empty() ? 0 : uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0];
}

// Handles what the inline vlq() leaves over: quantities of several bytes and the end of the data.
// 0x81 0x48 gives 1 * 128 + 72 = 200; a fourth byte with its top bit still set is a failure.
uint32_t ByteReader::LongVlq() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        auto b = Take(1);
        if (b.empty())
            return 0;
        value = value << 7 | (b[0] & 0x7F);
        if ((b[0] & 0x80) == 0)
            return value;
    }
    Fail();
    return 0;
}

bool ByteReader::bytes(std::span<uint8_t> out) {
    auto b = Take(out.size());
    if (b.size() != out.size()) {
        std::fill(out.begin(), out.end(), 0);
        return false;
    }
    std::copy(b.begin(), b.end(), out.begin());
    return true;
}

bool ByteReader::skip(size_t n) {
    // Comparing sizes makes skipping 0 bytes a success, although the span is empty.
    return Take(n).size() == n;
}

// The end itself is a valid position. A successful seek moves the cursor but leaves an earlier
// failure set.
bool ByteReader::seek(size_t position) {
    if (position > bytes_.size()) {
        Fail();
        return false;
    }
    position_ = position;
    return true;
}

ByteReader ByteReader::Chunk(size_t n) {
    size_t length = std::min(n, remaining());
    // The chunk has its own cursor and failure flag, so overrunning it does not mark this reader
    // as failed.
    ByteReader chunk(bytes_.subspan(position_, length));
    position_ += length;
    return chunk;
}

} // namespace zep
