#pragma once

#include "compose/shared/PartEventList.h"
#include "music/midi/MidiTrackData.h"

#include <array>
#include <cstdint>

namespace zep {

// Drum patterns whose cells are drawn while the part is written; each is called by WriteDrumPart.
void WriteDrumSwing(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumRandom16Beat(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumIndia(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumRap(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumHeavy8Beat(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumMergy(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumProgre(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumXmas(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumRockabilly(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumBossanova(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumLatin(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumTrans(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumChaChaCha(int channel, const PartEventList& list, MidiTrackData& track);

// Bars of the ROCKABILLY triplet break so far; it runs on from tune to tune.
extern int32_t RockabillyBreakCounter;

// "Cha Cha Cha": 16 steps of up to 8 struck notes (note -1: an empty slot).
inline constexpr int kLayerSteps = 16;
inline constexpr int kLayerSlots = 8;
struct DrumLayerSlot {
    int32_t note = -1;
    int32_t velocity = 0;
};
using DrumLayerGrid = std::array<std::array<DrumLayerSlot, kLayerSlots>, kLayerSteps>;

// Every filled slot of the layer goes into the first empty slot of the same step; a full step drops it.
void MergeDrumLayer(DrumLayerGrid& work, const DrumLayerGrid& layer);
// Plays length / 24 steps of the grid; returns the delta to the next note.
int PlayDrumLayerGrid(int length, int delta, const DrumLayerGrid& work, MidiTrackData& track, int channel);

} // namespace zep
