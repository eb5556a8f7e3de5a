#pragma once

#include "convert/audio/PcmSound.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zep {

// A 16-bit PCM WAVE file: "RIFF" "WAVE", a "fmt " chunk of 16 bytes and a "data" chunk.
std::vector<uint8_t> WaveFileBytes(const PcmSound& sound);
// The head of such a file up to the first sample, for 16-bit sound of that many frames.
inline constexpr size_t kWaveHeaderSize = 44;
std::vector<uint8_t> WaveHeaderBytes(int channels, int sampleRate, uint32_t frames);

} // namespace zep
