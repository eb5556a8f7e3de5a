#pragma once

#include <cstdint>

namespace zep {

class MobileTrackData;

// Recounts the deltas and gates of a merged list from ticks at the resolution into units of 5 ms,
// following its tempo metas, which go. Start and stop ticks, when both are given, are moved with the
// events they fall on.
void ConvertTicksToSmafUnits(MobileTrackData& track, int resolution, int64_t* startTick, int64_t* stopTick);

// A SMAF sequence holds no tempo: guesses it from the commonest distance between events, taken to
// be an eighth note, rescales the deltas to it and returns microseconds per quarter note.
int EstimateSmafTempo(MobileTrackData& track, int resolution);

} // namespace zep
