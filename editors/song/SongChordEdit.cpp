/*
 * Passes a chord to the edit dialog through the shared EditChordCode, EditChordName and
 * EditChordSpan, then reads the chosen code back from EditChordCode once the runner returns. For
 * song chords the selection is split first and the choice is applied chord by chord. For a
 * progression cell the code is simply returned.
 */
#include "editors/song/SongChordEdit.h"

#include "editors/song/BarCommands.h"
#include "editors/song/ChordEditChoice.h"
#include "editors/song/EditSong.h"
#include "editors/song/SongSpanCommands.h"

namespace zep {

namespace {
bool HasRoot(const ChordCode& code) {
    return RootLetterPitchClass(code.Root()) >= 0;
}
} // namespace

void EditSongChords(EditSong& edit, int firstBeat, int lastBeat, const ChordEditRunner& runDialog) {
    const ChordRange range = SplitSelection(edit, firstBeat, lastBeat);
    MidiF1ChordData& song = *edit.song;
    // Valid() also accepts a start at or past chordCount, so the start is checked before it
    // indexes chordStart.
    if (!range.Valid() || range.first >= song.chordCount)
        return;
    EditChordCode = song.CodeOf(range.first);
    EditChordName = std::string(song.NameOf(range.first));
    EditChordSpan = {song.chordStart[static_cast<size_t>(range.first)],
                     song.chordStart[static_cast<size_t>(range.first) + 1]};
    runDialog();
    // A name without a root is no chord the song's markers can hold.
    if (!HasRoot(EditChordCode))
        return;
    const ChordCode chosen = EditChordCode;
    const std::string name = NewChordName;
    for (int i = range.first; i < range.end && i < song.chordCount; ++i) {
        SelectedChordIndex = i;
        OldChordCode = song.CodeOf(i);
        ApplyChordChange(edit, i, OldChordCode, chosen, name);
        // Rebuilt before the next pass, which reads its old code and chordCount from the song
        // again.
        song.BuildChordList();
        ChordProgressionFromSong(song);
    }
    RefreshChordCells();
}

std::optional<ChordCode> EditCellChord(const ChordCell& cell, const ChordEditRunner& runDialog) {
    EditChordCode = cell.code;
    EditChordName = cell.name;
    // A cell has no place in the song, so its span starts at 0.
    EditChordSpan = {0, cell.length};
    runDialog();
    if (!HasRoot(EditChordCode))
        return std::nullopt;
    return EditChordCode;
}

} // namespace zep
