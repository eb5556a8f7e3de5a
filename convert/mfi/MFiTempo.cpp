/*
 * Divides a minute by the quarter note's length to get beats per minute, held to 1..255: 500000
 * microseconds give 120.
 */
#include "convert/mfi/MFiTempo.h"

namespace zep {

namespace {
constexpr int kShortestTempo = 1000;
constexpr int kTopTempoByte = 255;
} // namespace

int MFiTempoByte(int microseconds, MFiNotices& notices) {
    // Zero and negative tempos never reach the division.
    int byte = microseconds < kShortestTempo ? kTopTempoByte + 1 : kMicrosecondsPerMinute / microseconds;
    if (byte > kTopTempoByte) {
        notices.Track(kMFiTrackTempoOver255);
        return kTopTempoByte;
    }
    return byte < 1 ? 1 : byte;
}

} // namespace zep
