#pragma once

#include "convert/VoiceSelectionModel.h"

namespace zep {

struct DialogTemplate;

inline constexpr int kVoiceSelectionTemplate = 201;
inline constexpr int kVoiceSelectionStartEdit = 1166;
inline constexpr int kVoiceSelectionEndEdit = 1167;
inline constexpr int kVoiceSelectionOkKey = 2050;
inline constexpr int kVoiceSelectionListenKey = 2063;
inline constexpr int kVoiceSelectionAdjustKey = 2078;
inline constexpr int kVoiceSelectionBackground = 2066;

// The check of row 0..35, captioned with the row's number from 1.
constexpr int VoiceSelectionCheckId(int row) {
    return row == 0 ? 1023 : row < 16 ? 1052 + row : 1087 + 4 * (row - 16);
}
// The voice list and the volume of a row, in ranges of this program's own.
constexpr int VoiceSelectionListId(int row) {
    return 61001 + row;
}
constexpr int VoiceSelectionVolumeId(int row) {
    return 62001 + row;
}

// The template of the Voice Selection dialog.
const DialogTemplate& VoiceSelectionTemplate();

} // namespace zep
