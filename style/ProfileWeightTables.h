#pragma once

#include "style/HarmonyPatternTable.h"

#include <array>
#include <cstdint>
#include <span>

namespace zep {

using ProfileWeights = std::array<int32_t, kProfileWeights>;

// One row of a profile weight table: the field value it stands for and what it adds to a profile.
struct ProfileWeightRow {
    int32_t key;
    ProfileWeights weights;
};

// The rows lie in the order the matching tries them.
extern const std::array<ProfileWeightRow, 20> ScaleWeightTable;     // scaleCode
extern const std::array<ProfileWeightRow, 8> ChordStyleWeightTable; // chordStyle
extern const std::array<ProfileWeightRow, 7> AlgorithmWeightTable;  // the melody's algorithm
extern const std::array<ProfileWeightRow, 34> RhythmWeightTable;    // rhythmPattern
extern const std::array<ProfileWeightRow, 21> BassWeightTable;      // bassKind
// Keyed by a lower bound of tempo / 100, falling, the last 0.
extern const std::array<ProfileWeightRow, 6> TempoWeightTable;

inline constexpr int kVoiceWeights = 7;
inline constexpr int kVoiceWeightRows = 128;
using VoiceWeights = std::array<int32_t, kVoiceWeights>;
// Indexed by General MIDI program.
extern const std::array<VoiceWeights, kVoiceWeightRows> VoiceWeightTable;

// The first row whose key is the value, or null.
const ProfileWeightRow* FindWeightRow(std::span<const ProfileWeightRow> table, int32_t key);

} // namespace zep
