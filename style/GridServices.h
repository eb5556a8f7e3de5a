#pragma once

#include "style/CustomGrid.h"

#include <array>
#include <cstdint>

namespace zep {

// What the style editors share with the composer: the grid part they work on, the tie rule of the
// grid and the user's drum patterns.

// The grid part the editors show and the grid operations address (kGridMode...).
extern int32_t GridMode;

// On the second layer of the GridMode part of the current style: every tied step of the first
// `steps` takes the cells of the step before it (step 0 those of the last step), in two passes.
void PropagateGridTies(int steps);

// The user's drum patterns: table 0 for section A, 1 for B, 2 for the others.
inline constexpr int kUserDrumTables = 3;
inline constexpr int kUserDrumCells = 32;
using DrumCellTable = std::array<int32_t, kUserDrumCells>;
extern std::array<DrumCellTable, kUserDrumTables> UserDrumPattern;

// Every cell a rest, as at start-up.
void ResetUserDrumPatterns();
// Draws every cell of one table (0..2) anew, a drum cell 1..50 each, in order.
void RandomizeUserDrumTable(int table);

} // namespace zep
