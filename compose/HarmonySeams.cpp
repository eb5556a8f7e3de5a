#include "compose/HarmonySeams.h"

namespace zep {

void WriteHarmonyCustomGrid(int /*channel*/, MidiTrackData& /*track*/) {}

void WriteLaterHarmonyPattern(HarmonyPatternType /*patternType*/, int /*channel*/, MidiTrackData& /*track*/) {
}

} // namespace zep
