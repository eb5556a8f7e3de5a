/*
 * Overwrites CurrentStyle in place, setting by setting: a draw of 1 copies the partner's value
 * over it, a draw of 2 keeps what is there. Small helpers make that draw for a single value, a
 * whole array, a text or one mixer byte across several parts, and MixStyles strings them together.
 * The partner is a separate copy, so it stays fixed while CurrentStyle changes. The knowledge
 * names come last because they depend on the finished mix.
 */
#include "style/StyleMixing.h"

#include "music/common/Random.h"
#include "style/StyleTable.h"

#include <cstring>

namespace zep {

namespace {

bool FromPartner() {
    return RandomBetween(1, 2) == 1;
}

// The draw happens even when both values are equal, so the number of draws does not depend on what
// the two styles hold.
template <typename T> void Take(T& field, const T& partner) {
    if (FromPartner())
        field = partner;
}

// One draw decides the whole array, so its elements never come from two styles. Taking the arrays
// by reference keeps N in the type: both must have the same length, and sizeof covers the full
// array.
template <typename T, size_t N> void TakeArray(T (&field)[N], const T (&partner)[N]) {
    if (FromPartner())
        std::memcpy(field, partner, sizeof(field));
}

// The text up to its terminator, with the terminator; the bytes behind it keep what they held.
template <size_t N> void TakeText(char (&field)[N], const char (&partner)[N]) {
    if (FromPartner())
        SetFixedText(field, FixedTextView(partner));
}

using MixerByte = uint8_t MixerRecord::*;

// Each part gets a draw of its own, so one mixer byte may come from the partner for the Bass and
// stay for the Melody.
void TakeMixer(StyleData& style, const StyleData& partner, MixerByte field,
               std::initializer_list<int> parts) {
    for (int part : parts)
        Take(style.partMixer[part].*field, partner.partMixer[part].*field);
}

} // namespace

void MixStyles(StyleData partner) {
    StyleData& style = CurrentStyle;
    style.SetStyleName("Mixed Style");
    style.SetDescription("No music style is defined.");
    // Copied without a draw, so it is not among the kMixDraws.
    style.spareWord1 = partner.spareWord1;

    // A reference into CurrentStyle, so writes through it land in the mix. Of the part parameters
    // only the Melody's are crossed; those of the other parts stay as they were.
    PartParams& melody = style.partParams[kPartMelody];
    const PartParams& partnerMelody = partner.partParams[kPartMelody];
    Take(style.scaleCode, partner.scaleCode);
    Take(style.keyMode, partner.keyMode);
    Take(style.rhythmPattern, partner.rhythmPattern);
    Take(style.subDrumKind, partner.subDrumKind);
    // One draw for all four: the two lengths, the table and the word move together or stay
    // together.
    if (FromPartner()) {
        style.chordLength = partner.chordLength;
        style.patternLength = partner.patternLength;
        std::memcpy(style.spareTable, partner.spareTable, sizeof(style.spareTable));
        style.spareWord2 = partner.spareWord2;
    }
    Take(style.harmonyMainPattern, partner.harmonyMainPattern);
    Take(style.obligatoKind, partner.obligatoKind);
    // Voices are drawn part by part, and an off part counts as a value too: the mix can switch a
    // part on or off.
    for (int part : {kPartMelody, kPartHarmonyMain, kPartObligato, kPartBass, kPartDrumsSub, kPartHarmonySub,
                     kPartDrumsMain, kPartEnvironment})
        Take(style.partVoice[part], partner.partVoice[part]);
    Take(style.chordStyle, partner.chordStyle);
    Take(style.bassKind, partner.bassKind);
    Take(style.fixBass, partner.fixBass);
    Take(style.tempo, partner.tempo);
    // Drawn again further down. The present length survives only if both draws keep it, so the
    // partner's wins three times in four.
    Take(style.tuneBars, partner.tuneBars);
    for (int32_t PartParams::*word :
         {&PartParams::dissonance, &PartParams::ornament, &PartParams::voicing, &PartParams::restRate,
          &PartParams::lowestNote, &PartParams::highestNote})
        Take(melody.*word, partnerMelody.*word);
    Take(style.harmonySubPattern, partner.harmonySubPattern);
    Take(melody.syncopation, partnerMelody.syncopation);
    for (int part : {kPartHarmonyMain, kPartHarmonySub, kPartBass})
        Take(style.partOctave[part], partner.partOctave[part]);
    // The four checks are drawn singly and in the order 0, 2, 1, 3. Moving a line would hand the
    // same sequence of draws to other fields.
    Take(style.melodyChecks[0], partner.melodyChecks[0]);
    TakeText(style.patternFileName, partner.patternFileName);
    TakeText(style.resolutFileName, partner.resolutFileName);
    Take(style.melodyChecks[2], partner.melodyChecks[2]);
    if (FromPartner())
        std::memcpy(style.melodyTable, partner.melodyTable, sizeof(style.melodyTable));
    Take(style.melodyChecks[1], partner.melodyChecks[1]);
    Take(style.customGrid, partner.customGrid);
    Take(style.melodyChecks[3], partner.melodyChecks[3]);
    Take(style.partOctave[kPartMelody], partner.partOctave[kPartMelody]);
    // A second chance for the tune length.
    Take(style.tuneBars, partner.tuneBars);
    Take(melody.noteLengthMode, partnerMelody.noteLengthMode);
    Take(style.tripletFeel, partner.tripletFeel);
    TakeMixer(style, partner, &MixerRecord::volume,
              {kPartHarmonyMain, kPartHarmonySub, kPartMelody, kPartObligato, kPartDrumsSub, kPartDrumsMain,
               kPartBass});
    // A named list keeps its elements alive as long as the variable, so chorus and reverb can
    // share it.
    const std::initializer_list<int> effectParts = {kPartHarmonyMain, kPartMelody,    kPartObligato,
                                                    kPartDrumsSub,    kPartDrumsMain, kPartBass};
    TakeMixer(style, partner, &MixerRecord::chorus, effectParts);
    TakeMixer(style, partner, &MixerRecord::reverb, effectParts);
    TakeMixer(style, partner, &MixerRecord::brightness,
              {kPartMelody, kPartObligato, kPartBass, kPartHarmonyMain});
    TakeMixer(style, partner, &MixerRecord::delay,
              {kPartMelody, kPartHarmonyMain, kPartBass, kPartObligato, kPartDrumsSub, kPartDrumsMain,
               kPartHarmonySub, kPartEnvironment});
    Take(style.meter, partner.meter);
    Take(melody.algorithm, partnerMelody.algorithm);
    Take(style.adjustToScale, partner.adjustToScale);
    Take(style.onChord, partner.onChord);
    Take(style.progressionMethod, partner.progressionMethod);
    Take(style.enableTranspose, partner.enableTranspose);
    Take(melody.tension, partnerMelody.tension);
    Take(style.partMixer[kPartMelody].panpot, partner.partMixer[kPartMelody].panpot);
    const std::initializer_list<int> envelopeParts = {kPartHarmonyMain, kPartBass,     kPartMelody,
                                                      kPartObligato,    kPartDrumsSub, kPartDrumsMain};
    // Four fields over six parts make 24 draws. The field is the outer loop: attack is settled for
    // all six parts before decay begins.
    for (MixerByte field :
         {&MixerRecord::attack, &MixerRecord::decay, &MixerRecord::release, &MixerRecord::resonance})
        TakeMixer(style, partner, field, envelopeParts);
    TakeArray(style.riffRhythm, partner.riffRhythm);
    // Chosen from the mixed fields: the key, and the meter and chord style drawn after it.
    ChooseKnowledgeNames();
}

} // namespace zep
