#pragma once

#include "music/ChordTones.h"
#include "music/MidiTrackData.h"
#include "music/ScaleString.h"
#include "style/StyleData.h"

#include <array>
#include <cstdint>

namespace zep {

// The style's custom pattern grid as the players read it: part 0 Harmony(Main), 1 Harmony(Sub),
// 2 Drums(Main), 3 bass, each with two layers of 14 rows by 16 steps.

inline constexpr int kGridLayers = 2;

// variant of a part: how its two layers make its pattern.
inline constexpr int32_t kGridVariantOneMeasure = 0;
inline constexpr int32_t kGridVariantTwoMeasures = 1;
inline constexpr int32_t kGridVariantAlternating = 2;

// Row assignments are 7 x octave + degree, octave 0..2, degree 0 (root or bass) .. 6 (seventh).
inline constexpr int32_t kLastRowAssign = 20;

constexpr int GridBlockIndex(int part, int layer) {
    return kGridParts * layer + part;
}

inline int32_t& GridCell(GridBlock& block, int row, int step) {
    return block.cells[kGridSteps * row + step];
}
inline int32_t GridCell(const GridBlock& block, int row, int step) {
    return block.cells[kGridSteps * row + step];
}

// Puts the 14 cells of one step of a block into a step of another (or the same) block.
void CopyGridStep(const GridBlock& from, int fromStep, GridBlock& to, int toStep);

// One pass over the first `steps` steps: every tied step takes the cells of the step before it,
// step 0 those of the last of them.
void TieBlockSteps(GridBlock& block, int steps);

// Resolves the ties of the harmony and bass blocks of both layers in place, twice; with a
// two-measure Harmony(Main) a tied step 0 takes the other layer's last step. Drums are left alone.
void PropagateAllGridTies(CustomPatternGrid& grid);

// The pitch a row plays over a chord: the degree tone (degree 0 is `degreeZero`) moved by octaves,
// one semitone lower where the scale weighs it below 5. 0 for an assignment outside 0..20, which
// names no tone.
int GridRowTone(const ChordTones& chord, int32_t assign, int degreeZero, const ScaleString& scale);

using GridRowPitchArray = std::array<int, kGridRows>;

// The pitch of each harmony row for a chord, from the Harmony(Main) first-layer assignments (both
// harmony parts and both layers use them); 0 for a row that plays nothing.
GridRowPitchArray GridRowPitches(const ChordTones& chord);

// Steps of a harmony grid bar: 16, 12 or 14 by meter, 12 or 9 with triplet beat. 7/8 with triplet
// beat shows message 0 and plays 9.
int HarmonyGridStepsPerBar();

// The writer of harmony pattern type 47 "Custom": channel 3 plays Harmony(Main) by its variant,
// any other channel Harmony(Sub) a bar at a time. Sets GridMode.
void WriteCustomHarmony(int channel, MidiTrackData& track);

// The variants, over the blocks of the GridMode part.
void WriteGridOneMeasure(int channel, MidiTrackData& track);
void WriteGridTwoMeasures(int channel, MidiTrackData& track);
void WriteGridAlternating(int channel, MidiTrackData& track);

} // namespace zep
