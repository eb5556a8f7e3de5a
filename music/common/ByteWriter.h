#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zep {

// Writes into a buffer of fixed capacity. Every write checks the room first: one that does not fit
// writes nothing, returns false and sets an overflow flag, after which nothing more is written.
class ByteWriter {
public:
    explicit ByteWriter(std::span<uint8_t> buffer) : buffer_(buffer) {}

    bool u8(uint8_t value);
    bool u16be(uint16_t value);
    bool u32be(uint32_t value);
    // The variable-length quantity of EncodeVlq.
    bool vlq(int value);
    bool bytes(std::span<const uint8_t> data);

    size_t position() const { return position_; }
    size_t remaining() const { return buffer_.size() - position_; }
    bool overflowed() const { return overflowed_; }
    std::span<const uint8_t> written() const { return buffer_.first(position_); }

private:
    std::span<uint8_t> buffer_;
    size_t position_ = 0;
    bool overflowed_ = false;
};

} // namespace zep
