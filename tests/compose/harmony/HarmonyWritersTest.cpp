#include "compose/harmony/HarmonyWriters.h"
#include "compose/harmony/HarmonyParts.h"
#include "tests/compose/HarmonyFixture.h"

#include <gmock/gmock.h>

namespace zep {
namespace {

using test::CMaj7;
using test::FTriad;
using test::G7;
using test::NoteRow;
using test::Notes;
using test::PitchesAt;
using test::TestChord;
using test::TrackRow;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr int kMain = kHarmonyMainChannel;

class HarmonyWritersTest : public test::HarmonyFixture {};

TEST_F(HarmonyWritersTest, SlowStrokeFillsTheChordAndTakesAHalfBeatRemainder) {
    CurrentStyle.harmonyMainPattern = 1;
    SetChords({CMaj7(384)});
    // The first step takes the third up towards where the voices stand before the tune.
    EXPECT_THAT(Notes(Write(1)),
                ElementsAre(NoteRow(0, kMain, 76, 64, 94), NoteRow(0, kMain, 67, 64, 94),
                            NoteRow(0, kMain, 71, 64, 94), NoteRow(96, kMain, 64, 64, 94),
                            NoteRow(96, kMain, 67, 64, 94), NoteRow(96, kMain, 71, 64, 94),
                            NoteRow(192, kMain, 64, 64, 94), NoteRow(192, kMain, 67, 64, 94),
                            NoteRow(192, kMain, 71, 64, 94), NoteRow(288, kMain, 64, 64, 94),
                            NoteRow(288, kMain, 67, 64, 94), NoteRow(288, kMain, 71, 64, 94)));

    SetChords({CMaj7(432)});
    std::vector<TrackRow> notes = Notes(Write(1));
    ASSERT_EQ(notes.size(), 15u);
    EXPECT_EQ(notes.back(), NoteRow(384, kMain, 71, 64, 47));
    EXPECT_EQ(Boxes(), 0);
}

TEST_F(HarmonyWritersTest, StrokeWithAnOddRemainderShowsBeatErrorOnceAndKeepsTime) {
    CurrentStyle.harmonyMainPattern = 1;
    SetChords({CMaj7(408), G7(408), CMaj7(384)});
    std::vector<TrackRow> notes = Notes(Write(1));
    ASSERT_EQ(Boxes(), 1);
    EXPECT_EQ(platform.messages.Shown()[0].code, 1054);
    // The 24 ticks left over stay silent; the next chords start on their own time.
    EXPECT_THAT(PitchesAt(notes, 408), UnorderedElementsAre(71, 74, 65));
    EXPECT_THAT(PitchesAt(notes, 816), UnorderedElementsAre(76, 67, 71));
    EXPECT_TRUE(PitchesAt(notes, 384).empty());
}

TEST_F(HarmonyWritersTest, ContinuousStrokePlaysEighthsAndTheRootWhenTheBassIsOff) {
    CurrentStyle.harmonyMainPattern = 2;
    SetChords({CMaj7(192)});
    std::vector<TrackRow> notes = Notes(Write(2));
    ASSERT_EQ(notes.size(), 12u);
    EXPECT_THAT(PitchesAt(notes, 48), UnorderedElementsAre(64, 67, 71));
    EXPECT_EQ(notes[0].duration, 47);

    CurrentStyle.partVoice[kPartBass] = kVoiceOff;
    notes = Notes(Write(2));
    for (int64_t tick : {48, 96, 144})
        EXPECT_THAT(PitchesAt(notes, tick), UnorderedElementsAre(64, 67, 60)) << tick;

    CurrentStyle.tripletFeel = 3;
    notes = Notes(Write(2));
    EXPECT_EQ(notes.size(), 18u);
    EXPECT_EQ(notes.back().tick, 160);
}

TEST_F(HarmonyWritersTest, StrokeStepFollowsTheMainPartsType) {
    // A Harmony(Sub) of type 2 plays quarters unless Harmony(Main) is of type 2, and one of type 1
    // plays eighths when it is.
    SetChords({CMaj7(384)});
    CurrentStyle.harmonyMainPattern = 17;
    EXPECT_EQ(Notes(Write(2, kHarmonySubChannel)).size(), 12u);
    CurrentStyle.harmonyMainPattern = 2;
    EXPECT_EQ(Notes(Write(1, kHarmonySubChannel)).size(), 24u);
}

TEST_F(HarmonyWritersTest, StrokeFirstStepLeadsFromThePreviousChord) {
    CurrentStyle.harmonyMainPattern = 1;
    // The first chord's seventh 83 lies 3 above the 80 before it; the second's 86 lies 3 above that.
    // The third chord's seventh 95 lies 9 above: its first step takes it down to 83, later steps do
    // not. Its third 63 lies 12 below the 75 before it: up to 75 on the first step.
    SetChords({{"CMPS", 192, 60, 76, 79, 83, 36},
               {"CMPS", 192, 60, 75, 79, 86, 36},
               {"CMPS", 192, 60, 63, 79, 95, 36}});
    std::vector<TrackRow> notes = Notes(Write(1));
    EXPECT_THAT(PitchesAt(notes, 0), UnorderedElementsAre(76, 79, 83));
    EXPECT_THAT(PitchesAt(notes, 192), UnorderedElementsAre(75, 79, 86));
    EXPECT_THAT(PitchesAt(notes, 384), UnorderedElementsAre(75, 79, 83));
    EXPECT_THAT(PitchesAt(notes, 480), UnorderedElementsAre(63, 79, 95));
}

TEST_F(HarmonyWritersTest, SlowArpeggioLeavesTheSeventhsStepsSilentWithoutSeventh) {
    SetChords({FTriad(768)});
    std::vector<TrackRow> notes = Notes(Write(3));
    std::vector<int64_t> ticks;
    for (const TrackRow& row : notes)
        ticks.push_back(row.tick);
    // Steps 0, 4 and 7 of each eight play the seventh while the bass plays.
    EXPECT_THAT(ticks, ElementsAre(48, 96, 144, 240, 288, 432, 480, 528, 624, 672));
    CurrentStyle.partVoice[kPartBass] = kVoiceOff;
    EXPECT_EQ(PitchesAt(Notes(Write(3)), 0), std::vector<int>{65});
}

TEST_F(HarmonyWritersTest, SporadicArpeggioIsSilentOverWholeBars) {
    SetChords({CMaj7(384), G7(384), CMaj7(384), G7(384)});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        EXPECT_TRUE(Notes(Write(9)).empty()) << seed;
    }
    SetChords({CMaj7(192), G7(192), CMaj7(192), G7(192), CMaj7(192), G7(192)});
    EXPECT_FALSE(Notes(Write(9)).empty());
}

TEST_F(HarmonyWritersTest, RhythmicEndsOnTheLastChordOnly) {
    SetChords({CMaj7(384), G7(768)});
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SeedRandom(seed);
        std::vector<TrackRow> notes = Notes(Write(10));
        ASSERT_GE(notes.size(), 4u);
        // The ending chord a bar into the last chord: B+2, 3 and 7 strummed, then 3+15 softer.
        std::vector<TrackRow> ending(notes.end() - 4, notes.end());
        EXPECT_EQ(ending[0].tick, 768);
        EXPECT_THAT(ending[0], ::testing::Field(&TrackRow::note, 45));
        EXPECT_EQ(ending[1].tick, 772);
        EXPECT_EQ(ending[1].note, 71);
        EXPECT_EQ(ending[2].note, 77);
        EXPECT_EQ(ending[3].note, 86);
        EXPECT_EQ(ending[0].duration, 380);
        EXPECT_EQ(ending[0].value - ending[3].value, 5);
        for (size_t k = 0; k + 4 < notes.size(); ++k)
            EXPECT_LT(notes[k].tick, 384) << seed;
    }
    SetChords({CMaj7(768)});
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SeedRandom(seed);
        for (const TrackRow& row : Notes(Write(10)))
            EXPECT_LT(row.duration, 100) << seed;
    }
}

