/*
 * Builds a WAVE file in memory from the inside out, so that each chunk's size is known before its
 * header is written, with the shape able to make headers that disagree with the samples.
 */
#include "support/WaveBytes.h"

namespace zep::test {

Bytes Le16(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

Bytes Le32(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

Bytes WaveFileBytes(const WaveShape& shape, const std::vector<int16_t>& samples) {
    const uint32_t blockAlign = shape.channels * shape.bits / 8u;
    Bytes format = Join({Le16(shape.formatTag), Le16(shape.channels), Le32(shape.rate),
                         Le32(shape.rate * blockAlign), Le16(blockAlign), Le16(shape.bits)});
    // A size below 16 cuts off the last fields.
    format.resize(shape.formatSize, 0);
    Bytes data;
    data.reserve(samples.size() * 2);
    // Samples take two bytes each, low byte first, whatever shape.bits says.
    for (int16_t sample : samples) {
        data.push_back(static_cast<uint8_t>(sample));
        data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
    }
    Bytes chunks = Join({TextBytes("fmt "), Le32(shape.formatSize), format});
    // Only the declared size shifts: 3 samples with a change of 2 declare 8 bytes but hold 6.
    if (shape.withData)
        chunks = Join({chunks, TextBytes("data"),
                       Le32(static_cast<uint32_t>(data.size() + shape.dataSizeChange)), data});
    return Join(
        {TextBytes("RIFF"), Le32(static_cast<uint32_t>(4 + chunks.size())), TextBytes("WAVE"), chunks});
}

} // namespace zep::test
