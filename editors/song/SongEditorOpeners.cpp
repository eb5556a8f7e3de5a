/*
 * Opens the song editor's dialogs on the global CurrentEditSong. The openers that work on the song
 * return quietly when there is none. Three of them build a SongSpanCommands and a BeatSelection,
 * hand both to a dialog and block in exec() until it ends.
 */
#include "editors/song/SongEditorOpeners.h"

#include "compose/shared/ComposerState.h"
#include "editors/song/ChordEditDialog.h"
#include "editors/song/EditSong.h"
#include "editors/song/SongChordEdit.h"
#include "editors/song/SongSpanCommands.h"
#include "editors/song/SongToolDialogs.h"
#include "editors/song/SongWizard.h"

#include <QApplication>

namespace zep {

namespace {

// The result of exec() is dropped: the caller learns the outcome from EditChordCode.
void RunChordEditDialog() {
    ChordEditDialog dialog(QApplication::activeWindow());
    dialog.exec();
}

void RunToolDialog(SongToolDialog& dialog) {
    dialog.exec();
}

// The order matters: the song is only looked up once CurrentEditSong itself is known to be set.
bool HaveSong() {
    return CurrentEditSong && CurrentEditSong->song;
}

} // namespace

// Needs no song, since the cell carries its own code, name and length.
std::optional<ChordCode> DialogSongEditorOpeners::EditChordCell(const ChordCell& cell) {
    return EditCellChord(cell, RunChordEditDialog);
}

void DialogSongEditorOpeners::ChangeSongChords(int first, int last) {
    if (HaveSong())
        EditSongChords(*CurrentEditSong, first, last, RunChordEditDialog);
}

void DialogSongEditorOpeners::EditMelody(int first, int last) {
    if (!HaveSong())
        return;
    // commands and selection are locals, so they live through the blocking exec() and no longer.
    SongSpanCommands commands(*CurrentEditSong, editors_, ComposerRunState);
    BeatSelection selection{first, last};
    auto dialog = MakeEditMelodyDialog(commands, selection, RunToolDialog);
    dialog->exec();
}

void DialogSongEditorOpeners::EditChordSpan(int first, int last) {
    if (!HaveSong())
        return;
    SongSpanCommands commands(*CurrentEditSong, editors_, ComposerRunState);
    BeatSelection selection{first, last};
    MakeEditChordDialog(commands, selection)->exec();
}

void DialogSongEditorOpeners::AdjustSpan(int first, int last) {
    if (!HaveSong())
        return;
    SongSpanCommands commands(*CurrentEditSong, editors_, ComposerRunState);
    BeatSelection selection{first, last};
    MakeAdjustmentDialog(commands, selection)->exec();
}

void DialogSongEditorOpeners::RunWizard() {
    if (HaveSong())
        RunSongWizard(*CurrentEditSong, editors_);
}

} // namespace zep
