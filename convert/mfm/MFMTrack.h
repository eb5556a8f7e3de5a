#pragma once

#include "convert/mfi/MFiMessages.h"
#include "convert/mobile/MobileTrackData.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zep {

// The mobile meta codes only MFM tracks use.
inline constexpr int kMFMLongDelta = 80; // value x 256 ticks more before the next event
inline constexpr int kMFMCode81 = 81;
inline constexpr int kMFMCode82 = 82;

inline constexpr int kMFMTrackCount = 4;
inline constexpr int kMFMTrackChannels = 4;
inline constexpr int kMFMChannels = kMFMTrackCount * kMFMTrackChannels;
inline constexpr int kMFMTrackHeaderSize = 8;
inline constexpr int kMFMResolution = 48;
// The track whose local channel 1 is the song's drum channel 9.
inline constexpr int kMFMDrumTrack = 2;
inline constexpr int kMFMDrumLocalChannel = 1;
// What the track and event errors show.
inline constexpr int kMFMErrorCode = 0x21000000;

// One "trac" chunk of an MFM file. Its messages go to the notices of the file it belongs to.
class MFMTrack {
public:
    // From a merged track: each channel's kind comes from its kind and drum marks.
    MFMTrack(const MobileTrackData& merged, int trackIndex, MFiNotices& notices);
    MFMTrack(int trackIndex, MFiNotices& notices);
    MFMTrack(const MFMTrack&) = delete;
    MFMTrack& operator=(const MFMTrack&) = delete;

    // Fits the events to the coding: notes of at most 255 ticks, controls other than tempos and bends
    // at the time of the event before them, no marks, and one-byte deltas with long-delta events as
    // the last step.
    void Prepare();
    // Writes the chunk into the image; returns its length.
    int Encode();
    // The last Encode ran out of room and left events out.
    bool Overflowed() const { return overflowed_; }
    // Reads one chunk from the start of the bytes; returns the bytes it claims, header included.
    // kinds is the file's table of 16 channel kinds, of which the track sets its four.
    int Parse(std::span<const uint8_t> bytes, std::array<int, kMFMChannels>& kinds);
    // Joins each melody note with the later notes of its pitch that start while it sounds.
    void MergeSameNotes(const std::array<int, kMFMChannels>& kinds);

    std::span<const uint8_t> Image() const { return image_; }

    MobileTrackData events;
    int length = 0;
    int trackIndex = 0;
    std::array<int, kMFMChannels> channelKinds{};

private:
    void ShowError();
    bool IsDrum(int channel) const;
    void HandControlDeltasOn();
    void DeleteMarks();
    // Drum keys above the code fold into their group or go; events of no coding go with the error.
    void DeleteUncodable();
    static bool IsCodedMeta(const MidiEvent& event);
    void SplitLongDeltas();
    void EncodeBody(const MidiEvent& event, std::vector<uint8_t>& body) const;

    std::vector<uint8_t> image_;
    bool overflowed_ = false;
    MFiNotices* notices_;
};

} // namespace zep
