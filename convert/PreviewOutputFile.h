#pragma once

#include "music/playback/PreviewEnd.h"

#include <cstdint>
#include <string>

namespace zep {

class WavePlayer;

// The panel's Play by output type: the written file read back with its format's reader and played.
// 1 when a preview plays, 0 when nothing does (after the message or the display's note of why;
// the AIFF type is not played, and a WAVE file that was playing is stopped).
int PreviewOutputFile(int32_t type, const std::string& path, WavePlayer& wavePlayer, PreviewEndNotice onEnd);
// Stops the preview that plays for the output type and clears PlayingFlag.
void StopOutputPreview(int32_t type);

} // namespace zep
