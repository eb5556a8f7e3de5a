#include "style/BuiltinStyles.h"

#include "style/StyleTable.h"

namespace zep {

std::span<const StyleDefinition> BuiltinStyleDefinitions(int) {
    return {};
}

void DefineEmptyStyle(int group, int slot) {
    StyleData* style = StyleTableEntry(group, slot);
    if (!style)
        return;
    ResetStyleData(*style);
    FinishStyleData(*style);
}

bool RunBuiltinDefinition(int group, int slot, int intoGroup, int intoSlot) {
    const std::span<const StyleDefinition> definitions = BuiltinStyleDefinitions(group);
    if (slot < 1 || static_cast<size_t>(slot) > definitions.size())
        return false;
    definitions[static_cast<size_t>(slot) - 1](intoGroup, intoSlot);
    return true;
}

// Until the style library carries it, the style without a place is the empty one.
void DefineCountrySide(int intoGroup, int intoSlot) {
    DefineEmptyStyle(intoGroup, intoSlot);
}

} // namespace zep
