#pragma once

#include "editors/common/EditorOpeners.h"
#include "editors/song/ChordProgression.h"

#include <optional>

namespace zep {

// How the chord input opens the song editor's other dialogs. Each runs to its end; the beats are
// the selection, first and last included.
class SongEditorOpeners {
public:
    virtual ~SongEditorOpeners() = default;

    // The chord edit dialog on a cell of the style's progression: the code chosen, or none.
    virtual std::optional<ChordCode> EditChordCell(const ChordCell& cell) = 0;
    // The chord change of the selected chords of the song.
    virtual void ChangeSongChords(int first, int last) = 0;
    virtual void EditMelody(int first, int last) = 0;
    virtual void EditChordSpan(int first, int last) = 0;
    virtual void AdjustSpan(int first, int last) = 0;
    // The style wizard and the re-composition of every chord's Harmony(Main).
    virtual void RunWizard() = 0;
};

// The program's dialogs over the current Edit-mode song; the style dialogs they open go through
// the editors given.
class DialogSongEditorOpeners : public SongEditorOpeners {
public:
    explicit DialogSongEditorOpeners(EditorOpeners& editors) : editors_(editors) {}

    std::optional<ChordCode> EditChordCell(const ChordCell& cell) override;
    void ChangeSongChords(int first, int last) override;
    void EditMelody(int first, int last) override;
    void EditChordSpan(int first, int last) override;
    void AdjustSpan(int first, int last) override;
    void RunWizard() override;

private:
    EditorOpeners& editors_;
};

} // namespace zep
