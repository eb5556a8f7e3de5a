// Any bytes as a song on its way to a MIDI output type: the pitch-bend and sixteen-channel passes
// and the watermark, then written back.
#include "convert/Watermark.h"
#include "music/midi/MidiF1Data.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();

    zep::MidiF1Data song = zep::MidiF1Data::FromBytes(std::span<const uint8_t>(data, size));
    if (song.state != zep::kTrackStateNotes)
        return 0;
    song.BendsToNotes();
    int portB = 0;
    song.CountUsedChannels(portB);
    if (portB == 1)
        song.FitTo16Channels();
    zep::Watermark(song, "AB").Apply();
    if (song.NotesToOnOff() == 1)
        song.Serialize();
    return 0;
}
