/*
 * Edits a built-in style through the editor models and dialogs, composes a tune from it and reads
 * the notes back from the written MIDI file. Each model's Choose asks the scripted openers, whose
 * queued answers or callbacks act where the program would open another dialog. The edits land in
 * the global CurrentStyle, while created drum tables live apart from it in UserDrumPattern, so the
 * tests save and restore the two separately. The seed stays the same within a comparison, which
 * leaves the edit as the one cause of a difference.
 */
#include "editors/common/MelodyOptionLists.h"
#include "editors/style/CreateDrumDialog.h"
#include "editors/style/HarmonyDefinitionModel.h"
#include "editors/style/HarmonyPatternSettingDialog.h"
#include "editors/style/MelodyStructureModel.h"
#include "editors/style/PatternChoiceDialog.h"
#include "editors/style/PatternLists.h"
#include "editors/style/RhythmDefinitionModel.h"
#include "music/midi/MidiF1Data.h"
#include "skin/SkinBitmaps.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "support/SongRows.h"
#include "tests/compose/TuneFixture.h"
#include "tests/editors/ScriptedOpeners.h"
#include "tests/skin/SkinTestSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace zep {
namespace {

using test::TrackRow;

class EditedStyleTuneTest : public test::BuiltinStyleTuneFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }

    // Keys the rows by channel, and the tests look them up with the part constants. A failed
    // Compose is recorded but does not stop the test, so callers check that a channel is there
    // before using at().
    std::map<int, std::vector<TrackRow>> ComposeNotes(uint32_t seed) {
        EXPECT_EQ(Compose(seed), 1);
        return test::NotesByChannel(MidiF1Data::FromFile(TunePath().string()));
    }
    // Answers must be in place before a model's Choose runs, because Choose consults them before
    // it returns.
    test::ScriptedOpeners openers;
};

TEST_F(EditedStyleTuneTest, ATuneFollowsTheMelodyAlgorithmAndTheHarmonyPatternChosenInTheEditors) {
    // The first built-in style that plays Harmony(Main).
    int slot = 1;
    // If no slot fits, slot ends at kStyleSlots and the assertion below stops the test before the
    // table is read past its end.
    while (slot < kStyleSlots && StyleTableEntry(0, slot)->partVoice[kPartHarmonyMain] == kVoiceOff)
        ++slot;
    ASSERT_LT(slot, kStyleSlots);
    SetCurrentStyle(*StyleTableEntry(0, slot));
    // Taken by value, so the edits to CurrentStyle below leave this copy as the starting point for
    // each tune.
    const StyleData style = CurrentStyle;
    const std::map<int, std::vector<TrackRow>> before = ComposeNotes(11);
    ASSERT_TRUE(before.contains(kPartMelody) && before.contains(kPartHarmonyMain));

    SetCurrentStyle(style);
    // Picks a value the style does not have yet: 5 becomes 1, anything else becomes 5. Without a
    // real change the notes could not be expected to differ.
    const int32_t algorithm = style.partParams[kPartMelody].algorithm == 5 ? 1 : 5;
    // The list is answered by position, so ChoiceOf turns the algorithm's value into its place
    // among the options.
    openers.listAnswers.push_back({MelodyAlgorithmOptions.ChoiceOf(algorithm), 0});
    MelodyStructureModel(kPartMelody).Choose(MelodyStructureModel::kAlgorithm, openers);
    ASSERT_EQ(CurrentStyle.partParams[kPartMelody].algorithm, algorithm);

    const int32_t pattern = style.harmonyMainPattern == 12 ? 4 : 12; // Whole note, else Pops
    // The dialog takes no argument for the part it edits; this global tells it, so it is set
    // before the dialog is built.
    PatternChoiceKind = kPartHarmonyMain;
    PatternChoiceDialog chooser;
    ASSERT_TRUE(test::ShowAndWait(chooser));
    chooser.ControlAs<QComboBox>(2064)->setCurrentIndex(HarmonyPatterns().ChoiceOf(pattern));
    // The choice in the box reaches the style through this click, which the assertion on
    // harmonyMainPattern confirms.
    test::ClickAt(chooser, chooser.Control(2067)->geometry().center());
    ASSERT_EQ(CurrentStyle.harmonyMainPattern, pattern);

    const std::map<int, std::vector<TrackRow>> after = ComposeNotes(11);
    ASSERT_TRUE(after.contains(kPartMelody) && after.contains(kPartHarmonyMain));
    EXPECT_NE(after.at(kPartMelody), before.at(kPartMelody));
    EXPECT_NE(after.at(kPartHarmonyMain), before.at(kPartHarmonyMain));

    // The same seed on the style as it was gives the first tune again.
    SetCurrentStyle(style);
    EXPECT_EQ(ComposeNotes(11), before);
}

