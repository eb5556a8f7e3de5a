/*
 * Gives a style its defaults and fills in what follows from its other fields. ResetStyleData sets
 * the fields one by one, with the melody table and the grid done by helpers that can also be
 * called alone. FinishStyleData then builds the chord list from the bar count and meter, so it has
 * to run after those are final; a reset alone leaves the old chord list in place.
 */
#include "style/StyleData.h"

#include "music/theory/ChordRecord.h"
#include "style/TuneTicks.h"

#include <algorithm>
#include <cstring>

namespace zep {

namespace {

constexpr int32_t kMelodyRow0[8] = {40, 10, 70, 90, 90, 92, 94, 96};
constexpr int32_t kMelodyRow1[8] = {-25, -25, 0, 10, 20, 30, 40, 50};
constexpr int32_t kSpareTable[11] = {0, 0, 90, 0, 0, 90, 0, 0, 0, 0, 0};
constexpr int32_t kDrumRowAssign[kGridRows] = {0, 1, 3, 4, 5, 7, 9, 10, 11, 14, 15, 16, 19, 24};
constexpr int8_t kRiffPreset[] = {2,  4, 1, 2, 8, 5, 2,  -1, -1, 2,  8, -1, 2,  6, -1, 2, 4, 1, 8, -1,
                                  -1, 2, 4, 1, 2, 4, -1, 2,  8,  -1, 2, -1, -1, 2, 8,  5, 2, 6, -1};
constexpr int kMixedParts[] = {kPartMelody, kPartObligato,  kPartHarmonyMain, kPartHarmonySub,
                               kPartBass,   kPartDrumsMain, kPartDrumsSub,    kPartEnvironment};

// The melody's default parameters; the spare word keeps what it held.
void SetMelodyParams(PartParams& params) {
    params.dissonance = 0;
    params.noteLengthMode = 2;
    params.syncopation = 0;
    params.restRate = 5;
    params.ornament = 0;
    params.effect = 0;
    params.voicing = 0;
    params.highestNote = 80;
    params.lowestNote = 50;
    params.algorithm = 1;
    params.tension = 0;
    params.repeat = 0;
    params.algorithmRepeat = 0;
    params.algorithmStrength = 0;
}

} // namespace

void SetDefaultMelodyTable(StyleData& style) {
    std::copy(std::begin(kMelodyRow0), std::end(kMelodyRow0), style.melodyTable[0]);
    std::copy(std::begin(kMelodyRow1), std::end(kMelodyRow1), style.melodyTable[1]);
}

void ResetStyleData(StyleData& style) {
    // Only the terminator is written; the name's later bytes keep what they held.
    style.styleName[0] = '\0';
    style.SetDescription("No music style is defined.");
    std::fill(std::begin(style.melodyChecks), std::end(style.melodyChecks), 1);
    SetDefaultMelodyTable(style);
    std::copy(std::begin(kSpareTable), std::end(kSpareTable), style.spareTable);
    ResetCustomPatternGrid(style.customGrid, 0, sizeof(CustomPatternGrid));
    style.chordLength = 0;
    style.patternLength = 0;
    style.spareWord2 = 0;
    style.spareWord1 = 0;
    style.scaleCode = 1;
    style.SetOwnScale(kCMajorScale);

    style.partVoice[kPartMelody] = 0;
    for (int part : {kPartBass, kPartHarmonyMain, kPartObligato, kPartDrumsSub, kPartHarmonySub,
                     kPartEnvironment, kPartDrumsMain})
        style.partVoice[part] = kVoiceOff;
    style.fixBass = 0;
    style.adjustToScale = 0;
    style.progressionMethod = 0;
    style.enableTranspose = 0;
    style.onChord = 0;
    // No octave is set here for the main drums and the environment.
    for (int part : {kPartMelody, kPartBass, kPartHarmonyMain, kPartObligato, kPartDrumsSub, kPartHarmonySub})
        style.partOctave[part] = 0;

    style.chordStyle = 7;
    style.bassKind = 10;
    style.tempo = 750000;
    style.tuneBars = 40;
    style.SetPatternFileName("PATTERN.DB");
    style.SetResolutFileName("RESOLUT.DB");
    style.harmonyMainPattern = 17;
    style.keyMode = 1;
    style.tripletFeel = 0;
    style.rhythmPattern = 14;
    style.subDrumKind = 0;
    // Kind 6 is the one FinishStyleData tests for, so by default the Obligato follows the melody's
    // parameters.
    style.obligatoKind = 6;
    style.harmonySubPattern = 15;
    style.meter = 0;
    style.randomKind = 0;
    style.spareFlag = 0;

    for (int part : kMixedParts) {
        MixerRecord& mixer = style.partMixer[part];
        mixer.volume = part == kPartHarmonyMain || part == kPartHarmonySub ? 115
                       : part == kPartDrumsSub                             ? 60
                                                                           : 100;
        mixer.delay = 0;
        mixer.chorus = mixer.reverb = mixer.brightness = mixer.attack = 64;
        mixer.decay = mixer.release = mixer.resonance = mixer.panpot = 64;
    }

    SetMelodyParams(style.partParams[kPartMelody]);
    // Whole records are copied, so the melody's spare word goes along to both parts.
    style.partParams[kPartObligato] = style.partParams[kPartMelody];
    style.partParams[kPartDrumsSub] = style.partParams[kPartMelody];
}

// Row assignments go in after the fill, which would otherwise wipe them, and are written even for
// a byteCount of 0. Blocks 0, 1 and 3 count up from 5, so row 3 gets 8, while block 2 takes row 3
// from the drum table as 4. Other blocks get only the fill.
void ResetCustomPatternGrid(CustomPatternGrid& grid, uint8_t fillByte, size_t byteCount) {
    std::memset(&grid, fillByte, std::min(byteCount, sizeof grid));
    for (int row = 0; row < kGridRows; ++row) {
        grid.blocks[0].rowAssign[row] = 5 + row;
        grid.blocks[1].rowAssign[row] = 5 + row;
        grid.blocks[3].rowAssign[row] = 5 + row;
        grid.blocks[2].rowAssign[row] = kDrumRowAssign[row];
    }
}

int TicksPerBarForMeter(int meter) {
    switch (meter) {
    case 0:
        return kBarTicks;
    case 1:
        return 3 * kQuarterTicks;
    // Every meter other than 0 and 1, negative ones included, counts as seven eighths.
    default:
        return 7 * kEighthTicks;
    }
}

void FinishStyleData(StyleData& style) {
    FillDefaultChordList(style.tuneBars, style.chordList, TicksPerBarForMeter(style.meter));
    // This overwrites the Obligato's own parameters, so changes to the melody's must come first.
    if (style.obligatoKind == 6)
        style.partParams[kPartObligato] = style.partParams[kPartMelody];
}

int FillDefaultChordList(int count, std::span<uint8_t> buffer, int lengthTicks) {
    // Two bytes are held back for the end mark; without this test the unsigned size() - 2 would
    // wrap for a shorter buffer.
    if (buffer.size() < 2)
        return 0;
    int fits = static_cast<int>((buffer.size() - 2) / kChordRecordSize);
    count = std::clamp(count, 0, std::min(kChordListCapacity, fits));
    auto ticks = static_cast<uint16_t>(std::clamp(lengthTicks, 0, 65535));
    // Chords change every four bars: 0 to 3 take kDefaultChord, 4 to 7 GMPs, 8 to 11 kDefaultChord
    // again.
    for (int i = 0; i < count; ++i)
        WriteChordRecord(buffer, i,
                         MakeChordRecord(ticks, (i / 4) % 2 == 0 ? kDefaultChord : ChordCode("GMPs")));
    // With a count of 0 the mark lands at the start, so the list is still ended.
    WriteChordListEnd(buffer, static_cast<size_t>(count) * kChordRecordSize);
    return count;
}

void SetRiffRhythmPreset(std::span<int8_t, kRiffBytes> riff) {
    // Entries past the end of the preset stay 0.
    std::fill(riff.begin(), riff.end(), 0);
    std::copy(std::begin(kRiffPreset), std::end(kRiffPreset), riff.begin());
}

} // namespace zep
