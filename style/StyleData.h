#pragma once

#include "music/common/FixedText.h"
#include "music/theory/ScaleString.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace zep {

static_assert(std::endian::native == std::endian::little, "style records are stored as they lie in memory");

// Parts are numbered by the MIDI channel of their track; every per-part array is indexed by it.
inline constexpr int kPartMelody = 1;
inline constexpr int kPartBass = 2;
inline constexpr int kPartHarmonyMain = 3;
inline constexpr int kPartObligato = 4;
inline constexpr int kPartDrumsSub = 5;
inline constexpr int kPartSecondVoice = 6;
inline constexpr int kPartHarmonySub = 7;
inline constexpr int kPartEnvironment = 8;
inline constexpr int kPartDrumsMain = 9;

// A part whose voice is this is off and is not rendered.
inline constexpr int32_t kVoiceOff = 256;
inline constexpr int32_t StyleFormatVersion = 688;

// Mixer settings of one part, each a controller value 0..127.
struct MixerRecord {
    uint8_t volume;
    uint8_t chorus;
    uint8_t reverb;
    uint8_t brightness;
    uint8_t attack;
    uint8_t decay;
    uint8_t release;
    uint8_t resonance;
    uint8_t panpot;
    // Delay of the doubled copy of parts 1 and 3; 0 is no copy.
    uint8_t delay;
    uint8_t spare[6];
};
static_assert(sizeof(MixerRecord) == 16);

inline constexpr int kGridRows = 14;
inline constexpr int kGridSteps = 16;
// Grid parts: 0 Harmony(Main), 1 Harmony(Sub), 2 Drums(Main), 3 Bass.
inline constexpr int kGridParts = 4;

// One layer of one grid part.
struct GridBlock {
    // Cell (row r, step s) is element kGridSteps * r + s; 1 is on.
    int32_t cells[kGridRows * kGridSteps];
    int32_t rowAssign[kGridRows];
    // 1: the step continues the one before.
    int32_t tie[kGridSteps];
};
static_assert(sizeof(GridBlock) == 1016);

struct CustomPatternGrid {
    // Block 4 x layer + part; blocks 8..15 are stored but unused.
    GridBlock blocks[16];
    int32_t variant[kGridParts];
    int32_t continuous[kGridParts];
    int32_t stroke[kGridParts];
};
static_assert(sizeof(CustomPatternGrid) == 16304);

struct PartParams {
    int32_t dissonance;
    int32_t noteLengthMode;
    int32_t syncopation;
    int32_t restRate;
    int32_t ornament;
    int32_t effect;
    int32_t voicing;
    int32_t highestNote;
    int32_t lowestNote;
    int32_t algorithm;
    int32_t tension;
    int32_t repeat;
    int32_t algorithmRepeat;
    int32_t algorithmStrength;
    int32_t spare;
};
static_assert(sizeof(PartParams) == 60);

// The words of PartParams by their number, as the style editor and the definitions count them.
inline constexpr int32_t PartParams::*kPartParamWords[] = {
    &PartParams::dissonance,      &PartParams::noteLengthMode,    &PartParams::syncopation,
    &PartParams::restRate,        &PartParams::ornament,          &PartParams::effect,
    &PartParams::voicing,         &PartParams::highestNote,       &PartParams::lowestNote,
    &PartParams::algorithm,       &PartParams::tension,           &PartParams::repeat,
    &PartParams::algorithmRepeat, &PartParams::algorithmStrength, &PartParams::spare,
};

inline constexpr int kChordListBytes = 4096;
// Records that fit in the chord list together with its end mark.
inline constexpr int kChordListCapacity = (kChordListBytes - 2) / 6;
inline constexpr int kRiffBytes = 96;

