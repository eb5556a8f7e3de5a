/*
 * Turns constant style rows into entries of the style table, with one plain function pointer for
 * each row. A definition runs through DefineRow into RunStyle, which resets the target entry, lays
 * the row's values over the defaults and then finishes the entry. InitStyleTable does this for the
 * whole table, while RunBuiltinDefinition runs a single row into an entry the caller picks, so a
 * row's own place and its destination are independent. When StyleTableEntry returns null, RunStyle
 * and DefineEmptyStyle leave without writing.
 */
#include "style/builtin/BuiltinStyles.h"

#include "music/common/AppSettings.h"
#include "style/GridPresets.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyleRow.h"
#include "style/builtin/RandomEntries.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zep {

namespace {

using builtin::BuiltinStyle;
using builtin::kKeep;

// Indexed by row.files, as is kResolutFiles, so both lists must keep the same order.
constexpr const char* kPatternFiles[] = {"PATTERN.DB", "PATTERN.DB2", "PATTERN.DBB"};
constexpr const char* kResolutFiles[] = {"RESOLUT.DB", "RESOLUT.DB2", "RESOLUT.DBB"};
// Entry i names the part that receives row.voices[i]; reordering this list would hand voices to
// other parts.
constexpr int kVoiceParts[] = {kPartMelody,   kPartBass,       kPartHarmonyMain, kPartObligato,
                               kPartDrumsSub, kPartHarmonySub, kPartEnvironment, kPartDrumsMain};

// Other values are narrowed to eight bits: 300 would be stored as 44.
void SetEntry(uint8_t& entry, int value) {
    if (value != kKeep)
        entry = static_cast<uint8_t>(value);
}

// Word i goes to the member that kPartParamWords[i] points to, so rows must list their words in
// that order.
void SetWords(PartParams& params, const builtin::ParamWords& words) {
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] != kKeep)
            params.*kPartParamWords[i] = words[i];
}

void WriteMixer(StyleData& style, const builtin::PartMix& mix) {
    MixerRecord& record = style.partMixer[mix.part];
    SetEntry(record.volume, mix.volume);
    SetEntry(record.chorus, mix.chorus);
    SetEntry(record.reverb, mix.reverb);
    SetEntry(record.delay, mix.delay);
    SetEntry(record.brightness, mix.brightness);
    SetEntry(record.resonance, mix.resonance);
    SetEntry(record.panpot, mix.panpot);
    SetEntry(record.attack, mix.attack);
    SetEntry(record.decay, mix.decay);
    SetEntry(record.release, mix.release);
}

// The reset comes first so that whatever the row leaves out holds a default, not a value of the
// entry's previous style.
void RunStyle(const BuiltinStyle& row, int group, int slot) {
    StyleData* target = StyleTableEntry(group, slot);
    if (!target)
        return;
    StyleData& style = *target;
    ResetStyleData(style);
    style.SetStyleName(row.name);
    if (row.description)
        style.SetDescription(row.description);
    style.SetPatternFileName(kPatternFiles[row.files]);
    style.SetResolutFileName(kResolutFiles[row.files]);
    style.tempo = row.tempo;
    style.meter = row.meter;
    style.keyMode = row.keyMode;
    style.scaleCode = row.scaleCode;
    style.tuneBars = row.tuneBars;
    style.tripletFeel = row.tripletFeel;
    style.chordStyle = row.chordStyle;
    style.harmonyMainPattern = row.harmonyMain;
    style.harmonySubPattern = row.harmonySub;
    style.bassKind = row.bassKind;
    style.rhythmPattern = row.rhythm;
    style.obligatoKind = row.obligatoKind;
    style.subDrumKind = row.subDrumKind;
    style.spareFlag = row.spareFlag;
    style.chordLength = row.chordLength;
    style.patternLength = row.patternLength;
    style.adjustToScale = row.adjustToScale;
    style.progressionMethod = row.progressionMethod;
    style.enableTranspose = row.enableTranspose;
    if (row.scaleString)
        style.SetOwnScale(row.scaleString);

    for (size_t i = 0; i < row.voices.size(); ++i)
        if (row.voices[i] != kKeep)
            style.partVoice[kVoiceParts[i]] = row.voices[i];
    // Read at the moment the style is defined, so a random entry follows the settings of its draw.
    const bool voiceGroups = LoadSetting(AppSettings.UseUndefinedVoices) == 1;
    // Runs after the plain voices and replaces them: {1, 140, 53} gives part 1 voice 140 when the
    // setting is 1, otherwise 53. Part 0 marks an unused place.
    for (const builtin::OptionVoice& choice : row.optionVoices)
        if (choice.part != 0)
            style.partVoice[choice.part] = voiceGroups ? choice.whenOn : choice.otherwise;
    for (const builtin::PartMix& mix : row.mix)
        if (mix.part != 0)
            WriteMixer(style, mix);
    for (const builtin::OctaveShift& shift : row.octaves)
        if (shift.part != 0)
            style.partOctave[shift.part] = shift.shift;

    SetWords(style.partParams[kPartMelody], row.melody);
    SetWords(style.partParams[kPartObligato], row.obligatoParams);
    if (row.melodyRows)
        std::copy(&row.melodyRows->rows[0][0], &row.melodyRows->rows[0][0] + 16, &style.melodyTable[0][0]);

    for (int i = 0; i < row.presetCount; ++i)
        ApplyGridPreset(style.customGrid, row.presets[static_cast<size_t>(i)]);
    // Comes after voices, mixer, octaves and presets, so the hook sees them filled in and can
    // overrule them.
    if (row.hook)
        row.hook(style);
    if (row.riffPreset)
        SetRiffRhythmPreset(style.riffRhythm);
    FinishStyleData(style);
}

