#pragma once

#include <cstdint>

namespace zep {

class MidiF1ChordData;

// Removes the ticks [from, to) of the song: the notes that start there go, later events move
// earlier. Of the chord markers brought onto one tick only the last stays, the chord that sounds
// there, so that no chord of no length is left behind.
void DeleteSongTime(MidiF1ChordData& song, int64_t from, int64_t to);

} // namespace zep
