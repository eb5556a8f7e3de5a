/*
 * Keeps a working copy of one grid part's two layers and turns mouse presses into edits of it.
 * Press finds what was hit, changes the working copy, stores it into CurrentStyle and loads it
 * back, so that the copy shows what tie propagation did to the style. Row assignments skip the
 * working copy and go straight into the style. Pattern files are read into and written from the
 * style too, so the copy has to be reloaded after a load and stored before a save.
 */
#include "editors/style/HarmonyPatternSetting.h"

#include "editors/common/EditorOpeners.h"
#include "editors/style/GridRowNames.h"
#include "music/common/Messages.h"
#include "platform/Platform.h"
#include "skin/ListChoiceDialog.h"
#include "style/CustomGrid.h"
#include "style/GridEditRules.h"
#include "style/GridServices.h"
#include "style/MelodyOptionValues.h"
#include "style/PatternFile.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <vector>

namespace zep {

namespace {

constexpr int kAllTiedRefused = 1047;
constexpr const char* kPatternExtension = "pat";
constexpr const char* kPatternFilter = "Pattern files|*.pat|";
constexpr const char* kPitchCaption = "音高";
constexpr const char* kDrumCaption = "ドラム";

using L = GridLayout;

// Both ends are excluded, so a point on a border line hits nothing in the tests that use this.
bool Between(int value, int low, int high) {
    return value > low && value < high;
}

} // namespace

// The step count is taken once from the style's meter and beat, so a change of either needs a new
// object. The clamp makes part_ a valid index for the per-part arrays.
HarmonyPatternSetting::HarmonyPatternSetting(int gridPart)
    : part_(std::clamp(gridPart, 0, kGridParts - 1)),
      steps_(GridStepsForMeter(CurrentStyle.meter, CurrentStyle.tripletFeel == kTripletAll)) {
    TakeControlsFromStyle();
    RebuildRowLabels();
    LoadGridFromStyle();
}

bool HarmonyPatternSetting::HasVariant() const {
    return part_ == kGridModeHarmonyMain;
}

bool HarmonyPatternSetting::HasChecks() const {
    return part_ == kGridModeHarmonyMain || part_ == kGridModeHarmonySub;
}

// Variant 0 uses one layer, and -1 means that no variant is selected; both hide the second layer.
bool HarmonyPatternSetting::LayerTwoShown() const {
    return HasVariant() && variantSelection > 0;
}

// Harmony(Sub) shares the assignments of Harmony(Main), so reassigning a row from either part
// renames it for both. They are kept in the block of layer 0 alone.
GridBlock& HarmonyPatternSetting::AssignedBlock() const {
    const int owner = HasChecks() ? kGridModeHarmonyMain : part_;
    return CurrentStyle.customGrid.blocks[GridBlockIndex(owner, 0)];
}

int HarmonyPatternSetting::HitRowLabel(int x, int y) {
    if (!Between(x, L::kLabelLeft, L::kGridLeft))
        return -1;
    // k counts from the top while rows count from the bottom. A y of 101 to 113 gives the highest
    // row; 114 to 116 falls between two labels and hits nothing.
    for (int k = 0; k < kGridRows; ++k)
        if (Between(y, L::kGridTop + L::kPitch * k, L::kGridTop + L::kCell + L::kPitch * k))
            return kGridRows - 1 - k;
    return -1;
}

int HarmonyPatternSetting::HitNumberRow(int layer, int x, int y) const {
    if (!Between(y, L::kNumberTop, L::kGridTop))
        return -1;
    // The second layer starts right where the first ends: with 16 steps at 110 + 16 * 16 = 366.
    const int left = L::kGridLeft + layer * L::kPitch * steps_;
    for (int s = 0; s < steps_; ++s)
        if (Between(x, left + L::kPitch * s, left + L::kPitch * (s + 1)))
            return s;
    return -1;
}

HarmonyPatternSetting::Cell HarmonyPatternSetting::HitCell(int layer, int x, int y) const {
    const int dx = x - L::kGridLeft - layer * L::kPitch * steps_;
    const int dy = y - L::kGridTop;
    Cell cell;
    // Where two squares share a border the later step and the lower row win.
    for (int s = 0; s < steps_; ++s)
        if (dx >= L::kPitch * s && dx <= L::kPitch * (s + 1))
            cell.step = s;
    // Runs downwards so that the lower row is written last: a dy of 208 lies both in row 1 (192 to
    // 208) and in row 0 (208 to 224), and row 0 stays.
    for (int r = kGridRows - 1; r >= 0; --r)
        if (dy >= L::RowTop(r) && dy <= L::RowTop(r) + L::kPitch)
            cell.row = r;
    if (cell.step < 0 || cell.row < 0)
        return {};
    cell.step = StrikingGridStep(layers_[static_cast<size_t>(layer)], steps_, cell.step);
    return cell;
}

// The first match wins, so the order of the tests matters. The border between the layers belongs
// to the last step of layer 0 and to the first of layer 1, and goes to layer 0 because that is
// tried first.
bool HarmonyPatternSetting::Press(int x, int y, EditorOpeners& openers) {
    const bool two = LayerTwoShown();
    if (const int step = two ? HitNumberRow(1, x, y) : -1; step >= 0) {
        ToggleTie(1, step);
    } else if (const int first = HitNumberRow(0, x, y); first >= 0) {
        ToggleTie(0, first);
    } else if (const int row = HitRowLabel(x, y); row >= 0) {
        // Returns without a store, as the choice has already been written into the style.
        ChooseRowAssign(row, openers);
        return true;
    } else if (const Cell cell = HitCell(0, x, y); cell.step >= 0) {
        FlipCell(0, cell);
    } else if (const Cell second = two ? HitCell(1, x, y) : Cell{}; second.step >= 0) {
        FlipCell(1, second);
    } else {
        return false;
    }
    // Runs even when a tie was refused; the working copy is then stored with its ties unchanged.
    StoreGridToStyle();
    LoadGridFromStyle();
    return true;
}

bool HarmonyPatternSetting::ToggleTie(int layer, int step) {
    GridBlock& working = layers_[static_cast<size_t>(layer)];
    if (step < 0 || step >= steps_)
        return false;
    // Tested before the flip, so a refusal leaves both the working copy and the style as they
    // were.
    if (GridTieRefused(working, steps_, step)) {
        ShowNumberedError(kAllTiedRefused);
        return false;
    }
    working.tie[step] = working.tie[step] == 1 ? 0 : 1;
    CopyStepFromPrevious(step, PreviousGridStep(step, steps_));
    return true;
}

// Copies the step in the style's blocks for both layers, whichever layer's tie was toggled, then
// takes the style's cells over into the working copy. Cell flips not yet stored would be lost
// here, which is why Press stores after each edit.
void HarmonyPatternSetting::CopyStepFromPrevious(int step, int previous) {
    for (int layer = 0; layer < kGridLayers; ++layer) {
        GridBlock& block = CurrentStyle.customGrid.blocks[GridBlockIndex(part_, layer)];
        CopyGridStep(block, previous, block, step);
        std::copy(std::begin(block.cells), std::end(block.cells),
                  std::begin(layers_[static_cast<size_t>(layer)].cells));
    }
}

void HarmonyPatternSetting::FlipCell(int layer, Cell cell) {
    GridBlock& working = layers_[static_cast<size_t>(layer)];
    if (layer == 0) {
        FlipGridCell(working, steps_, cell.row, cell.step);
        return;
    }
    // The second layer's tied steps follow through the tie propagation of the store.
    if (cell.row >= 0 && cell.row < kGridRows && cell.step >= 0 && cell.step < steps_)
        GridCell(working, cell.row, cell.step) = GridCell(working, cell.row, cell.step) == 1 ? 0 : 1;
}

void HarmonyPatternSetting::ChooseRowAssign(int row, EditorOpeners& openers) {
    if (row < 0 || row >= kGridRows)
        return;
    // The request only points at the names; the tables behind the span are constant, so they
    // outlive the dialog.
    const std::span<const char* const> names = GridRowNames(part_);
    int32_t& assign = AssignedBlock().rowAssign[row];
    ListChoiceParameters request;
    request.windowTitle = part_ == kGridModeDrums ? kDrumCaption : kPitchCaption;
    request.upperTexts = names.data();
    request.upperCount = static_cast<int>(names.size());
    // A stored value without a row in the table opens the list with nothing selected.
    request.upperChoice = assign >= 0 && assign < request.upperCount ? assign : -1;
    const int chosen = openers.ChooseFromList(request, 1).upper;
    // An answer outside the table, such as -1, keeps the old assignment.
    if (chosen >= 0 && chosen < request.upperCount)
        assign = chosen;
    RebuildRowLabels();
}

// Writes cells, then propagates ties, then writes the new ties; this order must stay. The checks
// and the variant are written only for the parts that have them.
void HarmonyPatternSetting::StoreGridToStyle() {
    CustomPatternGrid& grid = CurrentStyle.customGrid;
    if (HasChecks()) {
        grid.stroke[part_] = stroke ? 1 : 0;
        grid.continuous[part_] = continuous ? 1 : 0;
    }
    for (int layer = 0; layer < kGridLayers; ++layer) {
        GridBlock& block = grid.blocks[GridBlockIndex(part_, layer)];
        const GridBlock& working = layers_[static_cast<size_t>(layer)];
        for (int row = 0; row < kGridRows; ++row)
            for (int step = 0; step < steps_; ++step)
                GridCell(block, row, step) = GridCell(working, row, step) == 1 ? 1 : 0;
    }
    // With the ties the style holds until now: a toggled tie has made its copy already.
    GridMode = part_;
    // Takes only the step count as argument, so GridMode has to name the part before this call.
    PropagateGridTies(steps_);
    for (int layer = 0; layer < kGridLayers; ++layer) {
        GridBlock& block = grid.blocks[GridBlockIndex(part_, layer)];
        const GridBlock& working = layers_[static_cast<size_t>(layer)];
        // Covers all kGridSteps, unlike the cells above. Loading leaves the working ties at 0 from
        // steps_ onwards, so a store clears those ties in the style, while cells past steps_ keep
        // their values.
        for (int step = 0; step < kGridSteps; ++step)
            block.tie[step] = working.tie[step] == 1 ? 1 : 0;
    }
    // With no variant selected (-1), the style keeps the one it has.
    if (HasVariant() && variantSelection >= 0 && variantSelection <= kGridVariantAlternating)
        grid.variant[0] = variantSelection;
}

// Brings the values to 0 or 1, but not by the same rule: a tie of 2 counts as set, a cell of 2 as
// empty.
void HarmonyPatternSetting::LoadGridFromStyle() {
    for (int layer = 0; layer < kGridLayers; ++layer) {
        const GridBlock& block = CurrentStyle.customGrid.blocks[GridBlockIndex(part_, layer)];
        GridBlock& working = layers_[static_cast<size_t>(layer)];
        std::fill(std::begin(working.tie), std::end(working.tie), 0);
        // The drums play no second layer, so no tie of it is shown.
        if (layer == 0 || part_ != kGridModeDrums)
            for (int step = 0; step < steps_; ++step)
                working.tie[step] = block.tie[step] != 0 ? 1 : 0;
        for (int i = 0; i < kGridRows * kGridSteps; ++i)
            working.cells[i] = block.cells[i] == 1 ? 1 : 0;
    }
}

// The labels are copies, so this must run again whenever the assignments in the style change.
void HarmonyPatternSetting::RebuildRowLabels() {
    const GridBlock& block = AssignedBlock();
    for (int row = 0; row < kGridRows; ++row)
        labels_[static_cast<size_t>(row)] = GridRowName(part_, block.rowAssign[row]);
}

void HarmonyPatternSetting::TakeControlsFromStyle() {
    const CustomPatternGrid& grid = CurrentStyle.customGrid;
    // A stored variant out of range becomes -1, which selects nothing and hides the second layer.
    variantSelection = HasVariant() && grid.variant[0] >= 0 && grid.variant[0] <= kGridVariantAlternating
                           ? grid.variant[0]
                           : -1;
    stroke = HasChecks() && grid.stroke[part_] == 1;
    continuous = HasChecks() && grid.continuous[part_] == 1;
}

// Returns true only when a file was loaded, and then refreshes grid, labels and controls together.
// Cancelling is told from a failed dialog by an extendedError of 0, and is not reported.
bool HarmonyPatternSetting::LoadPattern() {
    const FileDialogAnswer answer =
        CurrentPlatform().dialogs->AskOpenFile({kPatternExtension, kPatternFilter, "", ""});
    if (!answer.accepted) {
        if (answer.extendedError != 0)
            ReportCommonDialogError(answer.extendedError);
        return false;
    }
    if (!LoadPatternFile(answer.path, CurrentStyle.customGrid, part_))
        return false;
    LoadGridFromStyle();
    RebuildRowLabels();
    TakeControlsFromStyle();
    return true;
}

// Saves what the style holds, not the working copy, so StoreGridToStyle has to run first.
void HarmonyPatternSetting::SavePattern() {
    const FileDialogAnswer answer =
        CurrentPlatform().dialogs->AskSaveFile({kPatternExtension, kPatternFilter, "", ""});
    if (!answer.accepted) {
        if (answer.extendedError != 0)
            ReportCommonDialogError(answer.extendedError);
        return;
    }
    SavePatternFile(answer.path, CurrentStyle.customGrid, part_);
}

} // namespace zep
