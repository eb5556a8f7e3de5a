#include "style/StyleSelection.h"

namespace zep {

StyleSelection ComposeStyleSelection{};
StyleSelection ConvertStyleSelection{};
int32_t SelectionGroupPage = 0;

void ClearStyleSelections() {
    ComposeStyleSelection.fill(0);
    ConvertStyleSelection.fill(0);
}

void ClearConvertStyleSelection() {
    ConvertStyleSelection.fill(0);
}

void ResetStyleSelections() {
    ClearStyleSelections();
    for (int slot : {8, 20, 21})
        ComposeStyleSelection[slot] = 1;
    ConvertStyleSelection[0] = 1;
}

} // namespace zep
