#pragma once

#include "compose/shared/PartEventList.h"
#include "compose/shared/PartTrack.h"

#include <cstdint>
#include <span>

namespace zep {

// Rhythm pattern codes of the style (rhythmPattern) that this part plays by a rule of its own.
inline constexpr int kRhythm8Beat = 1;
inline constexpr int kRhythm8BeatRandom = 4;
inline constexpr int kRhythmTemple = 15;
inline constexpr int kRhythmIndia = 18;
inline constexpr int kRhythmUndefined = 21;
inline constexpr int kRhythmCreate = 27;
inline constexpr int kRhythmCustom = 28;
inline constexpr int kRhythmPolka = 30;
inline constexpr int kRhythmGagaku = 31;
inline constexpr int kRhythmGlamRock = 32;
inline constexpr int kRhythmParade = 34;
inline constexpr int kFirstRhythm = 1;
inline constexpr int kLastRhythm = 34;

// Cells a pattern reads: 32 in straight play, 24 in triplet play.
inline constexpr int kStraightCells = 32;
inline constexpr int kTripletCells = 24;

// True when the style plays its patterns in triplets ("All").
bool IsTripletPlay();

// The program of the drum channel's set-up: 0, 40 or 49.
int DrumProgramForStyle();

// The Drums(Main) track on channel 9 over the workspace's bar list, unless the kit is off.
void AddDrumTrack(PartTrackArray& tracks);

// The rhythm of the style's pattern over every entry of the list. A code outside 1..34 shows
// message 0 and writes nothing.
void WriteDrumPart(int channel, const PartEventList& list, MidiTrackData& track);

// Plays `length` ticks of the cells in steps; a remainder shorter than a step is neither played nor
// waited for. The pending delta carries the time to the next note.
void WriteDrumSteps(int& pendingDelta, int length, int channel, MidiTrackData& track,
                    std::span<const int32_t> cells, int step);

// The same cells over every entry of the list, one pending delta throughout.
void WriteDrumEntries(int channel, const PartEventList& list, MidiTrackData& track,
                      std::span<const int32_t> cells, int step);

// Cells built anew for every entry (build(e) for entry e), one pending delta throughout.
template <class Build>
void WriteEntryByEntry(int channel, const PartEventList& list, MidiTrackData& track, int step, Build build) {
    int pending = 0;
    for (int e = 0; e < list.Count(); ++e) {
        const auto cells = build(e);
        WriteDrumSteps(pending, list[e].length, channel, track, cells, step);
    }
}

} // namespace zep
