/*
 * Small helpers that place a pitch in a range or walk it to a scale note of enough weight.
 */
#include "compose/melody/PitchHelpers.h"

#include "music/theory/ChordContext.h"

namespace zep {

namespace {
constexpr int kOctave = 12;
} // namespace

int MiddleOctave(const PartParams& params) {
    // The integer division drops to the C at or below the middle: 55 and 79 give 134 / 24 = 5, so
    // 60.
    return kOctave * ((params.lowestNote + params.highestNote) / 24);
}

int FoldByOctaves(int note, int lowest, int highest) {
    while (note > highest)
        note -= kOctave;
    // Runs last, so in a range narrower than an octave the lower bound wins and the result may lie
    // above highest.
    while (note < lowest)
        note += kOctave;
    return note;
}

int WalkToWeight(const ScaleString& scale, int start, int step, int minimumWeight) {
    for (int i = 1; i <= kOctave; ++i) {
        int pitch = start + step * i;
        if (scale.Weight(pitch) >= minimumWeight)
            return pitch;
    }
    return start;
}

int WalkFromToWeight(const ScaleString& scale, int start, int step, int minimumWeight) {
    return scale.Weight(start) >= minimumWeight ? start : WalkToWeight(scale, start, step, minimumWeight);
}

ScaleString ScaleOf(const ChordCode& code) {
    ScaleString scale{kCMajorScale};
    ActiveChordContext().GetScaleString(code, scale);
    return scale;
}

} // namespace zep
