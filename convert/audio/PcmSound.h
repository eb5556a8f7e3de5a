#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zep {

// 16-bit linear sound, the channels interleaved.
struct PcmSound {
    int channels = 2;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

} // namespace zep
