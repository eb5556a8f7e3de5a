#pragma once

#include "style/GridPresetData.h"
#include "style/StyleData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace zep::builtin {

// A value that a definition leaves as the defaults gave it.
inline constexpr int32_t kKeep = -1;
inline constexpr int32_t kOff = kVoiceOff;

inline constexpr int kMinorFiles = 1;
inline constexpr int kBluesFiles = 2;

// The styles of each group, slots from 1 on.
inline constexpr int kGroupStyleCounts[] = {22, 7, 16, 14, 17, 15, 9, 16, 8};

// Mixer entries of one part, in the order they are usually given; kKeep leaves an entry alone.
struct PartMix {
    int part = 0;
    int volume = kKeep;
    int chorus = kKeep;
    int reverb = kKeep;
    int delay = kKeep;
    int brightness = kKeep;
    int resonance = kKeep;
    int panpot = kKeep;
    int attack = kKeep;
    int decay = kKeep;
    int release = kKeep;
};

struct OctaveShift {
    int part = 0;
    int32_t shift = 0;
};

// A voice chosen by the option "Undefined": the voice group when it is on, else a General MIDI
// program.
struct OptionVoice {
    int part = 0;
    int32_t whenOn = 0;
    int32_t otherwise = 0;
};

struct MelodyRows {
    int32_t rows[2][8];
};

// Words of a part's PartParams from word 0 on; kKeep leaves a word alone.
using ParamWords = std::array<int32_t, 14>;

// Puts the items at the front of the array and returns how many there were. The tables are built at
// compile time, where an item too many stops the build.
template <class T, size_t N> constexpr int FillFront(std::array<T, N>& out, std::initializer_list<T> items) {
    size_t i = 0;
    for (const T& item : items)
        out[i++] = item;
    return static_cast<int>(i);
}

constexpr ParamWords Words(std::initializer_list<int32_t> words) {
    ParamWords out{};
    out.fill(kKeep);
    FillFront(out, words);
    return out;
}

// One built-in style: the table values first, then what each style adds. Built in place by the
// chained setters, so that a style reads as one block of data.
struct BuiltinStyle {
    int group = 0;
    int slot = 0; // -1: the style has no place in the table
    const char* name = "";
    const char* description = nullptr; // nullptr keeps "No music style is defined."
    int files = 0;
    int32_t tempo = 0;
    int32_t meter = 0;
    int32_t keyMode = 1;
    int32_t scaleCode = 1;
    int32_t tuneBars = 40;
    int32_t chordStyle = 7;
    int32_t harmonyMain = 17;
    int32_t harmonySub = 15;
    int32_t bassKind = 10;
    int32_t rhythm = 14;
    int32_t tripletFeel = 0;
    // Parts 1, 2, 3, 4, 5, 7, 8 and the drum kit of part 9.
    std::array<int32_t, 8> voices{0, kOff, kOff, kOff, kOff, kOff, kOff, kOff};
    std::array<PartMix, 8> mix{};
    std::array<OctaveShift, 6> octaves{};
    std::array<OptionVoice, 3> optionVoices{};
    ParamWords melody = Words({});
    ParamWords obligatoParams = Words({});
    const MelodyRows* melodyRows = nullptr;
    const char* scaleString = nullptr;
    std::array<GridPresetId, 4> presets{};
    int presetCount = 0;
    int32_t obligatoKind = 6;
    int32_t subDrumKind = 0;
    int32_t spareFlag = 0;
    int32_t chordLength = 0;
    int32_t patternLength = 0;
    int32_t adjustToScale = 0;
    int32_t progressionMethod = 0;
    int32_t enableTranspose = 0;
    bool riffPreset = false;
    // Values that follow the MIDI type, and grid entries that the style sets itself.
    void (*hook)(StyleData&) = nullptr;