TEST_F(HarmonyWritersTest, WholeNoteBreaksTheBarAfterHoldingIt) {
    SetChords({CMaj7(384), G7(192)});
    std::vector<TrackRow> notes = Notes(Write(12));
    EXPECT_THAT(notes, ElementsAre(NoteRow(0, kMain, 67, 64, 232), NoteRow(0, kMain, 64, 64, 232),
                                   NoteRow(0, kMain, 72, 64, 232), NoteRow(240, kMain, 64, 64, 47),
                                   NoteRow(288, kMain, 67, 64, 47), NoteRow(336, kMain, 84, 64, 47),
                                   NoteRow(384, kMain, 74, 64, 184), NoteRow(384, kMain, 71, 64, 184),
                                   NoteRow(384, kMain, 79, 64, 184)));
}

TEST_F(HarmonyWritersTest, SparseTechnoKeepsTheFirstThirteenChordsSilent) {
    for (int i = 0; i < 40; ++i)
        AddChord(i % 2 == 0 ? CMaj7(384) : G7(384));
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SeedRandom(seed);
        std::vector<TrackRow> notes = Notes(Write(18));
        ASSERT_FALSE(notes.empty()) << seed;
        EXPECT_GE(notes.front().tick, 13 * 384) << seed;
    }
}

