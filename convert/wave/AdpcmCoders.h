#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zep {

// The 4-bit and 2-bit coders of the phone families' wave data. Each codes the samples in order from
// a fresh state and packs the codes into bytes; codes that do not fill a last byte are not written.
// The output must hold n / 2 bytes (n / 4 for G726At16Encode) for n samples; each returns the bytes
// written.

struct YamahaAdpcmState {
    int predicted = 0; // X
    int step = 127;    // D
};
struct OkiAdpcmState {
    int16_t predicted = 0;
    int16_t index = 0;
};

// One 16-bit sample coded: the 4-bit code; the state moves on as the decoder's would.
uint8_t YamahaAdpcmStep(YamahaAdpcmState& state, int16_t sample);
// One 12-bit sample coded, and the decoder's step that follows the code.
uint8_t OkiAdpcmStep(OkiAdpcmState& state, int16_t sample12);
void OkiAdpcmDecodeStep(OkiAdpcmState& state, uint8_t code);

// First code in bits 0-3.
size_t YamahaAdpcmEncode(std::span<const int16_t> samples, std::span<uint8_t> out);
// Each sample divided by 16; first code in bits 4-7.
size_t OkiAdpcmEncode(std::span<const int16_t> samples, std::span<uint8_t> out);
// 32 kbit/s ADPCM on the samples shifted right by 2; first code in bits 0-3.
size_t G721Encode(std::span<const int16_t> samples, std::span<uint8_t> out);
// 16 kbit/s ADPCM on the samples shifted right by 2; four codes a byte, the first in bits 0-1.
size_t G726At16Encode(std::span<const int16_t> samples, std::span<uint8_t> out);

} // namespace zep
