#pragma once

#include "style/StyleData.h"

namespace zep {

inline constexpr int kStyleGroups = 9;
inline constexpr int kStyleSlots = 24;
inline constexpr int kStyleTableSize = kStyleGroups * kStyleSlots;
// The bars a current style may ask for.
inline constexpr int32_t kMinTuneBars = 3;
inline constexpr int32_t kMaxTuneBars = 200;

// Every style the program offers, group by group: entry 24 x group + slot. Slot 0 of each group
// is its random entry. Lives for the whole run, like the records below; nothing locks them.
extern StyleData StyleTable[kStyleTableSize];
// The style that composition reads.
extern StyleData CurrentStyle;
// The partner of the style operations' Copy, Paste and Mix.
extern StyleData StyleClipboard;

extern const char* const StyleGroupNames[kStyleGroups];

// The table entry of (group, slot), or null outside the table.
StyleData* StyleTableEntry(int group, int slot);

// While one lives, StyleTableEntry(group, slot) on the creating thread gives the record instead of
// the table's entry, so that definitions which write into "their" entry write into a record of the
// caller's and the table stays as the user interface shows it.
class ScopedStyleEntry {
public:
    ScopedStyleEntry(int group, int slot, StyleData& record);
    ~ScopedStyleEntry();
    ScopedStyleEntry(const ScopedStyleEntry&) = delete;
    ScopedStyleEntry& operator=(const ScopedStyleEntry&) = delete;

private:
    const ScopedStyleEntry* previous_;
    int group_;
    int slot_;
    StyleData& record_;
    friend StyleData* StyleTableEntry(int group, int slot);
};

// Makes a copy of the style current, holds its bars to 3..200, then chooses the knowledge files
// by its key.
void SetCurrentStyle(const StyleData& style);
void GetCurrentStyle(StyleData& out);

// The choice of the current style's knowledge files by its key, meter and chord style, made
// whenever a style becomes current. The composer, which keeps those names, installs it at
// start-up; until then nothing is chosen.
using KnowledgeNameChoice = void (*)();
void SetKnowledgeNameChoice(KnowledgeNameChoice choice);
void ChooseKnowledgeNames();

} // namespace zep
