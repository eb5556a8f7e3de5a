#pragma once

#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/ComposerState.h"
#include "editors/song/ChordInputModel.h"
#include "editors/song/EditSong.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "tests/editors/song/ChordSongBytes.h"
#include "tests/editors/song/ScriptedSongOpeners.h"
#include "tests/editors/style/StyleEditorFixture.h"

#include <memory>
#include <set>
#include <vector>

namespace zep::test {

// A song of Edit mode made from markers and melody notes (channel 1), open on the grid in song
// mode; the knowledge files come from the build folder.
class SongEditFixture : public StyleEditorFixture {
protected:
    ~SongEditFixture() override {
        model.reset();
        CurrentPlatform().programFolder = savedFolder;
        Workspace.Reset();
        TotalBeats = 0;
    }

    void Open(const std::vector<MarkerAt>& markers, const std::vector<NoteAt>& notes, int channel = 1,
              const std::vector<Bytes>& extra = {}) {
        model.reset();
        WriteBytes(path, ChordSong(markers, notes, 96, channel, extra));
        song = std::make_unique<EditSong>(path.string());
        model = std::make_unique<ChordInputModel>(2, song.get(), openers, songOpeners);
        model->Open();
        CurrentPlatform().programFolder = ZEP_BUILD_DIR;
        SetCurrentStyle(StyleTable[1]);
        SeedRandom(5);
    }

    // Start tick and pitch of every note of the track.
    std::vector<std::pair<int64_t, int>> Notes(int track) const {
        return NotesOf(*song->song->tracks[static_cast<size_t>(track)]);
    }
    static std::vector<std::pair<int64_t, int>> NotesOf(const MidiF1TrackData& t) {
        std::vector<std::pair<int64_t, int>> out;
        int64_t at = 0;
        for (int i = 0; i < t.EventCount(); ++i) {
            at += t.Event(i).delta;
            if (t.Event(i).type == kEventNote)
                out.emplace_back(at, t.Event(i).note);
        }
        return out;
    }
    std::vector<int> Pitches(int track) const {
        std::vector<int> out;
        for (const auto& [tick, note] : Notes(track))
            out.push_back(note);
        return out;
    }
    // A copy of the melody on another channel, as composed songs carry their delayed melody.
    void AddDelayedCopy(int channel) {
        auto copy = std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(*song->song->tracks[1]));
        for (int i = 0; i < copy->EventCount(); ++i)
            if (copy->Event(i).channel == 1)
                copy->Event(i).channel = channel;
        song->song->AddTrack(std::move(copy));
    }

    ComposeStateGuard fresh;
    ComposerState state;
    std::filesystem::path path = platform.folder / "edit_temp.mid";
    std::filesystem::path savedFolder = CurrentPlatform().programFolder;
    std::unique_ptr<EditSong> song;
    ScriptedSongOpeners songOpeners;
    std::unique_ptr<ChordInputModel> model;
};

// One note on each beat, a quarter long.
inline std::vector<NoteAt> OnBeats(const std::vector<int>& pitches) {
    std::vector<NoteAt> notes;
    for (size_t i = 0; i < pitches.size(); ++i)
        notes.push_back({static_cast<int>(i) * 96, pitches[i], 90});
    return notes;
}

} // namespace zep::test
