#pragma once

#include "music/midi/MobileMetaCode.h"

namespace zep {

// The mobile meta codes that only the MFi and PMD tracks use.
inline constexpr int kMFiNop = kMobileFormatCode67;
inline constexpr int kMFiChannelAssignment = 68;
inline constexpr int kMFiLoopPoint = kMobileMetaNothing69; // 0 start, 1 end
inline constexpr int kMFiExclusive = 70;
inline constexpr int kMFiBendRange = kMobileMetaNothing71;
inline constexpr int kMFiRaw72 = 72;
inline constexpr int kMFiRawBytes = 73;
inline constexpr int kMFiProgram74 = 74;

// The channel of a channel assignment read from a file: it names no channel of the track.
inline constexpr int kMFiAssignmentChannel = -1;

// One delta byte can hold this many ticks, and a note byte this long a note.
inline constexpr int kMFiMaxDelta = 255;

} // namespace zep
