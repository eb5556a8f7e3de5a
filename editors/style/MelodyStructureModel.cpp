/*
 * Edits ten values of one melody-type part directly in CurrentStyle, each addressed by its box
 * number. Step moves a value by an arrow, Choose asks for it through EditorOpeners, and ValueText
 * reads the stored words back for display, so nothing is cached and there is no separate commit.
 * The constructor settles the part that the other methods index with. Some boxes show several
 * words joined together; their arrows step just one of them.
 */
#include "editors/style/MelodyStructureModel.h"

#include "compose/shared/TrackEffects.h"
#include "editors/common/EditorOpeners.h"
#include "editors/common/MelodyAlgorithmChoice.h"
#include "editors/common/MelodyOptionLists.h"
#include "editors/common/UpperListChoice.h"
#include "editors/style/PartVoiceName.h"
#include "music/common/Messages.h"
#include "music/common/NumberHelpers.h"
#include "skin/ListChoiceDialog.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <vector>

namespace zep {

namespace {

// The arrows keep to voices 0 to 119. ChooseInstrument sets no such upper limit, so a stored voice
// can lie above it.
constexpr int kLastSteppedVoice = 119;
constexpr int kLowestNote = 25;
constexpr int kLowestTop = 100;
constexpr int kHighestTop = 127;
// Tunes longer than this cannot carry the heavy ornaments.
constexpr int kShortTuneBars = 30;
// A position in RepeatOptions, not a stored repeat word.
constexpr int kRepeatMiddle = 2;

// Holds each box once, in the order of the Box enum; a new box needs an entry here as well.
constexpr int kOpeningOrder[] = {
    MelodyStructureModel::kInstrument, MelodyStructureModel::kVoicing,  MelodyStructureModel::kAlgorithm,
    MelodyStructureModel::kEffect,     MelodyStructureModel::kLowest,   MelodyStructureModel::kHighest,
    MelodyStructureModel::kRhythm,     MelodyStructureModel::kDisonant, MelodyStructureModel::kTension,
    MelodyStructureModel::kRestRate,
};

void StepWord(int32_t& word, const OptionList& list, int step, StepRule rule = StepRule::Wrap) {
    word = list.Step(word, step, rule);
}

// A repeat that is not in its list reads as the strongest.
int RepeatPosition(int32_t repeat) {
    return RepeatOptions.Contains(repeat) ? RepeatOptions.ChoiceOf(repeat) : kRepeatMiddle;
}

std::string Joined(std::initializer_list<const char*> names) {
    std::string text;
    for (const char* name : names) {
        // The slash waits until there is some text, so "A" and "B" give "A/B" and an empty first
        // name leaves no leading slash. The names must not be null.
        if (!text.empty())
            text += '/';
        text += name;
    }
    return text;
}

} // namespace

MelodyStructureModel::MelodyStructureModel(int part) : part_(part) {
    // part_ indexes the style's arrays in the other methods, so it is made valid here before any
    // of them can run; nothing assigns it later.
    if (part_ != kPartMelody && part_ != kPartObligato) {
        ShowNumberedError(0);
        part_ = kPartMelody;
    }
}

PartParams& MelodyStructureModel::Params() const {
    // Hands out a writable reference into the style even from const methods, since the model
    // itself owns nothing but the part number.
    return CurrentStyle.partParams[part_];
}

std::span<const int> MelodyStructureModel::OpeningOrder() const {
    return kOpeningOrder;
}

void MelodyStructureModel::Step(int box, int step) {
    PartParams& params = Params();
    switch (box) {
    case kInstrument: {
        // The step is applied to a local copy, and the style is written once, after ClampOrWrap
        // has dealt with the limits.
        int voice = CurrentStyle.partVoice[part_] + step;
        ClampOrWrap(voice, 0, kLastSteppedVoice, true);
        CurrentStyle.partVoice[part_] = voice;
        break;
    }
    case kVoicing:
        StepWord(params.voicing, VoicingOptions, step);
        break;
    case kAlgorithm:
        StepWord(params.algorithm, MelodyAlgorithmOptions, step);
        break;
    case kEffect:
        StepWord(params.effect, EffectOptions, step);
        break;
    case kLowest: {
        // Holds the note to 25..100 first, then stops it at the highest note: with both limits at
        // 60, a step of +1 gives 61 and min brings it back to 60. The inner max keeps that ceiling
        // from falling below 25 when the stored highest note is lower.
        const int low = std::clamp(params.lowestNote + step, kLowestNote, kLowestTop);
        params.lowestNote = std::min(low, std::max(params.highestNote, kLowestNote));
        break;
    }
    case kHighest: {
        // Mirror of the lowest note, held to 25..127: with both limits at 48, a step of -1 gives
        // 47 and max returns it to 48. The inner min keeps the result within 127 even if the
        // stored lowest note is larger.
        const int high = std::clamp(params.highestNote + step, kLowestNote, kHighestTop);
        params.highestNote = std::max(high, std::min(params.lowestNote, kHighestTop));
        break;
    }
    case kRhythm:
        StepWord(params.noteLengthMode, NoteLengthOptions, step);
        // Syncopation is shown in this box but not stepped; a stored word that is not in its list
        // is replaced by 0 on the way.
        if (!SyncopationOptions.Contains(params.syncopation))
            params.syncopation = 0;
        break;
    case kDisonant:
        StepWord(params.dissonance, DissonanceOptions, step);
        break;
    case kTension:
        StepWord(params.tension, TensionOptions, step);
        break;
    case kRestRate:
        // Stops at the ends of its list, whereas the other lists take StepWord's default and wrap.
        StepWord(params.restRate, RestRateOptions, step, StepRule::Clamp);
        break;
    default:
        break;
    }
}

std::string MelodyStructureModel::ValueText(int box) const {
    const PartParams& params = Params();
    switch (box) {
    case kInstrument:
        return GetPartVoiceName(part_, CurrentStyle.partVoice[part_]);
    case kVoicing:
        return VoicingOptions.NameOf(params.voicing);
    case kAlgorithm:
        return Joined(
            {MelodyAlgorithmOptions.NameOf(params.algorithm), RepeatOptions.NameOf(params.algorithmRepeat)});
    case kEffect:
        return Joined({OrnamentOptions.NameOf(params.ornament), EffectOptions.NameOf(params.effect)});
    case kLowest:
        return std::to_string(params.lowestNote);
    case kHighest:
        return std::to_string(params.highestNote);
    case kRhythm:
        // The repeat is named by position through RepeatPosition, so a stored word outside the
        // list still gets a name. The algorithm box passes its own repeat word straight to NameOf.
        return Joined({NoteLengthOptions.NameOf(params.noteLengthMode),
                       SyncopationOptions.NameOf(params.syncopation),
                       RepeatOptions.NameAt(RepeatPosition(params.repeat))});
    case kDisonant:
        return DissonanceOptions.NameOf(params.dissonance);
    case kTension:
        return TensionOptions.NameOf(params.tension);
    case kRestRate:
        return RestRateOptions.NameOf(params.restRate);
    default:
        return {};
    }
}

void MelodyStructureModel::Choose(int box, EditorOpeners& openers) {
    PartParams& params = Params();
    switch (box) {
    case kInstrument:
        ChooseInstrument(openers);
        break;
    case kVoicing:
        ChooseVoicing(openers);
        break;
    case kAlgorithm:
        ChooseMelodyAlgorithm(part_, openers);
        break;
    case kEffect:
        ChooseEffect(openers);
        break;
    case kLowest:
    // Both limits belong to one range, so either box opens the same editor.
    case kHighest:
        openers.EditNoteRange(part_);
        break;
    case kRhythm:
        ChooseRhythm(openers);
        break;
    case kDisonant:
        ChooseFromUpperList("Disonant", DissonanceOptions, params.dissonance, openers);
        break;
    case kTension:
        ChooseFromUpperList("Tension", TensionOptions, params.tension, openers);
        break;
    case kRestRate:
        ChooseFromUpperList("Rest note rate", RestRateOptions, params.restRate, openers);
        break;
    default:
        break;
    }
}

void MelodyStructureModel::ChooseInstrument(EditorOpeners& openers) {
    int32_t& voice = CurrentStyle.partVoice[part_];
    // kVoiceOff is tested first, so it can never be stored from here. Any other negative answer
    // leaves the voice as it was, without a message.
    const int32_t chosen = openers.ChooseInstrument(InstrumentFamily::Instruments, voice);
    if (chosen == kVoiceOff)
        ShowNumberedError(1040);
    else if (chosen >= 0)
        voice = chosen;
}

void MelodyStructureModel::ChooseVoicing(EditorOpeners& openers) {
    int32_t& octave = CurrentStyle.partOctave[part_];
    CheckedChoiceRequest request;
    request.caption = "Voicing";
    request.checkText = "Octave";
    request.list = &VoicingOptions;
    request.current = {Params().voicing, octave == 1 ? 1 : 0};
    // The two answers are taken separately. A value outside the list leaves the voicing alone,
    // while the check is stored every time as 1 or 0, so an octave word other than 1 becomes 0.
    const CheckedChoice answer = openers.ChooseWithCheck(request);
    if (VoicingOptions.Contains(answer.value))
        Params().voicing = answer.value;
    octave = answer.checked == 1 ? 1 : 0;
}

void MelodyStructureModel::ChooseEffect(EditorOpeners& openers) {
    PartParams& params = Params();
    LabelledChoiceRequest request;
    request.caption = "Effect/Abbelimenti";
    // The request has room for three lists; the third place is filled with null and -1 and left
    // out by the count.
    request.count = 2;
    request.labels = {"Abbelimenti", "Effect", nullptr};
    request.lists = {&OrnamentOptions, &EffectOptions, nullptr};
    request.selections = {OrnamentOptions.ChoiceOf(params.ornament), EffectOptions.ChoiceOf(params.effect),
                          -1};
    const std::array<int, 3> chosen = openers.ChooseFromLabelledLists(request);
    params.ornament = OrnamentOptions.Chosen(params.ornament, chosen[0]);
    params.effect = EffectOptions.Chosen(params.effect, chosen[1]);

    // These checks look at the stored ornament, so they run after every return from the dialog,
    // even if the ornament did not change. All three ornaments bring notice 2000. A tune of more
    // than 30 bars is then cut to 30, after notice 2003 for a heavy ornament or error 1083 for
    // kEffectLongPipe: 48 bars become 30, while 30 bars stay untouched.
    const bool heavy = params.ornament == kEffectSilen || params.ornament == kEffectFormant;
    if (!heavy && params.ornament != kEffectLongPipe)
        return;
    ShowNumberedNotice(2000);
    if (CurrentStyle.tuneBars <= kShortTuneBars)
        return;
    if (heavy)
        ShowNumberedNotice(2003);
    else
        ShowNumberedError(1083);
    CurrentStyle.tuneBars = kShortTuneBars;
}

void MelodyStructureModel::ChooseRhythm(EditorOpeners& openers) {
    PartParams& params = Params();
    LabelledChoiceRequest request;
    request.caption = "Rhythm";
    request.count = 3;
    request.labels = {"Note Length", "Syncopetion", "Repeat"};
    request.lists = {&NoteLengthOptions, &SyncopationOptions, &RepeatOptions};
    // RepeatPosition replaces ChoiceOf for the repeat, so a stored word outside the list opens on
    // position 2.
    request.selections = {NoteLengthOptions.ChoiceOf(params.noteLengthMode),
                          SyncopationOptions.ChoiceOf(params.syncopation), RepeatPosition(params.repeat)};
    const std::array<int, 3> chosen = openers.ChooseFromLabelledLists(request);
    params.noteLengthMode = NoteLengthOptions.Chosen(params.noteLengthMode, chosen[0]);
    params.syncopation = SyncopationOptions.Chosen(params.syncopation, chosen[1]);
    params.repeat = RepeatOptions.Chosen(params.repeat, chosen[2]);
}

void MelodyStructureModel::ChooseFromUpperList(const char* title, const OptionList& list, int32_t& word,
                                               EditorOpeners& openers) {
    // The zep:: is needed: inside the class the bare name finds this member, which hides the free
    // function and returns nothing to assign.
    word = zep::ChooseFromUpperList(title, list, word, openers);
}

} // namespace zep