TEST_F(HarmonyWritersTest, TangoAccentsTheChordBeforeANewSection) {
    SetChords({CMaj7(384), CMaj7(384), G7(384)});
    SetSections("AAB");
    std::vector<TrackRow> notes = Notes(Write(21));
    // An ordinary bar: beats 1 to 3, then a soft chord and a late answer with the root.
    EXPECT_THAT(PitchesAt(notes, 0), UnorderedElementsAre(64, 67, 60));
    EXPECT_EQ(notes[0].value, 64);
    EXPECT_EQ(PitchesAt(notes, 288).size(), 3u);
    EXPECT_EQ(PitchesAt(notes, 336).size(), 3u);
    // The bar before "B": beats 2 and 3 only, at the velocity last used.
    EXPECT_TRUE(PitchesAt(notes, 384).empty());
    EXPECT_THAT(PitchesAt(notes, 480), UnorderedElementsAre(64, 67, 60));
    EXPECT_THAT(PitchesAt(notes, 576), UnorderedElementsAre(64, 67, 72));
    EXPECT_TRUE(PitchesAt(notes, 672).empty());
    for (const TrackRow& row : notes) {
        if (row.tick == 480) {
            EXPECT_EQ(row.duration, 84);
        }
    }
}

TEST_F(HarmonyWritersTest, TangoLineFallsAtTheStartOfEverySection) {
    SetChords({CMaj7(384), CMaj7(384), G7(384)});
    SetSections("AAB");
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SeedRandom(seed);
        std::vector<TrackRow> notes = Notes(Write(23));
        // The line opens on the root an octave up; an ordinary chord plays the root alone.
        EXPECT_THAT(PitchesAt(notes, 0), ElementsAre(72)) << seed;
        EXPECT_THAT(PitchesAt(notes, 384), ElementsAre(60)) << seed;
        EXPECT_THAT(PitchesAt(notes, 768), ElementsAre(79)) << seed;
        EXPECT_GE(notes.size(), 1u + 7 + 7) << seed;
    }
}

// Chords of every kind a style can bring, up to the 16-bit lengths of hand-made chord lists.
const std::vector<std::vector<TestChord>> kLongAndOddChordLists = {
    {CMaj7(65535), G7(1), FTriad(30000)},
    {CMaj7(24), FTriad(336), G7(100), CMaj7(1000), FTriad(48), G7(7), CMaj7(20000)},
    {{"CMPS", 384, 120, 124, 127, 0, 108}, {"CMPS", 384, 13, 14, 15, 0, 1}, {"NoCd", 384, 0, 0, 0, 0, 0}},
};

