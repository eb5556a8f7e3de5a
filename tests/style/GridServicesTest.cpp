/*
 * Checks the grid services that work on global compose state: copying tied steps in the second
 * layer of the part chosen by GridMode, and resetting the user drum patterns. Both tests hold a
 * ComposeStateGuard while they change that state. Tie results are judged by filling a block with
 * values that name their step and comparing columns with a copy taken before the call.
 */
#include "style/GridServices.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace zep {
namespace {

// The cells of one step of a block, row by row.
std::vector<int> StepCells(const GridBlock& block, int step) {
    std::vector<int> cells;
    for (int row = 0; row < kGridRows; ++row)
        cells.push_back(block.cells[kGridSteps * row + step]);
    return cells;
}

// Each cell gets 100 * step + row, so a copied column shows where it came from: row 2 of step 3
// holds 302.
void FillSteps(GridBlock& block) {
    for (int row = 0; row < kGridRows; ++row)
        for (int step = 0; step < kGridSteps; ++step)
            block.cells[kGridSteps * row + step] = 100 * step + row;
}

TEST(GridServicesTest, TiesCopyTheStepBeforeOnTheSecondLayerOfTheGridPart) {
    test::ComposeStateGuard state;
    GridMode = kGridModeDrums;
    GridBlock& second = CurrentStyle.customGrid.blocks[kGridParts + kGridModeDrums];
    FillSteps(second);
    GridBlock firstLayer = CurrentStyle.customGrid.blocks[kGridModeDrums];
    GridBlock otherPart = CurrentStyle.customGrid.blocks[kGridParts + kGridModeBass];
    std::fill(std::begin(second.tie), std::end(second.tie), 0);
    second.tie[3] = second.tie[4] = 1;
    second.tie[0] = second.tie[15] = 1;
    GridBlock original = second;
    PropagateGridTies(16);
    EXPECT_EQ(StepCells(second, 3), StepCells(original, 2));
    // Step 3 is already overwritten when step 4 is reached, so a run of ties carries step 2 along:
    // row 0 of step 4 ends as 200, not 300.
    EXPECT_EQ(StepCells(second, 4), StepCells(original, 2));
    EXPECT_EQ(StepCells(second, 15), StepCells(original, 14));
    // Step 0 takes the last step, which the first pass had tied on to step 14.
    EXPECT_EQ(StepCells(second, 0), StepCells(original, 14));
    EXPECT_EQ(StepCells(second, 5), StepCells(original, 5));
    EXPECT_EQ(std::memcmp(&firstLayer, &CurrentStyle.customGrid.blocks[kGridModeDrums], sizeof(GridBlock)),
              0);
    EXPECT_EQ(std::memcmp(&otherPart, &CurrentStyle.customGrid.blocks[kGridParts + kGridModeBass],
                          sizeof(GridBlock)),
              0);

    // Fewer steps wrap at the last of them; out-of-range arguments change nothing.
    FillSteps(second);
    original = second;
    PropagateGridTies(8);
    EXPECT_EQ(StepCells(second, 0), StepCells(original, 7));
    // Step 15 is tied too but lies beyond the eight steps, so it keeps its 1500 values.
    EXPECT_EQ(StepCells(second, 15), StepCells(original, 15));
    original = second;
    PropagateGridTies(0);
    GridMode = 4;
    PropagateGridTies(16);
    EXPECT_EQ(std::memcmp(&original, &second, sizeof(GridBlock)), 0);
}

TEST(GridServicesTest, UserDrumPatternsStartAsRests) {
    test::ComposeStateGuard state;
    UserDrumPattern[1][5] = 3;
    ResetUserDrumPatterns();
    for (const DrumCellTable& table : UserDrumPattern)
        EXPECT_THAT(table, ::testing::Each(6));
}

} // namespace
} // namespace zep
