/*
 * Draws random patterns for the two harmony parts, the bass and the drums, by setting cells to 1
 * and marking ties in the part's own block. The four public functions share the small helpers
 * above them and end with a tie pass over the whole grid. That pass has to come last, because a
 * tied step copies its neighbour and would miss cells placed afterwards.
 */
#include "style/GridRandomizers.h"

#include "music/common/Chance.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

// Rows of the harmony and bass grids under the default assignments.
constexpr int kRowRoot = 2;
constexpr int kRowSecond = 3;
constexpr int kRowThird = 4;
constexpr int kRowFifth = 6;
constexpr int kRowOctave = 9;
// Rows of the drum grid: acoustic bass drum, snare, closed hi-hat, and a row the maker may turn
// into a tambourine.
constexpr int kRowBassDrum = 0;
constexpr int kRowSnare = 2;
constexpr int kRowHiHat = 5;
constexpr int kRowExtra = 9;
constexpr int32_t kTambourineAssign = 19;

constexpr int kFirstGuitar = 24;
constexpr int kLastGuitar = 30;
constexpr int kHalfBar = 8;

GridBlock& FirstLayer(StyleData& style, int part) {
    return style.customGrid.blocks[GridBlockIndex(part, 0)];
}

// Looks at the main harmony voice alone, so the sub harmony's ties also follow the main part's
// instrument. Both ends of the range count.
bool HarmonyVoiceIsGuitar(const StyleData& style) {
    int32_t voice = style.partVoice[kPartHarmonyMain];
    return voice >= kFirstGuitar && voice <= kLastGuitar;
}

// On two of three even steps a chord (octave or root, with third and fifth); else, now and then,
// the step and the one before it tied.
void AddChordsOrTies(GridBlock& block) {
    for (int step = 0; step < kGridSteps; step += 2) {
        if (RandomBetween(1, 3) > 1) {
            GridCell(block, RandomBetween(1, 3) == 1 ? kRowOctave : kRowRoot, step) = 1;
            GridCell(block, kRowThird, step) = 1;
            GridCell(block, kRowFifth, step) = 1;
        } else if (OneIn(2) && step > 0) {
            // Tying the pair carries the earlier sound across: with step 4 drawn, step 3 takes the
            // cells of step 2 and step 4 those of step 3. Step 0 is left out because it has no
            // step before it to mark.
            block.tie[step] = 1;
            block.tie[step - 1] = 1;
        }
    }
}

// A run up or down through root, second and third in a half bar whose beats mostly hold the third.
void AddHalfBarFigure(GridBlock& block) {
    // At most one figure goes into the grid, in the first half bar that qualifies and draws a
    // direction.
    bool added = false;
    for (int start = 0; start < kGridSteps; start += kHalfBar) {
        int thirds = 0;
        for (int offset = 0; offset < kHalfBar; offset += 2)
            thirds += GridCell(block, kRowThird, start + offset) == 1;
        // Four even steps are counted, so one of them may lack the third.
        if (thirds < 3)
            continue;
        // Rising comes up half the time, falling a quarter and neither a quarter.
        bool rising = OneIn(2);
        bool falling = !rising && OneIn(2);
        if (added || (!rising && !falling))
            continue;
        int from = rising ? kRowRoot : kRowThird;
        int to = rising ? kRowThird : kRowRoot;
        // The figure adds to the chords already there. Rising from step 8 sets the root at 8, the
        // second at 10 and the third at 12 and 14.
        GridCell(block, from, start) = 1;
        GridCell(block, kRowSecond, start + 2) = 1;
        GridCell(block, to, start + 4) = 1;
        GridCell(block, to, start + 6) = 1;
        added = true;
    }
}

} // namespace

void RandomizeMainHarmonyGrid(StyleData& style) {
    CustomPatternGrid& grid = style.customGrid;
    GridBlock& block = FirstLayer(style, kGridModeHarmonyMain);
    AddChordsOrTies(block);
    if (HarmonyVoiceIsGuitar(style)) {
        // One guitar grid in three sustains its chords: a step without a third, which includes the
        // odd steps this maker leaves empty, is tied to the one before.
        if (OneIn(3))
            for (int step = 0; step < kGridSteps; ++step)
                if (GridCell(block, kRowThird, step) != 1)
                    block.tie[step] = 1;
        grid.stroke[kGridModeHarmonyMain] = 1;
    }
    // Runs after the chords because it counts their thirds.
    AddHalfBarFigure(block);
    PropagateAllGridTies(grid);
}

void RandomizeSubHarmonyGrid(StyleData& style) {
    GridBlock& block = FirstLayer(style, kGridModeHarmonySub);
    AddChordsOrTies(block);
    if (HarmonyVoiceIsGuitar(style)) {
        for (int step = 0; step < kGridSteps; ++step) {
            // Drawn on odd steps too, where the result is dropped.
            bool tie = OneIn(2);
            if (tie && step % 2 == 0) {
                block.tie[step] = 1;
                block.tie[step + 1] = 1;
            }
        }
    }
    PropagateAllGridTies(style.customGrid);
}

void RandomizeBassGrid(StyleData& style) {
    GridBlock& block = FirstLayer(style, kGridModeBass);
    bool rootsOnly = RandomBetween(1, 2) == 1;
    bool placed = false;
    for (int step = 0; step < kGridSteps; step += 2) {
        if (RandomBetween(1, 3) > 1) {
            int row = kRowRoot;
            // The first note placed is a root even when thirds and fifths are allowed.
            if (!rootsOnly && placed) {
                int pick = RandomBetween(1, 3);
                row = pick == 1 ? kRowRoot : pick == 2 ? kRowThird : kRowFifth;
            }
            GridCell(block, row, step) = 1;
            placed = true;
        } else if (RandomBetween(1, 3) > 1 && step > 0) {
            block.tie[step] = 1;
            block.tie[step - 1] = 1;
        }
    }
    PropagateAllGridTies(style.customGrid);
}

void RandomizeDrumGrid(StyleData& style) {
    GridBlock& block = FirstLayer(style, kGridModeDrums);
    if (OneIn(2)) {
        for (int step = 0; step < kGridSteps; step += 2)
            GridCell(block, kRowHiHat, step) = 1;
    } else {
        for (int step = 0; step < kGridSteps; ++step) {
            // Even steps sound three times in four, odd ones half the time.
            bool on = step % 2 == 0 ? RandomBetween(1, 4) > 1 : OneIn(2);
            if (on)
                GridCell(block, kRowHiHat, step) = 1;
        }
    }
    for (int step = 0; step < kGridSteps; step += 2)
        if (RandomBetween(1, 3) > 1)
            GridCell(block, OneIn(2) ? kRowBassDrum : kRowSnare, step) = 1;
    if (OneIn(2))
        GridCell(block, kRowBassDrum, 0) = 1;
    if (OneIn(4)) {
        block.rowAssign[kRowExtra] = kTambourineAssign;
        for (int step = 0; step < kGridSteps; ++step) {
            // The chance falls with the weight of the step: 1 in 2 on step 4, 1 in 4 on step 6, 1
            // in 8 on step 7.
            int odds = step % 4 == 0 ? 2 : step % 2 == 0 ? 4 : 8;
            if (OneIn(odds))
                GridCell(block, kRowExtra, step) = 1;
        }
    }
    PropagateAllGridTies(style.customGrid);
}

} // namespace zep
