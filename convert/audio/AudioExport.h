#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace zep {

// 1 when AIFF and WAVE files can be rendered: the software synthesizer has a soundfont. Set at
// start-up by DetectAudioExport; the save dialog refuses the audio types while it is 0.
extern std::atomic<int32_t> AudioExportAvailable;

// Looks for the soundfont as the software synthesizer would (the setting, else the system's) and
// sets AudioExportAvailable by what it finds.
void DetectAudioExport(const std::string& soundFontSetting);

} // namespace zep
