#pragma once

#include "convert/mfi/MFiMessages.h"

namespace zep {

inline constexpr int kMicrosecondsPerMinute = 60000000;

// The tempo byte of a tempo in microseconds per quarter note: at most 255 (with the notice, also for
// the tempos too short to divide by), at least 1.
int MFiTempoByte(int microseconds, MFiNotices& notices);
// The microseconds per quarter note of a tempo byte other than 0.
inline int MFiTempoOfByte(int byte) {
    return kMicrosecondsPerMinute / byte;
}

} // namespace zep
