/*
 * Checks the root-letter functions against lookup strings and the global Workspace through its
 * chord list, section order and Reset. The workspace tests change that shared object in place, and
 * the last test reads the meter from CurrentStyle instead.
 */
#include "compose/shared/ComposeWorkspace.h"

#include "compose/shared/RootLetters.h"
#include "tests/compose/ComposeTestSupport.h"

namespace zep {
namespace {

using test::ComposeTest;

class ComposeWorkspaceTest : public ComposeTest {};

TEST(RootLettersTest, FollowTheTableAndLeaveOtherLettersAlone) {
    // A letter's index here is its pitch class; a small letter is the semitone below its capital,
    // so d is 1 and D is 2. The strings below are this one rotated by 1, -1, 7 and 5 places.
    const std::string_view letters = "CdDeEFgGaAbB";
    const std::string_view up = "dDeEFgGaAbBC";
    const std::string_view down = "BCdDeEFgGaAb";
    const std::string_view fifth = "GaAbBCdDeEFg";
    const std::string_view fourth = "FgGaAbBCdDeE";
    for (size_t i = 0; i < letters.size(); ++i) {
        char letter = letters[i];
        EXPECT_EQ(RootLetterToPitchClass(letter), static_cast<int>(i)) << letter;
        EXPECT_EQ(RootLetterSemitoneUp(letter), up[i]) << letter;
        EXPECT_EQ(RootLetterSemitoneDown(letter), down[i]) << letter;
        EXPECT_EQ(RootLetterFifthUp(letter), fifth[i]) << letter;
        EXPECT_EQ(RootLetterFourthUp(letter), fourth[i]) << letter;
    }
    EXPECT_EQ(RootLetterSemitoneUp('N'), 'N');
    EXPECT_EQ(RootLetterFifthUp('x'), 'x');
    // A letter that is no root comes back as its own character code, so the result is not confined
    // to 0..11.
    EXPECT_EQ(RootLetterToPitchClass('N'), 'N');

    // The interval is the first root minus the second, wrapped into the octave: G - C is 7 - 0 =
    // 7, while C - G is 0 - 7 + 12 = 5.
    EXPECT_EQ(RootLetterInterval('G', 'C'), 7);
    EXPECT_EQ(RootLetterInterval('C', 'G'), 5);
    EXPECT_EQ(RootLetterInterval('b', 'b'), 0);
    // Letters that are no root still give an interval inside the octave.
    EXPECT_GE(RootLetterInterval('C', 'N'), 0);
    EXPECT_LT(RootLetterInterval('C', 'N'), 12);

    EXPECT_TRUE(SameChordCode(ChordCode("CMPS"), ChordCode("CMPS")));
    EXPECT_FALSE(SameChordCode(ChordCode("CMPS"), ChordCode("CMPs")));
}

TEST_F(ComposeWorkspaceTest, ChordListKeepsBassDigitsSumsTicksAndStopsAtFiveHundred) {
    ComposeWorkspace& w = Workspace;
    EXPECT_EQ(w.ChordListTicks(), 0);

    EXPECT_TRUE(w.AddChord(MakeChordRecord(384, ChordCode("GMPs")), 7));
    EXPECT_TRUE(w.AddChord(MakeChordRecord(192, ChordCode("CMPS")), 0));
    EXPECT_EQ(std::string(w.ChordList[0].bassInterval, 2), "07");
    EXPECT_EQ(std::string(w.ChordList[1].bassInterval, 2), "00");
    // The bass lies two octaves under the root, raised by the bass interval of 7.
    EXPECT_EQ(w.ChordList[0].bass, w.ChordList[0].root - 24 + 7);
    EXPECT_EQ(w.ChordListTicks(), 576);

    while (w.ChordCount() < kChordListLimit)
        w.AddChord(MakeChordRecord(96, ChordCode("FMPS")), 0);
    // A refused chord returns false and leaves the count at the limit.
    EXPECT_FALSE(w.AddChord(MakeChordRecord(96, ChordCode("FMPS")), 0));
    EXPECT_EQ(w.ChordCount(), 500);

    w.ClearChordList();
    EXPECT_EQ(w.ChordCount(), 0);
    EXPECT_EQ(w.ChordListTicks(), 0);
}

TEST_F(ComposeWorkspaceTest, ResetEmptiesThePlanAndTheListsAndTheOrderStopsWhenFull) {
    ComposeWorkspace& w = Workspace;
    for (int i = 0; i < kSectionOrderLimit; ++i)
        EXPECT_TRUE(w.AppendSectionOrder(1 + i % 3));
    EXPECT_FALSE(w.AppendSectionOrder(4));
    EXPECT_EQ(w.sectionOrderCount, 1024);

    // A high index shows that Reset reaches past the first section lists.
    w.sectionChords[199].AddNote(96, 60);
    w.melody.AddNote(96, 60);
    w.secondVoice.AddNote(96, 60);
    w.barSections.AddBarMarker(384, "AXXX");
    w.Reset();
    EXPECT_EQ(w.sectionOrderCount, 0);
    EXPECT_TRUE(w.sectionChords[199].Empty());
    EXPECT_TRUE(w.melody.Empty());
    EXPECT_TRUE(w.secondVoice.Empty());
    EXPECT_TRUE(w.barSections.Empty());
}

TEST_F(ComposeWorkspaceTest, BeatsPerBarCountsThreeForEveryMeterButFourFour) {
    // Meters 1 and 2 share the count 3 although their bars differ in LeadInTicks (288 and 336
    // ticks), so a bar length cannot be worked out from the beat count alone.
    const int expected[] = {4, 3, 3};
    for (int meter = 0; meter < 3; ++meter) {
        CurrentStyle.meter = meter;
        EXPECT_EQ(BeatsPerBar(), expected[meter]) << meter;
    }
}

} // namespace
} // namespace zep
