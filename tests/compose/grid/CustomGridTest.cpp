/*
 * Draws patterns into the grid blocks of CurrentStyle, puts chords in the workspace and checks the
 * notes that the custom harmony makes of them. A block belongs to a part and a layer; its rows
 * choose chord tones and its columns are steps in time. PropagateAllGridTies rewrites the cells of
 * tied steps in place, while WriteCustomHarmony reads the blocks, the settings and the chord list
 * as they stand when it is called. Grid and chords therefore have to be ready before PlayHarmony,
 * and several tests change one setting between two calls to show its effect on the same pattern.
 */
#include "compose/grid/CustomGridPlayer.h"
#include "compose/harmony/HarmonyParts.h"
#include "style/GridServices.h"
#include "tests/compose/ChordListFixture.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <string_view>

namespace zep {
namespace {

using test::PitchesOf;
using test::PlayedNote;
using test::TicksOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The main channel plays the blocks of part 0, the sub channel those of part 1.
constexpr int kMainChannel = 3;
constexpr int kSubChannel = 7;

// The reference points into the global style, so writing through it changes the grid that is
// played. Tests that need the state before a propagation copy the block into a GridBlock first.
GridBlock& Block(int part, int layer) {
    return CurrentStyle.customGrid.blocks[GridBlockIndex(part, layer)];
}

// A tie copies a whole step, so the propagation tests compare full columns instead of single
// cells.
std::vector<int> StepCells(const GridBlock& block, int step) {
    std::vector<int> cells;
    for (int row = 0; row < kGridRows; ++row)
        cells.push_back(GridCell(block, row, step));
    return cells;
}

// Every cell of a block a different number, so that copies show where they came from.
void NumberCells(GridBlock& block, int base) {
    // With base 140000, row 5 of step 2 becomes 140205. The numbers stay distinct as long as a
    // block has no more than 100 rows.
    for (int row = 0; row < kGridRows; ++row)
        for (int step = 0; step < kGridSteps; ++step)
            GridCell(block, row, step) = base + 100 * step + row;
}

class CustomGridTest : public test::ChordListTest {
protected:
    // The custom harmony over the chord list; C major chords sound root 60, third 64, fifth 67 and
    // octave 72 on rows 2, 4, 6 and 9.
    static std::vector<PlayedNote> PlayHarmony(int channel = kMainChannel) {
        MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
        WriteCustomHarmony(channel, track);
        return test::SoundingNotes(track);
    }
};

TEST_F(CustomGridTest, TiesCarryTheStepBeforeThroughTheBarIntoOneNote) {
    GridBlock& main = Block(0, 0);
    test::SetGridRow(main, 2, "x...............");
    test::SetGridTies(main, ".ttttttttttttttt");
    // The strike of step 0 is copied into the fifteen tied steps, so the row reads 1 throughout,
    // yet each chord sounds one long note and not sixteen short ones.
    PropagateAllGridTies(CurrentStyle.customGrid);
    for (int step = 0; step < kGridSteps; ++step)
        EXPECT_EQ(GridCell(main, 2, step), 1) << step;
    AddChords(3, 384, "CMPd");
    EXPECT_THAT(PlayHarmony(), ElementsAreArray(std::vector<PlayedNote>{
                                   {0, 60, 64, 240}, {384, 60, 64, 240}, {768, 60, 64, 240}}));
    // Step 0 tied as well: every run is still open when the tune ends.
    main.tie[0] = 1;
    // The propagation is not run again and the cells are unchanged; the tie flag of step 0 alone
    // silences the part, since no untied step is left to close a note.
    EXPECT_THAT(PlayHarmony(), IsEmpty());
}

// A grid drawn in 4/4 and played in 3/4: every step in use is tied, and the writer still ends.
TEST_F(CustomGridTest, AllStepsInUseTiedEndWithoutANote) {
    GridBlock& main = Block(0, 0);
    test::SetGridRow(main, 2, "xxxxxxxxxxxxxxxx");
    // A bar of 288 ticks uses twelve steps of 24. The ties cover exactly those, and the four
    // untied steps lie beyond the bar, so a search for an untied step must stop by itself.
    test::SetGridTies(main, "tttttttttttt....");
    CurrentStyle.meter = 1;
    AddChords(4, 288, "CMPd");
    EXPECT_THAT(PlayHarmony(), IsEmpty());
}

TEST_F(CustomGridTest, StrokeSpreadsTheNotesOfAStep) {
    GridBlock& main = Block(0, 0);
    test::SetGridRow(main, 2, "xx..............");
    test::SetGridRow(main, 4, "x...............");
    test::SetGridRow(main, 6, "x...............");
    CurrentStyle.customGrid.stroke[0] = 1;
    AddChord(384, "CMPd");
    // Each further note of the step starts 2 ticks later and is shortened by as much, so all three
    // end at tick 15. The single note of step 1 is the first of its step and is not delayed.
    EXPECT_THAT(PlayHarmony(), ElementsAreArray(std::vector<PlayedNote>{
                                   {0, 60, 64, 15}, {2, 64, 64, 13}, {4, 67, 64, 11}, {24, 60, 64, 15}}));
    CurrentStyle.customGrid.stroke[0] = 0;
    EXPECT_THAT(TicksOf(PlayHarmony()), ElementsAre(0, 0, 0, 24));
}

TEST_F(CustomGridTest, SilentStepsKeepTheTime) {
    test::SetGridRow(Block(0, 0), 9, "........x.......");
    AddChords(2, 384, "CMPd");
    EXPECT_THAT(PlayHarmony(),
                ElementsAreArray(std::vector<PlayedNote>{{192, 72, 64, 15}, {576, 72, 64, 15}}));
    // A chord that leaves part of a step over does not shift the next one.
    Workspace.ClearChordList();
    // Sixteen steps take 384 of the 400 ticks. The 16 left over must still pass, so the second
    // strike comes at 400 + 192 = 592 and not at 576.
    AddChord(400, "CMPd");
    AddChord(384, "CMPd");
    EXPECT_THAT(TicksOf(PlayHarmony()), ElementsAre(192, 592));
}

TEST_F(CustomGridTest, ContinuousRunsThePatternOnAcrossChords) {
    GridBlock& main = Block(0, 0);
    test::SetGridRow(main, 2, "x...............");
    test::SetGridRow(main, 9, "........x.......");
    AddChords(4, 192, "CMPd");
    EXPECT_THAT(PitchesOf(PlayHarmony()), ElementsAre(60, 60, 60, 60));
    // A chord of 192 ticks spans eight steps. When each chord starts the pattern again, step 8 is
    // never reached; running on, the second and fourth chords begin there and sound the octave.
    CurrentStyle.customGrid.continuous[0] = 1;
    EXPECT_THAT(PitchesOf(PlayHarmony()), ElementsAre(60, 72, 60, 72));
    EXPECT_THAT(TicksOf(PlayHarmony()), ElementsAre(0, 192, 384, 576));
}

TEST_F(CustomGridTest, TwoMeasuresPlayTheLayersInTurn) {
    CurrentStyle.meter = 1;
    CurrentStyle.customGrid.variant[0] = kGridVariantTwoMeasures;
    CurrentStyle.customGrid.continuous[0] = 1;
    // The strike on step 12 lies outside the twelve steps of a 3/4 bar. If it were played, an
    // extra 60 would show up before the layer changes.
    test::SetGridRow(Block(0, 0), 2, "x...........x...");
    test::SetGridRow(Block(0, 1), 9, "x...............");
    AddChords(3, 288, "CMPd");
    std::vector<PlayedNote> notes = PlayHarmony();
    EXPECT_THAT(PitchesOf(notes), ElementsAre(60, 72, 60));
    EXPECT_THAT(TicksOf(notes), ElementsAre(0, 288, 576));
}

TEST_F(CustomGridTest, AlternatingSwitchesLayersAtSectionChanges) {
    CurrentStyle.customGrid.variant[0] = kGridVariantAlternating;
    test::SetGridRow(Block(0, 0), 2, "x...............");
    test::SetGridRow(Block(0, 1), 9, "x...............");
    AddChords(5, 384, "CMPd");
    for (std::string_view marker : {"AXXX", "BXXX", "BEXX", "AEXX"})
        Workspace.barSections.AddBarMarker(384, marker);
    // Only the first letter of the marker counts: going from "BXXX" to "BEXX" keeps the second
    // layer. The fifth chord has no bar of its own.
    EXPECT_THAT(PitchesOf(PlayHarmony()), ElementsAre(60, 72, 72, 60, 60));
    // Past the end of the bar list the first layer plays.
    Workspace.barSections.Clear();
    for (std::string_view marker : {"AXXX", "BEXX"})
        Workspace.barSections.AddBarMarker(384, marker);
    // The third chord, the first one after the two bars, still sounds the second layer; the first
    // layer is back from the fourth on.
    EXPECT_THAT(PitchesOf(PlayHarmony()), ElementsAre(60, 72, 72, 60, 60));
    EXPECT_EQ(GridMode, kGridModeHarmonyMain);
}

TEST_F(CustomGridTest, HarmonySubPlaysTheMainRowAssignmentsAMeasureAtATime) {
    CurrentStyle.customGrid.variant[0] = kGridVariantTwoMeasures;
    test::SetGridRow(Block(1, 0), 2, "x...............");
    test::SetGridRow(Block(1, 1), 2, "........x.......");
    // The cells come from part 1 but the row assignments from part 0. The 0 set here has no
    // effect, and the 9 in the main block turns row 2 from the root into the third, 64.
    Block(1, 0).rowAssign[2] = 0;
    Block(0, 0).rowAssign[2] = 9;
    AddChords(2, 384, "CMPd");
    // Both notes fall on the start of their chord and so come from the first layer. The second
    // layer's strike on step 8 would have sounded at 576.
    EXPECT_THAT(PlayHarmony(kSubChannel),
                ElementsAreArray(std::vector<PlayedNote>{{0, 64, 64, 15}, {384, 64, 64, 15}}));
    EXPECT_EQ(GridMode, kGridModeHarmonySub);
}

TEST_F(CustomGridTest, SevenEightWithTripletBeatShowsMessageZeroAndPlaysNineSteps) {
    CurrentStyle.meter = 2;
    CurrentStyle.tripletFeel = 3;
    test::SetGridRow(Block(0, 0), 2, "x........x......");
    AddChord(336, "CMPd");
    std::vector<PlayedNote> notes = PlayHarmony();
    // Steps are 32 ticks long here, so nine of them take 288 of the 336 ticks and the second note
    // comes right after them.
    EXPECT_THAT(TicksOf(notes), ElementsAre(0, 288));
    EXPECT_EQ(notes[0].duration, 23);
    EXPECT_THAT(Codes(), ElementsAre(0));
}

TEST_F(CustomGridTest, HarmonyTypeCustomPlaysTheGridAfterTheLeadIn) {
    test::SetGridRow(Block(0, 0), 2, "x.......x.......");
    AddChord(384, "CMPd");
    MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
    // Type 47 reaches the same grid through the general harmony writer. The 384 is silence in
    // front, which moves the strikes from 0 and 192 to 384 and 576.
    WriteHarmonyPattern(kMainChannel, track, 47, 384);
    EXPECT_THAT(test::SoundingNotes(track),
                ElementsAreArray(std::vector<PlayedNote>{{384, 60, 64, 15}, {576, 60, 64, 15}}));
}

TEST_F(CustomGridTest, AnUnknownVariantWritesNothing) {
    test::SetGridRow(Block(0, 0), 2, "x...............");
    // A value that names no variant silences the part; it does not fall back to the first layer,
    // where step 0 is struck.
    CurrentStyle.customGrid.variant[0] = 3;
    AddChord(384, "CMPd");
    EXPECT_THAT(PlayHarmony(), IsEmpty());
}

TEST_F(CustomGridTest, RowAssignmentsOutsideTheTablePlayNothing) {
    GridBlock& main = Block(0, 0);
    for (int row : {0, 1, 2, 3})
        test::SetGridRow(main, row, "x...............");
    main.rowAssign[0] = -7;
    main.rowAssign[1] = 21;
    // Negating INT_MIN or subtracting from it overflows, so an assignment has to be checked
    // against the table before any arithmetic. Row 2 keeps its own assignment and is the only one
    // heard.
    main.rowAssign[3] = INT_MIN;
    AddChord(384, "CMPd");
    EXPECT_THAT(PitchesOf(PlayHarmony()), ElementsAre(60));
    // Within the table a pitch that leaves 0..127 plays nothing either.
    main.rowAssign[2] = 20;
    // Assignment 20 is still inside the table, as 21 above is the first value past it, so here it
    // is the pitch that is rejected and not the index.
    Workspace.ChordList.front().seventh = 127;
    EXPECT_THAT(PlayHarmony(), IsEmpty());
}

TEST_F(CustomGridTest, PropagationResolvesEachLayerFromItsOwnTiesAndLeavesTheDrums) {
    CustomPatternGrid& grid = CurrentStyle.customGrid;
    for (int part = 0; part < kGridParts; ++part)
        for (int layer = 0; layer < kGridLayers; ++layer)
            NumberCells(Block(part, layer), 10000 * (part + 1) + 100000 * layer);
    test::SetGridTies(Block(3, 1), "...tt...........");
    test::SetGridTies(Block(3, 0), ".........t......");
    test::SetGridTies(Block(2, 0), "tttttttttttttttt");
    // The copies are taken after the ties are drawn, because the memcmp below covers the tie flags
    // too, and before the propagation overwrites the cells.
    GridBlock drums = Block(2, 0);
    GridBlock bassSecond = Block(3, 1);
    GridBlock bassFirst = Block(3, 0);
    PropagateAllGridTies(grid);
    // Steps 3 and 4 both end up with step 2: their row 0 reads 140200 where it held 140300 and
    // 140400. Step 9 is tied only in the first layer and so stays as it was in this one.
    EXPECT_EQ(StepCells(Block(3, 1), 3), StepCells(bassSecond, 2));
    EXPECT_EQ(StepCells(Block(3, 1), 4), StepCells(bassSecond, 2));
    EXPECT_EQ(StepCells(Block(3, 1), 9), StepCells(bassSecond, 9));
    EXPECT_EQ(StepCells(Block(3, 0), 9), StepCells(bassFirst, 8));
    EXPECT_EQ(StepCells(Block(3, 0), 3), StepCells(bassFirst, 3));
    // Every step of this block is tied, yet no byte of it may change.
    EXPECT_EQ(std::memcmp(&drums, &Block(2, 0), sizeof(GridBlock)), 0);
}

// With two measures, a tied step 0 takes the other layer's last step, and the steps tied on from
// it the same layer's last step.
TEST_F(CustomGridTest, TwoMeasurePropagationTiesStepZeroToTheOtherLayer) {
    CustomPatternGrid& grid = CurrentStyle.customGrid;
    grid.variant[0] = kGridVariantTwoMeasures;
    NumberCells(Block(0, 0), 0);
    NumberCells(Block(0, 1), 50000);
    test::SetGridTies(Block(0, 0), "tt..............");
    test::SetGridTies(Block(0, 1), "t...............");
    GridBlock first = Block(0, 0);
    GridBlock second = Block(0, 1);
    PropagateAllGridTies(grid);
    // In row 0, step 0 now reads 51500 from the second layer and step 1 reads 1500 from its own.
    // Step 1 does not pick up what step 0 has just received.
    EXPECT_EQ(StepCells(Block(0, 0), 0), StepCells(second, 15));
    EXPECT_EQ(StepCells(Block(0, 0), 1), StepCells(first, 15));
    EXPECT_EQ(StepCells(Block(0, 1), 0), StepCells(first, 15));
    // Without the variant each layer wraps to its own last step.
    grid.variant[0] = kGridVariantOneMeasure;
    // Propagation works in place, so the first block is put back before the second run. The other
    // layer can stay as it is, since its cells play no part in this check.
    Block(0, 0) = first;
    PropagateAllGridTies(grid);
    EXPECT_EQ(StepCells(Block(0, 0), 0), StepCells(first, 15));
}

} // namespace
} // namespace zep