    constexpr BuiltinStyle Text(const char* text) const {
        BuiltinStyle s = *this;
        s.description = text;
        return s;
    }
    constexpr BuiltinStyle Files(int which) const {
        BuiltinStyle s = *this;
        s.files = which;
        return s;
    }
    constexpr BuiltinStyle Feel(int32_t feel) const {
        BuiltinStyle s = *this;
        s.tripletFeel = feel;
        return s;
    }
    // Bass, Harmony(Main), Obligato, Drums(Sub), Harmony(Sub), Environment, drum kit.
    constexpr BuiltinStyle Voices(int32_t bass, int32_t harmonyMain, int32_t obligato, int32_t drumsSub,
                                  int32_t harmonySub, int32_t environment, int32_t kit) const {
        BuiltinStyle s = *this;
        s.voices = {voices[0], bass, harmonyMain, obligato, drumsSub, harmonySub, environment, kit};
        return s;
    }
    constexpr BuiltinStyle Mix(std::initializer_list<PartMix> parts) const {
        BuiltinStyle s = *this;
        FillFront(s.mix, parts);
        return s;
    }
    constexpr BuiltinStyle Octaves(std::initializer_list<OctaveShift> shifts) const {
        BuiltinStyle s = *this;
        FillFront(s.octaves, shifts);
        return s;
    }
    constexpr BuiltinStyle ByOption(std::initializer_list<OptionVoice> choices) const {
        BuiltinStyle s = *this;
        FillFront(s.optionVoices, choices);
        return s;
    }
    constexpr BuiltinStyle Melody(std::initializer_list<int32_t> words) const {
        BuiltinStyle s = *this;
        s.melody = Words(words);
        return s;
    }
    constexpr BuiltinStyle Rows(const MelodyRows& rows) const {
        BuiltinStyle s = *this;
        s.melodyRows = &rows;
        return s;
    }
    constexpr BuiltinStyle Scale(const char* text) const {
        BuiltinStyle s = *this;
        s.scaleString = text;
        return s;
    }
    constexpr BuiltinStyle Presets(std::initializer_list<GridPresetId> ids) const {
        BuiltinStyle s = *this;
        s.presetCount = FillFront(s.presets, ids);
        return s;
    }
    // The Obligato with parameters of its own (kind 7) or another kind.
    constexpr BuiltinStyle Obligato(int32_t kind, std::initializer_list<int32_t> words = {}) const {
        BuiltinStyle s = *this;
        s.obligatoKind = kind;
        s.obligatoParams = Words(words);
        return s;
    }
    constexpr BuiltinStyle SubDrums(int32_t kind) const {
        BuiltinStyle s = *this;
        s.subDrumKind = kind;
        return s;
    }
    constexpr BuiltinStyle Spare() const {
        BuiltinStyle s = *this;
        s.spareFlag = 1;
        return s;
    }
    constexpr BuiltinStyle ChordLengths(int32_t chord, int32_t pattern) const {
        BuiltinStyle s = *this;
        s.chordLength = chord;
        s.patternLength = pattern;
        return s;
    }
    constexpr BuiltinStyle AdjustToScale() const {
        BuiltinStyle s = *this;
        s.adjustToScale = 1;
        return s;
    }
    constexpr BuiltinStyle Motion() const {
        BuiltinStyle s = *this;
        s.progressionMethod = 1;
        return s;
    }
    constexpr BuiltinStyle Transpose() const {
        BuiltinStyle s = *this;
        s.enableTranspose = 1;
        return s;
    }
    constexpr BuiltinStyle Riff() const {
        BuiltinStyle s = *this;
        s.riffPreset = true;
        return s;
    }
    constexpr BuiltinStyle Hook(void (*apply)(StyleData&)) const {
        BuiltinStyle s = *this;
        s.hook = apply;
        return s;
    }
};

// The columns of the style table, in its order.
constexpr BuiltinStyle Style(int group, int slot, const char* name, int32_t tempo, int32_t meter,
                             int32_t keyMode, int32_t scaleCode, int32_t tuneBars, int32_t chordStyle,
                             int32_t harmonyMain, int32_t harmonySub, int32_t bassKind, int32_t rhythm,
                             int32_t melodyVoice) {
    BuiltinStyle s;
    s.group = group;
    s.slot = slot;
    s.name = name;
    s.tempo = tempo;
    s.meter = meter;
    s.keyMode = keyMode;
    s.scaleCode = scaleCode;
    s.tuneBars = tuneBars;
    s.chordStyle = chordStyle;
    s.harmonyMain = harmonyMain;
    s.harmonySub = harmonySub;
    s.bassKind = bassKind;
    s.rhythm = rhythm;
    s.voices[0] = melodyVoice;
    return s;
}

