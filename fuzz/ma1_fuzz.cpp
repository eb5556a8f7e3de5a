// Any bytes as an MA1 file opened for a preview; the song it plays as is written again as MA1 and
// must decode.
#include "convert/ma1/MA1Data.h"
#include "convert/ma1/PreviewMa1File.h"
#include "convert/mobile/MobileData.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    zep::MobileData song = zep::DecodeMa1File(std::span<const uint8_t>(data, size));
    if (song.resolution != zep::kMa1Resolution)
        std::abort();

    std::vector<const zep::MobileChanelData*> voices;
    for (int i = 0; i < song.ChannelCount() && voices.size() < zep::kMa1Channels; ++i)
        voices.push_back(&song.Channel(i));
    zep::MobileTrackData track;
    track.Merge(voices);
    // The first byte picks a resolution to write from, so that the rescaling is fuzzed too.
    const int resolution = size > 0 ? 1 + data[0] % 96 : zep::kMa1Resolution;
    zep::MA1Data written(resolution, track);
    if (written.Image().size() < zep::kMa1HeaderSize)
        std::abort();
    zep::DecodeMa1File(written.Image());
    return 0;
}
