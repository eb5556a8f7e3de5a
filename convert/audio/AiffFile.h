#pragma once

#include "convert/audio/PcmSound.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zep {

// An AIFF file: "FORM" "AIFF", a "COMM" chunk (channels, frames, 16 bits, the rate as an 80-bit
// extended number) and an "SSND" chunk of big-endian samples.
std::vector<uint8_t> AiffFileBytes(const PcmSound& sound);
// The head of such a file up to the first sample, for 16-bit sound of that many frames.
inline constexpr size_t kAiffHeaderSize = 54;
std::vector<uint8_t> AiffHeaderBytes(int channels, int sampleRate, uint32_t frames);

// Reads 16-bit sound from the bytes of an AIFF file, whatever they are. False when they hold no
// "COMM" and "SSND" chunks of 16-bit sound at a usable rate.
bool ReadAiffSound(std::span<const uint8_t> bytes, PcmSound& sound);

} // namespace zep
