/*
 * Defines the names and codes a melody part's settings can take, and wraps each table in an
 * OptionList. The order of the rows is the order on screen, while the code beside a name is the
 * value that gets looked up and handed back. Rows can therefore be moved freely, but changing a
 * code changes what an existing value means.
 */
#pragma once

#include "editors/common/OptionList.h"

namespace zep {

// The options of a melody-type part's words, in the order the Melody Structure page shows them.

inline constexpr OptionEntry kNoteLengthModeEntries[] = {
    {"Fractuation", 5}, {"Long and Even", 2},    {"Long", 6},  {"Long Down Beat", 3}, {"Mechanical", 4},
    {"Short", 1},       {"Slow Fractuation", 7}, {"Mixed", 8}, {"Short Long", 9},
};
// The spelling of the names is the text shown to the user.
inline constexpr OptionEntry kSyncopationEntries[] = {{"Syncopetion Off", 0}, {"Syncopetion On", 1}};
// The repeat of the rhythm and of the algorithm.
inline constexpr OptionEntry kRepeatEntries[] = {{"Repeat Off", 0}, {"Repeat Weak", 1}, {"Repeat Middle", 2}};
// The codes have gaps. A value of 5 matches no row, so ChoiceOf gives -1 and PositionOf gives 4.
inline constexpr OptionEntry kDissonanceEntries[] = {
    {"Many", 0}, {"Some", 4}, {"Little", 9}, {"Prohibit", 10}};
inline constexpr OptionEntry kOrnamentEntries[] = {
    {"None", 0},     {"Choking(L)", 5},  {"Choking(M)", 17},  {"Scat", 18},
    {"Shake", 13},   {"Vibrato", 10},    {"Silen Effect", 8}, {"Long Pipe Effect", 9},
    {"Formant", 12}, {"Shake Head", 19}, {"Yodel", 20},
};
inline constexpr OptionEntry kEffectEntries[] = {
    {"None", 0},   {"Classical", 1}, {"Crazy Trill", 2}, {"Blues", 3},  {"Unstable", 4},  {"Percussive", 6},
    {"Murmur", 7}, {"Pops", 11},     {"Rap Voice", 14},  {"Andes", 15}, {"Scotland", 16},
};
inline constexpr OptionEntry kVoicingEntries[] = {{"None", 0}, {"Mirroring", 1}, {"Mirroring Delay", 2}};
// Position and code differ here: "Blue Note" is at position 2 but has code 1.
inline constexpr OptionEntry kTensionEntries[] = {{"Tension", 0}, {"Jazz", 2}, {"Blue Note", 1}};
// Codes start at 1, one above the position, so 0 matches no row.
inline constexpr OptionEntry kRestRateEntries[] = {
    {"least", 1},       {"less", 2}, {"a few", 3}, {"medium", 4},
    {"little more", 5}, {"many", 6}, {"more", 7},  {"most", 8},
};
inline constexpr OptionEntry kMelodyAlgorithmEntries[] = {
    {"Lagurange", 1},   {"Directional", 2},  {"Fractuation", 3}, {"1/f Fractuation", 4},
    {"Jump Filter", 5}, {"Melody Table", 6}, {"Mono note", 7},
};

// The lists are built from the tables above, so a row added there appears in Count, Names and
// Codes without further edits.
inline constexpr OptionList NoteLengthOptions{kNoteLengthModeEntries};
inline constexpr OptionList SyncopationOptions{kSyncopationEntries};
inline constexpr OptionList RepeatOptions{kRepeatEntries};
inline constexpr OptionList DissonanceOptions{kDissonanceEntries};
inline constexpr OptionList OrnamentOptions{kOrnamentEntries};
inline constexpr OptionList EffectOptions{kEffectEntries};
inline constexpr OptionList VoicingOptions{kVoicingEntries};
inline constexpr OptionList TensionOptions{kTensionEntries};
inline constexpr OptionList RestRateOptions{kRestRateEntries};
inline constexpr OptionList MelodyAlgorithmOptions{kMelodyAlgorithmEntries};

} // namespace zep
