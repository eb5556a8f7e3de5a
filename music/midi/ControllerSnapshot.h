#pragma once

#include "music/midi/MidiEvent.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zep {

class MidiF0Data;

// The controller state of a song at one point, for starting part-way through it. -1 is "not set".
class ControllerSnapshot {
public:
    ControllerSnapshot();

    void Apply(const MidiEvent& event);
    // Applies every event before the tick. Returns the index of the first event at or after it (the
    // event count when none is) and sets outputTick to the tick of the last event applied (0 for none).
    int ScanTo(const MidiF0Data& song, int64_t tick, int64_t& outputTick);
    // Appends events of delta 0 that set the state: per channel the program, the bend and the
    // controllers in order, then the tempo and the time signature. Returns how many it made.
    int EmitEvents(std::vector<MidiEvent>& out) const;

    std::array<int32_t, 16> program;
    std::array<std::array<int32_t, 2>, 16> pitchBend; // MSB, LSB
    std::array<std::array<int32_t, 128>, 16> control;
    int32_t tempo = -1;         // microseconds per quarter
    int32_t timeSignature = -1; // numerator * 256 + denominator
};

} // namespace zep
