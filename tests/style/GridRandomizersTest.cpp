/*
 * Runs the four grid makers on the global CurrentStyle with many fixed seeds and checks which rows
 * they fill, how ties end up and what they leave alone. Each round resets the style, seeds the
 * random generator and then calls the maker, in that order, so a round depends only on its seed
 * and voice and can be repeated from a failure message.
 */
#include "style/GridRandomizers.h"
#include "music/common/Random.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace zep {
namespace {

struct MakerCase {
    std::string name;
    std::function<void(StyleData&)> make;
    int part;
    // Rows the maker may fill; over all seeds it must reach each of them at least once.
    std::set<int> rows;
};

// Returns a reference into the global style, so it shows the grid as it is now and changes with
// the next reset.
const GridBlock& FirstLayer(int part) {
    return CurrentStyle.customGrid.blocks[GridBlockIndex(part, 0)];
}

// After the maker a tied harmony or bass step holds the cells of the step before it.
void ExpectTiesResolved(const GridBlock& block) {
    for (int step = 0; step < kGridSteps; ++step) {
        if (block.tie[step] != 1)
            continue;
        // The grid is cyclic: a tie on step 0 holds the cells of the last step.
        int before = step == 0 ? kGridSteps - 1 : step - 1;
        for (int row = 0; row < kGridRows; ++row)
            EXPECT_EQ(GridCell(block, row, step), GridCell(block, row, before)) << "step " << step;
    }
}

TEST(GridRandomizersTest, MakersFillTheirPartsRowsAndResolveTheTies) {
    test::ComposeStateGuard state;
    const std::vector<MakerCase> cases = {
        {"Harmony(Main)", RandomizeMainHarmonyGrid, kGridModeHarmonyMain, {2, 3, 4, 6, 9}},
        {"Harmony(Sub)", RandomizeSubHarmonyGrid, kGridModeHarmonySub, {2, 4, 6, 9}},
        {"bass", RandomizeBassGrid, kGridModeBass, {2, 4, 6}},
        {"drums", RandomizeDrumGrid, kGridModeDrums, {0, 2, 5, 9}},
    };
    for (const MakerCase& c : cases) {
        // Voice 25 makes the main harmony maker switch its stroke on, voice 0 does not; for the
        // other makers neither voice may do so.
        for (int voice : {0, 25}) {
            std::set<int> rowsSeen;
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                SCOPED_TRACE(c.name + " voice " + std::to_string(voice) + " seed " + std::to_string(seed));
                ResetStyleData(CurrentStyle);
                CurrentStyle.partVoice[kPartHarmonyMain] = voice;
                // Taken after the reset and the voice, but before the maker, so any difference
                // found later comes from the maker.
                CustomPatternGrid before = CurrentStyle.customGrid;
                SeedRandom(seed);
                c.make(CurrentStyle);
                const GridBlock& block = FirstLayer(c.part);
                for (int row = 0; row < kGridRows; ++row) {
                    for (int step = 0; step < kGridSteps; ++step) {
                        if (GridCell(block, row, step) == 1) {
                            EXPECT_TRUE(c.rows.count(row)) << "row " << row;
                            rowsSeen.insert(row);
                        }
                    }
                }
                if (c.part != kGridModeDrums) {
                    ExpectTiesResolved(block);
                }
                // Nothing but this part's first layer and the Harmony(Main) stroke changes.
                CustomPatternGrid after = CurrentStyle.customGrid;
                // The two places that may change are put back to their old values, after which the
                // whole grid must match byte for byte.
                after.blocks[GridBlockIndex(c.part, 0)] = before.blocks[GridBlockIndex(c.part, 0)];
                after.stroke[kGridModeHarmonyMain] = before.stroke[kGridModeHarmonyMain];
                EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
                // Read from the live style, because the stroke in the copy has just been
                // overwritten.
                bool stroked = CurrentStyle.customGrid.stroke[kGridModeHarmonyMain] == 1;
                EXPECT_EQ(stroked, c.part == kGridModeHarmonyMain && voice == 25);
            }
            // Together with the check inside the loop this demands exactly the listed rows, for
            // each voice separately.
            EXPECT_EQ(rowsSeen, c.rows);
        }
    }
}

TEST(GridRandomizersTest, TheDrumMakerSometimesTurnsRowNineIntoATambourine) {
    test::ComposeStateGuard state;
    std::set<int32_t> assignments;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        ResetStyleData(CurrentStyle);
        SeedRandom(seed);
        RandomizeDrumGrid(CurrentStyle);
        const GridBlock& drums = FirstLayer(kGridModeDrums);
        assignments.insert(drums.rowAssign[9]);
        // Row 9 has cells only when its assignment is 19; with 14 it must stay empty. Both values
        // have to turn up within the 60 seeds.
        if (drums.rowAssign[9] != 19) {
            for (int step = 0; step < kGridSteps; ++step)
                EXPECT_EQ(GridCell(drums, 9, step), 0);
        }
        for (int step = 0; step < kGridSteps; ++step)
            EXPECT_EQ(drums.tie[step], 0);
    }
    EXPECT_EQ(assignments, (std::set<int32_t>{14, 19}));
}

// The makers only add: cells that a preset drew on untied steps stay.
TEST(GridRandomizersTest, MakersAddToWhatTheGridHolds) {
    test::ComposeStateGuard state;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        ResetStyleData(CurrentStyle);
        GridBlock& bass = CurrentStyle.customGrid.blocks[GridBlockIndex(kGridModeBass, 0)];
        // Row 13 is outside the rows 2, 4 and 6 that the bass maker fills, so a cell found there
        // can only be this one.
        GridCell(bass, 13, 5) = 1;
        SeedRandom(seed);
        RandomizeBassGrid(CurrentStyle);
        // A tied step 5 takes over step 4, where row 13 is empty, and the planted cell is lost;
        // such seeds are skipped.
        if (bass.tie[5] != 1) {
            EXPECT_EQ(GridCell(bass, 13, 5), 1) << seed;
        }
    }
}

} // namespace
} // namespace zep
