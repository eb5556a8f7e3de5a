#pragma once

#include "music/theory/ChordCode.h"

#include <span>
#include <string>

namespace zep {

// The display name of a chord code, such as "Cm 7", "C M7", "Bb 7", "Cdim 7" or "N/C".
std::string ChordCodeName(const ChordCode& code);

// Replaces the four-letter code at the start of the text by its display name, cut to fit the text
// (nine characters hold every name and its terminator).
void ChordCodeToName(std::span<char> text);

// Appends "on" and the sharp name of the note's pitch class ("onE", "onA#"); nothing for a
// negative note.
void AppendBassNoteName(std::string& text, int note);

} // namespace zep
