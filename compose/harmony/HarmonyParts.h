#pragma once

#include "compose/shared/PartTrack.h"
#include "style/HarmonyPatternTable.h"

namespace zep {

// Harmony(Main) plays on channel 3, its doubled copy on 11; Harmony(Sub) plays on channel 7.
inline constexpr int kHarmonyMainChannel = 3;
inline constexpr int kHarmonyCopyChannel = 11;
inline constexpr int kHarmonySubChannel = 7;

// Appends the delayed, detuned copy on channel 11 (when the part's mixer delay is above 0) and then
// the Harmony(Main) track; nothing while the part is off.
void AddHarmonyMainTrack(PartTrackArray& tracks);
// Appends the Harmony(Sub) track unless the part is off.
void AddHarmonySubTrack(PartTrackArray& tracks);

// Fills the empty track of channel 3 or 7: set-up, pan, the pattern, the part's octave shift; then
// closes it.
void BuildHarmonyTrack(int channel, MidiTrackData& track, int voice, HarmonyPatternType patternType);

// The lead-in rest, then the pattern over the workspace's chord list. The editors call it too, over
// chord lists of their own.
void WriteHarmonyPattern(int channel, MidiTrackData& track, HarmonyPatternType patternType, int leadInTicks);

// The program of a harmony part's voice; a voice group draws one member.
int ResolveHarmonyVoice(int voice, int channel);

} // namespace zep
