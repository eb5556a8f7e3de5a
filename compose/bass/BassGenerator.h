#pragma once

#include "compose/grid/CustomGridPlayer.h"
#include "compose/shared/PartTrack.h"
#include "music/theory/ChordTones.h"
#include "music/theory/ScaleString.h"

#include <cstdint>
#include <vector>

namespace zep {

inline constexpr int kBassChannel = 2;

// Bass pattern codes (bassKind), with the names the style editor lists.
inline constexpr int kBassGeneral = 1;          // "general"
inline constexpr int kBassMonoTone = 2;         // "mono tone"
inline constexpr int kBassFifthCombination = 3; // "5th combination"
inline constexpr int kBassClassical = 4;        // "Classical"
inline constexpr int kBassShort = 5;            // "Short"
inline constexpr int kBassBluse = 6;            // "Bluse"
inline constexpr int kBassMelodic = 7;          // "Melodic"
inline constexpr int kBassWalking = 8;          // "Walking Bass"
inline constexpr int kBassFusion = 9;           // "Fusion"
inline constexpr int kBassHipHop = 10;          // "Hip hop"
inline constexpr int kBassPops = 11;            // "Pops"
inline constexpr int kBassTango = 12;           // "Tango"
inline constexpr int kBassSlow = 13;            // "Slow"
inline constexpr int kBassRocavilly = 14;       // "Rocavilly"
inline constexpr int kBassBossanova = 15;       // "Bossanova"
inline constexpr int kBassLatin = 16;           // "Latin"
inline constexpr int kBassTrans = 17;           // "Trans"
inline constexpr int kBassDrumnBass = 18;       // "Drumn Bass"
inline constexpr int kBassLongRiff = 19;        // "Long Riff"
inline constexpr int kBassCustom = 20;          // "Custom"
inline constexpr int kBassSecondMonoTone = 21;  // "2nd mono tone"
inline constexpr int kFirstBassKind = kBassGeneral;
inline constexpr int kLastBassKind = kBassSecondMonoTone;

// The channel-2 track of a tune, appended to the song's tracks unless the bass voice is off.
void AddBassTrack(PartTrackArray& tracks);
// Fills an empty notes track: set-up, lead-in rest, the style's pattern, octave shift, end.
void BuildBassTrack(PartTrack& track);
// Writes the pattern of the code over the workspace's chords. A code outside 1..21 shows message
// 39 and writes nothing.
void DispatchBassPattern(int channel, MidiTrackData& track, int code);

// The writers of the 21 kinds, each over the workspace's chords.
void WriteBassGeneral(int channel, MidiTrackData& track);
void WriteBassMonoTone(int channel, MidiTrackData& track);
void WriteBassFifthCombination(int channel, MidiTrackData& track);
void WriteBassClassical(int channel, MidiTrackData& track);
void WriteBassShort(int channel, MidiTrackData& track);
void WriteBassBluse(int channel, MidiTrackData& track);
void WriteBassMelodic(int channel, MidiTrackData& track);
void WriteBassWalking(int channel, MidiTrackData& track);
void WriteBassFusion(int channel, MidiTrackData& track);
void WriteBassHipHop(int channel, MidiTrackData& track);
void WriteBassPops(int channel, MidiTrackData& track);
void WriteBassTango(int channel, MidiTrackData& track);
void WriteBassSlow(int channel, MidiTrackData& track);
void WriteBassRocavilly(int channel, MidiTrackData& track);
void WriteBassBossanova(int channel, MidiTrackData& track);
void WriteBassLatin(int channel, MidiTrackData& track);
void WriteBassTrans(int channel, MidiTrackData& track);
void WriteBassDrumnBass(int channel, MidiTrackData& track);
void WriteBassLongRiff(int channel, MidiTrackData& track);
void WriteBassCustomGrid(int channel, MidiTrackData& track);
void WriteBassSecondMonoTone(int channel, MidiTrackData& track);

// A riff: triples (length in units, first degree, second degree), ended by a 0. Degrees are 0..11,
// or -1 for silence.
using BassRiff = std::vector<int32_t>;
inline constexpr int kMaxRiffTriples = 32;

// A new random riff of two bars for the style's meter and beat; empty (a single 0) in 7/8 with
// triplet beat.
void GenerateBassRiff(BassRiff& riff);

// The pitch of each bass grid row for a chord under the chord's own scale, before the grid writer
// takes it two octaves down; 0 for a row that plays nothing.
void BassGridRowPitches(GridRowPitchArray& pitches, const ChordTones& chord, const ScaleString& scale);

} // namespace zep
