#include "convert/smaf/SmafTiming.h"

#include "convert/mobile/MobileEvents.h"
#include "convert/mobile/MobileTrackData.h"
#include "music/common/NumberHelpers.h"
#include "music/midi/MetaTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zep {

namespace {

// Kept as the phones' converters keep it, in single precision.
constexpr float kOneOver6000 = 1.0f / 6000.0f;
constexpr int kStartBpm = 60;
// The tempos a meta event can hold.
constexpr int kShortestTempo = 1000;
constexpr int kLongestTempo = 0xFFFFFF;

float TicksPerUnit(int resolution, int bpm) {
    return static_cast<float>(resolution * bpm) * kOneOver6000 * 0.5f;
}

float TicksPerUnitOfTempo(int resolution, int tempo) {
    return TicksPerUnit(resolution, BpmFromTempo(std::clamp(tempo, kShortestTempo, kLongestTempo)));
}

int32_t ClampToDelta(double value) {
    return static_cast<int32_t>(std::min(value, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// trunc(x / f) within the range of a delta.
int32_t Units(float x, float f) {
    float units = std::trunc(x / f);
    if (!(units > 0.0f))
        return 0;
    return ClampToDelta(units);
}

} // namespace

void ConvertTicksToSmafUnits(MobileTrackData& track, int resolution, int64_t* startTick, int64_t* stopTick) {
    float f = TicksPerUnit(resolution, kStartBpm);
    float r = 0.0f;
    int64_t oldSum = 0;
    int64_t newSum = 0;
    bool startMoved = false;
    bool stopMoved = false;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        float x = static_cast<float>(event.delta) + r;
        oldSum += event.delta;
        event.delta = Units(x, f);
        r = x - f * static_cast<float>(event.delta);
        newSum += event.delta;
        if (startTick != nullptr && stopTick != nullptr) {
            if (!startMoved && *startTick == oldSum) {
                *startTick = newSum;
                startMoved = true;
            }
            if (!stopMoved && *stopTick == oldSum) {
                *stopTick = newSum;
                stopMoved = true;
            }
        }
        if (IsMobileMeta(event, kMobileTempo))
            f = TicksPerUnitOfTempo(resolution, event.value);
    }
    f = TicksPerUnit(resolution, kStartBpm);
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        if (IsMobileNote(event)) {
            float x = static_cast<float>(event.duration) + r;
            int32_t gate = Units(x, f);
            r = x - f * static_cast<float>(gate);
            event.duration = std::max(gate, 1);
        }
        if (IsMobileMeta(event, kMobileTempo))
            f = TicksPerUnitOfTempo(resolution, event.value);
    }
    track.RemoveMetas(kMobileTempo);
}

int EstimateSmafTempo(MobileTrackData& track, int resolution, double unitMicroseconds) {
    if (resolution <= 0 || !(unitMicroseconds > 0.0))
        return kSmfDefaultTempo;
    constexpr int kBins = 16384;
    std::vector<int> count(kBins, 0);
    int highest = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        // Events at one time are no distance.
        int delta = track.Event(i).delta;
        if (delta > 0 && delta < kBins) {
            ++count[delta];
            highest = std::max(highest, delta);
        }
    }
    const int lastPair = std::min(highest, kBins - 2);
    auto quarterOf = [unitMicroseconds](double eighth) { return 2.0 * eighth * unitMicroseconds; };
    // The fullest pair of neighbouring distances, and within it the mean distance: a writer that
    // carries its rounding spreads one distance over two neighbours. The fullest pair whose tempo is
    // in reach wins; the fullest of all stands in when none is.
    auto meanOf = [&count](int i) {
        return (static_cast<double>(i) * count[i] + (i + 1.0) * count[i + 1]) / (count[i] + count[i + 1]);
    };
    int bestAll = 0;
    int bestInReach = 0;
    double eighth = 0.0;
    double firstEighth = 0.0;
    for (int i = 1; i <= lastPair; ++i) {
        const int pair = count[i] + count[i + 1];
        if (pair == 0)
            continue;
        const double mean = meanOf(i);
        if (pair > bestAll) {
            bestAll = pair;
            firstEighth = mean;
        }
        const double quarter = quarterOf(mean);
        if (pair > bestInReach && quarter >= kSmafFastestTempo && quarter <= kSmafSlowestTempo) {
            bestInReach = pair;
            eighth = mean;
        }
    }
    // No distance fits an eighth: the commonest one is taken as a shorter or longer note value.
    if (eighth == 0.0 && firstEighth > 0.0) {
        eighth = firstEighth;
        while (quarterOf(eighth) < kSmafFastestTempo)
            eighth *= 2.0;
        while (quarterOf(eighth) > kSmafSlowestTempo)
            eighth /= 2.0;
    }
    const double quarter = eighth > 0.0 ? quarterOf(eighth) : kSmfDefaultTempo;
    const double ticksPerUnit = unitMicroseconds * resolution / quarter;
    double carry = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        double x = carry + event.delta * ticksPerUnit;
        // A whole tick a hair short is still that tick.
        double delta = std::floor(x + 1e-9);
        carry = x - delta;
        event.delta = delta > 0.0 ? ClampToDelta(delta) : 0;
        if (IsMobileNote(event))
            event.duration = std::max(ClampToDelta(std::round(event.duration * ticksPerUnit)), 1);
    }
    return static_cast<int>(std::llround(quarter));
}

} // namespace zep
