/*
 * Builds and reads a curve that supplies melody pitches over a section. PrepareLagrangePoints
 * measures the section's chords, then draws four points again and again until their x values
 * differ, and LagrangeValue evaluates the polynomial through them at a given tick. The x values
 * must differ because the evaluation divides by their differences. A failed preparation leaves a
 * count of 0, for which the value is 0.
 */
#include "compose/melody/LagrangePitch.h"

#include "compose/melody/PitchHelpers.h"
#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zep {

namespace {

constexpr int kStartDraws = 100;
// Four distinct x come at once for any section of a few ticks; the bound only ends a hopeless one.
constexpr int kPointRounds = 1000;
constexpr double kHighestValue = 1000.0;
constexpr int kUndefinedMessage = 0;

bool DistinctXs(const LagrangePoints& points) {
    for (int i = 0; i < kLagrangePoints; ++i)
        for (int j = i + 1; j < kLagrangePoints; ++j)
            if (points.xs[static_cast<size_t>(i)] == points.xs[static_cast<size_t>(j)])
                return false;
    return true;
}

int StartPitchClass(const ScaleString& scale, int minimumWeight) {
    for (int i = 0; i < kStartDraws; ++i) {
        int pitchClass = RandomBetween(1, 12) - 1;
        if (scale.Weight(pitchClass) >= minimumWeight)
            return pitchClass;
    }
    int pitchClass = RandomBetween(1, 12) - 1;
    // Reached when 100 draws found no class of enough weight; the class drawn above is then used
    // whatever it weighs.
    ShowNumberedError(kUndefinedMessage);
    return pitchClass;
}

} // namespace

int PrepareLagrangePoints(int part, const PartEventList& chords, LagrangePoints& out) {
    out = LagrangePoints{};
    if (chords.Empty())
        return 0;
    const PartParams& params = CurrentStyle.partParams[part];
    ChordCode first = chords[0].chordCode;
    ScaleString scale = ScaleOf(first == kNoChord ? kDefaultChord : first);
    int64_t ticks = 0;
    for (const PartEvent& event : chords)
        ticks += event.length;
    // The cap leaves room for the factor of up to 3 below, so span fits an int.
    ticks = std::clamp<int64_t>(ticks, 0, INT32_MAX / 3);
    int minimumWeight = std::min(params.dissonance, 9);

    for (int round = 0; round < kPointRounds; ++round) {
        int span = static_cast<int>(ticks) * RandomBetween(1, 3);
        int startClass = StartPitchClass(scale, minimumWeight);
        out.xs[0] = 0;
        out.ys[0] = startClass + MiddleOctave(params);
        for (int i = 1; i <= 2; ++i) {
            // Both x values must fall strictly between 0 and span to be distinct, so a span under
            // 3 has no room for them.
            out.xs[static_cast<size_t>(i)] = RandomBetween(0, span);
            out.ys[static_cast<size_t>(i)] = RandomBetween(params.lowestNote, params.highestNote);
        }
        out.xs[3] = span;
        out.ys[3] = RandomBetween(params.lowestNote, params.highestNote);
        if (DistinctXs(out)) {
            out.count = kLagrangePoints;
            return out.count;
        }
    }
    out = LagrangePoints{};
    return 0;
}

int LagrangeValue(const LagrangePoints& points, double x) {
    double sum = 0;
    for (int i = 0; i < points.count; ++i) {
        double term = points.ys[static_cast<size_t>(i)];
        // At x = xs[i] the factors here are 1, and the other points' terms contain a zero factor,
        // so the curve passes through ys[i].
        for (int j = 0; j < points.count; ++j) {
            if (j != i)
                term *= (x - points.xs[static_cast<size_t>(j)]) /
                        (points.xs[static_cast<size_t>(i)] - points.xs[static_cast<size_t>(j)]);
        }
        sum += term;
    }
    double value = std::fabs(sum);
    // NaN fails a greater-than test, so it needs the isfinite check; the cast below needs a value
    // an int can hold.
    if (!std::isfinite(value) || value > kHighestValue)
        value = kHighestValue;
    return static_cast<int>(value);
}

} // namespace zep
