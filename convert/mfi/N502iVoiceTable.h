#pragma once

#include <array>
#include <cstdint>

namespace zep {

inline constexpr int kN502iVoices = 128;
inline constexpr int kN502iVoiceBytes = 13;
// Bytes 1 to 8 of an entry are what the exclusive sends.
inline constexpr int kN502iSentFirst = 1;
inline constexpr int kN502iSentCount = 8;

using N502iVoice = std::array<uint8_t, kN502iVoiceBytes>;

// The FM voice of the N502i for each program 0..127 (a program outside is taken as 0).
const N502iVoice& N502iVoiceTable(int program);

} // namespace zep
