#pragma once

#include "compose/shared/PartEventList.h"
#include "music/midi/MidiTrackData.h"

#include <cstdint>
#include <vector>

namespace zep {

// The drum patterns of Drums(Main), by kind; the dispatcher is WriteDrumPart.

struct DrumCellList {
    int step = 0;
    std::vector<int32_t> cells;
};

// The fixed cells of a pattern in the given play, or null when the pattern has none there.
const DrumCellList* FixedDrumCells(int code, bool triplet);

// Patterns that follow a rule of their own.
void WriteDrum8BeatTriplet34(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumRandomCells(int channel, const PartEventList& list, MidiTrackData& track, int highestCell);
void WriteDrumTemple(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumPolka(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumGagaku(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumGlamRock(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumCreate(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumCustomGrid(int channel, const PartEventList& list, MidiTrackData& track);
void WriteDrumParade(int channel, const PartEventList& list, MidiTrackData& track);

} // namespace zep
