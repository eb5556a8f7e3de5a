/*
 * Multi-byte values are first encoded into a small array and then handed to bytes in one call, so
 * the single room check there covers the whole value and no half of a number is ever written.
 */
#include "music/common/ByteWriter.h"

#include "music/common/ByteCodecs.h"

#include <algorithm>
#include <array>

namespace zep {

ByteWriter::ByteWriter(std::vector<uint8_t>& image, size_t offset, size_t limit)
    : image_(&image), offset_(offset), capacity_(limit > offset ? limit - offset : 0) {
    // With offset 10 and limit 16 the vector is cut, or zero-padded, to 10 bytes and six more may
    // follow.
    image.resize(offset);
}

bool ByteWriter::bytes(std::span<const uint8_t> data) {
    if (overflowed_ || data.size() > remaining()) {
        // The flag also refuses a later, smaller write that would still fit, so the output has no
        // gap.
        overflowed_ = true;
        return false;
    }
    if (image_ != nullptr)
        image_->insert(image_->end(), data.begin(), data.end());
    else
        std::copy(data.begin(), data.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += data.size();
    return true;
}

std::span<const uint8_t> ByteWriter::written() const {
    if (image_ != nullptr)
        return std::span<const uint8_t>(*image_).subspan(offset_, position_);
    return buffer_.first(position_);
}

bool ByteWriter::u16be(uint16_t value) {
    const std::array<uint8_t, 2> b{static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return bytes(b);
}

bool ByteWriter::u32be(uint32_t value) {
    std::array<uint8_t, 4> b;
    StoreBigEndian32(b, value);
    return bytes(b);
}

bool ByteWriter::LongVlq(int value) {
    std::array<uint8_t, 4> b;
    int length = EncodeVlq(value, b);
    return bytes(std::span<const uint8_t>(b.data(), static_cast<size_t>(length)));
}

} // namespace zep
