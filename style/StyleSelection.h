#pragma once

#include "style/StyleTable.h"

#include <array>
#include <cstdint>

namespace zep {

// Which table entries are chosen: element 24 x group + slot is 1 when chosen. Stored raw in the
// settings file.
using StyleSelection = std::array<int32_t, kStyleTableSize>;
static_assert(sizeof(StyleSelection) == 864);

extern StyleSelection ComposeStyleSelection;
// Holds one entry at most; entry 0 stands for converting the file format only.
extern StyleSelection ConvertStyleSelection;

// The group page the style selection dialog opens on; not kept in the settings file.
extern int32_t SelectionGroupPage;

// The style dialogs write the selections while the timer and the composer's thread read them: every
// write, and every read away from the user-interface thread, goes through these, under one lock.
int32_t SelectionEntry(const StyleSelection& selection, int index);
void SetSelectionEntry(StyleSelection& selection, int index, int32_t value);
// That entry alone chosen, in one step.
void SelectOnlyEntry(StyleSelection& selection, int index);
StyleSelection SelectionSnapshot(const StyleSelection& selection);
void SetSelection(StyleSelection& selection, const StyleSelection& value);

void ClearStyleSelections();
void ClearConvertStyleSelection();
// The defaults: group 0 slots 8, 20 and 21 for Compose mode, entry 0 for Convert mode.
void ResetStyleSelections();

} // namespace zep
