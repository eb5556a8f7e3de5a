/*
 * Turns a part's voice number into display text and moves an instrument voice by a step.
 */
#include "editors/style/PartVoiceName.h"

#include "editors/style/InstrumentLists.h"
#include "music/common/Messages.h"
#include "music/common/NumberHelpers.h"
#include "style/StyleData.h"
#include "style/VoiceNameTable.h"

namespace zep {

namespace {
constexpr const char* kNoVoiceName = "---";
constexpr int kLastSteppedVoice = 119;
} // namespace

std::string GetPartVoiceName(int part, int32_t voice) {
    // Tested first, so that no part looks silence up in a list or reports it as an error.
    if (voice == kVoiceOff)
        return kNoVoiceName;
    if (part == kPartDrumsMain)
        return DrumSetList.NameOf(voice);
    if (voice < 0 || voice >= kVoiceNameCount) {
        ShowNumberedError(0);
        return {};
    }
    return std::string(VoiceName(voice));
}

void StepInstrumentVoice(int32_t& voice, int step) {
    if (step == 0 && voice == kVoiceOff)
        return;
    // A step of 1 from 119 gives 120, which wraps to 0.
    int stepped = voice + step;
    ClampOrWrap(stepped, 0, kLastSteppedVoice, true);
    voice = stepped;
}

} // namespace zep
