#pragma once

#include "editors/song/ChordProgression.h"

#include <functional>
#include <optional>

namespace zep {

class EditSong;

// Runs the chord edit dialog over EditChordCode, EditChordName and EditChordSpan.
using ChordEditRunner = std::function<void()>;

// The EDIT of the song's grid: every selected chord becomes the chord chosen, each transposed from
// its own chord. A choice without a root changes nothing.
void EditSongChords(EditSong& edit, int firstBeat, int lastBeat, const ChordEditRunner& runDialog);
// The chord edit dialog on a cell of the style's progression: the code chosen, none without a root.
std::optional<ChordCode> EditCellChord(const ChordCell& cell, const ChordEditRunner& runDialog);

} // namespace zep
