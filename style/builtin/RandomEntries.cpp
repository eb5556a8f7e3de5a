/*
 * Turns a table entry into one of the random placeholders: it looks the entry up, resets it, then
 * writes the name, description and random kind on top. The short overload fills a group's own
 * entry, while the long one can put one group's values into another group's place.
 */
#include "style/builtin/RandomEntries.h"

#include "style/StyleTable.h"

namespace zep {

namespace {

struct RandomEntry {
    const char* name;
    const char* description;
};

const char* const kPopsDescription =
    "Different music style is generated every time and played. To read a file and "
    "use it later, set up to record generated music styles in a file.";

const RandomEntry kRandomEntries[kStyleGroups] = {
    {"Random Pops", kPopsDescription},
    {"Random Pops", kPopsDescription},
    {"Random Jazz", "Jazz music style is automately generated and played"},
    {"Random Classic", "Classic music style is automately generated and played."},
    {"Random Ethnic", "East region ethnic music is automately generated and played."},
    {"Random Ethnic", "West region ethnic music is automately generated and played."},
    {"Random Game", "Game music is automately generated and played."},
    {"Random Healing", "Healing music is automately generated and played."},
    {"Random Techno", "Techno music style is automately generated and played."},
};

} // namespace

void DefineRandomEntry(int group, int slot) {
    DefineRandomEntry(group, group, slot);
}

void DefineRandomEntry(int ofGroup, int intoGroup, int intoSlot) {
    StyleData* style = StyleTableEntry(intoGroup, intoSlot);
    // Both checks come before the first write, so a bad place or group changes nothing.
    if (!style || ofGroup < 0 || ofGroup >= kStyleGroups)
        return;
    ResetStyleData(*style);
    style->SetStyleName(kRandomEntries[ofGroup].name);
    style->SetDescription(kRandomEntries[ofGroup].description);
    // Kinds start at 1, so group 2 gives kind 3; GenerateRandomStyle builds nothing for kind 0.
    style->randomKind = ofGroup + 1;
}

} // namespace zep
