/*
 * Maps the buttons of the style selection to styles of the table and keeps the selection of the
 * current mode. SelectionGroupPage holds the group shown; together with a slot number it gives the
 * index into the Compose or Convert selection. Clicks write to these shared selections directly,
 * so there is no pending state for OK to store and none to undo. In Convert mode slot 0 stands for
 * entry 0 whatever group is shown. Release is the entry point that sends a button to its action.
 */
#include "editors/style/StyleSelectionModel.h"

#include "compose/run/BatchComposer.h"
#include "editors/common/EditorOpeners.h"
#include "music/common/AppFlags.h"
#include "music/common/Messages.h"
#include "music/common/NumberHelpers.h"
#include "skin/SkinButton.h"
#include "skin/SkinDialog.h"
#include "style/StyleSelection.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kSlotLeft[] = {26, 177, 327, 478};
constexpr int kSlotRight[] = {168, 318, 469, 620};
constexpr int kSlotTop[] = {115, 159, 203, 248, 292, 341};
constexpr int kSlotBottom[] = {154, 199, 243, 287, 332, 376};
constexpr int kEditLeft[] = {34, 185, 335, 486};
constexpr int kEditTop[] = {123, 167, 211, 256, 300, 349};
constexpr int kEditSize = 28;
constexpr int kColumns = 4;
// Defining a style opens the editor in style mode, titled "Music Style Definition".
constexpr int kStyleModeCaption = 2;

bool InSlots(int button, int first) {
    return button >= first && button < first + StyleSelectionModel::kSlots;
}

} // namespace

SelectionKeyRect StyleSelectionModel::KeyRect(int index) {
    if (index == kOk) {
        SkinButton wide;
        InitWideSkinButton(wide, "", nullptr);
        return {wide.left, wide.right, wide.top, wide.bottom};
    }
    if (InSlots(index, kFirstSlot)) {
        // Slots run row by row, four to a row. Button 7 gives s = 6, column 2 and row 1, so its
        // key spans 327..469 by 159..199; its edit square, button 31, spans 335..363 by 167..195
        // inside it.
        const int s = index - kFirstSlot, c = s % kColumns, r = s / kColumns;
        return {kSlotLeft[c], kSlotRight[c], kSlotTop[r], kSlotBottom[r]};
    }
    if (InSlots(index, kFirstEdit)) {
        const int k = index - kFirstEdit, c = k % kColumns, r = k / kColumns;
        return {kEditLeft[c], kEditLeft[c] + kEditSize, kEditTop[r], kEditTop[r] + kEditSize};
    }
    switch (index) {
    case kPrevious:
        return {28, 56, 66, 98};
    case kGroupName:
        return {56, 284, 66, 98};
    case kNext:
        return {284, 313, 66, 98};
    default:
        // An empty rectangle: with both bounds inside, a right edge below the left one holds no
        // point.
        return {0, -1, 0, -1};
    }
}

// Fills temporary buttons from KeyRect, so it needs no dialog. Neighbouring keys in the top row
// share an edge: x = 56 belongs to the group name and x = 284 to next, as the later key wins.
int StyleSelectionModel::HitTest(int x, int y) {
    std::array<SkinButton, kButtons> keys{};
    for (int i = 0; i < kButtons; ++i) {
        const SelectionKeyRect r = KeyRect(i);
        keys[static_cast<size_t>(i)].left = r.left;
        keys[static_cast<size_t>(i)].right = r.right;
        keys[static_cast<size_t>(i)].top = r.top;
        keys[static_cast<size_t>(i)].bottom = r.bottom;
    }
    int index = -1;
    HitTestSkinButtons(x, y, &index, keys.data(), kButtons);
    return index;
}

int StyleSelectionModel::Page() const {
    // The page is shared state, so it is brought into range before it indexes the group names or
    // the style table.
    return std::clamp<int>(SelectionGroupPage, 0, kStyleGroups - 1);
}

const char* StyleSelectionModel::GroupName() const {
    return StyleGroupNames[Page()];
}

