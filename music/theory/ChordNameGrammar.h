#pragma once

#include <array>
#include <string_view>

namespace zep {

// The marks of a chord name such as "F#m7" or "G7(b9,b13)". Recognition writes names from these
// tables and the chord-name parser reads them with the same ones, so every written name reads back
// as the chord it was written for.

// Roots always with sharps.
inline constexpr std::array<std::string_view, 12> kChordRootNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                     "F#", "G",  "G#", "A",  "A#", "B"};

// Semitones above the root; the plain major third has no mark.
struct ThirdMark {
    std::string_view text;
    int third;
    int fifth;
};
inline constexpr std::array<ThirdMark, 4> kThirdMarks = {
    {{"dim", 3, 6}, {"m", 3, 7}, {"sus4", 5, 7}, {"", 4, 7}}};

struct IntervalMark {
    std::string_view text;
    int interval;
};
inline constexpr std::array<IntervalMark, 3> kSeventhMarks = {{{"6", 9}, {"7", 10}, {"M7", 11}}};
// Tensions, in the order they are written inside the parentheses.
inline constexpr std::array<IntervalMark, 3> kNinthMarks = {{{"b9", 1}, {"9", 2}, {"#9", 3}}};
inline constexpr std::array<IntervalMark, 2> kEleventhMarks = {{{"11", 5}, {"#11", 6}}};
inline constexpr std::array<IntervalMark, 2> kThirteenthMarks = {{{"b13", 8}, {"13", 9}}};

inline constexpr std::string_view kUnknownChordName = "UnKnown";
inline constexpr std::string_view kNoChordMarker = "N/C";

} // namespace zep
