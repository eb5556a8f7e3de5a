/*
 * Steps, shows and chooses the voices and patterns of three parts, working directly on
 * CurrentStyle and holding no state of its own. A change of voice is followed by a step of 0 on
 * the part's pattern box, so that the pattern is brought into line with the new voice. Choose
 * hands the question to the openers and reads pattern answers back from the style, then opens a
 * further editor when the custom entry was picked.
 */
#include "editors/style/HarmonyDefinitionModel.h"

#include "editors/common/EditorOpeners.h"
#include "editors/style/PartVoiceName.h"
#include "editors/style/PatternLists.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

using M = HarmonyDefinitionModel;

constexpr int32_t kObligatoCustom = 7;
constexpr int32_t kHarmonyCustom = 47;
constexpr const char* kNone = "---";

// The voices come before the patterns because Step leaves a pattern alone while its part's voice
// is off.
constexpr int kOpeningOrder[] = {M::kObligatoVoice, M::kMainVoice,   M::kSubVoice,
                                 M::kObligatoKind,  M::kMainPattern, M::kSubPattern};

int PartOfVoiceBox(int box) {
    switch (box) {
    case M::kObligatoVoice:
        return kPartObligato;
    case M::kMainVoice:
        return kPartHarmonyMain;
    default:
        return kPartHarmonySub;
    }
}

// Returns a reference into the style, so assigning to the result changes the style. Any box but
// kMainPattern gives the Harmony(Sub) pattern, so callers pass only the two pattern boxes.
int32_t& PatternOf(int box) {
    return box == M::kMainPattern ? CurrentStyle.harmonyMainPattern : CurrentStyle.harmonySubPattern;
}

bool Silent(int part) {
    return CurrentStyle.partVoice[part] == kVoiceOff;
}

} // namespace

std::span<const int> HarmonyDefinitionModel::OpeningOrder() const {
    return kOpeningOrder;
}

// A step of 0 moves nothing on purpose: it passes the present value through the same stepping
// rules.
void HarmonyDefinitionModel::Step(int box, int step) {
    switch (box) {
    case kObligatoVoice:
        StepInstrumentVoice(CurrentStyle.partVoice[kPartObligato], step);
        if (step != 0)
            Step(kObligatoKind, 0);
        break;
    case kMainVoice:
    case kSubVoice:
        StepInstrumentVoice(CurrentStyle.partVoice[PartOfVoiceBox(box)], step);
        // The pattern box must directly follow its voice box in the Box enum: kMainVoice is 4 and
        // kMainPattern 5. Choose relies on the same order.
        if (step != 0)
            Step(box + 1, 0);
        break;
    case kObligatoKind:
        if (Silent(kPartObligato))
            break;
        CurrentStyle.obligatoKind = ObligatoKinds().Step(CurrentStyle.obligatoKind, step, StepRule::Wrap);
        // Calls the voice stepping directly instead of Step(kObligatoVoice, 0), and the voice box
        // passes on only steps other than 0, so the two boxes cannot call each other endlessly.
        StepInstrumentVoice(CurrentStyle.partVoice[kPartObligato], 0);
        break;
    case kMainPattern:
    case kSubPattern:
        if (!Silent(box == kMainPattern ? kPartHarmonyMain : kPartHarmonySub))
            PatternOf(box) = HarmonyPatterns().Step(PatternOf(box), step, StepRule::Wrap);
        break;
    default:
        break;
    }
}

std::string HarmonyDefinitionModel::ValueText(int box) const {
    switch (box) {
    case kObligatoVoice:
    case kMainVoice:
    case kSubVoice: {
        const int part = PartOfVoiceBox(box);
        return GetPartVoiceName(part, CurrentStyle.partVoice[part]);
    }
    case kObligatoKind:
        return Silent(kPartObligato) ? kNone : ObligatoKinds().NameOf(CurrentStyle.obligatoKind);
    case kMainPattern:
    case kSubPattern:
        return Silent(box == kMainPattern ? kPartHarmonyMain : kPartHarmonySub)
                   ? kNone
                   : HarmonyPatterns().NameOf(PatternOf(box));
    default:
        return {};
    }
}

void HarmonyDefinitionModel::Choose(int box, EditorOpeners& openers) {
    switch (box) {
    case kObligatoVoice:
    case kMainVoice:
    case kSubVoice: {
        int32_t& voice = CurrentStyle.partVoice[PartOfVoiceBox(box)];
        voice = openers.ChooseInstrument(InstrumentFamily::Instruments, voice);
        // Does nothing when the chosen voice is off, so the pattern number is kept for when the
        // part sounds again.
        Step(box + 1, 0);
        break;
    }
    case kObligatoKind:
        if (Silent(kPartObligato))
            break;
        openers.ChoosePattern(kPartObligato);
        if (CurrentStyle.obligatoKind == kObligatoCustom)
            openers.OpenStylePage(StylePage::MelodyStructure, kPartObligato);
        Step(kObligatoKind, 0);
        break;
    case kMainPattern:
    case kSubPattern: {
        const bool main = box == kMainPattern;
        if (Silent(main ? kPartHarmonyMain : kPartHarmonySub))
            break;
        openers.ChoosePattern(main ? kPartHarmonyMain : kPartHarmonySub);
        // Comes before the test for the custom pattern, so the grid opens according to the value
        // that the style finally holds.
        Step(box, 0);
        if (PatternOf(box) == kHarmonyCustom)
            openers.EditGrid(main ? kGridModeHarmonyMain : kGridModeHarmonySub);
        break;
    }
    default:
        break;
    }
}

} // namespace zep
