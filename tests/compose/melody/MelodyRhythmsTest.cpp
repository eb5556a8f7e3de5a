/*
 * Checks how the melody's note lengths are chosen and that they fill a chord to the tick. Each
 * test sets the style and the length mode, seeds the random generator and then asks for lengths,
 * one at a time or through ChordRhythm, which plays the part of the generator's loop. Where a test
 * needs a certain random branch, SeedWhere looks for a seed that leads there and SeedRandom starts
 * from it again. The rhythm state is carried from one call to the next, so triplet groups and
 * anticipations depend on the order of the calls.
 */
#include "compose/melody/MelodyRhythms.h"
#include "compose/melody/RhythmPatterns.h"
#include "music/common/Chance.h"
#include "tests/compose/MelodyFixture.h"

#include <numeric>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::SeedWhere;

class MelodyRhythmsTest : public test::MelodyFixture {
protected:
    // The lengths of one chord as the generator asks for them, cycle by cycle.
    std::vector<int32_t> ChordRhythm(int chordLength, int cycle) {
        std::vector<int32_t> lengths;
        int position = 0;
        int inCycle = 0;
        while (position < chordLength) {
            // The position starts again at 0 in each cycle while the chord goes on: a chord of 768
            // with a cycle of 384 is asked for as two bars that both begin at 0.
            if (inCycle >= cycle)
                inCycle = 0;
            int32_t length = NextNoteLength(state.rhythm, kPartMelody, inCycle, cycle, chordLength, 4);
            // A length of 0 would leave the position where it is and the loop would not end.
            // Stopping here gives a sum that is too short, which the callers' checks report.
            if (length <= 0)
                break;
            lengths.push_back(length);
            position += length;
            inCycle += length;
        }
        return lengths;
    }
};

TEST_F(MelodyRhythmsTest, ShortLongOnAChordWithoutAPatternPlaysQuartersCutAtTheChordEnd) {
    CurrentStyle.meter = 1;
    Melody().noteLengthMode = kLengthShortLong;
    SeedRandom(5);
    // Five quarters make 480 of the 500 ticks, so the sixth is cut to 20.
    EXPECT_EQ(ChordRhythm(500, 500), (std::vector<int32_t>{96, 96, 96, 96, 96, 20}));
}

TEST_F(MelodyRhythmsTest, LongDownBeatPlaysQuartersHalvesAndDottedHalvesWithinTheChord) {
    Melody().noteLengthMode = kLengthLongDownBeat;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SeedRandom(seed);
        std::vector<int32_t> lengths = ChordRhythm(384, 384);
        ASSERT_EQ(std::accumulate(lengths.begin(), lengths.end(), 0), 384);
        // The last note is left out because the chord end may cut it. Writing i + 1 on the left
        // also keeps an empty list from wrapping the unsigned size.
        for (size_t i = 0; i + 1 < lengths.size(); ++i)
            ASSERT_TRUE(lengths[i] == 96 || lengths[i] == 192 || lengths[i] == 288) << lengths[i];
    }
}

TEST_F(MelodyRhythmsTest, LongModeFollowsItsTableByPosition) {
    CurrentStyle.meter = 1;
    struct Case {
        int second;
        int32_t expected;
    };
    for (Case c : {Case{6, 96}, Case{8, 96}, Case{5, 48}, Case{9, 48}, Case{1, 48}}) {
        SCOPED_TRACE(c.second);
        // Two draws in a row are fixed: the 1 gives the opening 144, the second decides the note
        // that starts at 144.
        uint32_t seed =
            SeedWhere([&] { return RandomBetween(1, 9) == 1 && RandomBetween(1, 9) == c.second; });
        ASSERT_NE(seed, 0u);
        SeedRandom(seed);
        EXPECT_EQ(LongNoteLength(0, 288, 288), 144);
        EXPECT_EQ(LongNoteLength(144, 288, 288), c.expected);
    }
}

TEST_F(MelodyRhythmsTest, ASomeTripletFeelPlaysTripletGroupsOfThreeNotes) {
    CurrentStyle.tripletFeel = kTripletSome;
    Melody().noteLengthMode = kLengthShort;
    uint32_t seed = SeedWhere([] { return RandomBetween(1, 10) == 10; });
    ASSERT_NE(seed, 0u);
    SeedRandom(seed);
    // Three notes of 64 fill 192 ticks, the time of two quarters. The one draw of 10 starts the
    // group, and the count is back at 0 after its third note.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BasicNoteLength(state.rhythm, kPartMelody, 64 * i, 384, 384, 0), 64);
    EXPECT_EQ(state.rhythm.tripletCount, 0);
}

TEST_F(MelodyRhythmsTest, MixedUnderAllTripletsOnASevenEightPairOfBarsWarnsAndPlaysQuarters) {
    CurrentStyle.tripletFeel = kTripletAll;
    Melody().noteLengthMode = kLengthMixed;
    SeedRandom(3);
    // Seven quarters of 96 fill the 672 ticks. The warning is expected once for the whole chord,
    // not once a note.
    EXPECT_EQ(ChordRhythm(672, 672), std::vector<int32_t>(7, 96));
    ASSERT_EQ(platform.messages.Count(), 1u);
    EXPECT_EQ(platform.messages.Shown()[0].code, 60);
}