TEST_F(EditedStyleTuneTest, AGridDrawnWithTheMouseAndCreatedDrumsAreWhatTheTunePlays) {
    // A built-in 4/4 style with straight sixteenths that plays Harmony(Main) and drums.
    int slot = 1;
    // The meter and feel matter to the arithmetic at the end, which counts 16 steps of 24 ticks to
    // a bar.
    auto fits = [](const StyleData& s) {
        return s.partVoice[kPartHarmonyMain] != kVoiceOff && s.partVoice[kPartDrumsMain] != kVoiceOff &&
               s.meter == 0 && s.tripletFeel != 3;
    };
    while (slot < kStyleSlots && !fits(*StyleTableEntry(0, slot)))
        ++slot;
    ASSERT_LT(slot, kStyleSlots);
    SetCurrentStyle(*StyleTableEntry(0, slot));
    CustomPatternGrid& grid = CurrentStyle.customGrid;
    // Both layers are emptied first, since cells left over from the built-in style would sound on
    // steps that were not drawn.
    for (int layer = 0; layer < 2; ++layer) {
        GridBlock& block = grid.blocks[GridBlockIndex(kGridModeHarmonyMain, layer)];
        std::fill(std::begin(block.cells), std::end(block.cells), 0);
        std::fill(std::begin(block.tie), std::end(block.tie), 0);
    }
    grid.variant[0] = 0;
    grid.continuous[0] = 1;
    grid.stroke[0] = 0;

    // Harmony(Main) "Custom" chosen on the page opens the grid, drawn there with the mouse:
    // rows 2 and 4 on step 0, row 4 on steps 6 and 10, row 2 on step 8.
    const std::map<int, std::vector<int>> drawn = {{0, {2, 4}}, {6, {4}}, {8, {2}}, {10, {4}}};
    // Stands in for the pattern dialog by writing the number straight into the style. Choose then
    // goes on by that number: 47 leads to onGrid and 27 to onCreateDrums.
    openers.onPattern = [](int kind) {
        if (kind == kPartHarmonyMain)
            CurrentStyle.harmonyMainPattern = 47;
        if (kind == kPartDrumsMain)
            CurrentStyle.rhythmPattern = 27;
    };
    // The assertion inside leaves just this callback, not the test; the check of the cells after
    // Choose catches a grid that never opened.
    openers.onGrid = [&](int part) {
        GridMode = part;
        HarmonyPatternSettingDialog editor(openers);
        ASSERT_TRUE(test::ShowAndWait(editor));
        // Cells are 16 pixels square, rows count upwards and 7 aims near the middle. Row 4 on step
        // 6 is clicked at x = 110 + 96 + 7 = 213 and y = 100 + 208 - 64 + 7 = 251.
        for (const auto& [step, rows] : drawn)
            for (int row : rows)
                test::ClickAt(editor, {110 + 16 * step + 7, 100 + 208 - 16 * row + 7});
        test::ClickAt(editor, {540, 410});
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    };
    HarmonyDefinitionModel().Choose(HarmonyDefinitionModel::kMainPattern, openers);
    ASSERT_EQ(openers.grids, std::vector<int>{kGridModeHarmonyMain});
    for (const auto& [step, rows] : drawn)
        for (int row : rows)
            EXPECT_EQ(GridCell(grid.blocks[0], row, step), 1) << step << " " << row;

    // "CREATE" on the rhythm page, and a table drawn anew in Create Drum.
    openers.onCreateDrums = [] {
        CreateDrumDialog dialog;
        ASSERT_TRUE(test::ShowAndWait(dialog));
        // Buttons are found by object name: the first draws the tables, the second closes the
        // dialog.
        QTest::mouseClick(dialog.findChild<QPushButton*>("1723"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    };
    // Seeded before Choose, because the drum tables are drawn while it runs and should come out
    // alike on each run.
    SeedRandom(3);
    RhythmDefinitionModel().Choose(RhythmDefinitionModel::kRhythmPattern, openers);
    ASSERT_EQ(openers.drumCreations, 1);
    const auto created = UserDrumPattern;
    const StyleData style = CurrentStyle;

    const std::map<int, std::vector<TrackRow>> tune = ComposeNotes(21);
    ASSERT_TRUE(tune.contains(kPartHarmonyMain));
    // Counts how many notes begin at each tick. Rows with value 0 are skipped, as they are not
    // onsets.
    std::map<int64_t, int> notesAt;
    for (const TrackRow& note : tune.at(kPartHarmonyMain))
        if (note.value > 0)
            ++notesAt[note.tick];
    // Four steps are drawn in a bar, so more than eight different ticks reach into a third bar and
    // show the pattern repeating.
    ASSERT_GT(notesAt.size(), 8u);
    // The first chord starts on step 0; from there each note falls on a drawn step with its rows.
    const int64_t start = notesAt.begin()->first;
    std::set<int> steps;
    // An onset 576 ticks after the start gives 576 / 24 = 24, and 24 % 16 = 8, a drawn step in the
    // second bar. The row count is an upper limit: step 0 may sound one or two notes.
    for (const auto& [tick, count] : notesAt) {
        ASSERT_EQ((tick - start) % 24, 0) << tick;
        const int step = static_cast<int>((tick - start) / 24 % 16);
        ASSERT_TRUE(drawn.contains(step)) << tick;
        EXPECT_LE(count, static_cast<int>(drawn.at(step).size())) << tick;
        steps.insert(step);
    }
    // The loop shows that no undrawn step sounds; this shows that no drawn step stays silent.
    EXPECT_EQ(steps, (std::set<int>{0, 6, 8, 10}));

    // The drums play the created tables: the same seed on rests only plays none of those notes.
    ASSERT_TRUE(tune.contains(kPartDrumsMain));
    ResetUserDrumPatterns();
    SetCurrentStyle(style);
    const std::map<int, std::vector<TrackRow>> rests = ComposeNotes(21);
    // With rests alone the drum channel may be missing from the file, which counts as an empty
    // list of rows.
    EXPECT_NE(rests.contains(kPartDrumsMain) ? rests.at(kPartDrumsMain) : std::vector<TrackRow>{},
              tune.at(kPartDrumsMain));
    // Putting the tables back restores the whole tune, so the difference above came from them and
    // not from the recomposing.
    UserDrumPattern = created;
    SetCurrentStyle(style);
    EXPECT_EQ(ComposeNotes(21), tune);
}

} // namespace
} // namespace zep
