#pragma once

#include "music/midi/MidiTrackData.h"
#include "style/StyleData.h"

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

// Figures of bass, chord and fill, by chord length and section.
void WriteMersey(int channel, MidiTrackData& track);        // 27 "MERSEY"
void WriteAccent(int channel, MidiTrackData& track);        // 29 "ACCENT"
void WriteRagtime(int channel, MidiTrackData& track);       // 32 "RAGTIME"
void WriteRockabilly(int channel, MidiTrackData& track);    // 33 "ROCKABILLY"
void WritePopsArpeggio(int channel, MidiTrackData& track);  // 34 "Pops Arpegio"
void WriteBossanova(int channel, MidiTrackData& track);     // 35 "Bossanova"
void WriteLatin(int channel, MidiTrackData& track);         // 36 "Latin"
void WriteRhythmicLatin(int channel, MidiTrackData& track); // 37 "Rhythmic Latin"
void WriteTrans(int channel, MidiTrackData& track);         // 38 "Trans"

// Stabs of "ROCKABILLY" in a row so far; it runs on from tune to tune and a chord without stabs
// clears it.
extern int32_t RockabillyStabCounter;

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
