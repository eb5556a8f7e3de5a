#include "convert/wave/AdpcmCoders.h"
#include "convert/wave/G726Codec.h"

#include <algorithm>

namespace zep {

namespace {

// Codes of `bits` each, packed from the low bits up; a byte that would not fill is dropped.
size_t EncodePacked(std::span<const int16_t> samples, std::span<uint8_t> out, G726Rate rate) {
    const int bits = static_cast<int>(rate);
    const size_t perByte = static_cast<size_t>(8 / bits);
    const size_t bytes = std::min(samples.size() / perByte, out.size());
    G726State state;
    for (size_t i = 0; i < bytes; ++i) {
        uint8_t packed = 0;
        for (size_t k = 0; k < perByte; ++k)
            packed |= static_cast<uint8_t>(G726EncodeSample(state, rate, samples[i * perByte + k] >> 2)
                                           << (k * static_cast<size_t>(bits)));
        out[i] = packed;
    }
    return bytes;
}

} // namespace

size_t G721Encode(std::span<const int16_t> samples, std::span<uint8_t> out) {
    return EncodePacked(samples, out, G726Rate::Kbit32);
}

size_t G726At16Encode(std::span<const int16_t> samples, std::span<uint8_t> out) {
    return EncodePacked(samples, out, G726Rate::Kbit16);
}

} // namespace zep
