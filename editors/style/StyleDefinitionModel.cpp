/*
 * Keeps the button logic of the style definition apart from its window. Two constant tables drive
 * it: buttons 1 to 8 map to a part and an instrument family, buttons 9 to 14 to a style page and
 * the voices it may change. A release either edits CurrentStyle directly through the instrument
 * chooser or opens a page, and then the affected entries of values_ are read again from
 * CurrentStyle. The texts are a cache, so code that changes a part's voice must refresh its
 * button.
 */
#include "editors/style/StyleDefinitionModel.h"

#include "editors/style/PartVoiceName.h"
#include "music/common/Messages.h"
#include "style/StyleTable.h"

#include <initializer_list>

namespace zep {

namespace {

struct VoiceButton {
    const char* caption;
    int part;
    InstrumentFamily family;
};
constexpr VoiceButton kVoiceButtons[StyleDefinitionModel::kVoices] = {
    {"Melody", kPartMelody, InstrumentFamily::Instruments},
    {"Harmony(Main)", kPartHarmonyMain, InstrumentFamily::Instruments},
    {"Bass", kPartBass, InstrumentFamily::Instruments},
    {"Drums(Main)", kPartDrumsMain, InstrumentFamily::DrumSets},
    {"Obligato", kPartObligato, InstrumentFamily::Instruments},
    {"Harmony(Sub)", kPartHarmonySub, InstrumentFamily::Instruments},
    {"Environment", kPartEnvironment, InstrumentFamily::SoundEffects},
    {"Drums(Sub)", kPartDrumsSub, InstrumentFamily::Percussion},
};

// Bit n stands for button n, not for a part or a table index: buttons 2, 5 and 6 give 4 + 32 + 64
// = 100. Release tests the same bits.
constexpr unsigned Buttons(std::initializer_list<int> buttons) {
    unsigned mask = 0;
    for (int button : buttons)
        mask |= 1u << button;
    return mask;
}

// The launchers, buttons 9..14, and the voice buttons whose parts a page may have given new voices:
// the harmony page those of its three parts, the rhythm page those of the bass and the drums, an
// operation any, as it may replace the whole style.
struct Launcher {
    const char* caption;
    StylePage page;
    unsigned changedVoices;
};
constexpr Launcher kLaunchers[] = {
    {"Tune", StylePage::TuneStructure, 0},
    {"Melody", StylePage::MelodyStructure, 0},
    {"Harmony", StylePage::HarmonyDefinition, Buttons({2, 5, 6})},
    {"Rhythm", StylePage::RhythmDefinition, Buttons({3, 4, 8})},
    {"Volume", StylePage::Mixer, 0},
    {"Operation", StylePage::Operation, Buttons({1, 2, 3, 4, 5, 6, 7, 8})},
};
constexpr int kFirstLauncher = StyleDefinitionModel::kFirstVoice + StyleDefinitionModel::kVoices;

// Null for a button that is no voice: OK gives v = -1 and the first launcher, button 9, gives v =
// 8, both outside 0..7. Callers use this to tell the kinds of button apart.
const VoiceButton* VoiceOf(int button) {
    const int v = button - StyleDefinitionModel::kFirstVoice;
    return v >= 0 && v < StyleDefinitionModel::kVoices ? &kVoiceButtons[v] : nullptr;
}

// Button 9 gives entry 0 and button 14 entry 5; other numbers give null.
const Launcher* LauncherOf(int button) {
    const int k = button - kFirstLauncher;
    return k >= 0 && k < static_cast<int>(std::size(kLaunchers)) ? &kLaunchers[k] : nullptr;
}

} // namespace

StyleDefinitionModel::StyleDefinitionModel(int captionFlag, EditorOpeners& openers)
    : captionFlag_(captionFlag), openers_(openers) {}

const char* StyleDefinitionModel::Title() const {
    return captionFlag_ == kToneDefinition ? "Tone Definition" : "Music Style Definition";
}

// The range check comes first so that the -1 of a missed hit test is refused in both modes.
bool StyleDefinitionModel::Offered(int button) const {
    if (button < 0 || button >= kButtons)
        return false;
    // The pages of the style are not offered while only the tone of a tune is defined.
    return captionFlag_ != kToneDefinition || button < kFirstLauncher || button == kVolume;
}

const char* StyleDefinitionModel::Caption(int button) {
    if (button == kOk)
        return "OK";
    if (const VoiceButton* voice = VoiceOf(button))
        return voice->caption;
    if (const Launcher* launcher = LauncherOf(button))
        return launcher->caption;
    return "";
}

int StyleDefinitionModel::PartOf(int button) {
    const VoiceButton* voice = VoiceOf(button);
    return voice ? voice->part : 0;
}

const std::string& StyleDefinitionModel::ValueText(int button) const {
    // The result is a reference, so an out-of-range button needs a string that outlives the call.
    // Buttons without a voice keep their empty entry in values_.
    static const std::string kNone;
    return button >= 0 && button < kButtons ? values_[static_cast<size_t>(button)] : kNone;
}

void StyleDefinitionModel::LayoutButtons() {
    for (int i = kFirstVoice; i < kFirstVoice + kVoices; ++i)
        RefreshVoice(i);
}

void StyleDefinitionModel::RefreshVoice(int button) {
    if (const VoiceButton* voice = VoiceOf(button))
        values_[static_cast<size_t>(button)] =
            GetPartVoiceName(voice->part, CurrentStyle.partVoice[voice->part]);
}

void StyleDefinitionModel::ChooseVoice(int button) {
    // Not checked for null: the caller must pass a voice button, as Release does.
    const VoiceButton* voice = VoiceOf(button);
    int32_t& field = CurrentStyle.partVoice[voice->part];
    const int32_t chosen = openers_.ChooseInstrument(voice->family, field);
    // The melody may not be switched off. The choice is held apart from the field until this test,
    // so a refusal leaves the old voice in place.
    if (voice->part == kPartMelody && chosen == kVoiceOff)
        ShowNumberedError(1040);
    else
        field = chosen;
    RefreshVoice(button);
}

bool StyleDefinitionModel::Release(int button) {
    if (!Offered(button))
        return false;
    if (button == kOk)
        return true;
    if (VoiceOf(button)) {
        ChooseVoice(button);
    } else if (const Launcher* launcher = LauncherOf(button)) {
        openers_.OpenStylePage(launcher->page, kPartMelody);
        // Runs after the page returns, as the texts must come from the edited style. The Rhythm
        // page, for example, refreshes buttons 3, 4 and 8 and leaves the other texts alone.
        for (int i = kFirstVoice; i < kFirstVoice + kVoices; ++i)
            if (launcher->changedVoices & (1u << i))
                RefreshVoice(i);
    }
    return false;
}

} // namespace zep
