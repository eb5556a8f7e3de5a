#pragma once

#include "convert/mfi/MFiMessages.h"
#include "convert/mfm/MFMHeader.h"
#include "convert/mfm/MFMInfo.h"
#include "convert/mfm/MFMTrack.h"
#include "music/common/DataBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace zep {

class MobileData;

// An MFM (".mfm") file: built from a mobile song at 48 ticks per quarter note and serialised, or read
// from bytes back into a mobile song. Always four tracks of four channels.
class MFMData {
public:
    MFMData() = default;
    MFMData(const MFMData&) = delete;
    MFMData& operator=(const MFMData&) = delete;
    ~MFMData();

    void FromMobileData(const MobileData& song);
    // Copies at most 327,680 bytes and reads them, with at most one box. 0 when they read as no
    // notes.
    int FromBytes(std::span<const uint8_t> bytes);
    // Empty events of delta 255 before each event of a longer delta.
    void SplitLongDeltas();
    // The whole file into the image, once per object: 1, or 0 and an empty image after the error
    // when it does not fit.
    int Serialize();
    // The four channels of each track, at 48 ticks per quarter note.
    void ToMobileData(MobileData& song) const;

    std::span<const uint8_t> Image() const { return {image.bytes.data(), static_cast<size_t>(image.size)}; }

    DataBuffer image;
    std::unique_ptr<MFMHeader> header;
    std::unique_ptr<MFMInfo> info;
    std::array<std::unique_ptr<MFMTrack>, kMFMTrackCount> tracks;
    int trackCount = kMFMTrackCount;
    MFiNotices notices;

private:
    int Parse();
    void MoveTemposToTrackZero();
    // The kinds reading stored for the 16 song channels.
    std::array<int, kMFMChannels> kinds_{};
};

} // namespace zep
