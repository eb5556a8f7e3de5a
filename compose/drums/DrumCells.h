#pragma once

#include "music/midi/MidiTrackData.h"

namespace zep {

// A step of a drum pattern: a code naming one to four drum notes struck together.
inline constexpr int kFirstDrumCell = 1;
inline constexpr int kLastDrumCell = 51;
inline constexpr int kDrumCellHiHat = 1;
inline constexpr int kDrumCellRest = 6;

// Writes the notes of the cell, the first at the pending delta, each lasting `duration`, and sets the
// pending delta so that the next step starts duration + gap after this one. The notes of the common
// instruments follow the style's drum kit. Only cell 1 takes the velocity offset. A code outside
// 1..51 shows message 2 and writes nothing, leaving the pending delta as it was.
void WriteDrumCell(int& pendingDelta, int duration, int gap, int channel, MidiTrackData& track, int code,
                   int velocityOffset);

} // namespace zep
