/*
 * Steps, chooses and names the values of the page directly in CurrentStyle. Each of the three
 * voices is paired with a pattern of the same part, and the pattern can be changed only while that
 * part has a voice. A changed voice refreshes its pattern with a step of 0. Two flags record
 * whether the drum set and the percussion were last stepped or picked, which decides where their
 * names come from.
 */
#include "editors/style/RhythmDefinitionModel.h"

#include "editors/common/EditorOpeners.h"
#include "editors/style/InstrumentLists.h"
#include "editors/style/PartVoiceName.h"
#include "editors/style/PatternLists.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

using M = RhythmDefinitionModel;

constexpr int32_t kBassCustom = 20;
constexpr int32_t kRhythmCreate = 27;
constexpr int32_t kRhythmCustom = 28;
constexpr const char* kNone = "---";

// The voices stand before the patterns, since stepping a pattern depends on the voice of its part.
constexpr int kOpeningOrder[] = {M::kBassVoice,   M::kDrumSet,       M::kSubVoice,
                                 M::kBassPattern, M::kRhythmPattern, M::kSubKind};

struct PatternBox {
    int part;
    int32_t StyleData::*field;
    const OptionList& (*list)();
};

// Titles and voice boxes give null, so callers can pass any box number and test the result.
const PatternBox* PatternBoxOf(int box) {
    static const PatternBox kBass{kPartBass, &StyleData::bassKind, BassPatterns};
    static const PatternBox kRhythm{kPartDrumsMain, &StyleData::rhythmPattern, RhythmPatterns};
    static const PatternBox kSub{kPartDrumsSub, &StyleData::subDrumKind, DrumsSubKinds};
    switch (box) {
    case M::kBassPattern:
        return &kBass;
    case M::kRhythmPattern:
        return &kRhythm;
    case M::kSubKind:
        return &kSub;
    default:
        return nullptr;
    }
}

int32_t& Voice(int part) {
    return CurrentStyle.partVoice[part];
}

bool Silent(int part) {
    return Voice(part) == kVoiceOff;
}

} // namespace

std::span<const int> RhythmDefinitionModel::OpeningOrder() const {
    return kOpeningOrder;
}

void RhythmDefinitionModel::Step(int box, int step) {
    switch (box) {
    case kBassVoice:
        StepInstrumentVoice(Voice(kPartBass), step);
        // A step of 0 is itself a refresh and does not go on to the pattern.
        if (step != 0)
            Step(kBassPattern, 0);
        break;
    case kDrumSet:
    case kSubVoice: {
        const bool drums = box == kDrumSet;
        int32_t& voice = Voice(drums ? kPartDrumsMain : kPartDrumsSub);
        // A refresh leaves a silent part silent and its flag as it was. On a newly made model the
        // text therefore stays "---" instead of the list's "None".
        if (step == 0 && voice == kVoiceOff)
            break;
        voice = (drums ? DrumSetList : PercussionList).Step(voice, step, StepRule::Wrap);
        (drums ? drumSetStepped_ : subVoiceStepped_) = true;
        // Relies on the order of the Box enum: kDrumSet + 1 is kRhythmPattern and kSubVoice + 1 is
        // kSubKind. A box put between them would send the refresh to the wrong place.
        if (step != 0)
            Step(box + 1, 0);
        break;
    }
    default:
        // Title boxes end here with no row, and the pattern of a silent part keeps its stored
        // code.
        if (const PatternBox* pattern = PatternBoxOf(box); pattern && !Silent(pattern->part))
            CurrentStyle.*pattern->field =
                pattern->list().Step(CurrentStyle.*pattern->field, step, StepRule::Wrap);
        break;
    }
}

std::string RhythmDefinitionModel::ValueText(int box) const {
    switch (box) {
    case kBassVoice:
        return GetPartVoiceName(kPartBass, Voice(kPartBass));
    case kDrumSet:
        return drumSetStepped_ ? DrumSetList.NameOf(Voice(kPartDrumsMain))
                               : GetPartVoiceName(kPartDrumsMain, Voice(kPartDrumsMain));
    case kSubVoice:
        return subVoiceStepped_ ? PercussionList.NameOf(Voice(kPartDrumsSub))
                                : GetPartVoiceName(kPartDrumsSub, Voice(kPartDrumsSub));
    default:
        // "---" is only the display; the pattern code remains in the style while the part is
        // silent.
        if (const PatternBox* pattern = PatternBoxOf(box))
            return Silent(pattern->part) ? kNone : pattern->list().NameOf(CurrentStyle.*pattern->field);
        return {};
    }
}

void RhythmDefinitionModel::Choose(int box, EditorOpeners& openers) {
    switch (box) {
    case kBassVoice:
        Voice(kPartBass) = openers.ChooseInstrument(InstrumentFamily::Instruments, Voice(kPartBass));
        // If the chosen voice is kVoiceOff, this refresh does nothing, because the part is then
        // silent.
        Step(kBassPattern, 0);
        break;
    case kDrumSet:
        Voice(kPartDrumsMain) = openers.ChooseInstrument(InstrumentFamily::DrumSets, Voice(kPartDrumsMain));
        // From here the name comes from GetPartVoiceName, until the next step sets the flag again.
        drumSetStepped_ = false;
        Step(kRhythmPattern, 0);
        break;
    case kSubVoice:
        Voice(kPartDrumsSub) = openers.ChooseInstrument(InstrumentFamily::Percussion, Voice(kPartDrumsSub));
        subVoiceStepped_ = false;
        Step(kSubKind, 0);
        break;
    case kBassPattern:
        if (Silent(kPartBass))
            break;
        openers.ChoosePattern(kPartBass);
        Step(kBassPattern, 0);
        // ChoosePattern hands back no result here, so the choice is read from the style. The
        // earlier code is not compared, so leaving the chooser with "Custom" still stored opens
        // the grid again.
        if (CurrentStyle.bassKind == kBassCustom)
            openers.EditGrid(kGridModeBass);
        break;
    case kRhythmPattern:
        if (Silent(kPartDrumsMain))
            break;
        openers.ChoosePattern(kPartDrumsMain);
        Step(kRhythmPattern, 0);
        if (CurrentStyle.rhythmPattern == kRhythmCustom) {
            openers.EditGrid(kGridModeDrums);
        } else if (CurrentStyle.rhythmPattern == kRhythmCreate) {
            // Every user drum table goes through RandomizeUserDrumTable before the editor opens,
            // each time the chooser is left with this pattern stored.
            for (int table = 0; table < kUserDrumTables; ++table)
                RandomizeUserDrumTable(table);
            openers.CreateDrums();
        }
        break;
    case kSubKind:
        if (Silent(kPartDrumsSub))
            break;
        openers.ChoosePattern(kPartDrumsSub);
        Step(kSubKind, 0);
        break;
    default:
        break;
    }
}

} // namespace zep
