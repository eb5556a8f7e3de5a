#include "editors/song/SongEditorOpeners.h"

#include "music/common/Messages.h"

namespace zep {

namespace {
void NotYet(const char* what) {
    ShowPlainMessage(std::string(what) + " is not in this version yet: it comes in a later version.");
}
} // namespace

std::optional<ChordCode> LaterSongEditorOpeners::EditChordCell(const ChordCell&) {
    NotYet("The chord edit dialog");
    return std::nullopt;
}

void LaterSongEditorOpeners::ChangeSongChords(int, int) {
    NotYet("Changing the chords of a song (EDIT)");
}

void LaterSongEditorOpeners::EditMelody(int, int) {
    NotYet("The Edit Melody dialog");
}

void LaterSongEditorOpeners::EditChordSpan(int, int) {
    NotYet("The Edit Chord dialog");
}

void LaterSongEditorOpeners::AdjustSpan(int, int) {
    NotYet("The Adjustment dialog");
}

void LaterSongEditorOpeners::RunWizard() {
    NotYet("The style wizard of Edit mode");
}

SongEditorOpeners& ProgramSongEditorOpeners() {
    static LaterSongEditorOpeners openers;
    return openers;
}

} // namespace zep
