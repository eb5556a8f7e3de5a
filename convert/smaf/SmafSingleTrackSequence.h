#pragma once

#include "convert/mobile/MobileTrackData.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zep {

class SmafReadNotices;

inline constexpr int kSmafSingleTrackChannels = 16;
// The largest delta or gate the two-byte time form holds.
inline constexpr int kSmafSingleLongestTime = 0x3FFF;
inline constexpr int kSmafAverageRateLimit = 500;
inline constexpr int kSmafPeakRateLimit = 1000;
inline constexpr int kSmafPeakRateFits = 630;

// The sequence data of a 16-channel score track: MIDI-like events, deltas and gates in timebase units.
struct SmafSingleTrackSequence {
    MobileTrackData track;
    std::array<int, kSmafSingleTrackChannels> lastVelocities{};
    size_t cursor = 0;
};

// One encoding of the whole sequence and the rates it comes to, in bytes per second.
struct SmafTransferRate {
    std::vector<uint8_t> body;
    int average = 0;
    int maximum = 0;
    uint32_t startPoint = 0;
    uint32_t stopPoint = 0;
    // The body did not hold the whole sequence.
    bool overflowed = false;
};

// Encodes the sequence afresh (every channel's last velocity back at 64) into "Mtsq" body bytes and
// measures them over windows of one second of unitsPerSecond units.
SmafTransferRate MeasureSmafTransferRate(SmafSingleTrackSequence& sequence, int unitsPerSecond);
// In every group of simultaneous events but the first and the last, more than limit notes lose
// notes of the channels that matter least until k - limit + 1 have gone.
void ThinSmafSequence(MobileTrackData& track, int limit);
// The events of a "Mtsq" body; 0x80 notes take their channel's last velocity, and a data entry (6)
// of the parameter 0/0 that 101 and 100 chose is the channel's pitch-bend range. An event of no
// coding ends the reading, noticed.
MobileTrackData DecodeSmafSingleTrackEvents(std::span<const uint8_t> body, SmafReadNotices& notices);
// 1 when "MTR" followed by the byte 5 starts somewhere before the last four bytes.
int IsSingleTrackSmaf(std::span<const uint8_t> bytes);

} // namespace zep
