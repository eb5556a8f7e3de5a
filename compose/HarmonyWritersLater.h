#pragma once

#include "music/MidiTrackData.h"

namespace zep {

// The writers of harmony pattern types 27 to 56 that exist so far.

// 40 "Long Riff", 46 "Fixed Long Riff" (a new riff, kept in the style) and 41 "Fixed long riff"
// (the style's riff as stored).
void WriteLongRiff(int channel, MidiTrackData& track, bool storedRiff);

void WriteToneRiff(int channel, MidiTrackData& track);     // 30 "RIFF"
void WriteMarch(int channel, MidiTrackData& track);        // 31 "MARCH"
void WriteFastArpeggio(int channel, MidiTrackData& track); // 39 "Fast Arpeggio"
void WriteStrokeRiff(int channel, MidiTrackData& track);   // 45 "Stroke Riff"
void WriteBolero(int channel, MidiTrackData& track);       // 50 "Borero"
void WriteCutting(int channel, MidiTrackData& track);      // 54 "Cutting"
void WriteParade(int channel, MidiTrackData& track);       // 56 "Parade"

} // namespace zep
