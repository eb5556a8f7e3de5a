#pragma once

#include "style/StyleData.h"

#include <array>
#include <cstdint>

namespace zep {

// The style's custom pattern grid as the editors and players read it: part 0 Harmony(Main), 1 Harmony(Sub),
// 2 Drums(Main), 3 bass, each with two layers of 14 rows by 16 steps.

inline constexpr int kGridLayers = 2;

// The parts by number, as GridMode names them.
inline constexpr int32_t kGridModeHarmonyMain = 0;
inline constexpr int32_t kGridModeHarmonySub = 1;
inline constexpr int32_t kGridModeDrums = 2;
inline constexpr int32_t kGridModeBass = 3;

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

// Steps of a bar of the grid: 16 in 4/4 (meter 0), 12 in 3/4 (1), 14 in 7/8; with the triplet
// beat 12, 9, and 9 for 7/8 too, which is what the harmony grid plays there.
constexpr int GridStepsForMeter(int meter, bool triplet) {
    switch (meter) {
    case 0:
        return triplet ? 12 : 16;
    case 1:
        return triplet ? 9 : 12;
    default:
        return triplet ? 9 : 14;
    }
}

// Puts the 14 cells of one step of a block into a step of another (or the same) block.
void CopyGridStep(const GridBlock& from, int fromStep, GridBlock& to, int toStep);

// One pass over the first `steps` steps: every tied step takes the cells of the step before it,
// step 0 those of the last of them.
void TieBlockSteps(GridBlock& block, int steps);

// Resolves the ties of the harmony and bass blocks of both layers in place, twice; with a
// two-measure Harmony(Main) a tied step 0 takes the other layer's last step. Drums are left alone.
void PropagateAllGridTies(CustomPatternGrid& grid);

} // namespace zep
