// Any bytes as an MFM file: read into a song, which is written again and must read back.
#include "convert/mfm/MFMData.h"
#include "convert/mobile/MobileData.h"
#include "platform/fakes/QuietPlatform.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    std::span<const uint8_t> bytes(data, size);

    zep::MFMData file;
    file.FromBytes(bytes);
    if (file.Image().size() != std::min<size_t>(size, zep::kFileImageCapacity))
        std::abort();
    zep::MobileData song;
    file.ToMobileData(song);

    zep::MFMData again;
    again.FromMobileData(song);
    again.SplitLongDeltas();
    again.Serialize();
    zep::MFMData reread;
    reread.FromBytes(again.Image());
    zep::MobileData back;
    reread.ToMobileData(back);
    if (back.ChannelCount() != song.ChannelCount())
        std::abort();
    return 0;
}
