/*
 * Keeps the fixed list of harmony pattern types and answers lookups by type code. The table is
 * constant, so a row pointer stays valid for the whole run and the caller must not free it.
 */
#include "style/HarmonyPatternTable.h"

#include "style/StyleData.h"

namespace zep {

// The rows stand out of code order, so a code is not an index: code 9 is at index 0. Keep
// kHarmonyPatternRows equal to the number of rows, because missing ones would be filled silently
// with code 0 and an empty name. Some rows have equal weights, such as 10 and 11, so weights alone
// cannot tell types apart. Code 47 adds nothing to a profile, as its weights are all 0.
const std::array<HarmonyPatternRow, kHarmonyPatternRows> HarmonyPatternTable{{
    {9, "Sporadic Arpegio", {0, -3, 3, 0, -3, -3, -1, 1}},
    {4, "Pops", {0, 2, -1, 0, 0, 0, 0, 0}},
    {3, "Slow Arpegio", {0, 1, -1, 0, 0, 0, -1, 0}},
    {2, "Continuous Stroke", {0, 2, -1, 0, 0, 0, 1, 0}},
    {1, "Slow Stroke", {0, 1, -1, 0, 0, 0, -1, 0}},
    {5, "SPANISH", {1, 3, 2, 0, -3, 2, 3, 3}},
    {6, "GAMELAN", {-1, 3, 3, -1, 3, 2, 1, 2}},
    {7, "CHINA", {2, 3, 3, 0, 3, 1, 1, 0}},
    {8, "ARPE16", {0, 2, -1, 0, 0, 0, 2, -1}},
    {10, "RHYTHMIC", {0, 2, 1, 0, -3, -2, 2, -3}},
    {11, "Gram Rock", {0, 2, 1, 0, -3, -2, 2, -3}},
    {16, "SIMPLEC", {0, -1, 1, 0, 0, 0, 0, 0}},
    {14, "TECHNO", {0, 2, -3, 0, -3, -2, 2, -3}},
    {17, "Rhythmical Techno", {0, 3, -2, 0, -3, -3, 2, 0}},
    {19, "Rhythmical", {0, 3, -2, 0, -3, -3, 2, 0}},
    {21, "Tango", {0, 2, 3, 0, 0, -2, 0, 1}},
    {22, "ENKA", {-1, 3, 1, 0, 3, -1, -1, 3}},
    {25, "ARPECOMP", {0, 3, 0, 0, 0, -1, 1, 0}},
    {26, "MEAST", {-1, 2, 3, -1, 3, 1, -1, 0}},
    {27, "MERSEY", {0, 2, -2, 0, -3, -2, 3, 1}},
    {29, "ACCENT", {0, 1, 1, 0, 0, 0, -1, 0}},
    {30, "RIFF", {0, 2, -2, 0, -2, -1, 1, -5}},
    {31, "MARCH", {0, 1, 3, 0, -2, -2, 2, 1}},
    {32, "RAGTIME", {0, 2, 3, 1, -2, -2, 2, 1}},
    {33, "ROCKABILLY", {0, 1, -1, -1, -1, -1, 1, 0}},
    {34, "Pops Arpegio", {0, 2, 0, 0, 0, 0, -1, 0}},
    {35, "Bossanova", {0, 1, 2, 0, -2, 2, -1, 1}},
    {36, "Latin", {0, 2, 2, 0, -2, 3, 1, 1}},
    {37, "Rhythmic Latin", {-1, 2, 2, 0, -2, 3, 2, 1}},
    {38, "Trans", {0, -2, -2, 0, -2, -3, 1, -1}},
    {40, "Long Riff", {0, 2, -2, 0, -1, -1, 2, 1}},
    {41, "Fixed long riff", {0, 2, -2, 0, -1, -1, 2, 1}},
    {42, "Hawaian", {-1, 1, 3, -1, 1, 2, 1, 2}},
    {44, "Oldays Guitar", {0, 1, 1, 0, -1, -2, 2, 1}},
    {45, "Stroke Riff", {0, 2, -2, 0, -1, -1, 2, 1}},
    {49, "Dissonant Arpegio", {0, 1, 1, 0, 0, 0, -1, -1}},
    {51, "Melodious", {0, 1, 2, 0, -3, -1, -1, 1}},
    {52, "Bend", {-1, 1, 1, -1, -2, -1, -1, 0}},
    {12, "Whole note", {0, 2, 0, 0, 0, 0, -2, 0}},
    {13, "Arpeggio", {0, 3, -2, 0, 0, 0, 0, 0}},
    {15, "Hip hop", {0, 2, -3, 0, -3, -1, 1, -3}},
    {18, "Techno", {0, 2, -3, 0, -3, -2, 1, -3}},
    {20, "Rhythmic", {0, 1, 1, 0, -3, -2, 2, -2}},
    {23, "Tango", {0, 1, 2, 0, -2, 0, -1, 0}},
    {24, "Melodic", {0, -1, 1, -1, 0, 0, -1, 3}},
    {28, " undefined ", {0, 3, -2, 0, -2, -2, 1, 0}},
    {39, "Fast Arpeggio", {0, -2, -2, 0, -2, -3, 0, -1}},
    {43, "Simple Stroke", {0, 1, 0, 0, -1, -1, 1, 0}},
    {46, "Fixed Long Riff", {0, 1, 0, 0, -1, -1, 1, 1}},
    {50, "Borero", {0, 1, 2, 0, -1, -1, 0, 1}},
    {53, "Whole Note High", {0, 1, 0, 0, 0, 0, -1, 0}},
    {54, "Cutting", {0, 1, 1, 0, -3, -2, 2, -2}},
    {55, "Cha Cha Cha", {0, 1, 1, 0, -3, -2, 2, -2}},
    {56, "Parade", {1, 1, 1, 1, -1, -1, 2, 1}},
    {47, "Custom", {0, 0, 0, 0, 0, 0, 0, 0}},
}};

// Searches from the front, so a repeated code would yield its first row. Code 48 has no row and
// gives null, which callers must check before reading the name or weights.
const HarmonyPatternRow* FindHarmonyPattern(HarmonyPatternType code) {
    for (const HarmonyPatternRow& row : HarmonyPatternTable)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Accepts 1 to 56 except 48, exactly the codes that have a row above. A new type therefore needs
// both a row and a higher kLastHarmonyPattern.
bool HarmonyPatternHasWriter(HarmonyPatternType patternType) {
    return patternType >= 1 && patternType <= kLastHarmonyPattern && patternType != kHarmonyPatternNone;
}

bool HasStoredRiff(const StyleData& style) {
    return style.riffRhythm[0] > 0;
}

} // namespace zep
