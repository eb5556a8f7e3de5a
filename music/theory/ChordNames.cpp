/*
 * Builds readable chord names from four-letter codes and names bass notes. ChordCodeName composes
 * the text from root, third, fifth and seventh in that order, and ChordCodeToName uses it to
 * rewrite a caller's buffer in place.
 */
#include "music/theory/ChordNames.h"

#include "music/common/Messages.h"

#include <algorithm>
#include <cstring>

namespace zep {

std::string ChordCodeName(const ChordCode& code) {
    if (code.Root() == 'N')
        return "N/C";
    std::string name;
    char root = code.Root();
    // A lower-case root letter stands for the flat of that note: 'b' becomes "Bb".
    if (root >= 'a' && root <= 'z') {
        name += static_cast<char>(root - 'a' + 'A');
        name += 'b';
    } else {
        name += root;
    }
    bool minor = code.Third() == 'm';
    if (minor)
        name += 'm';
    // The space is added even when no seventh follows, so a plain major C reads "C ".
    name += ' ';
    if (code.Fifth() == 'd') {
        if (minor) {
            // Takes back the "m" and the space, so "Cm " becomes "C" and then "Cdim ".
            name.erase(name.size() - 2);
        } else {
            // A diminished fifth over a major or suspended third has no name of its own; it is
            // reported and named as diminished.
            ShowNumberedError(109);
            name.pop_back();
        }
        name += "dim ";
    }
    if (code.Seventh() == 's')
        name += '7';
    else if (code.Seventh() == 'S')
        name += "M7";
    return name;
}

void ChordCodeToName(std::span<char> text) {
    if (text.empty())
        return;
    size_t codeLength = std::min<size_t>(strnlen(text.data(), text.size()), 4);
    std::string name = ChordCodeName(ChordCode(std::string_view(text.data(), codeLength)));
    // The name is complete in its own string before the code is overwritten; one byte is kept for
    // the NUL.
    size_t length = std::min(name.size(), text.size() - 1);
    std::memcpy(text.data(), name.data(), length);
    text[length] = '\0';
}

void AppendBassNoteName(std::string& text, int note) {
    static const char* const kNames[12] = {"onC",  "onC#", "onD",  "onD#", "onE",  "onF",
                                           "onF#", "onG",  "onG#", "onA",  "onA#", "onB"};
    // A negative remainder would index before the table.
    if (note < 0)
        return;
    text += kNames[note % 12];
}

} // namespace zep
