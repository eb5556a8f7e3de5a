#pragma once

#include "style/StyleData.h"

#include <string>

namespace zep {

inline constexpr int kRandomKinds = 9;

// The built-in style a random build starts from.
struct BaseStyleChoice {
    enum class Source {
        kBuiltin,     // the definition of table place (group, slot)
        kCountrySide, // the built-in style without a place
        kRandomEntry, // the plain defaults of the random entry of group
    };
    Source source = Source::kBuiltin;
    int group = 0;
    int slot = 0;
    bool operator==(const BaseStyleChoice&) const = default;
};

// Draws the base of a random style of kind 1..9 from its group's candidates.
BaseStyleChoice DrawBaseStyle(int kind);

// Builds the random style of the random entry at (group, slot) into style, which comes in as the
// entry was picked: a base drawn from the entry's group with a group-dependent set of settings
// drawn anew. An entry of another kind builds nothing. Saved as "styleNN.dat" when the settings ask,
// and marked with random kind 1 in the end. The table is not written: the base definitions run on a
// record of this module's that stands in for the entry and keeps, like the entry would, what the
// restore of the entry does not overwrite.
void GenerateRandomStyle(int group, int slot, StyleData& style);
// The same on a copy of the current style, which is then made current.
void GenerateRandomStyle(int group, int slot);

// "styleNN.dat" with the two digits of a tune number.
std::string RandomStyleFileName(int tuneNumber);
// Renames the style "Random Generated", fixes a generated riff into it and saves it in the
// random-style folder under the number of the tune it is made for.
void SaveRandomStyle(StyleData& style);

// Forgets what earlier builds left in the records standing in for the random entries.
void ResetRandomStyleRecords();

} // namespace zep
