#pragma once

#include <cstdint>

namespace zep {

class MidiF1ChordData;

// Removes the ticks [from, to) of the song: the notes that start there go, later events move
// earlier. Of the chord markers brought onto one tick only the last stays, the chord that sounds
// there, so that no chord of no length is left behind.
void DeleteSongTime(MidiF1ChordData& song, int64_t from, int64_t to);

// Inserts ticks at the tick: events at or after it move later. At the song's start the set-up stays
// where it is (tempo, meter, programs and the like at tick 0); only the notes and markers there move,
// so the new beats play as the song did.
void InsertSongTime(MidiF1ChordData& song, int64_t tick, int ticks);

// A song whose first chord starts after its first beat gets a "N/C" marker at tick 0, so that beat b
// of the grid is tick 96b of the song and the grid's chords are the song's. 1 when one was added.
int MarkSongStart(MidiF1ChordData& song);

} // namespace zep
