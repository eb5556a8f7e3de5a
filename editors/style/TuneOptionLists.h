/*
 * Pairs the texts of the tune settings with the codes the style stores, and wraps each table in an
 * OptionList for stepping and choosing. The order of a table is the order of stepping and is
 * independent of the codes, so entries may move, but a changed code gives stored styles another
 * meaning. The shortened tables serve the rule that triplets and 7/8 exclude each other.
 */
#pragma once

#include "editors/common/OptionList.h"

#include <cstdint>

namespace zep {

// The options of the tune's overall settings, in the order the Tune Structure page steps them.

inline constexpr OptionEntry kKeyEntries[] = {{"A Minor", 2}, {"C Major", 1}};
inline constexpr OptionEntry kTimeSignEntries[] = {{"3/4", 1}, {"4/4", 0}, {"7/8", 2}};
// Without triplets only the two even meters are offered.
inline constexpr OptionEntry kEvenTimeSignEntries[] = {{"3/4", 1}, {"4/4", 0}};
// Code 2 has no entry here, and HasTriplets counts only 3 and 1 as triplets.
inline constexpr OptionEntry kBasicBeatEntries[] = {{"All", 3}, {"Prohibit", 0}, {"Some", 1}};
// The one choice offered while the meter is 7/8.
inline constexpr OptionEntry kProhibitOnlyEntries[] = {{"Prohibit", 0}};
// Codes 1 to 20 each occur once; "Custom" must keep 11, which kCustomScale repeats.
inline constexpr OptionEntry kScaleEntries[] = {
    {"Diatonic", 1},     {"Just Intonation", 7}, {"CDEGA", 2},       {"CEFGB", 3},        {"Japanese", 13},
    {"Blues", 6},        {"MiddleEast", 8},      {"Arabian", 14},    {"Gypsy", 15},       {"Hungary", 16},
    {"Macedonia", 20},   {"Whole Tone", 12},     {"Mixsoridian", 17}, {"Dorian", 18},     {"CDFGA", 4},
    {"GABDE", 9},        {"CDbEFGAbB", 10},      {"Indian Scale", 5}, {"Vorlinde", 19},   {"Custom", 11},
};
inline constexpr OptionEntry kChordStyleEntries[] = {
    {"Very Simple", 4}, {"Simple", 3}, {"Normal", 2},       {"Complex", 1},
    {"One Chord", 7},   {"Random", 5}, {"Sub Dominant", 9}, {"Three Chords", 6},
};
inline constexpr OptionEntry kChordMethodEntries[] = {
    {"Knowledge Base", 0}, {"Motion Caluculation", 1}, {"Custom", 8}};
inline constexpr OptionEntry kPatternLengthEntries[] = {{"Auto", 0}, {"4 Chord", 4}};
inline constexpr OptionEntry kChordLengthEntries[] = {{"Auto", 0}, {"1 Measure", 1}};

inline constexpr OptionList KeyOptions{kKeyEntries};
inline constexpr OptionList TimeSignOptions{kTimeSignEntries};
inline constexpr OptionList EvenTimeSignOptions{kEvenTimeSignEntries};
inline constexpr OptionList BasicBeatOptions{kBasicBeatEntries};
inline constexpr OptionList ProhibitOnlyOptions{kProhibitOnlyEntries};
inline constexpr OptionList ScaleOptions{kScaleEntries};
inline constexpr OptionList ChordStyleOptions{kChordStyleEntries};
inline constexpr OptionList ChordMethodOptions{kChordMethodEntries};
inline constexpr OptionList PatternLengthOptions{kPatternLengthEntries};
inline constexpr OptionList ChordLengthOptions{kChordLengthEntries};

// These repeat codes from the tables above and have to change with them: kMeter78 is the 2 of
// "7/8", kMethodCustom the 8 of "Custom".
inline constexpr int32_t kMeter44 = 0;
inline constexpr int32_t kMeter78 = 2;
inline constexpr int32_t kBeatProhibit = 0;
inline constexpr int32_t kCustomScale = 11;
inline constexpr int32_t kMethodKnowledgeBase = 0;
inline constexpr int32_t kMethodCustom = 8;

// Triplets ("All" or "Some") cannot go with 7/8.
constexpr bool HasTriplets(int32_t basicBeat) {
    return basicBeat == 3 || basicBeat == 1;
}

} // namespace zep
