// Any bytes as an MFi or PMD file: read as the file tells, read again as a many-voice file, and the song
// read written back for the model the first byte picks.
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "platform/fakes/QuietPlatform.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the bytes for the model the caller asked, as reading a file does.
class ManyVoiceReader : public zep::MFi16VoiceData {
public:
    void Read(std::span<const uint8_t> bytes, zep::MFiModel wanted) {
        const size_t n = std::min(bytes.size(), image.bytes.size());
        if (n > 0)
            std::memcpy(image.bytes.data(), bytes.data(), n);
        image.size = static_cast<int>(n);
        model = wanted;
        Parse();
    }
};

constexpr zep::MFiModel kWritten[] = {zep::kMFiDocomo4Voice,   zep::kMFiN502i,      zep::kMFiDocomo16Voice,
                                      zep::kMFiDocomo16VoiceF, zep::kMFiPmd16Voice, zep::kMFiPmdFourTracks};
constexpr zep::MFiModel kManyVoice[] = {zep::kMFiDocomo32Voice, zep::kMFiDocomo32VoiceF,
                                        zep::kMFiDocomo32VoiceP211, zep::kMFiDocomo16VoicePcm,
                                        zep::kMFiDocomo64Voice};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    std::span<const uint8_t> bytes(data, size);
    const uint8_t pick = size > 0 ? data[0] : 0;

    zep::MFiData file;
    file.FromBytes(bytes);
    zep::MobileData song;
    file.ToMobileData(song);
    if (file.Image().size() != std::min(bytes.size(), file.image.bytes.size()))
        std::abort();

    ManyVoiceReader many;
    many.Read(bytes, kManyVoice[pick % std::size(kManyVoice)]);
    zep::MultiMobileTrackData multi;
    many.ToMobileData(multi);

    zep::MFiData again;
    again.FromMobileData(song, kWritten[pick % std::size(kWritten)]);
    again.SetMasterVolume();
    again.SplitLongDeltas();
    again.Serialize();
    zep::MFiData reread;
    reread.FromBytes(again.Image());

    zep::MFi16VoiceData manyAgain;
    manyAgain.FromMobileData(multi, kManyVoice[(pick / 8) % std::size(kManyVoice)]);
    manyAgain.Serialize();
    return 0;
}
