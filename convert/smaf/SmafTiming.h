#pragma once

#include <cstdint>

namespace zep {

class MobileTrackData;

// Recounts the deltas and gates of a merged list from ticks at the resolution into units of 5 ms,
// following its tempo metas, which go. Start and stop ticks, when both are given, are moved with the
// events they fall on.
void ConvertTicksToSmafUnits(MobileTrackData& track, int resolution, int64_t* startTick, int64_t* stopTick);

// The tempos a guess may give, 240 down to 40 beats a minute.
inline constexpr int kSmafFastestTempo = 250000;
inline constexpr int kSmafSlowestTempo = 1500000;

// A SMAF sequence holds no tempo: guesses it from the commonest distance between events that,
// taken as an eighth note, makes a tempo in reach (when none does, the commonest of all, taken as a
// shorter or longer note), and recounts the deltas and gates, measured in units of the
// microseconds given, in ticks at the resolution under that tempo. Returns microseconds per quarter
// note, in reach; 500,000 when the events hold no distance.
int EstimateSmafTempo(MobileTrackData& track, int resolution, double unitMicroseconds);

} // namespace zep
