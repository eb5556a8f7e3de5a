/*
 * Holds the style records and controls how they are reached and made current. StyleTableEntry
 * looks through the calling thread's chain of ScopedStyleEntry objects before it turns to the
 * shared table. SetCurrentStyle copies, corrects the copy, and then runs the installed callback.
 */
#include "style/StyleTable.h"

#include "style/PartRanges.h"

#include <algorithm>
#include <atomic>

namespace zep {

StyleData StyleTable[kStyleTableSize];
StyleData CurrentStyle;
StyleData StyleClipboard;

const char* const StyleGroupNames[kStyleGroups] = {
    "Pops(World)",     "Pops(Japan)", "Jazz",          "Classic", "Ethnic(Eastern)",
    "Ethnic(Western)", "Game Music",  "Healing Music", "Techno",
};

namespace {
thread_local const ScopedStyleEntry* entryOverride = nullptr;
}

// Links this scope in front of the thread's chain. The record is held by reference and must
// outlive the scope, and scopes must end in reverse order of creation, since the destructor simply
// restores the previous head.
ScopedStyleEntry::ScopedStyleEntry(int group, int slot, StyleData& record)
    : previous_(entryOverride), group_(group), slot_(slot), record_(record) {
    entryOverride = this;
}

ScopedStyleEntry::~ScopedStyleEntry() {
    entryOverride = previous_;
}

StyleData* StyleTableEntry(int group, int slot) {
    // The innermost scope wins. The search precedes the range check, so a scope can also serve a
    // pair outside the table.
    for (const ScopedStyleEntry* scope = entryOverride; scope; scope = scope->previous_)
        if (scope->group_ == group && scope->slot_ == slot)
            return &scope->record_;
    if (group < 0 || group >= kStyleGroups || slot < 0 || slot >= kStyleSlots)
        return nullptr;
    return &StyleTable[kStyleSlots * group + slot];
}

void SetCurrentStyle(const StyleData& style) {
    if (&style != &CurrentStyle)
        CurrentStyle = style;
    // Fewer bars leave no room for a section, more overrun the section tables.
    CurrentStyle.tuneBars = std::clamp(CurrentStyle.tuneBars, kMinTuneBars, kMaxTuneBars);
    // A part whose range holds no melody would be composed again and again.
    RepairPartRanges(CurrentStyle);
    // Comes last so that the callback sees the corrected style.
    ChooseKnowledgeNames();
}

namespace {
std::atomic<KnowledgeNameChoice> knowledgeNameChoice{nullptr};
} // namespace

void SetKnowledgeNameChoice(KnowledgeNameChoice choice) {
    knowledgeNameChoice.store(choice);
}

void ChooseKnowledgeNames() {
    // The pointer is loaded once, so the value tested is the value called even if another thread
    // replaces it in between.
    if (KnowledgeNameChoice choice = knowledgeNameChoice.load())
        choice();
}

void GetCurrentStyle(StyleData& out) {
    if (&out != &CurrentStyle)
        out = CurrentStyle;
}

} // namespace zep
