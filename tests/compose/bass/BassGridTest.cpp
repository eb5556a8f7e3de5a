/*
 * Drives the custom bass grid and compares the result with exact notes, written as start tick,
 * pitch, velocity and duration. The tests work on the shared CurrentStyle and Workspace: cells and
 * ties go into the grid first, PropagateAllGridTies follows where a run is to be held, and the
 * chords are appended before Play is called. In straight time a 384-tick chord holds 16 steps of
 * 24 ticks, and an untied step sounds for 23 of them.
 */
#include "compose/bass/BassGenerator.h"
#include "compose/chords/ScaleWeights.h"
#include "compose/grid/CustomGridPlayer.h"
#include "style/GridServices.h"
#include "tests/compose/ChordListFixture.h"

#include <gmock/gmock.h>

#include <climits>
#include <string_view>

namespace zep {
namespace {

using test::PitchesOf;
using test::PlayedNote;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class BassGridTest : public test::ChordListTest {
protected:
    // Returns a reference into CurrentStyle, so whatever a test writes through it is in the grid
    // that Play reads.
    static GridBlock& Bass() { return CurrentStyle.customGrid.blocks[GridBlockIndex(kGridModeBass, 0)]; }
};

TEST_F(BassGridTest, RowsPlayTheChordDegreesUnderTheChordsScale) {
    AddChord(384, "CMPs");
    const ChordTones& chord = Workspace.ChordList.front();
    ScaleString scale;
    GetScaleString(chord.code, scale);
    GridRowPitchArray pitches{};
    // These pitches lie 24 above the sounding ones: row 2, the root, is 60 here and comes out of
    // Play as 36.
    BassGridRowPitches(pitches, chord, scale);
    // Default assignments 5..18: the sixth and seventh below, then root to seventh, then the
    // second octave; the weak B flat of C major is taken a semitone down.
    EXPECT_THAT(pitches, ElementsAre(57, 57, 60, 62, 64, 65, 67, 69, 69, 72, 74, 76, 77, 79));
}

TEST_F(BassGridTest, CellsSoundTwoOctavesDownAndTiesHoldThem) {
    test::SetGridRow(Bass(), 2, "x...x...x...x...");
    test::SetGridRow(Bass(), 6, "..x.............");
    test::SetGridTies(Bass(), ".....ttt........");
    PropagateAllGridTies(CurrentStyle.customGrid);
    AddChord(384, "CMPd");
    AddChord(384, "GMPd");
    // Step 4 and its tied steps 5 to 7 make one note at 4 * 24 = 96, lasting 4 * 23 = 92. Row 6 is
    // the fifth: its step 2 falls on tick 48, with 43 over C and 50 over G.
    EXPECT_THAT(Play(kBassCustom), ElementsAreArray(std::vector<PlayedNote>{{0, 36, 64, 23},
                                                                            {48, 43, 64, 23},
                                                                            {96, 36, 64, 92},
                                                                            {192, 36, 64, 23},
                                                                            {288, 36, 64, 23},
                                                                            {384, 43, 64, 23},
                                                                            {432, 50, 64, 23},
                                                                            {480, 43, 64, 92},
                                                                            {576, 43, 64, 23},
                                                                            {672, 43, 64, 23}}));
    // With triplet beat the cycle is 12 steps of 32, each note 31 long.
    CurrentStyle.tripletFeel = 3;
    test::SetGridTies(Bass(), "");
    // Row 6 still has its cell at step 2, which now falls on 2 * 32 = 64; step 4 of this row moves
    // to 128.
    test::SetGridRow(Bass(), 2, "x...x...x...x...");
    std::vector<PlayedNote> notes = Play(kBassCustom);
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes[0], (PlayedNote{0, 36, 64, 31}));
    EXPECT_EQ(notes[1], (PlayedNote{64, 43, 64, 31}));
    EXPECT_EQ(notes[2], (PlayedNote{128, 36, 64, 31}));
}

// A run tied over the chord change starts in the old chord and takes the new chord's pitches.
TEST_F(BassGridTest, ARunOverTheChordChangeAnticipatesTheNextChord) {
    test::SetGridRow(Bass(), 2, "..............x.");
    test::SetGridTies(Bass(), "t..............t");
    PropagateAllGridTies(CurrentStyle.customGrid);
    AddChord(384, "CMPd");
    AddChord(384, "GMPd");
    AddChord(384, "FMPd");
    // The run starts at step 14, tick 14 * 24 = 336, and holds step 15 and step 0 of the next
    // cycle: 3 * 23 = 69 ticks. Nothing precedes the tied step at tick 0, so it sounds as a plain
    // C, and the last chord, with no chord after it, starts no run.
    EXPECT_THAT(Play(kBassCustom), ElementsAreArray(std::vector<PlayedNote>{
                                       {0, 36, 64, 23}, {336, 43, 64, 69}, {720, 41, 64, 69}}));
}

TEST_F(BassGridTest, EveryStepTiedWritesNothingAndEnds) {
    test::SetGridRow(Bass(), 2, "xxxxxxxxxxxxxxxx");
    test::SetGridTies(Bass(), "tttttttttttttttt");
    CurrentStyle.meter = 1;
    AddChords(4, 288, "CMPd");
    // With no untied step in the cycle, nothing bounds a run, so a search for its end has to stop
    // by itself; the test also proves that Play returns.
    EXPECT_THAT(Play(kBassCustom), IsEmpty());
}

// Assignments outside 0..20 name no tone: their rows stay silent and the others play on.
TEST_F(BassGridTest, RowAssignmentsOutsideTheTablePlayNothing) {
    test::SetGridRow(Bass(), 0, "x...............");
    test::SetGridRow(Bass(), 1, "x...............");
    test::SetGridRow(Bass(), 2, "x...............");
    test::SetGridRow(Bass(), 3, "x...............");
    Bass().rowAssign[0] = -1;
    Bass().rowAssign[1] = 21;
    // The values -1 and 21 sit just outside the two ends of the range, while INT_MIN would
    // overflow a check that negated it or subtracted from it. Row 2 keeps its default and gives
    // the single C.
    Bass().rowAssign[3] = INT_MIN;
    AddChord(384, "CMPd");
    EXPECT_THAT(PitchesOf(Play(kBassCustom)), ElementsAre(36));
}

} // namespace
} // namespace zep
