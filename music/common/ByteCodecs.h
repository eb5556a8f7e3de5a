#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zep {

// The largest value a four-byte variable-length quantity holds.
inline constexpr int kVlqMax = 0x0FFFFFFF;

// Writes the value most significant byte first.
void StoreBigEndian32(std::span<uint8_t, 4> out, uint32_t value);

// Writes the variable-length quantity of Standard MIDI Files and returns its length (1..4). Values
// below 0 are written as 0 and values above kVlqMax as kVlqMax.
int EncodeVlq(int value, std::span<uint8_t, 4> out);

// Removes the 128-byte head that Macintosh transfers put before a file. With a tag, the image is
// left alone (result 0) unless the tag follows the head; an image no longer than the head is never
// touched. The size is clamped to the image.
int DropMacBinaryHeader(std::span<uint8_t> image, std::string_view tag, int& size);

} // namespace zep
