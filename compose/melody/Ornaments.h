#pragma once

#include "music/midi/MidiTrackData.h"
#include "music/theory/ChordCode.h"
#include "music/theory/ChordRecord.h"

#include <cstdint>

namespace zep {

// Ornament codes of a part (PartParams::ornament); the melody's code decides for every part that is
// rendered as a melody. Any other value plays plain notes.
inline constexpr int kOrnamentNone = 0;
inline constexpr int kOrnamentClassical = 1;
inline constexpr int kOrnamentCrazyTrill = 2;
inline constexpr int kOrnamentBlues = 3;
inline constexpr int kOrnamentUnstable = 4;
inline constexpr int kOrnamentPercussive = 6;
inline constexpr int kOrnamentMurmur = 7;
inline constexpr int kOrnamentPops = 11;
inline constexpr int kOrnamentRapVoice = 14;
inline constexpr int kOrnamentAndes = 15;
inline constexpr int kOrnamentScotland = 16;

// Notes sound this much shorter than their slot.
inline constexpr int kNoteGap = 3;

// What the ornaments remember from note to note and tune to tune.
struct OrnamentMemory {
    int32_t murmur = 0; // the last pitch of the Murmur rule, 0 after a Murmur rest
    int32_t blues = 0;  // 1 while blues figures follow one another
};
extern OrnamentMemory Ornaments;

// Every writer plays one note's slot of `length` ticks, its first note at `delta`, and returns the
// delta of the next note: the ticks from the last note it wrote to the end of the slot.
int WritePlainNote(int delta, int note, int length, int channel, int velocity, MidiTrackData& track);
int WriteOrnamentClassical(int delta, int note, int length, int channel, int velocity, MidiTrackData& track,
                           int ticksIntoChord, const ChordRecord& chord, int& pendingPitch);
int WriteOrnamentCrazyTrill(int length, int channel, int delta, int note, int velocity, MidiTrackData& track);
int WriteOrnamentBlues(int delta, int note, int length, int channel, int velocity, MidiTrackData& track);
int WriteOrnamentUnstable(int delta, int note, int length, int channel, int velocity, MidiTrackData& track);
int WriteOrnamentPercussive(int delta, int note, int length, int channel, int velocity, MidiTrackData& track,
                            int listIndex);
int WriteOrnamentPops(int delta, int length, const ChordCode& chord, int note, MidiTrackData& track,
                      int channel, int velocity);
int WriteOrnamentRapVoice(int delta, int note, int length, int channel, int velocity, MidiTrackData& track);
int WriteOrnamentAndes(int delta, int note, int length, int channel, int velocity, MidiTrackData& track);
int WriteOrnamentScotland(int delta, int note, int length, int channel, MidiTrackData& track);

// The pitch the Murmur ornament plays for a note; 0 is a rest.
int ApplyMurmur(int note);

// 1 for a blue pitch class (3 or 10, and 8 one time in three).
int IsBlueNote(int note);
// From the note on, by step, the first pitch that weighs 6 or more in the key's scale, and one step
// beyond it; a note in a scale without such pitches steps once.
int StepPastStrongTone(int note, int step);

} // namespace zep
