#include "convert/PreviewOutputFile.h"

#include "convert/OutputType.h"
#include "convert/PreviewPlayers.h"
#include "music/common/Messages.h"
#include "music/playback/PartListen.h"
#include "music/playback/SmfPreview.h"

namespace zep {

namespace {

enum class Reader { Smf, Mfi, Mfi16Voice, Smaf, Ma1, Mfm };

struct PreviewRoute {
    int32_t type;
    Reader reader;
    MFiModel model; // for the MFi readers
};

// The ringtone and MIDI types by the reader that plays their files back.
constexpr PreviewRoute kRoutes[] = {
    {kOutputSmfXg, Reader::Smf, 0},
    {kOutputSmfGs, Reader::Smf, 0},
    {kOutputSmfGm, Reader::Smf, 0},
    {3, Reader::Mfi, kMFiDocomo16Voice},
    {kOutputMelodyMail16Voice, Reader::Mfi, kMFiDocomo16Voice},
    {13, Reader::Mfi, kMFiDocomo16Voice},
    {4, Reader::Smaf, 0},
    {6, Reader::Smaf, 0},
    {7, Reader::Smaf, 0},
    {17, Reader::Smaf, 0},
    {19, Reader::Smaf, 0},
    {5, Reader::Mfi, kMFiPmd16Voice},
    {8, Reader::Ma1, 0},
    {9, Reader::Mfi, kMFiDocomo4Voice},
    {kOutputMelodyMail4Voice, Reader::Mfi, kMFiDocomo4Voice},
    {11, Reader::Mfi, kMFiN502i},
    {14, Reader::Mfi16Voice, kMFiDocomo32Voice},
    {15, Reader::Mfi16Voice, kMFiDocomo32VoiceF},
    {16, Reader::Mfi16Voice, kMFiDocomo32VoiceP211},
    {18, Reader::Mfi16Voice, kMFiDocomo64Voice},
    {24, Reader::Mfi16Voice, kMFiDocomo16VoicePcm},
    {20, Reader::Mfm, 0},
};

int PreviewByRoute(const PreviewRoute& route, const std::string& path, PreviewEndNotice onEnd) {
    switch (route.reader) {
    case Reader::Smf:
        return PreviewSmfFile(path, std::move(onEnd));
    case Reader::Mfi:
        return PreviewMfiFile(path, route.model, std::move(onEnd));
    case Reader::Mfi16Voice:
        return PreviewMfi16VoiceFile(path, route.model, std::move(onEnd));
    case Reader::Smaf:
        return PreviewSmafFile(path, std::move(onEnd));
    case Reader::Ma1:
        return PreviewMa1InSlot(path, std::move(onEnd));
    case Reader::Mfm:
        return PreviewMfmFile(path, std::move(onEnd));
    }
    return 0;
}

} // namespace

int PreviewOutputFile(int32_t type, const std::string& path, WavePlayer& wavePlayer, PreviewEndNotice onEnd) {
    for (const PreviewRoute& route : kRoutes) {
        if (route.type == type)
            return PreviewByRoute(route, path, std::move(onEnd));
    }
    if (type == kOutputAiff) {
        ShowNumberedError(1082);
        return 0;
    }
    if (type == kOutputWave)
        return ToggleWavePreview(wavePlayer, path);
    ShowNumberedError(0);
    return 0;
}

void StopOutputPreview(int32_t type) {
    // A slot that holds a song is stopped whatever the type has become meanwhile.
    const bool smf = IsSmfOutputType(type);
    if (smf || SmfPreviewSong.IsSet())
        StopSmfPreview();
    if (!smf || MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet())
        StopRingtonePreview();
}

} // namespace zep
