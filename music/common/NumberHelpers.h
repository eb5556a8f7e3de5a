#pragma once

#include <cstdint>
#include <span>

namespace zep {

// 0..11 for any note number, negative ones included.
constexpr int PitchClassOf(int note) {
    return ((note % 12) + 12) % 12;
}

// Keeps a value inside [lo, hi]: out of range it goes to the nearer bound, or with wrap set to the
// opposite one (stepping past the last entry of a list comes back to the first).
void ClampOrWrap(int& value, int lo, int hi, bool wrap);

// How many of the values are exactly 1.
int CountOnes(std::span<const int32_t> values);

// 1 when both programs lie in the same General MIDI group of eight; -1 means no program, which
// matches only another -1.
int SameInstrumentFamily(int a, int b);

// Quarter notes per minute from microseconds per quarter, and back, with the program's integer
// rounding (500,000 <-> 120). A tempo below 1,000 gives 60 bpm; a bpm of 0 or less gives 500,000.
int BpmFromTempo(int tempo);
int TempoFromBpm(int bpm);

// The four data bytes of a time-signature meta event for a code of numerator * 256 + denominator:
// numerator, log2 of the denominator, 18 clocks per click, 8. The length is always 4.
void MakeTimeSignatureData(int32_t code, std::span<uint8_t, 4> out, int& length);

} // namespace zep
