#pragma once

#include <algorithm>
#include <string_view>

namespace zep {

// Four letters naming a chord: root, third, fifth, seventh. Stored without a terminator.
struct ChordCode {
    char letters[4] = {'N', 'o', 'C', 'd'};

    constexpr ChordCode() = default;
    // Takes the first four characters of the text; missing ones are NUL.
    constexpr explicit ChordCode(std::string_view text) {
        for (size_t i = 0; i < 4; ++i)
            letters[i] = i < text.size() ? text[i] : '\0';
    }

    constexpr char Root() const { return letters[0]; }
    constexpr char Third() const { return letters[1]; }
    constexpr char Fifth() const { return letters[2]; }
    constexpr char Seventh() const { return letters[3]; }
    constexpr std::string_view View() const { return std::string_view(letters, 4); }

    friend constexpr bool operator==(const ChordCode& a, const ChordCode& b) {
        return std::equal(a.letters, a.letters + 4, b.letters);
    }
};
static_assert(sizeof(ChordCode) == 4);

inline constexpr ChordCode kNoChord{"NoCd"};
// The chord used wherever a single default chord is needed (C major seventh).
inline constexpr ChordCode kDefaultChord{"CMPS"};

// Semitones from the root to the third of a third letter: sus4 '4', major 'M', minor 'm'; -1 for
// any other.
constexpr int ThirdSemitones(char letter) {
    return letter == '4' ? 5 : letter == 'M' ? 4 : letter == 'm' ? 3 : -1;
}

// Semitones from the root to the fifth of a fifth letter: perfect 'P', diminished 'd'; -1 for any
// other.
constexpr int FifthSemitones(char letter) {
    return letter == 'P' ? 7 : letter == 'd' ? 6 : -1;
}

// Root letters by pitch class; lower case is the flat of the letter.
inline constexpr char kRootLetters[12] = {'C', 'd', 'D', 'e', 'E', 'F', 'g', 'G', 'a', 'A', 'b', 'B'};

// The root letter of n mod 12 (negative n counts down from C).
constexpr char PitchClassToRootLetter(int n) {
    return kRootLetters[((n % 12) + 12) % 12];
}

// The pitch class 0..11 of a root letter, or -1 for anything else ("N" included).
constexpr int RootLetterPitchClass(char letter) {
    for (int i = 0; i < 12; ++i)
        if (kRootLetters[i] == letter)
            return i;
    return -1;
}

} // namespace zep