// A music style: the 22,684-byte record that style files hold as it lies in memory. The bytes of
// reserved and spare fields, and those behind text terminators, are carried as they are.
struct StyleData {
    int32_t partVoice[16];
    MixerRecord partMixer[16];
    int32_t partOctave[12];
    int32_t formatVersion;
    int32_t spareWord1;
    char styleName[20];
    int32_t tuneBars;
    char savedName[20];
    char spareText[20];
    char description[256];
    // 0 4/4, 1 3/4, 2 7/8.
    int32_t meter;
    // Microseconds per quarter note.
    int32_t tempo;
    // 1 major, 2 minor.
    int32_t keyMode;
    int32_t scaleCode;
    uint8_t reserved1[12];
    int32_t tripletFeel;
    uint8_t reserved2[28];
    int32_t adjustToScale;
    int32_t progressionMethod;
    int32_t enableTranspose;
    uint8_t reserved3[4];
    // 10 is on.
    int32_t fixBass;
    int8_t riffRhythm[kRiffBytes];
    int32_t onChord;
    char scaleString[17];
    uint8_t scalePadding[3];
    int32_t melodyChecks[4];
    int32_t melodyTable[2][8];
    char patternFileName[128];
    char resolutFileName[128];
    CustomPatternGrid customGrid;
    int32_t chordLength;
    int32_t patternLength;
    int32_t spareTable[11];
    int32_t spareWord2;
    int32_t obligatoKind;
    int32_t harmonyMainPattern;
    int32_t chordStyle;
    int32_t rhythmPattern;
    int32_t harmonySubPattern;
    int32_t bassKind;
    int32_t subDrumKind;
    // 1..9: the random entry of group randomKind - 1.
    int32_t randomKind;
    int32_t spareFlag;
    // Chord records, ending with a zero length: the image of "chord.dat".
    uint8_t chordList[kChordListBytes];
    PartParams partParams[16];

    std::string_view StyleName() const { return FixedTextView(styleName); }
    void SetStyleName(std::string_view text) { SetFixedText(styleName, text); }
    std::string_view SavedName() const { return FixedTextView(savedName); }
    void SetSavedName(std::string_view text) { SetFixedText(savedName, text); }
    std::string_view Description() const { return FixedTextView(description); }
    void SetDescription(std::string_view text) { SetFixedText(description, text); }
    std::string_view PatternFileName() const { return FixedTextView(patternFileName); }
    void SetPatternFileName(std::string_view text) { SetFixedText(patternFileName, text); }
    std::string_view ResolutFileName() const { return FixedTextView(resolutFileName); }
    void SetResolutFileName(std::string_view text) { SetFixedText(resolutFileName, text); }
    // The style's own scale, as a scale string of its first sixteen characters.
    ScaleString OwnScale() const { return ScaleString(FixedTextView(scaleString)); }
    void SetOwnScale(std::string_view text) { SetFixedText(scaleString, text); }
};

