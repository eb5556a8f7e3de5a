// Any bytes as the written file of an output type, previewed by the panel's Play: the first byte picks
// the type, the rest is the file. The preview is stopped at once; afterwards nothing plays and no slot
// holds a song.
#include "convert/PreviewOutputFile.h"
#include "convert/PreviewPlayers.h"
#include "music/common/AppFlags.h"
#include "music/playback/MusicPlayer.h"
#include "music/playback/PartListen.h"
#include "music/playback/WavePlayer.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Every type that reads its file back.
constexpr int32_t kTypes[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24};

std::string FilePath() {
    return (std::filesystem::temp_directory_path() / ("zep-preview-fuzz-" + std::to_string(getpid())))
        .string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    if (size == 0)
        return 0;
    const int32_t type = kTypes[data[0] % std::size(kTypes)];
    static const std::string path = FilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    zep::WavePlayer wavePlayer;
    zep::PreviewOutputFile(type, path, wavePlayer, {});
    zep::StopOutputPreview(type);
    zep::TheMusicPlayer().JoinWorkers();
    if (zep::PlayingFlag.load() != 0 || zep::MobilePreviewSong.IsSet() ||
        zep::MultiMobilePreviewSong.IsSet() || zep::SmfPreviewSong.IsSet())
        std::abort();
    std::filesystem::remove(path);
    return 0;
}
