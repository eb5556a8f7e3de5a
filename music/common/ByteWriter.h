#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zep {

// Writes into a buffer of fixed capacity, or onto the end of a vector that grows as it is written,
// up to a limit. Every write checks the room first: one that does not fit writes nothing, returns
// false and sets an overflow flag, after which nothing more is written.
class ByteWriter {
public:
    explicit ByteWriter(std::span<uint8_t> buffer) : buffer_(buffer), capacity_(buffer.size()) {}
    // Writes from the offset on (the vector is cut there first) until the vector holds limit bytes.
    ByteWriter(std::vector<uint8_t>& image, size_t offset, size_t limit);

    // Inline: the track writer writes most of its bytes one by one.
    bool u8(uint8_t value) {
        if (overflowed_ || position_ == capacity_) {
            overflowed_ = true;
            return false;
        }
        if (image_ != nullptr)
            image_->push_back(value);
        else
            buffer_[position_] = value;
        ++position_;
        return true;
    }
    bool u16be(uint16_t value);
    bool u32be(uint32_t value);
    // The variable-length quantity of EncodeVlq; most deltas take one byte.
    bool vlq(int value) {
        return value >= 0 && value < 0x80 ? u8(static_cast<uint8_t>(value)) : LongVlq(value);
    }
    bool bytes(std::span<const uint8_t> data);

    size_t position() const { return position_; }
    size_t remaining() const { return capacity_ - position_; }
    bool overflowed() const { return overflowed_; }
    std::span<const uint8_t> written() const;

private:
    bool LongVlq(int value);

    std::span<uint8_t> buffer_;
    std::vector<uint8_t>* image_ = nullptr;
    size_t offset_ = 0;
    size_t capacity_ = 0;
    size_t position_ = 0;
    bool overflowed_ = false;
};

} // namespace zep