TEST_F(MelodyRhythmsTest, ShortLongAnticipationMovesFortyEightTicksToTheNextChordAndBack) {
    Melody().noteLengthMode = kLengthShortLong;
    uint32_t seed = SeedWhere([] { return TwoInThree(); });
    SeedRandom(seed);
    int32_t first = 384;
    AdjustChordLengthMode9(state.rhythm, first, false, kPartMelody);
    EXPECT_EQ(first, 432);
    // The last chord gives back what the first one took: 432 + 720 is the same 1152 as 384 + 768,
    // so the section keeps its length.
    int32_t second = 768;
    AdjustChordLengthMode9(state.rhythm, second, true, kPartMelody);
    EXPECT_EQ(second, 720);
    EXPECT_FALSE(state.rhythm.anticipation);

    // Never on a section's last chord, on two bars, in 3/4 or under all triplets.
    struct Case {
        int meter;
        int feel;
        int32_t length;
        bool last;
    };
    for (Case c :
         {Case{0, 0, 384, true}, Case{0, 0, 768, false}, Case{1, 0, 288, false}, Case{0, 3, 384, false}}) {
        CurrentStyle.meter = c.meter;
        CurrentStyle.tripletFeel = c.feel;
        // With a chance of two in three, twenty seeds would almost surely show an anticipation if
        // one of these cases allowed it.
        for (uint32_t s = 1; s <= 20; ++s) {
            SeedRandom(s);
            int32_t length = c.length;
            AdjustChordLengthMode9(state.rhythm, length, c.last, kPartMelody);
            ASSERT_EQ(length, c.length);
        }
    }
}

TEST_F(MelodyRhythmsTest, EveryModeFillsItsChordExactly) {
    for (int meter : {0, 1, 2}) {
        for (int feel : {kTripletProhibit, kTripletSome, kTripletAll}) {
            for (int mode = 1; mode <= 9; ++mode) {
                CurrentStyle.meter = meter;
                CurrentStyle.tripletFeel = feel;
                Melody().noteLengthMode = mode;
                int bar = TicksPerBarForMeter(meter);
                for (int chord : {bar, 2 * bar, bar / 2}) {
                    SeedRandom(static_cast<uint32_t>(mode * 100 + chord));
                    // Short-long mode takes the whole chord as one cycle. The other modes start
                    // again at each bar, which matters for the chord of two bars.
                    int cycle = mode == kLengthShortLong ? chord : bar;
                    std::vector<int32_t> lengths = ChordRhythm(chord, cycle);
                    ASSERT_EQ(std::accumulate(lengths.begin(), lengths.end(), 0), chord)
                        << "meter " << meter << " feel " << feel << " mode " << mode << " chord " << chord;
                }
            }
        }
    }
}

TEST_F(MelodyRhythmsTest, ClampCutsAtTheCycleThenAtTheChord) {
    struct Case {
        int32_t length;
        int position;
        int cycle;
        int chord;
        int32_t expected;
    };
    // At 288 in a cycle of 384 only 96 of the 192 fit. At 96 in a chord of 192 the chord end
    // leaves 96, and in a chord of 96 nothing is left, so the result is 0.
    for (Case c : {Case{96, 0, 384, 384, 96}, Case{192, 288, 384, 768, 96}, Case{192, 96, 384, 192, 96},
                   Case{96, 96, 384, 96, 0}}) {
        EXPECT_EQ(ClampNoteLength(c.length, c.position, c.cycle, c.chord), c.expected);
    }
}

// Every prepared rhythm, read from its start, adds up to its chord exactly before it reaches an
// entry it did not write.
TEST_F(MelodyRhythmsTest, EveryPatternFillsItsChordLength) {
    struct Pattern {
        const char* name;
        void (*fill)(LengthBuffer&);
        int32_t ticks;
    };
    const Pattern patterns[] = {
        {"48", RhythmFor48, 48},
        {"96", RhythmFor96, 96},
        {"144", RhythmFor144, 144},
        {"192", RhythmFor192, 192},
        {"240", RhythmFor240, 240},
        {"288", RhythmFor288, 288},
        {"336", RhythmFor336, 336},
        {"384", RhythmFor384, 384},
        {"432", RhythmFor432, 432},
        {"720", RhythmFor720, 720},
        {"768", RhythmFor768, 768},
        {"t384", TripletRhythmFor384, 384},
        {"t768", TripletRhythmFor768, 768},
    };
    // Marks the entries a pattern did not write. Those behind the end of the chord may keep it,
    // since reading stops once the sum is reached.
    constexpr int32_t kUntouched = 7;
    for (const Pattern& pattern : patterns) {
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            LengthBuffer buffer;
            buffer.fill(kUntouched);
            SeedRandom(seed);
            pattern.fill(buffer);
            int32_t sum = 0;
            for (size_t i = 0; sum < pattern.ticks; ++i) {
                ASSERT_LT(i, buffer.size());
                ASSERT_NE(buffer[i], kUntouched) << pattern.name << " seed " << seed;
                sum += buffer[i];
            }
            // The loop also ends when the sum goes past the chord, so only this comparison finds a
            // last note that is too long.
            ASSERT_EQ(sum, pattern.ticks) << pattern.name << " seed " << seed;
        }
    }
}

} // namespace
} // namespace zep
