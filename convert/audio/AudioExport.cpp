#include "convert/audio/AudioExport.h"

#include "platform/SoundFont.h"

namespace zep {

std::atomic<int32_t> AudioExportAvailable{0};

void DetectAudioExport(const std::string& soundFontSetting) {
    // FluidSynth is linked in; what can be missing is a soundfont for it.
    AudioExportAvailable = FindSoundFont(soundFontSetting).empty() ? 0 : 1;
}

} // namespace zep
