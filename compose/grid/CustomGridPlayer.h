#pragma once

#include "music/midi/MidiTrackData.h"
#include "music/theory/ChordTones.h"
#include "music/theory/ScaleString.h"
#include "style/CustomGrid.h"

#include <array>
#include <cstdint>

namespace zep {

// How the composer plays the custom pattern grid: the tones of its rows and the harmony writers.

// The pitch a row plays over a chord: the degree tone (degree 0 is `degreeZero`) moved by octaves,
// one semitone lower where the scale weighs it below 5. 0 for an assignment outside 0..20, which
// names no tone.
int GridRowTone(const ChordTones& chord, int32_t assign, int degreeZero, const ScaleString& scale);

using GridRowPitchArray = std::array<int, kGridRows>;

// The pitch of each harmony row for a chord, from the Harmony(Main) first-layer assignments (both
// harmony parts and both layers use them); 0 for a row that plays nothing.
GridRowPitchArray GridRowPitches(const ChordTones& chord);

// Steps of a harmony grid bar: 16, 12 or 14 by meter, 12 or 9 with triplet beat. 7/8 with triplet
// beat shows message 0 and plays 9.
int HarmonyGridStepsPerBar();

// The writer of harmony pattern type 47 "Custom": channel 3 plays Harmony(Main) by its variant,
// any other channel Harmony(Sub) a bar at a time. Sets GridMode.
void WriteCustomHarmony(int channel, MidiTrackData& track);

// The variants, over the blocks of the GridMode part.
void WriteGridOneMeasure(int channel, MidiTrackData& track);
void WriteGridTwoMeasures(int channel, MidiTrackData& track);
void WriteGridAlternating(int channel, MidiTrackData& track);

} // namespace zep