int StyleSelectionModel::Entry(int slot) const {
    // With 24 slots to a group, slot 5 of page 2 is entry 24 * 2 + 5 = 53.
    return kStyleSlots * Page() + std::clamp(slot, 0, kStyleSlots - 1);
}

bool StyleSelectionModel::Selected(int slot) const {
    switch (AppMode.load()) {
    case kModeCompose:
        return SelectionEntry(ComposeStyleSelection, Entry(slot)) == 1;
    case kModeConvert:
        return SelectionEntry(ConvertStyleSelection, slot == 0 ? 0 : Entry(slot)) == 1;
    default:
        return false;
    }
}

std::string StyleSelectionModel::SlotCaption(int slot) const {
    if (AppMode.load() == kModeConvert && slot == 0)
        return "Format Change";
    return std::string(StyleTableEntry(Page(), slot)->StyleName());
}

std::string StyleSelectionModel::SlotDescription(int slot) const {
    return std::string(StyleTableEntry(Page(), slot)->Description());
}

void StyleSelectionModel::SetSlotSelection(int button, int value) {
    if (!InSlots(button, kFirstSlot))
        return;
    const int slot = button - kFirstSlot;
    switch (AppMode.load()) {
    case kModeCompose:
        SetSelectionEntry(ComposeStyleSelection, Entry(slot), value);
        break;
    case kModeConvert:
        SetSelectionEntry(ConvertStyleSelection, slot == 0 ? 0 : Entry(slot), value);
        break;
    default:
        break;
    }
}

void StyleSelectionModel::OnSlotClicked(int button) {
    // Release also sends the group name here, which is neither slot nor edit square and so changes
    // nothing.
    const bool edit = InSlots(button, kFirstEdit);
    if (!edit && !InSlots(button, kFirstSlot))
        return;
    const int slot = button - (edit ? kFirstEdit : kFirstSlot);
    if (AppMode.load() == kModeConvert) {
        // Convert mode allows one choice, so a second click on the lit slot leaves it lit instead
        // of clearing it.
        SelectOnlyEntry(ConvertStyleSelection, slot == 0 ? 0 : Entry(slot));
    } else {
        // An edit square selects its slot; it never takes a selection away.
        SetSlotSelection(kFirstSlot + slot, edit || !Selected(slot) ? 1 : 0);
    }
}

void StyleSelectionModel::EditSlotStyle(int button) {
    if (!InSlots(button, kFirstEdit))
        return;
    const int slot = button - kFirstEdit;
    if (slot == 0) {
        // The random entry has no style of its own to define.
        ShowNumberedError(1032);
        return;
    }
    StyleData* entry = StyleTableEntry(Page(), slot);
    // The editor works on the current style, so the slot's style is loaded there first and fetched
    // back afterwards. The former current style is replaced, and the write-back does not depend on
    // how the editor was left.
    SetCurrentStyle(*entry);
    openers_.DefineStyle(kStyleModeCaption);
    GetCurrentStyle(*entry);
}

void StyleSelectionModel::StepGroupPage(int delta) {
    // Steps from the clamped page, so a stored value out of range cannot carry over into the new
    // one.
    int page = Page() + delta;
    ClampOrWrap(page, 0, kStyleGroups - 1, true);
    SelectionGroupPage = page;
}

bool StyleSelectionModel::AcceptOk() const {
    if (CountSelectedStyles() > 0)
        return true;
    ShowNumberedError(71);
    return false;
}

bool StyleSelectionModel::Release(int button) {
    if (button == kOk)
        return AcceptOk();
    if (button == kPrevious || button == kNext) {
        StepGroupPage(button == kPrevious ? -1 : 1);
        return false;
    }
    // Both calls check the button's range themselves. A slot is handled by the first alone; an
    // edit square is selected by the first and then edited by the second, so even slot 0 is
    // selected before its message appears.
    OnSlotClicked(button);
    EditSlotStyle(button);
    return false;
}

} // namespace zep