TEST_F(HarmonyWritersTest, EveryTypeStaysInRangeOverLongAndOddChords) {
    for (int meter : {0, 2}) {
        for (int feel : {0, 3}) {
            CurrentStyle.meter = meter;
            CurrentStyle.tripletFeel = feel;
            for (const auto& chords : kLongAndOddChordLists) {
                Workspace.ClearChordList();
                int64_t ticks = 0;
                for (const TestChord& chord : chords) {
                    AddChord(chord);
                    ticks += chord.length;
                }
                SetSections("AABBCX");
                for (int type = 1; type <= 26; ++type) {
                    CurrentStyle.harmonyMainPattern = type;
                    SeedRandom(static_cast<uint32_t>(type));
                    PartTrack track = Write(type);
                    for (const TrackRow& row : Notes(track)) {
                        ASSERT_GE(row.note, 13) << type;
                        ASSERT_LE(row.note, 127) << type;
                        ASSERT_LE(row.value, 127) << type;
                        ASSERT_GE(row.duration, 0) << type;
                        // Only the endings sound past the last chord, by at most a bar and a half.
                        ASSERT_LT(row.tick, ticks + 576) << type;
                    }
                    for (int delta : test::Deltas(track))
                        ASSERT_GE(delta, 0) << type;
                }
            }
        }
    }
}

struct Onset {
    int64_t tick;
    std::vector<int> pitches;
    int duration;
};

struct FigureCase {
    int type;
    std::vector<test::TestChord> chords;
    std::vector<Onset> onsets;
};

TEST_F(HarmonyWritersTest, FixedFiguresLandOnTheirTimes) {
    const FigureCase cases[] = {
        // "TECHNO": a two-bar chord moves on its second bar; others are held.
        {14,
         {CMaj7(768), G7(384)},
         {{0, {67, 71, 64}, 376}, {384, {69, 64}, 184}, {576, {67, 74}, 184}, {768, {74, 71, 79}, 376}}},
        // "Hip hop": a low pair held, two short roots before the next chord; short chords half held.
        {15,
         {CMaj7(384), G7(192), CMaj7(96)},
         {{0, {43, 48}, 136},
          {336, {48}, 23},
          {360, {48}, 23},
          {384, {50, 55}, 96},
          {528, {55}, 23},
          {552, {55}, 23},
          {576, {43, 48}, 48}}},
        // "SIMPLEC": waltz bars of bass and chord; the chord leaves out a missing seventh.
        {16,
         {CMaj7(288), FTriad(576)},
         {{0, {36}, 88},
          {96, {52, 59, 55}, 184},
          {288, {41}, 88},
          {384, {57, 60}, 184},
          {576, {41}, 88},
          {672, {57, 60}, 184}}},
    };
    for (const FigureCase& c : cases) {
        Workspace.ClearChordList();
        for (const test::TestChord& chord : c.chords)
            AddChord(chord);
        std::vector<TrackRow> notes = Notes(Write(c.type));
        size_t next = 0;
        for (const Onset& onset : c.onsets) {
            EXPECT_EQ(PitchesAt(notes, onset.tick), onset.pitches) << c.type << " at " << onset.tick;
            for (size_t k = 0; k < onset.pitches.size() && next < notes.size(); ++k, ++next)
                EXPECT_EQ(notes[next].duration, onset.duration) << c.type << " at " << onset.tick;
        }
        EXPECT_EQ(next, notes.size()) << c.type;
    }
}

TEST_F(HarmonyWritersTest, PopsStepsStayInsideTheirChord) {
    SetChords({CMaj7(384), G7(240), FTriad(336), CMaj7(200), G7(192)});
    for (int feel : {0, 3}) {
        CurrentStyle.tripletFeel = feel;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SeedRandom(seed);
            std::vector<TrackRow> notes = Notes(Write(4));
            int64_t start = 0;
            for (const ChordTones& chord : Workspace.ChordList) {
                int64_t end = start + chord.length;
                EXPECT_FALSE(PitchesAt(notes, start).empty()) << seed;
                for (const TrackRow& row : notes) {
                    if (row.tick >= start && row.tick < end) {
                        EXPECT_LE(row.tick + row.duration, end) << seed;
                    }
                }
                start = end;
            }
        }
    }
}

} // namespace
} // namespace zep
