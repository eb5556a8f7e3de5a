/*
 * Guards both selection arrays with one mutex. Each function takes the lock once, does its whole
 * read or write and releases it on return, so a reader under the lock sees no half-made change.
 * The mutex is not recursive: none of these functions may call another while holding it.
 */
#include "style/StyleSelection.h"

#include <mutex>

namespace zep {

StyleSelection ComposeStyleSelection{};
StyleSelection ConvertStyleSelection{};
int32_t SelectionGroupPage = 0;

namespace {

std::mutex selectionMutex;

bool InTable(int index) {
    return index >= 0 && index < kStyleTableSize;
}

} // namespace

int32_t SelectionEntry(const StyleSelection& selection, int index) {
    // The index is checked before locking because it touches no shared data.
    if (!InTable(index))
        return 0;
    std::lock_guard<std::mutex> lock(selectionMutex);
    return selection[static_cast<size_t>(index)];
}

void SetSelectionEntry(StyleSelection& selection, int index, int32_t value) {
    if (!InTable(index))
        return;
    std::lock_guard<std::mutex> lock(selectionMutex);
    selection[static_cast<size_t>(index)] = value;
}

// An index outside the table still clears the selection, leaving nothing chosen.
void SelectOnlyEntry(StyleSelection& selection, int index) {
    std::lock_guard<std::mutex> lock(selectionMutex);
    selection.fill(0);
    if (InTable(index))
        selection[static_cast<size_t>(index)] = 1;
}

StyleSelection SelectionSnapshot(const StyleSelection& selection) {
    // The returned copy is made before the lock is released.
    std::lock_guard<std::mutex> lock(selectionMutex);
    return selection;
}

void SetSelection(StyleSelection& selection, const StyleSelection& value) {
    std::lock_guard<std::mutex> lock(selectionMutex);
    selection = value;
}

void ClearStyleSelections() {
    std::lock_guard<std::mutex> lock(selectionMutex);
    ComposeStyleSelection.fill(0);
    ConvertStyleSelection.fill(0);
}

void ClearConvertStyleSelection() {
    std::lock_guard<std::mutex> lock(selectionMutex);
    ConvertStyleSelection.fill(0);
}

void ResetStyleSelections() {
    std::lock_guard<std::mutex> lock(selectionMutex);
    ComposeStyleSelection.fill(0);
    ConvertStyleSelection.fill(0);
    // In group 0 the element index equals the slot.
    for (int slot : {8, 20, 21})
        ComposeStyleSelection[static_cast<size_t>(slot)] = 1;
    ConvertStyleSelection[0] = 1;
}

} // namespace zep
