#pragma once

#include "music/MidiTrackData.h"

#include <cstdint>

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

// Strummed, bent and line types.
void WriteHawaiian(int channel, MidiTrackData& track);          // 42 "Hawaian"
void WriteSimpleStroke(int channel, MidiTrackData& track);      // 43 "Simple Stroke"
void WriteOldaysGuitar(int channel, MidiTrackData& track);      // 44 "Oldays Guitar"
void WriteDissonantArpeggio(int channel, MidiTrackData& track); // 49 "Dissonant Arpegio"
void WriteMelodious(int channel, MidiTrackData& track);         // 51 "Melodious"
void WriteBendChords(int channel, MidiTrackData& track);        // 52 "Bend"
void WriteWholeNoteHigh(int channel, MidiTrackData& track);     // 53 "Whole Note High"
void WriteChaChaCha(int channel, MidiTrackData& track);         // 55 "Cha Cha Cha"

// Blocks that "Bend" has played so far; it takes turns by this count from tune to tune.
extern uint32_t HarmonyBendCounter;

} // namespace zep
