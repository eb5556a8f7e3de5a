#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zep {

// The body of the "trac" chunk of a wave ringtone for one phone family: its prologue, the coded
// bytes in data blocks with the family's headers, the trailer and the part that plays the sound for
// its length. Families 1..11; the rate is 4,000, 8,000 or 16,000 Hz.
std::vector<uint8_t> BuildMldTrack(int family, int sampleRate, std::span<const uint8_t> coded);

// The play part alone, for a sound of the coded length: notes with the prefix byte, or waits when
// the prefix is 0.
std::vector<uint8_t> BuildMldPlayPart(uint8_t notePrefix, uint64_t codedLength, int sampleRate);

} // namespace zep
