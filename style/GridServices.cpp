/*
 * Holds the state shared by the editors and the composer, and applies the tie rule to the second
 * layer of the part that GridMode selects. Set GridMode before calling PropagateGridTies, which
 * does nothing when it is out of range.
 */
#include "style/GridServices.h"

#include "music/common/Random.h"
#include "style/CustomGrid.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int32_t kRestCell = 6;
// The second pass lets a tied step 0 pick up what the first left in the last step.
constexpr int kTiePasses = 2;
constexpr int32_t kFirstDrumCell = 1;
constexpr int32_t kLastDrumCell = 50;

constexpr std::array<DrumCellTable, kUserDrumTables> RestPatterns() {
    std::array<DrumCellTable, kUserDrumTables> tables{};
    for (DrumCellTable& table : tables)
        table.fill(kRestCell);
    return tables;
}

} // namespace

int32_t GridMode = kGridModeHarmonyMain;
std::array<DrumCellTable, kUserDrumTables> UserDrumPattern = RestPatterns();

void ResetUserDrumPatterns() {
    UserDrumPattern = RestPatterns();
}

void RandomizeUserDrumTable(int table) {
    if (table < 0 || table >= kUserDrumTables)
        return;
    for (int32_t& cell : UserDrumPattern[static_cast<size_t>(table)])
        cell = RandomBetween(kFirstDrumCell, kLastDrumCell);
}

void PropagateGridTies(int steps) {
    if (GridMode < 0 || GridMode >= kGridParts)
        return;
    // Larger counts are cut to the grid.
    steps = std::min(steps, kGridSteps);
    if (steps <= 0)
        return;
    GridBlock& block = CurrentStyle.customGrid.blocks[GridBlockIndex(GridMode, 1)];
    for (int pass = 0; pass < kTiePasses; ++pass)
        TieBlockSteps(block, steps);
}

} // namespace zep
