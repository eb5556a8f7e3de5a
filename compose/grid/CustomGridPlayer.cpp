/*
 * Turns the custom grid's row assignments into pitches and gives the number of steps in a bar.
 * GridRowPitches looks up the chord's scale once, passes it to GridRowTone with each row's
 * assignment, and replaces a result outside 0..127 by 0. The assignments and the meter come from
 * the shared CurrentStyle, so it must be set before these calls.
 */
#include "compose/grid/CustomGridPlayer.h"

#include "compose/chords/ScaleWeights.h"
#include "compose/drums/DrumsMain.h"
#include "music/common/Messages.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kDegrees = 7;
constexpr int kWeakWeight = 5;

} // namespace

int GridRowTone(const ChordTones& chord, int32_t assign, int degreeZero, const ScaleString& scale) {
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
    // Assignments 7 to 13 stay in the chord's own octave: 9 gives 9 % 7 = 2, the third, moved by
    // 12 * 1 - 12 = 0. Assignment 2 is the same tone an octave lower and 16 an octave higher.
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
        pitches[static_cast<size_t>(row)] = pitch >= 0 && pitch <= 127 ? pitch : 0;
    }
    return pitches;
}

int HarmonyGridStepsPerBar() {
    const bool triplet = IsTripletPlay();
    // 7/8 has no triplet pattern of its own.
    if (triplet && CurrentStyle.meter != 0 && CurrentStyle.meter != 1)
        ShowNumberedError(0);
    return GridStepsForMeter(CurrentStyle.meter, triplet);
}

} // namespace zep
