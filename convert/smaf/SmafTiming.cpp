#include "convert/smaf/SmafTiming.h"

#include "convert/mobile/MobileEvents.h"
#include "convert/mobile/MobileTrackData.h"
#include "music/common/NumberHelpers.h"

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

int EstimateSmafTempo(MobileTrackData& track, int resolution) {
    constexpr int kBins = 16384;
    std::vector<int> count(kBins, 0);
    int highest = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        int delta = track.Event(i).delta;
        if (delta >= 0 && delta < kBins) {
            ++count[delta];
            highest = std::max(highest, delta);
        }
    }
    // A pair beyond the highest distance counts 0 and never wins, so the scans stop there.
    const int lastPair = std::min(highest, kBins - 2);
    const double half = resolution / 2;
    // Until a pass finds a distance, the deltas stay as they are (500,000 us a quarter).
    double factor = 1.0;
    int peak = 0;
    int lastTempo = 0;
    int lastPeak = 0;
    int tempo = 0;
    for (int pass = 0;; ++pass) {
        for (int i = 0; i <= lastPair; ++i) {
            if (count[i] + count[i + 1] > count[peak] + count[peak + 1])
                peak = i;
        }
        if (peak != 0 && half > 0)
            factor = half / peak;
        tempo = static_cast<int>(500000 / factor);
        count[peak] = 0;
        if (tempo == lastTempo && peak == lastPeak && pass > 50)
            break;
        lastTempo = tempo;
        lastPeak = peak;
        if (tempo <= 1500000 && tempo >= 250000)
            break;
    }
    double carry = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        double x = (carry + event.delta) * factor;
        double delta = std::trunc(x);
        carry = x - delta;
        event.delta = delta > 0.0 ? ClampToDelta(delta) : 0;
    }
    return tempo;
}

} // namespace zep
