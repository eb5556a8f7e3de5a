/*
 * Writes the scale tuning of the current style into a part track as system exclusive events.
 * SetScaleTuning picks the cents by scale code and the message form by output type: twelve
 * messages of one pitch class each for XG, a single message with all twelve for GS. Other scale
 * codes and output types leave the track as it was.
 */
#include "compose/shared/PartTrack.h"
#include "convert/OutputType.h"
#include "music/midi/SysEx.h"
#include "style/StyleTable.h"

#include <array>
#include <vector>

namespace zep {

namespace {

// Cents per pitch class, C to B, of the two tuned scales.
constexpr std::array<int, 12> kScale7Cents{0, -8, 4, 16, -14, -2, -10, 2, 14, -16, 14, -12};
constexpr std::array<int, 12> kScale8Cents{-6, 45, -2, -12, -51, -8, 43, -4, 47, 0, -10, -49};
// Stands for no detuning. The tables run from -51 to 47, so the bytes sent lie between 13 and 111
// and fit the seven bits of a data byte.
constexpr int kCentreValue = 64;

void AppendXgScaleTuning(int channel, MidiTrackData& track, const std::array<int, 12>& cents) {
    for (int i = 0; i < 12; ++i) {
        const uint8_t bytes[] = {0xF0,
                                 8,
                                 0x43,
                                 0x10,
                                 0x4C,
                                 0x08,
                                 static_cast<uint8_t>(channel),
                                 static_cast<uint8_t>(0x41 + i),
                                 static_cast<uint8_t>(kCentreValue + cents[static_cast<size_t>(i)]),
                                 0xF7};
        track.Append(MakeSysExEvent(bytes));
    }
}

void AppendGsScaleTuning(int channel, MidiTrackData& track, const std::array<int, 12>& cents) {
    // The 21 counts what follows it: seven bytes here, twelve values, the checksum and the closing
    // 0xF7. GsPartAddress is given index 7, which the checksum covers, so it has to run before
    // RolandChecksum.
    std::vector<uint8_t> bytes{0xF0, 21, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x40};
    GsPartAddress(channel, bytes[7], kGsRhythmPartBase);
    for (int value : cents)
        bytes.push_back(static_cast<uint8_t>(kCentreValue + value));
    // The checksum covers the address and the twelve values.
    bytes.push_back(RolandChecksum(std::span<const uint8_t>(bytes).subspan(6)));
    bytes.push_back(0xF7);
    track.Append(MakeSysExEvent(bytes));
}

} // namespace

void SetScaleTuning(int channel, MidiTrackData& track) {
    int scale = CurrentStyle.scaleCode;
    if (scale != 7 && scale != 8)
        return;
    const std::array<int, 12>& cents = scale == 7 ? kScale7Cents : kScale8Cents;
    int type = OutputType.load();
    if (type == kOutputSmfXg)
        AppendXgScaleTuning(channel, track, cents);
    else if (type == kOutputSmfGs)
        AppendGsScaleTuning(channel, track, cents);
}

} // namespace zep
