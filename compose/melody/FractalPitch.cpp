/*
 * Turns noise into pitches: each call moves an index through a table of summed cosines, reads a
 * whole number there and climbs or descends that many strong tones from the middle of the part's
 * range. The phases, the index and the entries already summed live in PitchState, so a melody's
 * calls must share one state. A call with a previous pitch of 0 has to come first, because
 * FractalPitch draws the phases only then and later reads depend on them.
 */
#include "compose/melody/FractalPitch.h"

#include "compose/melody/MelodyPitches.h"
#include "compose/melody/PitchHelpers.h"
#include "music/common/Chance.h"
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
// Outside the ladder's reach, so it can't be mistaken for a rung; NoiseLadderPitch then clamps it
// to -10.
constexpr int kOverflowMarker = -20;
constexpr int kStrongWeight = 8;

// cos and sin of 2 pi m / 500 (the noise's cosines only ever take these angles) and the amplitudes.
struct UnitCircle {
    double cosine[kComponents];
    double sine[kComponents];
    double amplitude[kComponents + 1];
    UnitCircle() {
        for (int m = 0; m < kComponents; ++m) {
            double angle = 2 * std::numbers::pi * m / kComponents;
            cosine[m] = std::cos(angle);
            sine[m] = std::sin(angle);
        }
        amplitude[0] = 0;
        for (int k = 1; k <= kComponents; ++k)
            amplitude[k] = 1.0 / std::sqrt(static_cast<double>(k));
    }
};

const UnitCircle& Circle() {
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
    for (int k = 1; k <= kComponents; ++k) {
        double phase = 2 * std::numbers::pi * RandomBetween(0, kPhaseSteps) / kPhaseSteps;
        state.phaseCos[static_cast<size_t>(k)] = std::cos(phase);
        state.phaseSin[static_cast<size_t>(k)] = std::sin(phase);
    }
    // Entries summed from the old phases must be forgotten, or old and new noise would mix.
    state.noiseKnown.fill(false);
    state.noise[0] = 0;
    state.noiseKnown[0] = true;
}

int32_t NoiseAt(PitchState& state, int j) {
    size_t entry = static_cast<size_t>(std::clamp(j, 0, kNoiseTableSize - 1));
    if (state.noiseKnown[entry])
        return state.noise[entry];
    const UnitCircle& circle = Circle();
    // cos(a - b) = cos a cos b + sin a sin b, with a = 2 pi k j / 500.
    double value = 0;
    for (int k = 1; k <= kComponents; ++k) {
        // The angle repeats every 500 steps, so only the remainder matters: k = 7 and entry 100
        // give 700, which uses the circle at 200.
        int m = static_cast<int>((static_cast<size_t>(k) * entry) % kComponents);
        value += circle.amplitude[k] * (circle.cosine[m] * state.phaseCos[static_cast<size_t>(k)] +
                                        circle.sine[m] * state.phaseSin[static_cast<size_t>(k)]);
    }
    double rounded = std::floor(value + 0.5);
    state.noise[entry] =
        rounded >= -kLadderReach && rounded <= kLadderReach ? static_cast<int32_t>(rounded) : kOverflowMarker;
    state.noiseKnown[entry] = true;
    return state.noise[entry];
}

int NoiseLadderPitch(const ScaleString& scale, int rung, int lowest, int highest) {
    int middle = (highest + lowest) / 2;
    int pitch = middle;
    for (int p = middle; p <= highest && p < middle + 12; ++p) {
        if (scale.Weight(p) >= kStrongWeight) {
            pitch = p;
            break;
        }
    }
    rung = std::clamp(rung, -kLadderReach, kLadderReach);
    int step = rung < 0 ? -1 : 1;
    // With strong tones C, E and G and a range of 60 to 84, rung 0 is 72, rung 2 is 79 and rung -1
    // is 67.
    for (int i = 0; i < std::abs(rung); ++i)
        pitch = NextRung(scale, pitch, step, lowest, highest);
    return pitch;
}

int FractalPitch(PitchState& state, int previous, int previousUnit, const ScaleString& scale, int length,
                 int part) {
    const PartParams& params = CurrentStyle.partParams[part];
    bool plain = params.algorithm == kAlgorithmFractuation;
    if (previous == 0) {
        state.noiseIndex = 1;
        MakeNoiseTable(state);
    }
    int advance = plain ? 1 : previousUnit;
    // The second remainder keeps a negative sum within 0..499. Index 499 advanced by 1 wraps to
    // entry 0, whose value is fixed at 0 and so gives the middle rung.
    state.noiseIndex =
        ((state.noiseIndex + advance) % kReadableEntries + kReadableEntries) % kReadableEntries;
    int rung = NoiseAt(state, state.noiseIndex);
    int pitch = NoiseLadderPitch(scale, rung, params.lowestNote, params.highestNote);
    // The noise index has already moved on, so a repeated note still uses up its entry.
    if (plain && previous != 0 && (length == 48 || length == 32) && TwoInThree())
        pitch = previous;
    return pitch;
}

} // namespace zep
