#pragma once

#include <array>
#include <cstdint>

namespace zep {

inline constexpr int kMa1Programs = 128;
inline constexpr int kMa1Channels = 4;
inline constexpr int kMa1RangeCodes = 4;
inline constexpr int kMa1Resolution = 12;
// The longest delta and note a timing byte holds.
inline constexpr int kMa1LongestStep = 48;

using Ma1Voice = std::array<uint8_t, 6>;
// Per range code 0..3 a pair of octave values (first operator, second operator); FF is no pair.
using Ma1OctavePairs = std::array<uint8_t, 8>;
inline constexpr uint8_t kMa1NoOctave = 0xFF;

// One FM voice per General MIDI program.
const std::array<Ma1Voice, kMa1Programs>& Ma1VoiceTable();
const std::array<Ma1OctavePairs, kMa1Programs>& Ma1OctaveTable();

// The two volume bytes of a volume 0..127.
std::array<uint8_t, 2> Ma1VolumeCode(int volume);
// The range code of a channel's lowest note (128 when it has none).
int Ma1RangeCode(int lowestNote);
// The octaves the notes of a program move by when written.
int Ma1OctaveShift(int program);

// The deltas a timing byte holds, rising.
inline constexpr std::array<int, 13> kMa1Deltas = {0, 2, 3, 4, 6, 8, 9, 12, 16, 18, 24, 36, 48};
// Code and flag of a delta of the list; false for any other.
bool Ma1DeltaCode(int delta, int& code, int& flag);
// The pitch code of a semitone 1..11 above the octave's start, 15 for a whole octave.
int Ma1PitchCode(int semitone);
// The length class of a note of length L followed after f ticks by the next.
int Ma1LengthClass(int length, int followingDelta);

// What the preview reads: a delta code's ticks, a length class's ticks after a delta code, and the
// semitone of a pitch code other than the rest.
int Ma1DeltaOfCode(int code);
int Ma1LengthOfClass(int deltaCode, int lengthClass);
int Ma1SemitoneOfPitchCode(int code);
inline constexpr int kMa1RestPitchCode = 12;

} // namespace zep
