/*
 * Draws new values for single settings of a style from short fixed lists or ranges. Each function
 * writes only into the style it is given and keeps no state of its own. Odds are shaped by
 * repeated list entries or by a first draw that picks a branch, and some branches leave the old
 * value standing. RandomizeHealingVoices builds on RandomizeVoice and needs its steps in order,
 * because later ones read the voices drawn before.
 */
#include "style/StyleRandomizers.h"

#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/VoiceSuitability.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kUndefinedError = 0;
constexpr int kMelodyColumn = 0;
constexpr int kBassColumn = 3;
constexpr int kHealingClass = 7;

// Adds in int and limits before narrowing, so a byte cannot wrap: 120 + 15 gives 127, and 10 - 15
// gives 0.
uint8_t RaiseLevel(uint8_t level, int by) {
    return static_cast<uint8_t>(std::clamp(level + by, 0, 127));
}

} // namespace

void RandomizeKeyMode(StyleData& style) {
    style.keyMode = RandomBetween(1, 2) == 1 ? 1 : 2;
}

// Algorithm 6 comes up two times in three; 1 to 5 share the rest, one in fifteen each.
void RandomizeMelodyAlgorithm(StyleData& style) {
    PartParams& melody = style.partParams[kPartMelody];
    if (RandomBetween(1, 3) != 1)
        melody.algorithm = 6;
    else
        melody.algorithm = RandomBetween(1, 5);
}

void RandomizeTempo(StyleData& style, int tempoClass) {
    switch (tempoClass) {
    case 0:
    case 1:
    case 6: {
        // Repeated entries weight the draw: 650000 has three chances in seven, 500000 two, the
        // others one each. The bounds of each draw must match the length of its list.
        const int32_t tempos[] = {850000, 750000, 650000, 650000, 650000, 500000, 500000};
        style.tempo = tempos[RandomBetween(1, 7) - 1];
        break;
    }
    case 2: {
        const int32_t tempos[] = {850000, 750000, 650000};
        style.tempo = tempos[RandomBetween(1, 3) - 1];
        break;
    }
    case 3:
    case 4:
    case 5:
    case 7: {
        const int32_t tempos[] = {1000000, 750000, 850000};
        style.tempo = tempos[RandomBetween(1, 3) - 1];
        break;
    }
    case 8: {
        const int32_t tempos[] = {500000, 400000, 300000};
        style.tempo = tempos[RandomBetween(1, 3) - 1];
        break;
    }
    default:
        break;
    }
}

void RandomizeOrnament(StyleData& style) {
    PartParams& melody = style.partParams[kPartMelody];
    switch (RandomBetween(1, 3)) {
    case 1:
        melody.ornament = 11;
        break;
    case 2:
        melody.ornament = 0;
        break;
    // This branch sets the effect and leaves the ornament at its earlier value.
    default:
        // "Choking(L)"
        melody.effect = 5;
        break;
    }
}

void RandomizeMixerLevels(StyleData& style) {
    for (int part : {kPartDrumsMain, kPartHarmonyMain, kPartMelody, kPartBass})
        style.partMixer[part].reverb = static_cast<uint8_t>(RandomBetween(64, 127));
    style.partMixer[kPartHarmonyMain].resonance = static_cast<uint8_t>(RandomBetween(64, 80));
    uint8_t& bass = style.partMixer[kPartBass].resonance;
    // The Bass is shifted from its present value by -4 to +26, while the other parts get a fresh
    // value: 64 becomes 60 to 90.
    bass = RaiseLevel(bass, RandomBetween(0, 30) - 4);
    for (int part : {kPartMelody, kPartObligato, kPartDrumsSub, kPartDrumsMain})
        style.partMixer[part].resonance = static_cast<uint8_t>(RandomBetween(64, 80));
}

