/*
 * Drives the editor for custom pattern grids with clicks at pixel positions and checks what lands
 * in CurrentStyle.customGrid. GridMode picks the part before the dialog is built, meter and
 * tripletFeel fix the number of steps, and the variant can show Harmony(Main) a second layer to
 * the right of the first. A tie makes a step repeat the cells of the step before it, so the ties
 * are run through again after an edit. Clicks reach the style at once, while a newly chosen
 * variant waits for the next edit.
 */
#include "editors/style/HarmonyPatternSettingDialog.h"
#include "style/CustomGrid.h"
#include "style/GridEditRules.h"
#include "style/GridServices.h"
#include "style/PatternFile.h"
#include "support/ComposeStateGuard.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/SkinTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zep {
namespace {

// Where the mouse finds a step's number and a cell, in the dialog's pixels.
QPoint NumberAt(int steps, int layer, int step) {
    // A step is 16 pixels wide, the grid starts at x 110, and the 7 aims at the middle of a step.
    // With 16 steps, step 2 of layer index 1 is at 110 + 256 + 32 + 7 = 405.
    return {110 + 16 * steps * layer + 16 * step + 7, 92};
}
QPoint CellAt(int steps, int layer, int step, int row) {
    // Rows count upwards from the bottom: row 0 is at y 315 and row 13, the top one, at 107.
    return {110 + 16 * steps * layer + 16 * step + 7, 100 + 208 - 16 * row + 7};
}

class PatternGridTest : public test::StyleEditorFixture {
protected:
    PatternGridTest() {
        ResetStyleData(CurrentStyle);
        FinishStyleData(CurrentStyle);
        // Meter 0 with a beat of 1 gives 16 steps, the number the clicks in the later tests pass
        // in.
        CurrentStyle.meter = 0;
        CurrentStyle.tripletFeel = 1;
    }
    static GridBlock& Block(int part, int layer) {
        return CurrentStyle.customGrid.blocks[GridBlockIndex(part, layer)];
    }
    static std::vector<int32_t> StepCells(const GridBlock& block, int step) {
        std::vector<int32_t> cells;
        for (int row = 0; row < kGridRows; ++row)
            cells.push_back(GridCell(block, row, step));
        return cells;
    }
    // The dialog on a grid part, on screen.
    std::unique_ptr<HarmonyPatternSettingDialog> Open(int part) {
        GridMode = part;
        auto dialog = std::make_unique<HarmonyPatternSettingDialog>(openers);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(test::ShowAndWait(*dialog));
        return dialog;
    }
    test::ComposeStateGuard state;
};

TEST_F(PatternGridTest, TheStepsFollowTheMeterAndTheBasicBeat) {
    const struct {
        int32_t meter, beat;
        int steps;
    } cases[] = {{0, 1, 16}, {0, 3, 12}, {1, 1, 12}, {1, 3, 9}, {2, 1, 14}, {2, 3, 9}};
    for (const auto& c : cases) {
        CurrentStyle.meter = c.meter;
        CurrentStyle.tripletFeel = c.beat;
        // This shows the second layer, whose header starts where the first one ends: at x 366 for
        // 16 steps and at 254 for 9.
        CurrentStyle.customGrid.variant[0] = 1;
        auto dialog = Open(kGridModeHarmonyMain);
        EXPECT_EQ(dialog->Setting().Steps(), c.steps) << c.meter << "/" << c.beat;
        EXPECT_EQ(dialog->Control(2051)->geometry(), QRect(110, 84, 16 * c.steps, 16));
        EXPECT_EQ(dialog->Control(2068)->geometry().left(), 110 + 16 * c.steps);
        EXPECT_TRUE(dialog->Control(2068)->isVisible());
        dialog->OnOK();
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(PatternGridTest, TiesCopyTheStepBeforeAndOneStepMustStrike) {
    auto dialog = Open(kGridModeHarmonySub);
    GridBlock& first = Block(kGridModeHarmonySub, 0);
    GridBlock& second = Block(kGridModeHarmonySub, 1);
    // Step 15 differs between the layers, and row 6 of step 0 is set so that the copy has to clear
    // a cell as well as fill one.
    GridCell(first, 2, 15) = 1;
    GridCell(second, 5, 15) = 1;
    GridCell(second, 6, 0) = 1;
    // Step 0's tie takes the last step's cells, in both layers.
    test::ClickAt(*dialog, NumberAt(16, 0, 0));
    EXPECT_EQ(first.tie[0], 1);
    EXPECT_EQ(StepCells(first, 0), StepCells(first, 15));
    EXPECT_EQ(StepCells(second, 0), StepCells(second, 15));
    // Fifteen ties leave step 15 as the only one that strikes. With that tied too, no step would
    // be left for the others to repeat, so the click is refused with a message and the grid stays
    // as it was.
    for (int step = 1; step < 15; ++step)
        test::ClickAt(*dialog, NumberAt(16, 0, step));
    EXPECT_EQ(CountGridTies(first, 16), 15);
    const CustomPatternGrid before = CurrentStyle.customGrid;
    test::ClickAt(*dialog, NumberAt(16, 0, 15));
    EXPECT_EQ(Codes(), std::vector<int>{1047});
    EXPECT_EQ(std::memcmp(&before, &CurrentStyle.customGrid, sizeof before), 0);
    EXPECT_EQ(dialog->Setting().Layer(0).tie[15], 0);
    dialog->OnOK();
}

TEST_F(PatternGridTest, ALayerTwoTieOverwritesLayerOneAndAClickOnHeldNotesEditsWhereTheyStart) {
    CurrentStyle.customGrid.variant[0] = 2;
    auto dialog = Open(kGridModeHarmonyMain);
    GridBlock& first = Block(0, 0);
    GridBlock& second = Block(0, 1);
    GridCell(first, 7, 3) = 1;
    GridCell(second, 1, 3) = 1;
    // The tie is set in layer 2 alone, but step 3 is copied to step 4 in both layers, so layer 1
    // gets row 7 at step 4 as a new stroke.
    test::ClickAt(*dialog, NumberAt(16, 1, 4));
    EXPECT_EQ(second.tie[4], 1);
    EXPECT_EQ(first.tie[4], 0);
    EXPECT_EQ(StepCells(first, 4), StepCells(first, 3));
    EXPECT_EQ(StepCells(second, 4), StepCells(second, 3));

    // Steps 5 and 6 of layer 1 held from 4: a click on 6 edits 4 and the run shows it.
    test::ClickAt(*dialog, NumberAt(16, 0, 5));
    test::ClickAt(*dialog, NumberAt(16, 0, 6));
    // Step 4 of layer 1 has no tie, so going back from 6 over 5 ends there. Step 7 is not tied and
    // must stay empty.
    test::ClickAt(*dialog, CellAt(16, 0, 6, 9));
    for (int step : {4, 5, 6})
        EXPECT_EQ(GridCell(first, 9, step), 1) << step;
    EXPECT_EQ(GridCell(first, 9, 7), 0);
    // On layer 2 the run follows through the tie propagation of the store.
    test::ClickAt(*dialog, NumberAt(16, 1, 5));
    test::ClickAt(*dialog, CellAt(16, 1, 5, 12));
    for (int step : {3, 4, 5})
        EXPECT_EQ(GridCell(second, 12, step), 1) << step;
    EXPECT_EQ(CurrentStyle.customGrid.variant[0], 2);
    dialog->OnOK();
}

TEST_F(PatternGridTest, TheSecondLayerTiesRunOnFromStepZeroInTwoPasses) {
    // Steps 15, 0 and 1 held from step 14: only the second pass brings step 14 on to 0 and 1.
    GridBlock& second = Block(kGridModeBass, 1);
    GridCell(second, 4, 14) = 1;
    GridCell(second, 9, 15) = 1;
    second.tie[15] = second.tie[0] = second.tie[1] = 1;
    auto dialog = Open(kGridModeBass);
    // This click on the first layer is enough to run the second layer's ties, though the bass does
    // not show that layer. In the first pass steps 0 and 1 still get row 9 from step 15, which
    // only then takes row 4 from step 14; the second pass carries row 4 on to them.
    test::ClickAt(*dialog, CellAt(16, 0, 8, 8));
    for (int step : {15, 0, 1})
        EXPECT_EQ(StepCells(second, step), StepCells(second, 14)) << step;
    EXPECT_EQ(GridCell(second, 9, 0), 0);
    EXPECT_EQ(GridCell(Block(kGridModeBass, 0), 8, 8), 1);
    dialog->OnOK();
}

TEST_F(PatternGridTest, EachPartShowsItsOwnControls) {
    const struct {
        int part;
        bool checks, variant;
    } cases[] = {{kGridModeHarmonyMain, true, true},
                 {kGridModeHarmonySub, true, false},
                 {kGridModeDrums, false, false},
                 {kGridModeBass, false, false}};
    CurrentStyle.customGrid.variant[0] = 0;
    for (const auto& c : cases) {
        auto dialog = Open(c.part);
        EXPECT_EQ(dialog->windowTitle(), "Harmony Pattern Setting");
        EXPECT_EQ(dialog->Control(1952)->isVisible(), c.checks) << c.part;
        EXPECT_EQ(dialog->Control(1953)->isVisible(), c.checks) << c.part;
        EXPECT_EQ(dialog->Control(2065)->isVisible(), c.variant) << c.part;
        EXPECT_FALSE(dialog->Control(2068)->isVisible()) << c.part;
        // Where layer 2 would lie nothing is hit.
        const CustomPatternGrid before = CurrentStyle.customGrid;
        test::ClickAt(*dialog, CellAt(16, 1, 2, 2));
        test::ClickAt(*dialog, NumberAt(16, 1, 2));
        EXPECT_EQ(std::memcmp(&before, &CurrentStyle.customGrid, sizeof before), 0) << c.part;
        if (c.variant) {
            // The layer appears at once, but the style keeps variant 0 until the click below
            // stores the cell together with the variant and the check box.
            dialog->ControlAs<QComboBox>(2065)->setCurrentIndex(1);
            EXPECT_TRUE(dialog->Control(2068)->isVisible());
            EXPECT_EQ(CurrentStyle.customGrid.variant[0], 0);
            dialog->ControlAs<QCheckBox>(1952)->setChecked(true);
            test::ClickAt(*dialog, CellAt(16, 1, 2, 2));
            EXPECT_EQ(GridCell(Block(0, 1), 2, 2), 1);
            // It stays at 1 for the parts that follow, which must hide the second layer all the
            // same.
            EXPECT_EQ(CurrentStyle.customGrid.variant[0], 1);
            EXPECT_EQ(CurrentStyle.customGrid.stroke[0], 1);
        }
        dialog->OnOK();
    }
}

TEST_F(PatternGridTest, RowLabelsNameOnlyWhatTheirTableHas) {
    // The harmony parts share the row assignments of Harmony(Main)'s first layer.
    Block(0, 0).rowAssign[13] = 46;
    Block(0, 0).rowAssign[0] = -3;
    Block(0, 0).rowAssign[1] = 20;
    auto dialog = Open(kGridModeHarmonySub);
    EXPECT_EQ(dialog->Setting().RowLabel(13), "---");
    EXPECT_EQ(dialog->Setting().RowLabel(0), "---");
    EXPECT_EQ(dialog->Setting().RowLabel(1), "Seventh(3)");
    openers.listAnswers.push_back({2, -1});
    test::ClickAt(*dialog, {60, 107}); // row 13, the top one
    ASSERT_EQ(openers.listTitles, std::vector<std::string>{"音高"});
    EXPECT_EQ(Block(0, 0).rowAssign[13], 2);
    EXPECT_EQ(dialog->Setting().RowLabel(13), "Third(1)");
    EXPECT_EQ(Block(kGridModeHarmonySub, 0).rowAssign[13], CurrentStyle.customGrid.blocks[1].rowAssign[13]);
    dialog->OnOK();

    auto drums = Open(kGridModeDrums);
    EXPECT_EQ(drums->Setting().RowLabel(0), "Acoustic kick drum");
    test::ClickAt(*drums, {60, 107 + 16 * 13}); // row 0
    EXPECT_EQ(openers.listTitles.back(), "ドラム");
    drums->OnOK();
}

TEST_F(PatternGridTest, APatternFileLoadsIntoTheOpenPartAndItsControls) {
    // A drum grid with every step tied, saved, then loaded into Harmony(Main).
    GridBlock& drums = Block(kGridModeDrums, 0);
    // Written straight into the style, since a click would refuse the last tie.
    std::fill(std::begin(drums.tie), std::end(drums.tie), 1);
    for (int row = 0; row < kGridRows; ++row)
        drums.rowAssign[row] = 30 + row;
    GridCell(drums, 3, 4) = 1;
    CurrentStyle.customGrid.stroke[kGridModeDrums] = 0;
    const auto path = (platform.folder / "drums.pat").string();
    ASSERT_TRUE(SavePatternFile(path, CurrentStyle.customGrid, kGridModeDrums));

    CurrentStyle.customGrid.stroke[0] = 1;
    CurrentStyle.customGrid.variant[0] = 0;
    auto dialog = Open(kGridModeHarmonyMain);
    EXPECT_TRUE(dialog->ControlAs<QCheckBox>(1952)->isChecked());
    platform.dialogs.ScriptChoice(path);
    test::ClickAt(*dialog, {100, 410}); // Load
    EXPECT_FALSE(dialog->ControlAs<QCheckBox>(1952)->isChecked());
    // Row 0 now holds 30 from the drum file, which has no name in the harmony table.
    EXPECT_EQ(dialog->Setting().RowLabel(0), "---");
    EXPECT_EQ(GridCell(Block(0, 0), 3, 4), 1);
    // Every step tied: a click edits step 0 and stops.
    test::ClickAt(*dialog, CellAt(16, 0, 9, 5));
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ(GridCell(Block(0, 0), 5, step), 1) << step;
    test::ClickAt(*dialog, NumberAt(16, 0, 3));
    EXPECT_EQ(Block(0, 0).tie[3], 0);
    dialog->OnOK();
    EXPECT_EQ(CurrentStyle.customGrid.stroke[0], 0);

    // Save writes what the dialog shows; a cancelled dialog writes nothing.
    auto again = Open(kGridModeHarmonyMain);
    const auto saved = (platform.folder / "main.pat").string();
    platform.dialogs.ScriptChoice(saved);
    test::ClickAt(*again, {260, 410});
    // The cancelled save comes second, so the size below also shows that it left the first file
    // alone.
    platform.dialogs.ScriptCancel();
    test::ClickAt(*again, {260, 410});
    EXPECT_EQ(std::filesystem::file_size(saved), 2044u);
    const std::vector<ScriptedFileDialogs::Asked> asked = platform.dialogs.Requests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].request.filter, "Pattern files|*.pat|");
    EXPECT_EQ(asked[0].request.defaultExtension, "pat");
    again->OnOK();
    EXPECT_TRUE(Codes().empty());
}

} // namespace
} // namespace zep
