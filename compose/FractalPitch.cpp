/*
 * Chooses pitches from a table of random noise in which slow waves are stronger than fast ones.
 * FractalPitch fills the table when a line starts, then moves an index through it that is kept in
 * PitchState. NoiseLadderPitch turns each value into that many strong scale notes above or below
 * the middle of the part's range.
 */
#include "compose/FractalPitch.h"

#include "compose/Chance.h"
#include "compose/MelodyPitches.h"
#include "compose/PitchHelpers.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zep {

namespace {

constexpr int kComponents = 500;
constexpr int kReadableEntries = 500;
constexpr int kPhaseSteps = 10000;
constexpr int kLadderReach = 10;
constexpr int kOverflowMarker = -20;
constexpr int kStrongWeight = 8;

// cos and sin of 2 pi m / 500: the noise's cosines only ever take these angles.
struct UnitCircle {
    double cosine[kComponents];
    double sine[kComponents];
    UnitCircle() {
        for (int m = 0; m < kComponents; ++m) {
            double angle = 2 * std::numbers::pi * m / kComponents;
            cosine[m] = std::cos(angle);
            sine[m] = std::sin(angle);
        }
    }
};

const UnitCircle& Circle() {
    // Built on the first call and kept, so later tables need no new cosines for these angles.
    static const UnitCircle circle;
    return circle;
}

// The next strong pitch from `from` (exclusive) in the direction within the range; from itself when
// there is none.
int NextRung(const ScaleString& scale, int from, int step, int lowest, int highest) {
    int next = WalkToWeight(scale, from, step, kStrongWeight);
    if (next == from || next > highest || next < lowest)
        return from;
    return next;
}

} // namespace

void MakeNoiseTable(PitchState& state) {
    const UnitCircle& circle = Circle();
    // One entry longer than the component count because k starts at 1; entry 0 stays unset and is
    // not read.
    double cosPhase[kComponents + 1];
    double sinPhase[kComponents + 1];
    double amplitude[kComponents + 1];
    for (int k = 1; k <= kComponents; ++k) {
        // Each table takes 500 random draws, so changing their number or order changes every later
        // choice made from the same seed.
        double phase = 2 * std::numbers::pi * RandomBetween(0, kPhaseSteps) / kPhaseSteps;
        cosPhase[k] = std::cos(phase);
        sinPhase[k] = std::sin(phase);
        // The power falls as 1/k: component 4 has amplitude 0.5, component 100 has 0.1.
        amplitude[k] = 1.0 / std::sqrt(static_cast<double>(k));
    }
    state.noise[0] = 0;
    for (int j = 1; j <= kComponents; ++j) {
        // cos(a - b) = cos a cos b + sin a sin b, with a = 2 pi k j / 500.
        double value = 0;
        for (int k = 1; k <= kComponents; ++k) {
            // Whole turns drop out: k = 200 and j = 3 give 600, the same angle as 100.
            int m = (k * j) % kComponents;
            value += amplitude[k] * (circle.cosine[m] * cosPhase[k] + circle.sine[m] * sinPhase[k]);
        }
        double rounded = std::floor(value + 0.5);
        // A value beyond 10 either way becomes -20, which the ladder clamps to -10: both 12 and
        // -12 end as ten rungs down.
        state.noise[static_cast<size_t>(j)] =
            rounded >= -kLadderReach && rounded <= kLadderReach ? static_cast<int32_t>(rounded) : kOverflowMarker;
    }
}

int NoiseLadderPitch(const ScaleString& scale, int rung, int lowest, int highest) {
    int middle = (highest + lowest) / 2;
    int pitch = middle;
    // Looks for a strong pitch less than an octave up; if none is found, the middle itself is the
    // start, whatever its weight.
    for (int p = middle; p <= highest && p < middle + 12; ++p) {
        if (scale.Weight(p) >= kStrongWeight) {
            pitch = p;
            break;
        }
    }
    rung = std::clamp(rung, -kLadderReach, kLadderReach);
    int step = rung < 0 ? -1 : 1;
    // At the edge of the range NextRung returns the same pitch, so the remaining rungs change
    // nothing.
    for (int i = 0; i < std::abs(rung); ++i)
        pitch = NextRung(scale, pitch, step, lowest, highest);
    return pitch;
}

int FractalPitch(PitchState& state, int previous, int previousUnit, const ScaleString& scale, int length,
                 int part) {
    const PartParams& params = CurrentStyle.partParams[part];
    bool plain = params.algorithm == kAlgorithmFractuation;
    // A previous pitch of 0 marks the start of a line, which gets a new table.
    if (previous == 0) {
        state.noiseIndex = 1;
        MakeNoiseTable(state);
    }
    int advance = plain ? 1 : previousUnit;
    // The second remainder keeps the index in 0..499 for a negative advance: 3 with -5 gives -2,
    // then 498.
    state.noiseIndex = ((state.noiseIndex + advance) % kReadableEntries + kReadableEntries) % kReadableEntries;
    int rung = state.noise[static_cast<size_t>(state.noiseIndex)];
    int pitch = NoiseLadderPitch(scale, rung, params.lowestNote, params.highestNote);
    // The chance is tested last, so it is drawn only when a repeat is possible; another order
    // would shift the random sequence.
    if (plain && previous != 0 && (length == 48 || length == 32) && TwoInThree())
        pitch = previous;
    return pitch;
}

} // namespace zep
