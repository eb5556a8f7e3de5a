// Any bytes as a song on its way to a MIDI output type: the pitch-bend and sixteen-channel passes
// and the watermark, then written back.
#include "FuzzSong.h"
#include "convert/Watermark.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<zep::MidiF1Data> read = NotesSongOfInput(data, size);
    if (!read)
        return 0;
    zep::MidiF1Data& song = *read;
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
