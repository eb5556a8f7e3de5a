#pragma once

#include "style/StyleData.h"

#include <array>
#include <string>

namespace zep {

class EditorOpeners;

// Where a grid lies in the editor (client pixels): the row labels, the number rows over the two
// layers, and the cells on a 16-pixel pitch, row 0 at the bottom.
struct GridLayout {
    static constexpr int kLabelLeft = 20, kLabelWidth = 90;
    static constexpr int kGridLeft = 110, kGridTop = 100, kNumberTop = 84;
    static constexpr int kPitch = 16, kCell = 14, kGridHeight = 224;
    // The top of row r inside a grid control.
    static constexpr int RowTop(int row) { return 208 - kPitch * row; }
};

// The logic of the custom pattern grid editor over one grid part of the current style (0
// Harmony(Main), 1 Harmony(Sub), 2 Drums(Main), 3 bass): its working copy of the two layers, the
// hit tests and the edits, each written into the style at once.
class HarmonyPatternSetting {
public:
    struct Cell {
        int step = -1;
        int row = -1;
    };

    // The step count follows the style's meter and Basic beat.
    explicit HarmonyPatternSetting(int gridPart);

    int Part() const { return part_; }
    int Steps() const { return steps_; }
    bool HasVariant() const;
    bool HasChecks() const;
    // The second layer is seen and edited only for Harmony(Main) on a variant that uses it.
    bool LayerTwoShown() const;
    const GridBlock& Layer(int layer) const { return layers_[static_cast<size_t>(layer)]; }
    const std::string& RowLabel(int row) const { return labels_[static_cast<size_t>(row)]; }
    // The row assignments the labels name: the part's own, or Harmony(Main)'s for both harmony parts.
    GridBlock& AssignedBlock() const;

    // What the controls show; the next store writes them.
    int variantSelection = -1;
    bool stroke = false;
    bool continuous = false;

    // Hit tests; -1 (or a cell of -1) where nothing is hit. A cell of a tied step is the step where
    // its notes are struck.
    static int HitRowLabel(int x, int y);
    int HitNumberRow(int layer, int x, int y) const;
    Cell HitCell(int layer, int x, int y) const;

    // The mouse-down on the grid: a tie, a row's assignment or a cell; false when none was hit.
    bool Press(int x, int y, EditorOpeners& openers);

    // 1047 and no change when the tie would leave no step to strike.
    bool ToggleTie(int layer, int step);
    void FlipCell(int layer, Cell cell);
    void ChooseRowAssign(int row, EditorOpeners& openers);

    void StoreGridToStyle();
    void LoadGridFromStyle();
    void RebuildRowLabels();
    // The controls as the style holds them, after a pattern file was loaded.
    void TakeControlsFromStyle();

    // Load and Save: the file dialogs, then the file.
    bool LoadPattern();
    void SavePattern();

private:
    void CopyStepFromPrevious(int step, int previous);

    int part_;
    int steps_;
    std::array<GridBlock, 2> layers_{};
    std::array<std::string, kGridRows> labels_;
};

} // namespace zep
