#pragma once

#include <cstdint>
#include <span>

namespace zep {

// A tone of a SMAF file: bank 128 marks a drum tone, whose program is the drum note.
struct SmafTone {
    int bank = 0;
    int program = 0;
    bool operator==(const SmafTone&) const = default;
};

inline constexpr int kSmafDrumBank = 128;
inline constexpr int kSmaf16VoiceToneSize = 12;
inline constexpr int kSmaf4VoiceToneSize = 13;

// The phone's bare tone parameters of a General MIDI program or drum note.
std::span<const uint8_t, kSmaf16VoiceToneSize> Smaf16VoiceMelodyTone(int program);
std::span<const uint8_t, kSmaf16VoiceToneSize> Smaf16VoiceDrumTone(int note);
std::span<const uint8_t, kSmaf4VoiceToneSize> Smaf4VoiceTone(int program);

// How a 4-voice file plays a drum program: an octave-shift code and a note byte (octave in bits 4-5,
// note 1..12 in bits 0-3).
struct SmafDrumMapEntry {
    uint8_t shiftCode;
    uint8_t noteByte;
};

inline constexpr int kSmafFirstDrumProgram = 35;
inline constexpr int kSmafLastDrumProgram = 81;

// A program outside 35..81 takes the nearer end of the map.
SmafDrumMapEntry Smaf4VoiceDrumMap(int program);

} // namespace zep
