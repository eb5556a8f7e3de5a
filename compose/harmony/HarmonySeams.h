#pragma once

#include "music/midi/MidiTrackData.h"
#include "style/HarmonyPatternTable.h"

namespace zep {

// Where the harmony dispatch hands over to writers that live elsewhere.

// Type 47: the style's custom pattern grid.
void WriteHarmonyCustomGrid(int channel, MidiTrackData& track);

// Types 27 to 56 other than 47 and those without a writer. Until their writers join, the part keeps
// its lead-in rest only, without a message.
void WriteLaterHarmonyPattern(HarmonyPatternType patternType, int channel, MidiTrackData& track);

} // namespace zep
