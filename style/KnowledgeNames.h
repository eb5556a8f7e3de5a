#pragma once

#include "music/ChordCode.h"
#include "music/FixedText.h"

#include <string_view>

namespace zep {

// The knowledge files of the current style beyond the two its record names, and the chord that
// closes its tunes. Chosen whenever a style becomes current.
struct KnowledgeNames {
    ChordCode finalChord = kDefaultChord;
    char timechtName[16] = "TIMECHT.DB";
    char restimeName[16] = "RESTIME.DB";

    std::string_view TimechtName() const { return FixedTextView(timechtName); }
    std::string_view RestimeName() const { return FixedTextView(restimeName); }
};

extern KnowledgeNames CurrentKnowledgeNames;

// The current style becomes major; its time charts follow its meter.
void SetMajorKnowledgeNames();
// The current style becomes minor, unless its chord style is "Three Chords", which stays major.
void SetMinorKnowledgeNames();

} // namespace zep
