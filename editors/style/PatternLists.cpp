/*
 * Supplies the option lists that pair a display name with the code kept in the style. Five come
 * from fixed tables here, and the harmony list is built from HarmonyPatternTable on first use.
 * Each function returns a reference to its own static list, so callers share one object. The order
 * of a table sets the positions, which need not follow the codes.
 */
#include "editors/style/PatternLists.h"

#include "style/HarmonyPatternTable.h"

#include <array>

namespace zep {

namespace {

// Position and code differ: "Custom" is last, at position 33, but its code is 28.
// RhythmDefinitionModel compares the stored code with 27 and 28 to open an editor, so those two
// must stay the same in both places.
constexpr OptionEntry kRhythmEntries[] = {
    {"8BEAT", 1},        {"16BEAT", 2},         {"MARCH", 3},        {"8BEAT RANDOM", 4}, {"FOLKLORE", 5},
    {"CHINA", 6},        {"AFRICA", 7},         {"16BEAT HORSE", 8}, {"BLUES", 9},        {"JAPANESE", 10},
    {"SWING", 11},       {"16BEAT RANDOM", 12}, {"TECNO", 13},       {"RAP", 14},         {"TEMPLE", 15},
    {"HEAVY 8BEAT", 16}, {"ENKA", 17},          {"INDIA", 18},       {"MERGY", 19},       {"PROGRE", 20},
    {"Undefined", 21},   {"XMAS", 22},          {"ROCKABILLY", 23},  {"BOSSANOVA", 24},   {"LATIN", 25},
    {"TRANS", 26},       {"CREATE", 27},        {"Borero", 29},      {"Polka", 30},       {"Gagaku", 31},
    {"Glam Rock", 32},   {"Cha Cha Cha", 33},   {"Parade", 34},      {"Custom", 28},
};
// Position 0 holds code 2 and position 1 holds code 1. RhythmDefinitionModel opens the bass grid
// on code 20.
constexpr OptionEntry kBassEntries[] = {
    {"mono tone", 2},      {"general", 1}, {"5th combination", 3}, {"Classical", 4},  {"Short", 5},
    {"Bluse", 6},          {"Melodic", 7}, {"Walking Bass", 8},    {"Fusion", 9},     {"Hip hop", 10},
    {"Pops", 11},          {"Tango", 12},  {"Slow", 13},           {"Rocavilly", 14}, {"Bossanova", 15},
    {"Latin", 16},         {"Trans", 17},  {"Drumn Bass", 18},     {"Long Riff", 19}, {"Custom", 20},
    {"2nd mono tone", 21},
};
// The codes start at 6, so position 0 is stored as 6.
constexpr OptionEntry kObligatoEntries[] = {{"Same as Melody", 6}, {"Custom", 7}};
constexpr OptionEntry kDrumsSubEntries[] = {{"Same as Melody Algo.", 0}, {"Bonodori", 1}};
// The code is the shift itself in octaves, so -2 means two octaves down.
constexpr OptionEntry kOctaveEntries[] = {
    {"Normal", 0}, {"Octave Lower", -1}, {"Two Octave Lower", -2}, {"Octave Upper", 1}};

} // namespace

const OptionList& HarmonyPatterns() {
    // The names and codes are the harmony table's own, in its order.
    static const std::array<OptionEntry, kHarmonyPatternRows> entries = [] {
        // Runs once, on the first call; the result is static, so the entries live as long as the
        // list made from them.
        std::array<OptionEntry, kHarmonyPatternRows> made{};
        // data() passes no length, so each name in the table has to end with a null character.
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = {HarmonyPatternTable[i].name.data(), HarmonyPatternTable[i].code};
        return made;
    }();
    static const OptionList list{entries};
    return list;
}

const OptionList& RhythmPatterns() {
    static constexpr OptionList list{kRhythmEntries};
    return list;
}

const OptionList& BassPatterns() {
    static constexpr OptionList list{kBassEntries};
    return list;
}

const OptionList& ObligatoKinds() {
    static constexpr OptionList list{kObligatoEntries};
    return list;
}

const OptionList& DrumsSubKinds() {
    static constexpr OptionList list{kDrumsSubEntries};
    return list;
}

const OptionList& OctaveShifts() {
    static constexpr OptionList list{kOctaveEntries};
    return list;
}

} // namespace zep
