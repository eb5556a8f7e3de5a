/*
 * Resolves ties in the pattern grid by copying whole steps, so that a tied step holds the same
 * cells as its predecessor. PropagateAllGridTies runs TieBlockSteps over the tied parts of both
 * layers, then joins the layers of a two-measure main harmony.
 */
#include "style/CustomGrid.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kTiePasses = 2;
constexpr int kTiedParts[] = {kGridModeHarmonyMain, kGridModeHarmonySub, kGridModeBass};

} // namespace

void CopyGridStep(const GridBlock& from, int fromStep, GridBlock& to, int toStep) {
    for (int row = 0; row < kGridRows; ++row)
        GridCell(to, row, toStep) = GridCell(from, row, fromStep);
}

void TieBlockSteps(GridBlock& block, int steps) {
    steps = std::min(steps, kGridSteps);
    // Going left to right lets a chain resolve in one pass: with 5 and 6 tied, both get step 4.
    // Step 0 reads the last step before that one is resolved, so a tie on both needs the second
    // pass.
    for (int step = 0; step < steps; ++step)
        if (block.tie[step] == 1)
            CopyGridStep(block, step == 0 ? steps - 1 : step - 1, block, step);
}

void PropagateAllGridTies(CustomPatternGrid& grid) {
    GridBlock& mainFirst = grid.blocks[GridBlockIndex(0, 0)];
    GridBlock& mainSecond = grid.blocks[GridBlockIndex(0, 1)];
    for (int pass = 0; pass < kTiePasses; ++pass) {
        for (int layer = 0; layer < kGridLayers; ++layer)
            for (int part : kTiedParts)
                TieBlockSteps(grid.blocks[GridBlockIndex(part, layer)], kGridSteps);
        if (grid.variant[0] != kGridVariantTwoMeasures)
            continue;
        // Two measures make one cycle: each layer's step 0 follows the other layer's last step.
        if (mainFirst.tie[0] == 1)
            CopyGridStep(mainSecond, kGridSteps - 1, mainFirst, 0);
        if (mainSecond.tie[0] == 1)
            CopyGridStep(mainFirst, kGridSteps - 1, mainSecond, 0);
    }
}

} // namespace zep
