#pragma once

#include "editors/song/MidiF1ChordData.h"

#include <vector>

namespace zep {

class EditSong;
class PartEventList;
struct ComposerState;

inline constexpr int kMelodyChannel = 1;
inline constexpr int kHarmonyMainSongChannel = 3;
inline constexpr int kDelayedMelodyChannel = 10;
inline constexpr int kDelayedHarmonyMainChannel = 11;
// Events one re-composed span may take.
inline constexpr int kMaxSpanEvents = 255;
inline constexpr int kMelodyTries = 1000;

// The shifts that carry the old chord's tones to the new chord's; false (and no shift) when either
// chord has no root, so that nothing moves.
bool ChordChangeIntervals(ChordChangeShift& shift, const ChordCode& oldCode, const ChordCode& newCode);
// The notes starting in the shift's span move, on every track but the conductor and the drums.
void TransposeTracksForChordChange(MidiF1ChordData& song, const ChordChangeShift& shift);
// The chord becomes the new code and name, its notes following; the working copy is written.
void ApplyChordChange(EditSong& edit, int chordIndex, const ChordCode& oldCode, const ChordCode& newCode,
                      const std::string& newName);

// The program of the channel becomes the voice of the style's part, when it is a program.
void VoiceFromSong(const MidiF1ChordData& song, int part, int channel);

// The notes of the list from one span: deltas of the previous note's length, cut at the span's
// end, rests as deleted placeholders. The total ticks; -1 (nothing out) for more than
// kMaxSpanEvents events.
int MakeMelodyEvents(std::vector<MidiEvent>& out, int channel, int from, int to, const PartEventList& list);
// A new melody for the chord and every chord of the same code, length and melody: 1 done, 0 not.
int RecomposeBarMelody(EditSong& edit, int chordIndex, ComposerState& state);
// The style's Harmony(Main) pattern over the chord's span: 1 done, 0 not.
int RecomposeBarHarmony(EditSong& edit, int chordIndex);
// The notes and bends of the track replace the span of the channel-3 track, when there is one.
void ReplaceHarmonyInSpan(MidiF1ChordData& song, const MidiTrackData& generated, int from, int to);

// A note an octave up beside every note (an octave down where up leaves the keyboard).
void TrackOctaveUp(MidiF1ChordData& song, int track);
// The track goes and the working copy is written.
void DeleteSongTrack(EditSong& edit, int track);
// 1 after message 1020 when the track plays two notes at once somewhere, else 0.
int CheckMelodyPolyphony(const MidiF1ChordData& song, int track);

} // namespace zep
