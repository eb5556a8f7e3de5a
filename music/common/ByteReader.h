#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zep {

// A cursor over bytes from outside. No read ever leaves the span: one that runs past the end
// gives 0 (or zero bytes), leaves the cursor at the end and sets a failure flag that stays set.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Inline, with the one-byte quantity: a track reader asks for these of every event.
    uint8_t u8() {
        if (position_ < bytes_.size())
            return bytes_[position_++];
        Fail();
        return 0;
    }
    uint16_t u16be();
    uint16_t u16le();
    uint32_t u32be();
    uint32_t u32le();
    // A variable-length quantity of at most four bytes; a longer one is a failure.
    uint32_t vlq() {
        if (position_ < bytes_.size() && bytes_[position_] < 0x80)
            return bytes_[position_++];
        return LongVlq();
    }
    // Fills the whole output or, when too few bytes remain, zero-fills it and fails.
    bool bytes(std::span<uint8_t> out);
    bool skip(size_t n);
    bool seek(size_t position);

    // A reader of the next n bytes, which this one steps over. A declared size beyond the end is
    // cut to what remains (compare the chunk's size() with n to tell); that alone is no failure.
    ByteReader Chunk(size_t n);

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    size_t size() const { return bytes_.size(); }
    bool failed() const { return failed_; }

private:
    // The next n bytes, or an empty span (with the failure set) when fewer remain.
    std::span<const uint8_t> Take(size_t n);
    void Fail();
    uint32_t LongVlq();

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool failed_ = false;
};

} // namespace zep