using GroupData = std::span<const BuiltinStyle> (*)();
// The index is the group number, so the order here decides which rows a group gets.
constexpr GroupData kGroupData[kStyleGroups] = {
    builtin::PopsWorldStyles, builtin::PopsJapanStyles,     builtin::JazzStyles,
    builtin::ClassicStyles,   builtin::EthnicEasternStyles, builtin::EthnicWesternStyles,
    builtin::GameMusicStyles, builtin::HealingMusicStyles,  builtin::TechnoStyles,
};

// Each style gets a routine of its own, so that a definition is passed around as a plain function.
template <int Group, size_t Index> void DefineRow(int group, int slot) {
    RunStyle(kGroupData[Group]()[Index], group, slot);
}

// Expands the indices 0 to count - 1 into one DefineRow pointer each, at compile time.
template <int Group, size_t... Index>
constexpr std::array<StyleDefinition, sizeof...(Index)> MakeDefinitions(std::index_sequence<Index...>) {
    return {&DefineRow<Group, Index>...};
}

template <int Group>
constexpr auto kDefinitions = MakeDefinitions<Group>(
    std::make_index_sequence<static_cast<size_t>(builtin::kGroupStyleCounts[Group])>());

} // namespace

// An unknown group yields an empty span, so callers need no range check of their own.
std::span<const StyleDefinition> BuiltinStyleDefinitions(int group) {
    static const std::span<const StyleDefinition> definitions[kStyleGroups] = {
        kDefinitions<0>, kDefinitions<1>, kDefinitions<2>, kDefinitions<3>, kDefinitions<4>,
        kDefinitions<5>, kDefinitions<6>, kDefinitions<7>, kDefinitions<8>,
    };
    if (group < 0 || group >= kStyleGroups)
        return {};
    return definitions[group];
}

void DefineEmptyStyle(int group, int slot) {
    StyleData* style = StyleTableEntry(group, slot);
    if (!style)
        return;
    ResetStyleData(*style);
    FinishStyleData(*style);
}

// Slot 0 is refused because built-in styles start at 1. For example, (4, 3, 0, 5) runs row 2 of
// group 4 into entry (0, 5). True means a definition was found and called.
bool RunBuiltinDefinition(int group, int slot, int intoGroup, int intoSlot) {
    const std::span<const StyleDefinition> definitions = BuiltinStyleDefinitions(group);
    if (slot < 1 || static_cast<size_t>(slot) > definitions.size())
        return false;
    definitions[static_cast<size_t>(slot) - 1](intoGroup, intoSlot);
    return true;
}

void DefineCountrySide(int intoGroup, int intoSlot) {
    RunStyle(builtin::CountrySideStyle(), intoGroup, intoSlot);
}

// Slot 0 takes the random entry, then the rows follow from slot 1, cut off at kStyleSlots if a
// group has more.
void InitStyleTable() {
    for (int group = 0; group < kStyleGroups; ++group) {
        DefineRandomEntry(group, 0);
        int slot = 1;
        for (StyleDefinition define : BuiltinStyleDefinitions(group)) {
            if (slot >= kStyleSlots)
                break;
            define(group, slot++);
        }
        for (; slot < kStyleSlots; ++slot)
            DefineEmptyStyle(group, slot);
    }
    // Must follow the loop, since the entry it copies is filled there.
    StyleClipboard = *StyleTableEntry(0, 1);
}

} // namespace zep
