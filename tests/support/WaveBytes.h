#pragma once

#include "support/SmfBytes.h"

#include <cstdint>
#include <vector>

namespace zep::test {

// Little-endian fields of a RIFF file.
Bytes Le16(uint32_t value);
Bytes Le32(uint32_t value);

struct WaveShape {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t formatSize = 16; // the "fmt " chunk's size; extra bytes are zero
    bool withData = true;
    int64_t dataSizeChange = 0; // added to the declared size of the "data" chunk
};

// "RIFF", "WAVE", "fmt " with the shape's fields, "data" with the samples.
Bytes WaveFileBytes(const WaveShape& shape, const std::vector<int16_t>& samples);

} // namespace zep::test
