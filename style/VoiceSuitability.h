#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zep {

inline constexpr int kVoiceSuitabilityColumns = 20;
// Column 1 is no flag but the melody volume boost of a program.
inline constexpr int kMelodyBoostColumn = 1;

// For every General MIDI program, which uses it suits (1) in the random styles: one column per
// voice class and part.
extern const std::array<std::array<uint8_t, kVoiceSuitabilityColumns>, 128> VoiceSuitabilityTable;

// The column of a voice class and part; none for the classes and parts that have no column.
std::optional<int> VoiceSuitabilityColumn(int voiceClass, int part);

} // namespace zep
