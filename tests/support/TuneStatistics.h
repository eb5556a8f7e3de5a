#pragma once

#include "support/TrackRows.h"

#include <map>
#include <vector>

namespace zep::test {

// What a listener hears of a composed tune's melody, counted from its notes. The melody line is
// the highest note of each onset, so that an octave doubling counts as one note of it.
struct MelodyStatistics {
    // Sounding notes of the melody's channel, and those of them that last 40 ticks or more.
    int notes = 0;
    int longNotes = 0;
    int mostOnsetsInABar = 0;
    int onsets = 0;
    // Line notes higher than every Harmony(Main) note that sounds with them.
    int onsetsAboveHarmony = 0;
    // Moves from one line note to the next, and those of them of at most two semitones.
    int moves = 0;
    int stepsOrRepeats = 0;
};

// From the notes by channel (as NotesByChannel gives them) of a tune in bars of the ticks.
MelodyStatistics MeasureMelody(const std::map<int, std::vector<TrackRow>>& notes, int barTicks);

// The sounding notes of one channel that start while a note of the same pitch still sounds.
int SameNoteOverlaps(const std::vector<TrackRow>& channelNotes);

} // namespace zep::test
