#pragma once

namespace zep {

// Values of the style options that steer the composer.

// Chord style (`chordStyle`).
inline constexpr int kChordStyleComplex = 1;
inline constexpr int kChordStyleNormal = 2;
inline constexpr int kChordStyleSimple = 3;
inline constexpr int kChordStyleVerySimple = 4;
inline constexpr int kChordStyleRandom = 5;
inline constexpr int kChordStyleThreeChords = 6;
inline constexpr int kChordStyleOneChord = 7;
inline constexpr int kChordStyleSubDominant = 9;

// Chord method (`progressionMethod`).
inline constexpr int kChordMethodKnowledgeBase = 0;
inline constexpr int kChordMethodMotion = 1;
// The chords of the song editor's chord input.
inline constexpr int kChordMethodCustom = 8;

// Key (`keyMode`).
inline constexpr int kKeyMajor = 1;
inline constexpr int kKeyMinor = 2;

// Pattern Length (`patternLength`): lengths from the time charts, or four chords by rule.
inline constexpr int kPatternLengthCharts = 0;
inline constexpr int kPatternLengthFixed = 4;

} // namespace zep
