#pragma once

#include "music/theory/ChordCode.h"

#include <memory>

namespace zep {

class MidiF0Data;

// Makes the composer's chord list the one chord, lasting the ticks.
void SetSingleChordProgression(ChordCode code, int lengthTicks);

// The song a pattern kind previews (2 bass, 3 Harmony(Main), 7 Harmony(Sub), 9 rhythm): the style's
// pattern of the kind on C major for two bars (one for the rhythm), at the style's tempo, with its
// leading empty bars cut. Null for a kind without preview, or when the knowledge files a harmony
// pattern needs cannot be had (they say why).
std::shared_ptr<MidiF0Data> BuildPatternPreview(int kind);
// One 4/4 bar of the user's drum table (0..2) at the style's tempo; null for another table.
std::shared_ptr<MidiF0Data> BuildDrumTablePreview(int table);

enum class PreviewEnd {
    Played,     // the song played to its end
    Busy,       // a preview still played: nothing was done
    NotStarted, // there was no song, or the player refused it
    TimedOut,   // it had not ended well after its length: it was stopped
};

// Plays a preview song as the editors' preview and waits, polling, until it has ended; a player that
// never starts or never ends is given up on once the song's length and a margin have passed. The
// song is let go either way, and the program goes on.
PreviewEnd PlayPreviewSong(std::shared_ptr<MidiF0Data> song);

} // namespace zep
