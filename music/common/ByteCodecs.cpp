/*
 * Writes numbers in the byte orders MIDI files use and strips a transfer header from a file image
 * in place.
 */
#include "music/common/ByteCodecs.h"

#include <algorithm>
#include <cstring>

namespace zep {

namespace {
constexpr int kMacBinaryHeadSize = 128;
}

void StoreBigEndian32(std::span<uint8_t, 4> out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

int EncodeVlq(int value, std::span<uint8_t, 4> out) {
    uint32_t v = static_cast<uint32_t>(std::clamp(value, 0, kVlqMax));
    int length = 1;
    // Counts the 7-bit groups needed; the clamp to 28 bits makes four enough. The value 200 needs
    // two and is written as 0x81 0x48, with the top bit set on all but the last byte.
    while (length < 4 && (v >> (7 * length)) != 0)
        ++length;
    for (int i = 0; i < length; ++i) {
        uint8_t group = static_cast<uint8_t>((v >> (7 * (length - 1 - i))) & 0x7F);
        out[i] = i + 1 < length ? static_cast<uint8_t>(group | 0x80) : group;
    }
    return length;
}

int DropMacBinaryHeader(std::span<uint8_t> image, std::string_view tag, int& size) {
    // The size is corrected even when the result is 0; the INT32_MAX cap keeps the cast to int in
    // range.
    size = std::clamp(size, 0, static_cast<int>(std::min<size_t>(image.size(), INT32_MAX)));
    if (size <= kMacBinaryHeadSize)
        return 0;
    if (!tag.empty()) {
        size_t after = static_cast<size_t>(size - kMacBinaryHeadSize);
        if (after < tag.size() || std::memcmp(image.data() + kMacBinaryHeadSize, tag.data(), tag.size()) != 0)
            return 0;
    }
    // Source and target overlap once more than 128 bytes follow the head, which memmove allows and
    // memcpy does not.
    std::memmove(image.data(), image.data() + kMacBinaryHeadSize,
                 static_cast<size_t>(size - kMacBinaryHeadSize));
    size -= kMacBinaryHeadSize;
    return 1;
}

} // namespace zep
