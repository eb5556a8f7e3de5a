/*
 * Hands a custom harmony grid straight to its writer, while a later pattern type leaves the track
 * untouched.
 */
#include "compose/HarmonySeams.h"

#include "compose/CustomGrid.h"

namespace zep {

void WriteHarmonyCustomGrid(int channel, MidiTrackData& track) {
    WriteCustomHarmony(channel, track);
}

void WriteLaterHarmonyPattern(HarmonyPatternType /*patternType*/, int /*channel*/, MidiTrackData& /*track*/) {
}

} // namespace zep
