#pragma once

#include "style/StyleData.h"
#include "style/StyleExtractionSource.h"

#include <cstdint>

namespace zep {

// Statistics of a source that the style extraction turns into field values.

// The bar of the range where the channel starts the most notes, the earliest on ties; the range's
// first bar when none has a note. The bar the track ends in is not taken.
int BusiestBar(const StyleExtractionSource& source, int channel);

// The last value of the controller on the channel before bar t or on its first tick; 64 when it is
// never set.
int ControllerValueBeforeBar(const MidiTrackData& track, int division, int channel, int64_t bar,
                             int controller);

// 3 ("All") when no fewer events fall on thirds of a beat than on halves, else 0 ("Prohibit");
// 0 for a division too small to have thirds.
int DetectMetreKind(const MidiTrackData& track, int division);

// 2 (minor) when the first known chord is minor, else 1.
int KeyModeFromChords(const StyleExtractionSource& source);

// The chord style, from 7 ("One Chord") to 1 ("Complex"), by the number of distinct chord names.
int ChordVarietyClass(const StyleExtractionSource& source);

// -1 when the channel's notes lie below middle C on average, else 0.
int OctaveShiftFromPitch(const MidiTrackData& track, int channel);

// The style's melody checks and interval table from the channel's melody line.
void MelodyIntervalStatistics(const MidiTrackData& track, int channel, StyleData& style);

// The tempo of the track's last tempo event; the style's tempo stays without one.
void LastTempoMeta(const MidiTrackData& track, StyleData& style);

// Turns the scale to the key of C and gives it to the style.
void ScaleFromKey(ScaleString& scale, int key, StyleData& style);

} // namespace zep
