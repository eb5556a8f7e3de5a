#pragma once

#include "music/midi/MidiTrackData.h"

namespace zep {

// General MIDI programs of the Environment part's sound effects.
inline constexpr int kVoiceSeashore = 122;
inline constexpr int kVoiceBirdTweet = 123;
inline constexpr int kVoiceApplause = 126;

// The effect of the voice along the workspace's chords, after the track's set-up. Any other voice
// shows message 0 and writes no notes; a tune without chords gets none either.
void WriteEnvironmentPattern(MidiTrackData& track, int voice);

// Each writer moves the track's earlier events (the set-up, given the lead-in as its first delta)
// to tick 0 and starts its first note there, inside the lead-in when there is one; the later notes
// follow the chords, which start after the lead-in.

// A light and a loud clap at the start, and the loud one again 96 ticks into the last chord.
void WriteApplause(int channel, MidiTrackData& track);
// A wave every 384 ticks, at most one under each chord (a random half of them silent), so that a
// run of long chords leaves them behind until short ones let them catch up; two more at the end.
void WriteSeashore(int channel, MidiTrackData& track);
// A call an octave under the first chord's root, then now and then one or two octaves under the
// root of a later chord, and a last call at the end.
void WriteBirdTweet(int channel, MidiTrackData& track);

} // namespace zep
