#pragma once

#include "music/theory/ChordCode.h"

#include <array>
#include <string>
#include <string_view>

namespace zep {

inline constexpr int kChordRootChoices = 12;
inline constexpr int kChordTypeChoices = 8;

// One chord edit at a time: what the chord edit dialog is opened on and gives back.
extern ChordCode EditChordCode;
extern std::string EditChordName;
// Start and end tick of the chord being edited.
extern std::array<int, 2> EditChordSpan;
extern std::string NewChordName;
// The code the dialog was opened on.
extern ChordCode OldChordCode;

// The texts the two lists show.
extern const std::array<const char*, kChordRootChoices> kChordRootTexts;
extern const std::array<const char*, kChordTypeChoices> kChordTypeTexts;

// The list positions a code opens on; -1 for a root letter that names no pitch (N/C).
int RootSelectionOf(const ChordCode& code);
int TypeSelectionOf(const ChordCode& code);

// The third, fifth and seventh letters of a type position; a position outside the list counts as
// the first.
std::string_view ChordTypeLetters(int type);

struct ChosenChord {
    ChordCode code;
    std::string name;
};
// The code and the name of a root and a type position; without a root (-1) the code starts with x
// and the name has no root letter.
ChosenChord ChordFromChoice(int root, int type);

} // namespace zep
