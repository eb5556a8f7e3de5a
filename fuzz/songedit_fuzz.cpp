// Outside bytes of the song editor: with the first byte even, a MIDI file opened in Edit mode (its
// chord markers read, its progression built, a span deleted and the song written back); odd, a
// "chord.dat" checked and, when taken, built into the progression of the chord input.
#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "editors/song/ChordProgression.h"
#include "editors/song/MidiF1ChordData.h"
#include "editors/song/SongTimeEdits.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    if (size == 0)
        return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] % 2 == 0) {
        zep::MidiF1ChordData song{std::span<const uint8_t>(bytes)};
        zep::ChordProgressionFromSong(song);
        zep::RefreshChordCells();
        zep::SplitChordAtBeat(data[0] / 2, 1);
        zep::MarkersFromProgression(song);
        zep::DeleteSongTime(song, 96, 96 * (1 + data[0] % 7));
        song.BuildChordList();
        song.Validate();
        if (song.state == zep::kTrackStateNotes && song.NotesToOnOff() == 1)
            song.Serialize();
    } else if (zep::IsValidChordFile(bytes)) {
        std::memset(zep::CurrentStyle.chordList, 0, sizeof zep::CurrentStyle.chordList);
        std::memcpy(zep::CurrentStyle.chordList, bytes.data(),
                    std::min(bytes.size(), sizeof zep::CurrentStyle.chordList));
        zep::PrepareChordInputProgression();
        zep::RefreshChordCells();
        zep::DeleteBeatsFromProgression(1, 3);
        zep::ProgressionToBuffer();
    }
    zep::Workspace.Reset();
    return 0;
}
