/*
 * Holds the names and voice numbers that InstrumentChoice offers: group names for instruments,
 * fixed lists for the other families.
 */
#include "editors/style/InstrumentLists.h"

#include "style/StyleData.h"

namespace zep {

// The index is the group number, so the order is fixed: voice 129 falls in group 129 / 8 = 16,
// "Other". "None" must stay last, where kNoVoiceGroup points.
const char* const InstrumentGroupNames[kInstrumentGroups] = {
    "Piano",
    "Chromatic Percussion",
    "Organ",
    "Guitar",
    "Bass",
    "Strings/Orchestra",
    "Ensemble",
    "Brass",
    "Reed",
    "Pipe",
    "Synth lead",
    "Synth pad",
    "Synth sound effects",
    "Ethnic",
    "Percussive",
    "Sound Effect",
    "Other",
    "Custom(1)",
    "Custom(2)",
    "None",
};

namespace {

// These numbers count drum sets, not entries of the voice-name table, so 1 means something else
// here than for an instrument.
constexpr OptionEntry kDrumSets[] = {
    {"Acoustic Set", 1}, {"Electric Set", 2}, {"Ethnic Set", 3}, {"Techno Set", 4}, {"None", kVoiceOff},
};
constexpr OptionEntry kSoundEffects[] = {
    {"Applause", 126}, {"Bird", 123}, {"Undefined", 129}, {"Sheashore", 122}, {"None", kVoiceOff},
};
constexpr OptionEntry kPercussion[] = {
    {"Agogo", 113},         {"Japanese Taiko", 116}, {"Melodic Tom Tom", 117},
    {"Shynthe Drums", 118}, {"Timpany", 47},         {"None", kVoiceOff},
};

} // namespace

const OptionList DrumSetList{kDrumSets};
const OptionList SoundEffectList{kSoundEffects};
const OptionList PercussionList{kPercussion};

} // namespace zep
