#pragma once

#include "style/StyleData.h"
#include "style/StyleExtractionSource.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace zep {

// One bar of a source channel written into a block of the custom grid.

// Ticks of one grid step: a sixteenth, or a third of a beat with triplet feel 3; at least 1.
int ExtractionStepTicks(int division, int tripletFeel);

// The bar of windows w and w + 1 (two beats each) of the channel into the Harmony(Main),
// Harmony(Sub) or bass block of the layer: each sounding note is a cell in the row of its degree
// over the window's chord, and the steps without a note start are tied. Returns the cells entered.
int GridFromChannel(const StyleExtractionSource& source, int gridPart, int channel, int64_t window, int layer,
                    int tripletFeel, CustomPatternGrid& grid);

// The kick (keys 35, 36) and snare (38, 40) notes a drum bar found.
struct DrumHits {
    int kicks = 0;
    int snares = 0;
    bool Both() const { return kicks > 0 && snares > 0; }
};

// A sounding drum note of a bar: its ticks from the bar's start and the key its kit's program gives it.
struct DrumNote {
    int64_t offset = 0;
    int key = 0;
};
// The drum notes of a channel by bar, bars without notes absent.
using DrumBars = std::map<int64_t, std::vector<DrumNote>>;

// The sounding notes of the channel in the bars [firstBar, endBar), in one walk over the track, so
// that reading many bars costs no more than reading the track once.
DrumBars CollectDrumBars(const StyleExtractionSource& source, int channel, int64_t firstBar, int64_t endBar);

// Drum notes into the first-layer Drums(Main) block: one row per key, rows from rowsUsed on
// assigned as new keys come, cymbals left out. A key that finds no row once all 14 are assigned is
// dropped. A step past the grid says so once while warned is clear. Returns the rows used.
int DrumGridFromNotes(std::span<const DrumNote> notes, int stepTicks, int rowsUsed, DrumHits& hits,
                      CustomPatternGrid& grid, bool& warned);

// The drum notes of bar b of a channel into the block, as DrumGridFromNotes enters them.
int DrumGridFromChannel(const StyleExtractionSource& source, int64_t bar, int channel, int rowsUsed,
                        int tripletFeel, DrumHits& hits, CustomPatternGrid& grid);

// Program 50 plays its kit as two sounds: low keys the kick, the others the snare.
int DrumKeyForProgram(int key, int program);

// The channel a GS module was last told to play drums on, by bank select 127 or by the
// use-for-rhythm-part message; -1 for none.
int FindGsDrumChannel(const MidiTrackData& track);

} // namespace zep
