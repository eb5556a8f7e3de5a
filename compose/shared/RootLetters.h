#pragma once

#include "music/theory/ChordCode.h"

namespace zep {

// Arithmetic on the root letter of a chord code. A letter that is no root comes back unchanged, so
// a code that names no chord ("NoCd") survives a key change.

constexpr int RootLetterToPitchClass(char letter) {
    int pitchClass = RootLetterPitchClass(letter);
    return pitchClass >= 0 ? pitchClass : letter;
}

constexpr char RootLetterMovedBy(char letter, int semitones) {
    int pitchClass = RootLetterPitchClass(letter);
    return pitchClass >= 0 ? PitchClassToRootLetter(pitchClass + semitones) : letter;
}

constexpr char RootLetterSemitoneUp(char letter) {
    return RootLetterMovedBy(letter, 1);
}
constexpr char RootLetterSemitoneDown(char letter) {
    return RootLetterMovedBy(letter, -1);
}
constexpr char RootLetterFifthUp(char letter) {
    return RootLetterMovedBy(letter, 7);
}
constexpr char RootLetterFourthUp(char letter) {
    return RootLetterMovedBy(letter, 5);
}

// Semitones 0..11 from the root `to` up to the root `from`.
constexpr int RootLetterInterval(char from, char to) {
    int difference = RootLetterToPitchClass(from) - RootLetterToPitchClass(to);
    return ((difference % 12) + 12) % 12;
}

constexpr bool SameChordCode(const ChordCode& a, const ChordCode& b) {
    return a == b;
}

} // namespace zep
