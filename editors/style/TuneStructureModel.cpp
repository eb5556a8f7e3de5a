/*
 * Steps and chooses the settings of CurrentStyle for the boxes of a page. A step writes the new
 * value at once and, except for the bars, caches its text in texts_. A choice runs a dialog
 * through EditorOpeners and, except for the name, ends in a step of 0 that refreshes the text.
 * Meter and basic beat are bound together: 7/8 is not to go with triplets, so each side skips or
 * withholds what the other forbids.
 */
#include "editors/style/TuneStructureModel.h"

#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "editors/common/EditorOpeners.h"
#include "editors/common/UpperListChoice.h"
#include "editors/song/ChordProgression.h"
#include "editors/style/TempoSteps.h"
#include "editors/style/TuneOptionLists.h"
#include "music/common/Messages.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

// The name is missing because Step does nothing for it and ValueText reads it from the style.
constexpr int kOpeningOrder[] = {
    TuneStructureModel::kTempo,    TuneStructureModel::kBars,       TuneStructureModel::kKey,
    TuneStructureModel::kTimeSign, TuneStructureModel::kScale,      TuneStructureModel::kChordStyle,
    TuneStructureModel::kBasicBeat,
};

constexpr int kCustomProgressionBeats = 64;
constexpr int kNoSevenEighths = 1069;

} // namespace

std::span<const int> TuneStructureModel::OpeningOrder() const {
    return kOpeningOrder;
}

// The other boxes return the text of their last step, so a setting changed elsewhere shows only
// after a step of 0; an unknown box gives an empty string.
std::string TuneStructureModel::ValueText(int box) const {
    if (box == kName)
        return std::string(CurrentStyle.StyleName());
    // The chord grid sets the bars without a step.
    if (box == kBars)
        return std::to_string(CurrentStyle.tuneBars) + " bars";
    return box >= 0 && box < kBoxCount ? texts_[static_cast<size_t>(box)] : std::string();
}

void TuneStructureModel::Step(int box, int step) {
    switch (box) {
    case kTempo:
        StepTempo(step);
        break;
    case kBars:
        StepBars(step);
        break;
    case kKey:
        StepKey(step);
        break;
    case kTimeSign:
        StepTimeSign(step);
        break;
    case kScale:
        StepScale(step);
        break;
    case kChordStyle:
        StepChordStyle(step);
        break;
    case kBasicBeat:
        StepBasicBeat(step);
        break;
    default:
        // The name has arrows that do nothing.
        break;
    }
}

// Steps count in bpm, not microseconds: 850000 reads as 70 bpm, and a step of 1 stores 71 bpm as
// 845000.
void TuneStructureModel::StepTempo(int step) {
    int32_t& tempo = CurrentStyle.tempo;
    RepairTempo(tempo);
    const int32_t bpm = std::clamp(BpmOfTempo(tempo) + step, kSlowestBpm, kFastestBpm);
    tempo = TempoOfBpm(bpm);
    texts_[kTempo] = std::to_string(bpm) + " bpm";
}

void TuneStructureModel::StepBars(int step) {
    int32_t& bars = CurrentStyle.tuneBars;
    bars = std::clamp(bars + step, kFewestBars, kMostBars);
}

void TuneStructureModel::StepKey(int step) {
    CurrentStyle.keyMode = KeyOptions.Step(CurrentStyle.keyMode, step, StepRule::Wrap);
    SetText(kKey, KeyOptions.NameOf(CurrentStyle.keyMode));
}

// With triplets on, a step that lands on 7/8 goes one further the same way: up from 4/4 ends at
// 3/4. A step of 0 leaves a stored 7/8 as it is; it is StepBasicBeat(0) that drops the triplets.
void TuneStructureModel::StepTimeSign(int step) {
    int32_t meter = TimeSignOptions.Step(CurrentStyle.meter, step, StepRule::Wrap);
    if (meter == kMeter78 && HasTriplets(CurrentStyle.tripletFeel))
        meter = TimeSignOptions.Step(meter, step, StepRule::Wrap);
    CurrentStyle.meter = meter;
    SetText(kTimeSign, TimeSignOptions.NameOf(meter));
}

// In 7/8 the arrows cannot leave "Prohibit": a step up passes "Some" and "All" and comes round to
// it again.
void TuneStructureModel::StepBasicBeat(int step) {
    int32_t beat = BasicBeatOptions.Step(CurrentStyle.tripletFeel, step, StepRule::Wrap);
    // Stepping on always reaches "Prohibit"; a step of 0 on a stored 7/8 with triplets would
    // never move, so it takes "Prohibit" at once.
    while (CurrentStyle.meter == kMeter78 && HasTriplets(beat))
        beat = step == 0 ? kBeatProhibit : BasicBeatOptions.Step(beat, step, StepRule::Wrap);
    CurrentStyle.tripletFeel = beat;
    SetText(kBasicBeat, BasicBeatOptions.NameOf(beat));
}

