/*
 * Adjusts single styles after their plain table values, either by writing custom grid entries or
 * by choosing voices, ranges and mixer values for the MIDI type. Each function changes the
 * StyleData it is given in place and leaves its other fields as they were. The ones that depend on
 * settings read them at the moment of the call, so a later change of setting reaches a style only
 * when its hook is run again.
 */
#include "music/common/AppSettings.h"
#include "style/CustomGrid.h"
#include "style/builtin/BuiltinStyleRow.h"

#include <initializer_list>

namespace zep::builtin {

namespace {

constexpr int kGridHarmonyMain = 0;
constexpr int kGridHarmonySub = 1;
constexpr int kGridDrums = 2;

// These numbers are compared directly with the stored MidiType setting and must stay in step with
// it.
constexpr int32_t kMidiXg = 0;
constexpr int32_t kMidiGs = 1;
constexpr int32_t kMidiGm = 2;

int32_t MidiType() {
    return LoadSetting(AppSettings.MidiType);
}

bool VoiceGroupsOn() {
    return LoadSetting(AppSettings.UseUndefinedVoices) == 1;
}

// Only switches cells on. Cells that are already set in the row stay set, so the steps add to an
// existing pattern. Row and steps are not checked here and must lie inside the grid block.
void SetDrumCells(StyleData& style, int row, std::initializer_list<int> steps) {
    GridBlock& drums = style.customGrid.blocks[GridBlockIndex(kGridDrums, 0)];
    for (int step : steps)
        GridCell(drums, row, step) = 1;
}

void SetDrumSound(StyleData& style, int row, int32_t sound) {
    style.customGrid.blocks[GridBlockIndex(kGridDrums, 0)].rowAssign[row] = sound;
}

// The melody's loudness and brightness, the harmony's loudness and the Obligato's brightness,
// balanced for the one sound module apart from the others.
struct SoftBalance {
    int melodyVolume;
    int melodyBrightness;
    int harmonyVolume;
    int obligatoBrightness;
};

// The casts narrow to a byte, so the balance values must stay within 0..255 or they would wrap.
void SetSoftBalance(StyleData& style, const SoftBalance& balance) {
    style.partMixer[kPartMelody].volume = static_cast<uint8_t>(balance.melodyVolume);
    style.partMixer[kPartMelody].brightness = static_cast<uint8_t>(balance.melodyBrightness);
    style.partMixer[kPartHarmonyMain].volume = static_cast<uint8_t>(balance.harmonyVolume);
    style.partMixer[kPartObligato].brightness = static_cast<uint8_t>(balance.obligatoBrightness);
}

} // namespace

// Acts only with voice groups off on XG; in the other cases the melody voice already in the style
// stands.
void UnplugedByMidiType(StyleData& style) {
    if (!VoiceGroupsOn() && MidiType() == kMidiXg)
        style.partVoice[kPartMelody] = 22;
}

void ParroGlintGrid(StyleData& style) {
    style.customGrid.variant[kGridHarmonyMain] = kGridVariantAlternating;
}

// The dog's bark exists only on the XG and GS modules; General MIDI sings the line instead, higher.
void DogRapByMidiType(StyleData& style) {
    PartParams& melody = style.partParams[kPartMelody];
    // Any type other than GM takes the second branch, which leaves the melody's effect as it was.
    if (MidiType() == kMidiGm) {
        // 143 lies in the voice group range from 136 on, so it is used only while that option is
        // on; 53 is an ordinary program.
        style.partVoice[kPartMelody] = VoiceGroupsOn() ? 143 : 53;
        melody.highestNote = 80;
        melody.lowestNote = 50;
        melody.effect = 18;
    } else {
        style.partVoice[kPartMelody] = 128;
        melody.highestNote = 58;
        melody.lowestNote = 33;
    }
}

void SkaGrid(StyleData& style) {
    style.customGrid.variant[kGridHarmonyMain] = kGridVariantAlternating;
    style.customGrid.stroke[kGridHarmonySub] = 1;
}

void PopVocalByMidiType(StyleData& style) {
    MixerRecord& melody = style.partMixer[kPartMelody];
    bool xg = MidiType() == kMidiXg;
    melody.volume = xg ? 118 : 115;
    melody.brightness = xg ? 80 : 100;
}

void OkinawanPopsDrums(StyleData& style) {
    SetDrumCells(style, 0, {0, 8, 10});
    SetDrumCells(style, 2, {4, 12});
    // Every fourth step starting at 2, which falls midway between the steps 0, 4, 8 and 12.
    SetDrumCells(style, 6, {2, 6, 10, 14});
}

// The didgeridoo of the GS module sits higher than the others' pad that stands in for it.
void AboriginalByMidiType(StyleData& style) {
    PartParams& melody = style.partParams[kPartMelody];
    if (MidiType() == kMidiGs) {
        style.partVoice[kPartMelody] = 133;
        melody.highestNote = 68;
        melody.lowestNote = 38;
    } else {
        // XG and GM share this branch. Voice, note range and effect belong together, so a new
        // voice here needs its limits looked at as well.
        style.partVoice[kPartMelody] = 90;
        melody.highestNote = 48;
        melody.lowestNote = 28;
        melody.effect = 9;
    }
}

void BonOdoriDrums(StyleData& style) {
    SetDrumCells(style, 0, {10, 11, 12, 14});
    SetDrumSound(style, 0, 21);
}

void GamelanByMidiType(StyleData& style) {
    // 131 is an extra voice beyond the 128 General MIDI programs, so the GM type gets program 9 in
    // its place.
    style.partVoice[kPartObligato] = MidiType() == kMidiGm ? 9 : 131;
}

void GagakuDrums(StyleData& style) {
    SetDrumCells(style, 0, {0, 8, 12, 14});
    SetDrumSound(style, 0, 25);
}

void AndesByMidiType(StyleData& style) {
    style.partMixer[kPartMelody].volume = MidiType() == kMidiXg ? 115 : 127;
}

void CountryGrid(StyleData& style) {
    style.customGrid.variant[kGridHarmonyMain] = kGridVariantOneMeasure;
    style.customGrid.stroke[kGridHarmonySub] = 1;
}

void AgainstWarSongGrid(StyleData& style) {
    style.customGrid.continuous[kGridHarmonyMain] = 1;
}

void MysteryCaveByMidiType(StyleData& style) {
    // The values follow the field order of SoftBalance: XG gets melody volume 100 with brightness
    // 50, the others 90 with 60.
    SetSoftBalance(style, MidiType() == kMidiXg ? SoftBalance{100, 50, 90, 45} : SoftBalance{90, 60, 80, 50});
}

void MorningMusicDrums(StyleData& style) {
    SetDrumCells(style, 0, {4, 12});
    SetDrumSound(style, 0, 46);
}

void FantasyByMidiType(StyleData& style) {
    SetSoftBalance(style,
                   MidiType() == kMidiXg ? SoftBalance{110, 50, 90, 45} : SoftBalance{100, 60, 80, 50});
}

// Shares the balance of FantasyByMidiType, so a change of the numbers there alters both styles.
void HealingPianoByMidiType(StyleData& style) {
    FantasyByMidiType(style);
}

void SpaceSoundByMidiType(StyleData& style) {
    bool xg = MidiType() == kMidiXg;
    SetSoftBalance(style, xg ? SoftBalance{120, 50, 90, 45} : SoftBalance{112, 60, 80, 50});
    // SoftBalance has no field for Harmony(Sub), so its volume is set separately, by the same XG
    // test.
    style.partMixer[kPartHarmonySub].volume = xg ? 90 : 80;
}

} // namespace zep::builtin
