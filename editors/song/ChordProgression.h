#pragma once

#include "music/theory/ChordCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zep {

class MidiF1ChordData;

inline constexpr int kMaxChordCells = 512;
inline constexpr int kChordFileBytes = 4096;
inline constexpr char kChordFileName[] = "chord.dat";

// A chord as the grid shows it.
struct ChordCell {
    char name[10] = {};
    ChordCode code;
    int length = 0;
};

// The grid's scroll position in rows of 16 beats, and the chord the last split gave.
extern int GridScrollRow;
extern int SelectedChordIndex;
extern std::vector<ChordCell> ChordCells;

// The chord progression of the chord input, held in the workspace's section lists, four chords to
// a section. Chord indexes count across the sections from 0.
int ProgressionChordCount();
// The section lists from the style's chord buffer (no order, final chord or beats); message 15 for
// a buffer without its end.
void ChordProgressionFromBuffer();
// The sections, order and beats from the song's chord list.
void ChordProgressionFromSong(const MidiF1ChordData& song);
// The progression into the style's chord buffer, the scale reset to C major and the bar count from
// the beats; 0 (message 0, the buffer untouched) when the buffer cannot hold it.
int ProgressionToBuffer();
// The progression into "chord.dat" in the program folder (the user's own where that folder is
// shared); 0 after message 72 or 0.
int SaveChordFile();
// "chord.dat" into the style's chord buffer (the user's own first), checked first: message 72 when it
// cannot be opened, 16 when it holds no chord list; both leave the buffer as it was.
int LoadChordFile();
// True when the bytes hold a chord list that the progression can be built from: an end within
// them, at most as many records as the buffer holds, chord letters only.
bool IsValidChordFile(const std::vector<uint8_t>& bytes);
// A chord boundary at the beat; the index of the chord starting there, -1 (message 0) when the
// progression cannot take another chord or section.
int SplitChordAtBeat(int beat, int extend);
// The song's markers anew from the progression; 0 when a marker could not be added.
int MarkersFromProgression(MidiF1ChordData& song);
void SetCodeForBeats(int first, int last, const ChordCode& code);
void DeleteBeatsFromProgression(int first, int last);
void RemoveChordCells(int from, int to);
// The cells from the progression; 0 after message 0 when there are more chords than cells.
int RefreshChordCells();
// The largest scroll position for the progression's beats.
int GridScrollLimit(int totalBeats);

} // namespace zep
