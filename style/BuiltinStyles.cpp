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

} // namespace zep