void RandomizeVoice(StyleData& style, int part, int voiceClass) {
    std::optional<int> column = VoiceSuitabilityColumn(voiceClass, part);
    // Tested before the voice is looked at, so a wrong class shows its error even for a part that
    // is off.
    if (!column) {
        ShowNumberedError(kUndefinedError);
        return;
    }
    int32_t& voice = style.partVoice[part];
    if (voice == kVoiceOff)
        return;
    int program = 0;
    // Draws again until the table marks the program with 1. This ends only if the column has at
    // least one such program, which a new column must provide.
    do
        program = RandomBetween(0, 127);
    while (VoiceSuitabilityTable[static_cast<size_t>(program)][static_cast<size_t>(*column)] != 1);
    voice = program;
    if (*column == kMelodyColumn) {
        uint8_t& volume = style.partMixer[kPartMelody].volume;
        // The table's boost is added to the volume already set, not to a fixed level.
        volume = RaiseLevel(volume, VoiceSuitabilityTable[static_cast<size_t>(program)][kMelodyBoostColumn]);
    } else if (*column == kBassColumn && (program == 38 || program == 39)) {
        uint8_t& resonance = style.partMixer[kPartBass].resonance;
        resonance = RaiseLevel(resonance, RandomBetween(0, 30));
    }
}

void RandomizeMeter(StyleData& style) {
    style.meter = RandomBetween(1, 2) == 1 ? 0 : 1;
}

void RandomizeNoteLength(StyleData& style) {
    PartParams& melody = style.partParams[kPartMelody];
    // One time in three mode 8 without syncopation. Otherwise mode and syncopation come as a pair,
    // so only listed combinations arise; each pair has a chance of 2/3 x 1/8, or one in twelve.
    if (RandomBetween(1, 3) == 1) {
        melody.noteLengthMode = 8;
        melody.syncopation = 0;
        return;
    }
    struct Pair {
        int32_t mode;
        int32_t syncopation;
    };
    const Pair pairs[] = {{2, 0}, {1, 0}, {1, 1}, {4, 1}, {3, 0}, {5, 0}, {6, 1}, {7, 0}};
    const Pair pair = pairs[RandomBetween(1, 8) - 1];
    melody.noteLengthMode = pair.mode;
    melody.syncopation = pair.syncopation;
}

void RandomizeChordStyle(StyleData& style) {
    style.chordStyle = RandomBetween(2, 4);
}

void RandomizeBassKind(StyleData& style) {
    const int32_t kinds[] = {9, 5, 19};
    style.bassKind = kinds[RandomBetween(1, 3) - 1];
}

void RandomizeRhythm(StyleData& style) {
    switch (RandomBetween(1, 3)) {
    case 1:
        style.rhythmPattern = 9;
        break;
    case 2:
        style.rhythmPattern = 11;
        break;
    // One time in three the pattern stays as it was.
    default:
        break;
    }
}

void RandomizeHealingVoices(StyleData& style) {
    // First, because Harmony(Main) may copy the result.
    RandomizeVoice(style, kPartMelody, kHealingClass);
    if (RandomBetween(1, 2) == 1) {
        // Copies the off value as well: a Melody that is off silences the harmony, and one that is
        // on switches it on.
        style.partVoice[kPartHarmonyMain] = style.partVoice[kPartMelody];
    } else {
        RandomizeVoice(style, kPartHarmonyMain, kHealingClass);
        int drop = 0;
        // Looks at the voice after the draw and lowers certain programs: program 100 takes a
        // volume of 100 down to 80.
        switch (style.partVoice[kPartHarmonyMain]) {
        case 3:
        case 8:
            drop = 15;
            break;
        case 88:
        case 98:
            drop = 10;
            break;
        case 100:
            drop = 20;
            break;
        default:
            break;
        }
        uint8_t& volume = style.partMixer[kPartHarmonyMain].volume;
        volume = RaiseLevel(volume, -drop);
    }
    RandomizeVoice(style, kPartBass, kHealingClass);
    // One time in three the drums are switched on with their own pattern, even if they were off
    // before. Otherwise they go off and the pattern keeps its value.
    if (RandomBetween(1, 3) == 1) {
        style.partVoice[kPartDrumsMain] = 1;
        style.rhythmPattern = 22;
    } else {
        style.partVoice[kPartDrumsMain] = kVoiceOff;
    }
}

} // namespace zep