static_assert(std::is_trivially_copyable_v<StyleData> && std::is_standard_layout_v<StyleData>);
static_assert(sizeof(StyleData) == 22684);
static_assert(offsetof(StyleData, partMixer) == 0x0040);
static_assert(offsetof(StyleData, partOctave) == 0x0140);
static_assert(offsetof(StyleData, formatVersion) == 0x0170);
static_assert(offsetof(StyleData, spareWord1) == 0x0174);
static_assert(offsetof(StyleData, styleName) == 0x0178);
static_assert(offsetof(StyleData, tuneBars) == 0x018C);
static_assert(offsetof(StyleData, savedName) == 0x0190);
static_assert(offsetof(StyleData, spareText) == 0x01A4);
static_assert(offsetof(StyleData, description) == 0x01B8);
static_assert(offsetof(StyleData, meter) == 0x02B8);
static_assert(offsetof(StyleData, tempo) == 0x02BC);
static_assert(offsetof(StyleData, keyMode) == 0x02C0);
static_assert(offsetof(StyleData, scaleCode) == 0x02C4);
static_assert(offsetof(StyleData, reserved1) == 0x02C8);
static_assert(offsetof(StyleData, tripletFeel) == 0x02D4);
static_assert(offsetof(StyleData, reserved2) == 0x02D8);
static_assert(offsetof(StyleData, adjustToScale) == 0x02F4);
static_assert(offsetof(StyleData, progressionMethod) == 0x02F8);
static_assert(offsetof(StyleData, enableTranspose) == 0x02FC);
static_assert(offsetof(StyleData, reserved3) == 0x0300);
static_assert(offsetof(StyleData, fixBass) == 0x0304);
static_assert(offsetof(StyleData, riffRhythm) == 0x0308);
static_assert(offsetof(StyleData, onChord) == 0x0368);
static_assert(offsetof(StyleData, scaleString) == 0x036C);
static_assert(offsetof(StyleData, scalePadding) == 0x037D);
static_assert(offsetof(StyleData, melodyChecks) == 0x0380);
static_assert(offsetof(StyleData, melodyTable) == 0x0390);
static_assert(offsetof(StyleData, melodyTable) + sizeof(int32_t[8]) == 0x03B0);
static_assert(offsetof(StyleData, patternFileName) == 0x03D0);
static_assert(offsetof(StyleData, resolutFileName) == 0x0450);
static_assert(offsetof(StyleData, customGrid) == 0x04D0);
static_assert(offsetof(StyleData, customGrid) + offsetof(CustomPatternGrid, variant) == 0x4450);
static_assert(offsetof(StyleData, customGrid) + offsetof(CustomPatternGrid, continuous) == 0x4460);
static_assert(offsetof(StyleData, customGrid) + offsetof(CustomPatternGrid, stroke) == 0x4470);
static_assert(offsetof(StyleData, chordLength) == 0x4480);
static_assert(offsetof(StyleData, patternLength) == 0x4484);
static_assert(offsetof(StyleData, spareTable) == 0x4488);
static_assert(offsetof(StyleData, spareWord2) == 0x44B4);
static_assert(offsetof(StyleData, obligatoKind) == 0x44B8);
static_assert(offsetof(StyleData, harmonyMainPattern) == 0x44BC);
static_assert(offsetof(StyleData, chordStyle) == 0x44C0);
static_assert(offsetof(StyleData, rhythmPattern) == 0x44C4);
static_assert(offsetof(StyleData, harmonySubPattern) == 0x44C8);
static_assert(offsetof(StyleData, bassKind) == 0x44CC);
static_assert(offsetof(StyleData, subDrumKind) == 0x44D0);
static_assert(offsetof(StyleData, randomKind) == 0x44D4);
static_assert(offsetof(StyleData, spareFlag) == 0x44D8);
static_assert(offsetof(StyleData, chordList) == 0x44DC);
static_assert(offsetof(StyleData, partParams) == 0x54DC);

// Writes the default of every field that has one; every other byte keeps what it held.
void ResetStyleData(StyleData& style);

// Both rows of the melody table as ResetStyleData writes them.
void SetDefaultMelodyTable(StyleData& style);

// Fills the first byteCount bytes of the grid (at most all of it) with fillByte, then sets the row
// assignments of the first layer.
void ResetCustomPatternGrid(CustomPatternGrid& grid, uint8_t fillByte, size_t byteCount);

// Builds the default chord list for the style's bars and meter and, with Obligato kind 6, gives the
// Obligato the melody's parameters.
void FinishStyleData(StyleData& style);

// Writes count one-chord records of lengthTicks ticks, C major seventh and G seventh by turns of
// four, and the end mark. The count is held to the chord list's 682 records and to what the
// buffer holds with its end mark. Returns the number of records written.
int FillDefaultChordList(int count, std::span<uint8_t> buffer, int lengthTicks);

// Writes the preset riff figure.
void SetRiffRhythmPreset(std::span<int8_t, kRiffBytes> riff);

// Ticks of one bar for a meter code: 384, 288, and 336 for any other code.
int TicksPerBarForMeter(int meter);

} // namespace zep
