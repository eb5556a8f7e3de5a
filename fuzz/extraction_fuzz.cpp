// Any bytes as a Standard MIDI File of format 0 and of format 1 that a style is extracted from.
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/StyleData.h"
#include "style/StyleExtraction.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    std::span<const uint8_t> bytes(data, size);
    static zep::StyleData style{};

    zep::MidiF0Data song = zep::MidiF0Data::FromBytes(bytes);
    if (song.state == zep::kTrackStateNotes)
        zep::ExtractStyleFromSong(song, style);

    zep::MidiF1Data tracks = zep::MidiF1Data::FromBytes(bytes);
    if (tracks.state == zep::kTrackStateNotes) {
        zep::MidiF0Data merged =
            zep::MidiF0Data::WithStateAndDivision(zep::kTrackStateNotes, tracks.division);
        if (tracks.ToF0Data(merged) != 0)
            zep::ExtractStyleFromSong(merged, style);
    }
    return 0;
}
