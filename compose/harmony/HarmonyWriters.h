#pragma once

#include "music/midi/MidiTrackData.h"

namespace zep {

// The writers of harmony pattern types 1 to 26 (11 has none of its own). Each fills the workspace's
// whole chord list on the channel, after the lead-in rest that the dispatch has written, and plays
// its triplet form when the style's feel is "All".

// Blocks of chords.
void WriteStrokeChords(int channel, MidiTrackData& track); // 1 "Slow Stroke", 2 "Continuous Stroke"
void WritePopsChords(int channel, MidiTrackData& track);   // 4 "Pops"
void WriteWholeNotes(int channel, MidiTrackData& track);   // 12 "Whole note"
void WriteTechnoChords(int channel, MidiTrackData& track); // 14 "TECHNO"
void WriteSimpleChords(int channel, MidiTrackData& track); // 16 "SIMPLEC"
void WriteSparseTechno(int channel, MidiTrackData& track); // 18 "Techno"

// Broken chords and lines.
void WriteSlowArpeggio(int channel, MidiTrackData& track);     // 3 "Slow Arpegio"
void WriteArpeggio16(int channel, MidiTrackData& track);       // 8 "ARPE16"
void WriteSporadicArpeggio(int channel, MidiTrackData& track); // 9 "Sporadic Arpegio"
void WriteLowArpeggio(int channel, MidiTrackData& track);      // 13 "Arpeggio"
void WriteMelodicLine(int channel, MidiTrackData& track);      // 24 "Melodic"
void WriteArpeggioComp(int channel, MidiTrackData& track);     // 25 "ARPECOMP"

// Rhythmic figures.
void WriteRhythmicFigures(int channel, MidiTrackData& track);  // 10 "RHYTHMIC"
void WriteHipHop(int channel, MidiTrackData& track);           // 15 "Hip hop"
void WriteRhythmicalTechno(int channel, MidiTrackData& track); // 17 "Rhythmical Techno"
void WriteRhythmical(int channel, MidiTrackData& track);       // 19 "Rhythmical"
void WriteRhythmicRuns(int channel, MidiTrackData& track);     // 20 "Rhythmic"

// Colours of other places.
void WriteSpanish(int channel, MidiTrackData& track);      // 5 "SPANISH"
void WriteGamelan(int channel, MidiTrackData& track);      // 6 "GAMELAN"
void WriteChina(int channel, MidiTrackData& track);        // 7 "CHINA"
void WriteTangoAccents(int channel, MidiTrackData& track); // 21 "Tango"
void WriteEnka(int channel, MidiTrackData& track);         // 22 "ENKA"
void WriteTangoLine(int channel, MidiTrackData& track);    // 23 "Tango"
void WriteMiddleEast(int channel, MidiTrackData& track);   // 26 "MEAST"

} // namespace zep
