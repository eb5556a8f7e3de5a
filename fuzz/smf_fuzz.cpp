// Any bytes as a Standard MIDI File: read as a format-1 and as a format-0 song, then written back;
// their playing time as the audio export reads it.
#include "convert/audio/SmfPlayingTime.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SmfFormat.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {
template <class Song> void WriteBack(Song& song) {
    if (song.state == zep::kTrackStateNotes && song.NotesToOnOff() == 1)
        song.Serialize();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();

    std::span<const uint8_t> bytes(data, size);
    zep::MidiF1Data tracks = zep::MidiF1Data::FromBytes(bytes);
    WriteBack(tracks);
    zep::MidiF0Data song = zep::MidiF0Data::FromBytes(bytes);
    WriteBack(song);

    std::vector<uint8_t> image(bytes.begin(), bytes.end());
    int length = static_cast<int>(image.size());
    zep::DetectSmfFormat(image, length);

    const std::optional<double> seconds = zep::SmfPlayingSeconds(bytes);
    if (seconds && !(*seconds >= 0))
        std::abort();
    return 0;
}
