/*
 * Turns a voice number into a group and a position in that group, and back again, so that two
 * lists can stand for one number. Instruments are placed by arithmetic on the number, the other
 * families through a fixed OptionList under a single dummy group. The voice given at the start is
 * kept beside the positions, because Voice() falls back on it when they name no instrument.
 */
#include "editors/style/InstrumentChoice.h"

#include "editors/style/InstrumentLists.h"
#include "style/StyleData.h"
#include "style/VoiceNameTable.h"

namespace zep {

namespace {

constexpr const char* kNothing = "---";

const OptionList* FixedList(InstrumentFamily family) {
    switch (family) {
    case InstrumentFamily::DrumSets:
        return &DrumSetList;
    case InstrumentFamily::SoundEffects:
        return &SoundEffectList;
    case InstrumentFamily::Percussion:
        return &PercussionList;
    case InstrumentFamily::Instruments:
        break;
    }
    return nullptr;
}

} // namespace

// Voice 47 of the instruments gives group 47 / 8 = 5 and position 47 % 8 = 7. An instrument voice
// that is neither kVoiceOff nor inside the name table leaves both positions at -1.
InstrumentChoice::InstrumentChoice(InstrumentFamily family, int32_t voice) : family_(family), given_(voice) {
    if (const OptionList* list = FixedList(family)) {
        group_ = 0;
        instrument_ = list->ChoiceOf(voice);
    } else if (voice == kVoiceOff) {
        group_ = kNoVoiceGroup;
        instrument_ = 0;
    } else if (voice >= 0 && voice < kVoiceNameCount) {
        group_ = voice / kVoicesPerGroup;
        instrument_ = voice % kVoicesPerGroup;
    }
}

std::vector<std::string> InstrumentChoice::GroupTexts() const {
    if (!GroupsOffered())
        return {kNothing};
    return {std::begin(InstrumentGroupNames), std::end(InstrumentGroupNames)};
}

std::vector<std::string> InstrumentChoice::InstrumentTexts() const {
    if (const OptionList* list = FixedList(family_)) {
        const std::vector<const char*> names = list->Names();
        return {names.begin(), names.end()};
    }
    if (group_ < 0)
        return {};
    if (group_ == kNoVoiceGroup)
        return {kNothing};
    std::vector<std::string> names;
    for (int k = 0; k < kVoicesPerGroup; ++k) {
        const int voice = group_ * kVoicesPerGroup + k;
        // Stops at the end of the name table, so a group that reaches past it lists fewer than
        // eight names.
        if (voice >= kVoiceNameCount)
            break;
        names.emplace_back(VoiceName(voice));
    }
    return names;
}

void InstrumentChoice::ChangeGroup(int group) {
    // Also drops the -1 a combo box reports when it has no current line.
    if (!GroupsOffered() || group < 0 || group >= kInstrumentGroups)
        return;
    group_ = group;
    instrument_ = 0;
}

void InstrumentChoice::ChooseInstrument(int position) {
    // The bound is the list of the present group, so the group has to be set before the position.
    instrument_ = position >= 0 && position < static_cast<int>(InstrumentTexts().size()) ? position : -1;
}

int32_t InstrumentChoice::Voice() const {
    if (const OptionList* list = FixedList(family_))
        return list->Chosen(given_, instrument_);
    if (group_ == kNoVoiceGroup)
        return kVoiceOff;
    if (group_ < 0 || instrument_ < 0)
        return given_;
    return group_ * kVoicesPerGroup + instrument_;
}

} // namespace zep
