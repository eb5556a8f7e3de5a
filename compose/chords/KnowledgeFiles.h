#pragma once

#include "compose/chords/KnowledgeText.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zep {

// The texts of the current style's knowledge files, reloaded before every tune, and the divisor
// that turns a transition's rate into a weight digit.
struct KnowledgeBuffers {
    KnowledgeText pattern;
    KnowledgeText resolut;
    KnowledgeText timecht;
    KnowledgeText restime;
    KnowledgeText note;
    int32_t rateDivisor = 1;
    // Set once NOTE.DB was tried for custom chords since the last load, so a missing file is
    // reported once rather than for every chord.
    bool customNoteTried = false;
};

extern KnowledgeBuffers Knowledge;

// Loads the current style's knowledge files, choosing the time charts and the closing chord by its
// key and meter first. 0 when PATTERN, TIMECHT or RESTIME cannot be had (a time chart without an
// entry included), after their messages; a missing RESOLUT or NOTE file is shown and loading goes
// on.
int LoadKnowledgeFiles();

// The path a knowledge-file name names: an absolute path as it is, any other name in the program
// folder (of a Windows full path, only its file name); its folders may be separated by backslashes.
std::filesystem::path KnowledgeFilePath(std::string_view name);

// The file a knowledge-file name stands for: an absolute path as it is, any other name in the
// program folder (of a Windows full path, only its file name). A name that is not there exactly is
// looked for without regard to case. Empty when nothing was found.
std::filesystem::path FindKnowledgeFile(std::string_view name);

// Reads at most 6,400 bytes of the file; false (and an empty text) when it is no readable file.
bool ReadKnowledgeFile(const std::filesystem::path& path, KnowledgeText& text);

// The highest rate of a transition text divided by 8, at least 1.
int32_t RateDivisorOf(const KnowledgeText& pattern);

// Reads NOTE.DB for custom chords when no NOTE text is loaded (once per load).
void EnsureCustomNoteText();

} // namespace zep
