/*
 * Settles the ties of the custom pattern grid and turns its rows into pitches. Ties are resolved
 * in place by copying the cells of the step before, so a tied step then reads like any other.
 * Pitches are worked out for each chord from the current style's row assignments and the chord's
 * scale.
 */
#include "compose/CustomGrid.h"

#include "compose/DrumsMain.h"
#include "compose/GridServices.h"
#include "compose/ScaleWeights.h"
#include "music/Messages.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

// The second pass is for ties that wrap: with steps 0 and 15 tied, step 0 first copies step 15
// before that has taken step 14's cells, and gets the settled cells on the next pass.
constexpr int kTiePasses = 2;
constexpr int kDegrees = 7;
constexpr int kWeakWeight = 5;
constexpr int kTiedParts[] = {kGridModeHarmonyMain, kGridModeHarmonySub, kGridModeBass};

} // namespace

void CopyGridStep(const GridBlock& from, int fromStep, GridBlock& to, int toStep) {
    for (int row = 0; row < kGridRows; ++row)
        GridCell(to, row, toStep) = GridCell(from, row, fromStep);
}

void TieBlockSteps(GridBlock& block, int steps) {
    steps = std::min(steps, kGridSteps);
    // Going upwards lets a run of ties carry one step along: with steps 1 and 2 tied, both end
    // with the cells of step 0.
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

int GridRowTone(const ChordTones& chord, int32_t assign, int degreeZero, const ScaleString& scale) {
    // Checked before the division, since a negative assignment would give a negative remainder.
    if (assign < 0 || assign > kLastRowAssign)
        return 0;
    int tone = 0;
    switch (assign % kDegrees) {
    case 0:
        tone = degreeZero;
        break;
    case 1:
        tone = chord.root + 2;
        break;
    case 2:
        tone = chord.third;
        break;
    case 3:
        tone = chord.fifth - 2;
        break;
    case 4:
        tone = chord.fifth;
        break;
    case 5:
        tone = chord.fifth + 2;
        break;
    default:
        tone = chord.seventh;
        break;
    }
    // Octave 1 is the chord's own height: assignment 9 is the third as it stands, 2 the third an
    // octave lower, 16 an octave higher.
    int pitch = tone + 12 * (assign / kDegrees) - 12;
    if (scale.Weight(pitch) < kWeakWeight)
        --pitch;
    return pitch;
}

GridRowPitchArray GridRowPitches(const ChordTones& chord) {
    ScaleString scale;
    GetScaleString(chord.code, scale);
    const GridBlock& assignments = CurrentStyle.customGrid.blocks[GridBlockIndex(0, 0)];
    GridRowPitchArray pitches{};
    for (int row = 0; row < kGridRows; ++row) {
        int pitch = GridRowTone(chord, assignments.rowAssign[row], chord.root, scale);
        // A pitch outside the MIDI range becomes 0, which the grid writer plays with velocity 0.
        pitches[static_cast<size_t>(row)] = pitch >= 0 && pitch <= 127 ? pitch : 0;
    }
    return pitches;
}

// Straight steps last 24 ticks and triplet steps 32, so 16 and 12 steps both fill 384 ticks, 12
// and 9 both 288. A 7/8 bar of 336 ticks would hold 10.5 triplet steps, so no whole count fits.
int HarmonyGridStepsPerBar() {
    bool triplet = IsTripletPlay();
    switch (CurrentStyle.meter) {
    case 0:
        return triplet ? 12 : 16;
    case 1:
        return triplet ? 9 : 12;
    default:
        if (!triplet)
            return 14;
        ShowNumberedError(0);
        return 9;
    }
}

} // namespace zep
