// Any bytes as a Standard MIDI File whose chords are recognised: as a format-1 song written back
// with chord markers, and as a format-0 song analysed and named into a few fields.
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordRecognition.h"
#include "music/theory/ScaleString.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    std::span<const uint8_t> bytes(data, size);

    int window = 0;
    zep::MidiF1Data tracks = zep::MidiF1Data::FromBytes(bytes);
    if (tracks.state == zep::kTrackStateNotes)
        zep::DetectChordsToMarkers(tracks, {}, {}, window);

    zep::MidiF0Data song = zep::MidiF0Data::FromBytes(bytes);
    if (song.state == zep::kTrackStateNotes) {
        zep::ChannelRoleAnalyzer analyzer;
        analyzer.AnalyzeTrack(song, song.division);
        std::vector<char> names(8 * zep::kChordNameFieldSize);
        std::array<uint8_t, 2> key{};
        zep::ScaleString scale;
        zep::DetectChords(song, names, key, 1, scale, song.division, analyzer, {}, {}, window);
    }
    return 0;
}
