#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zep {

struct StyleData;

// How a harmony part plays: a type code 1..56 (48 names no type).
using HarmonyPatternType = int32_t;
inline constexpr HarmonyPatternType kHarmonyPatternCustom = 47;
inline constexpr HarmonyPatternType kHarmonyPatternNone = 48;
inline constexpr HarmonyPatternType kLastHarmonyPattern = 56;

inline constexpr int kHarmonyPatternRows = 55;
inline constexpr int kProfileWeights = 8;

// One harmony pattern type: its code, the name the user sees and the weights it adds to a style
// profile, in the stored order of every profile weight table.
struct HarmonyPatternRow {
    HarmonyPatternType code;
    std::string_view name;
    std::array<int32_t, kProfileWeights> weights;
};

// In the order the profile matching tries them. Two names occur twice ("Tango"): the code, not
// the name, tells the types apart.
extern const std::array<HarmonyPatternRow, kHarmonyPatternRows> HarmonyPatternTable;

// The row of a type code, or null when no row has it.
const HarmonyPatternRow* FindHarmonyPattern(HarmonyPatternType code);

// Whether the harmony dispatch has a figure for the type (the custom grid's included).
bool HarmonyPatternHasWriter(HarmonyPatternType patternType);

// Whether the style's stored riff has a first element; without one, type 41 plays nothing.
bool HasStoredRiff(const StyleData& style);

} // namespace zep
