#pragma once

#include "convert/mobile/MobileData.h"
#include "music/midi/PlaybackCallbacks.h"

#include <cstdint>
#include <span>
#include <string>

namespace zep {

// The song an MA1 file plays as: at 12 ticks per quarter note, its tempo from byte 69 (120 beats per
// minute when it is 0), each channel's program and volume guessed back from its header.
MobileData DecodeMa1File(std::span<const uint8_t> bytes);
// The note of a pitch byte other than a rest: the bass programs sound two octaves lower.
int Ma1PreviewNote(int pitchByte, int program);
// Reads the file into the preview slot and plays it: 1 when it plays, 0 when it was read but nothing
// plays (no output, the player has said why), -1 when the file cannot be read.
int PreviewMa1File(const std::string& path, MobileData& slot, PlaybackEndCallback onFinished);

} // namespace zep