void TuneStructureModel::StepScale(int step) {
    CurrentStyle.scaleCode = ScaleOptions.Step(CurrentStyle.scaleCode, step, StepRule::Wrap);
    SetText(kScale, ScaleOptions.NameOf(CurrentStyle.scaleCode));
}

void TuneStructureModel::StepChordStyle(int step) {
    CurrentStyle.chordStyle = ChordStyleOptions.Step(CurrentStyle.chordStyle, step, StepRule::Wrap);
    SetText(kChordStyle, ChordStyleOptions.NameOf(CurrentStyle.chordStyle));
}

void TuneStructureModel::Choose(int box, EditorOpeners& openers) {
    switch (box) {
    case kName:
        openers.RunStyleDialog(StyleDialog::TuneName);
        break;
    case kTempo:
    case kBars:
        openers.RunStyleDialog(StyleDialog::TempoBars);
        // The dialog has written the style itself. The step of 0 also brings the tempo to its bpm
        // value, so the 850000 of "Slow" becomes 857000, which PresetOfTempo still shows as
        // "Slow".
        StepTempo(0);
        StepBars(0);
        break;
    case kKey:
        ChooseKey(openers);
        break;
    case kTimeSign:
        ChooseTimeSign(openers);
        break;
    case kScale:
        ChooseScale(openers);
        break;
    case kChordStyle:
        ChooseChordProgression(openers);
        break;
    case kBasicBeat:
        ChooseBasicBeat(openers);
        break;
    default:
        break;
    }
}

void TuneStructureModel::ChooseKey(EditorOpeners& openers) {
    CheckedChoiceRequest request;
    request.caption = "Key";
    request.checkText = "Enable Transpose";
    request.list = &KeyOptions;
    request.current = {CurrentStyle.keyMode, CurrentStyle.enableTranspose};
    const CheckedChoice answer = openers.ChooseWithCheck(request);
    CurrentStyle.keyMode = answer.value;
    CurrentStyle.enableTranspose = answer.checked;
    StepKey(0);
}

void TuneStructureModel::ChooseTimeSign(EditorOpeners& openers) {
    // With 7/8 out of the list, a choice cannot bring it together with triplets; ChooseBasicBeat
    // keeps the same rule from its side.
    const OptionList& offered = HasTriplets(CurrentStyle.tripletFeel) ? EvenTimeSignOptions : TimeSignOptions;
    CurrentStyle.meter = ChooseFromUpperList("Time Sign", offered, CurrentStyle.meter, openers);
    StepTimeSign(0);
}

void TuneStructureModel::ChooseScale(EditorOpeners& openers) {
    CurrentStyle.scaleCode = ChooseFromUpperList("Scale", ScaleOptions, CurrentStyle.scaleCode, openers);
    // Runs whenever "Custom" comes back, also when it was already the scale.
    if (CurrentStyle.scaleCode == kCustomScale)
        openers.RunStyleDialog(StyleDialog::ScaleCustomize);
    StepScale(0);
}

void TuneStructureModel::ChooseChordProgression(EditorOpeners& openers) {
    openers.RunStyleDialog(StyleDialog::ChordProgression);
    // The method is read after the dialog, which may have changed it; a value other than these two
    // opens nothing more.
    if (CurrentStyle.progressionMethod == kMethodCustom)
        EditCustomChordProgression(openers);
    else if (CurrentStyle.progressionMethod == kMethodKnowledgeBase)
        openers.RunStyleDialog(StyleDialog::KnowledgeBase);
    StepChordStyle(0);
}

void TuneStructureModel::ChooseBasicBeat(EditorOpeners& openers) {
    const OptionList& offered = CurrentStyle.meter == kMeter78 ? ProhibitOnlyOptions : BasicBeatOptions;
    CurrentStyle.tripletFeel = ChooseFromUpperList("Basic beat", offered, CurrentStyle.tripletFeel, openers);
    StepBasicBeat(0);
}

void TuneStructureModel::EditCustomChordProgression(EditorOpeners& openers) {
    // Refused before anything is written, so the bars and TotalBeats stay as they were.
    if (CurrentStyle.meter == kMeter78) {
        ShowNumberedError(kNoSevenEighths);
        return;
    }
    TotalBeats = kCustomProgressionBeats;
    // Four beats a bar give 16 bars, three give 21 with the remainder dropped; max keeps the
    // divisor above zero.
    CurrentStyle.tuneBars = kCustomProgressionBeats / std::max(BeatsPerBar(), 1);
    ChordProgressionFromBuffer();
    openers.RunStyleDialog(StyleDialog::StyleChords);
}

} // namespace zep
