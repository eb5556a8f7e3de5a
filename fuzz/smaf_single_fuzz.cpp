// Any bytes as a 40-voice SMAF file: read, split into four-channel tracks and turned into a song,
// which is written again as both single-track content types that must read back.
#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    std::span<const uint8_t> bytes(data, size);
    zep::IsSingleTrackSmaf(bytes);

    zep::SmafSingleTrackData file;
    if (file.FromBytes(bytes) == 0)
        return 0;
    zep::SmafData four;
    file.ToSmafData(four);
    zep::MobileData song;
    zep::SmafSingleTrackData::ToMobileData(four, song);

    for (int type : {zep::kSmafContentSingleVodafone, zep::kSmafContentSingleAu}) {
        zep::SmafSingleTrackData written;
        written.FromMobileData(song, type);
        if (written.Serialize(type) == 0)
            continue;
        const std::span<const uint8_t> image(written.image.bytes.data(),
                                             static_cast<size_t>(written.image.size));
        if (zep::IsSingleTrackSmaf(image) != 1)
            std::abort();
        zep::SmafSingleTrackData back;
        // One without notes is refused.
        const int wanted = zep::HoldsNotes(written.scoreTrack->sequence.track) ? 1 : 0;
        if (back.FromBytes(image) != wanted || !back.scoreTrack)
            std::abort();
    }
    return 0;
}