// The scale strings that several styles share.
inline constexpr const char* kScalePentatonic = "xxxx909090090900";
inline constexpr const char* kScaleRyukyu = "xxxx900099090009";
inline constexpr const char* kScaleBlues = "xxxx909909090990";

// The melody tables the styles draw on.
inline constexpr MelodyRows kRowsEven = {
    {{40, 10, 70, 90, 90, 92, 94, 96}, {-25, -25, 0, 10, 20, 30, 40, 50}}};
inline constexpr MelodyRows kRowsEnka = {
    {{10, 10, 70, 90, 90, 92, 94, 96}, {-25, -25, 0, 10, 20, 30, 40, 50}}};
// Mostly steps with the odd leap that turns back, for sung lines.
inline constexpr MelodyRows kRowsSinging = {
    {{30, 5, 60, 85, 90, 92, 95, 97}, {-25, -20, 0, 15, 25, 35, 45, 55}}};
// Wide intervals that run on, for instruments that improvise.
inline constexpr MelodyRows kRowsLeaping = {
    {{50, 20, 40, 60, 70, 80, 88, 92}, {-20, -15, 0, 5, 15, 25, 35, 45}}};
// Thirds, fourths and fifths, for pentatonic folk tunes.
inline constexpr MelodyRows kRowsFolk = {
    {{30, 20, 40, 50, 90, 60, 90, 95}, {-25, -20, -5, 10, 20, 30, 40, 50}}};
// Small, slow steps that turn back at once.
inline constexpr MelodyRows kRowsCalm = {
    {{20, 10, 60, 80, 90, 94, 96, 98}, {-30, -25, -5, 5, 20, 35, 45, 55}}};
// Repeated notes and octave jumps, for machine-made lines.
inline constexpr MelodyRows kRowsMachine = {
    {{10, 30, 60, 70, 90, 90, 90, 60}, {-10, -10, 0, 10, 20, 30, 40, 40}}};
// Scale runs with the occasional arpeggio leap.
inline constexpr MelodyRows kRowsClassic = {
    {{45, 5, 50, 75, 85, 88, 92, 94}, {-25, -25, 0, 10, 20, 30, 40, 50}}};

// The data of each group, in slot order.
std::span<const BuiltinStyle> PopsWorldStyles();
std::span<const BuiltinStyle> PopsJapanStyles();
std::span<const BuiltinStyle> JazzStyles();
std::span<const BuiltinStyle> ClassicStyles();
std::span<const BuiltinStyle> EthnicEasternStyles();
std::span<const BuiltinStyle> EthnicWesternStyles();
std::span<const BuiltinStyle> GameMusicStyles();
std::span<const BuiltinStyle> HealingMusicStyles();
std::span<const BuiltinStyle> TechnoStyles();
const BuiltinStyle& CountrySideStyle();

// The hooks of the styles whose values follow the settings or who write grid entries themselves.
void UnplugedByMidiType(StyleData& style);
void ParroGlintGrid(StyleData& style);
void DogRapByMidiType(StyleData& style);
void SkaGrid(StyleData& style);
void PopVocalByMidiType(StyleData& style);
void OkinawanPopsDrums(StyleData& style);
void AboriginalByMidiType(StyleData& style);
void BonOdoriDrums(StyleData& style);
void GamelanByMidiType(StyleData& style);
void GagakuDrums(StyleData& style);
void AndesByMidiType(StyleData& style);
void CountryGrid(StyleData& style);
void AgainstWarSongGrid(StyleData& style);
void MysteryCaveByMidiType(StyleData& style);
void MorningMusicDrums(StyleData& style);
void FantasyByMidiType(StyleData& style);
void HealingPianoByMidiType(StyleData& style);
void SpaceSoundByMidiType(StyleData& style);

} // namespace zep::builtin
