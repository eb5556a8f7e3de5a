#pragma once

#include "music/theory/ChordDetector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zep {

class MidiTrackData;
struct ScaleString;

// The key estimate covers at most this many windows of two beats.
inline constexpr int kKeyWindowCapacity = 1800;

// Counts the notes per pitch class of every window and takes the seven most used as the scale.
class KeyDetector {
public:
    explicit KeyDetector(int windowTicks, int capacity = kKeyWindowCapacity);

    // Every sounding note off the drum channel counts in the row of its window; counting stops at
    // the capacity.
    void CountNotes(const MidiTrackData& track);
    // Over the completed windows: the scale marks the seven most used pitch classes, the key is the
    // most used one followed by a zero byte.
    void EstimateKey(std::array<uint8_t, 2>& key, ScaleString& scale) const;

    std::vector<std::array<int32_t, kPitchClasses>> noteCount;
    int32_t windowTicks = 0;
    // The rows before the one of the last, unfinished window.
    int32_t completedRows = 0;
};

} // namespace zep
