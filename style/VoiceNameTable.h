#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zep {

inline constexpr int kVoiceNameCount = 152;
// Voices from here on are the extra voices, from kFirstVoiceGroup on the groups and variations that
// the composer resolves to a program.
inline constexpr int32_t kFirstExtraVoice = 128;
inline constexpr int32_t kFirstVoiceGroup = 136;

// The names of the voice numbers that styles use: the General MIDI programs, then the extra voices
// and the voice groups. The style editors show them as they stand, old spellings included.
extern const std::array<const char*, kVoiceNameCount> VoiceNameTable;

// The name of a voice number; empty for a number outside the table (256, no voice, among them).
std::string_view VoiceName(int32_t voice);

} // namespace zep
