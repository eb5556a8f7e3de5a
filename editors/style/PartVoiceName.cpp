#include "editors/style/PartVoiceName.h"

#include "editors/style/InstrumentLists.h"
#include "music/common/Messages.h"
#include "style/StyleData.h"
#include "style/VoiceNameTable.h"

namespace zep {

namespace {
constexpr const char* kNoVoiceName = "---";
}

std::string GetPartVoiceName(int part, int32_t voice) {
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

} // namespace zep
