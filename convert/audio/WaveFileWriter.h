#pragma once

#include "convert/audio/PcmSound.h"

#include <cstdint>
#include <vector>

namespace zep {

// A 16-bit PCM WAVE file: "RIFF" "WAVE", a "fmt " chunk of 16 bytes and a "data" chunk.
std::vector<uint8_t> WaveFileBytes(const PcmSound& sound);

} // namespace zep
