/*
 * Checks the functions that propose or filter a single pitch of a melody, called directly and not
 * through the section generator. A pitch of 0 is a rest. What they remember between notes, such as
 * a pending resolution or the place in the noise table, lies in state.pitch, so a test sets it by
 * hand or lets it run on through a loop. Results that hang on one draw use a seed found by
 * SeedWhere; looser ones are checked as bounds over many seeds.
 */
#include "compose/melody/MelodyPitches.h"
#include "compose/shared/PartEventList.h"
#include "music/common/Chance.h"
#include "music/theory/ChordRecord.h"
#include "tests/compose/MelodyFixture.h"
#include "tests/music/FakeChordContext.h"

#include <set>

namespace zep {
namespace {

using test::SeedWhere;

constexpr std::string_view kCMajor = "xxxx909099090909";
// Only C weighs 9.
constexpr std::string_view kOnlyC = "xxxx900000000000";
constexpr std::string_view kSilent = "xxxx000000000000";

class MelodyPitchesTest : public test::MelodyFixture {
protected:
    MelodyPitchesTest() : scope_(context_) {}

    // Serves functions that look up the scale through the chord context, such as RandomScaleNote.
    // Tests that pass a ScaleString themselves do not need it.
    void UseScale(std::string_view scale) { context_.scale = std::string(scale); }
    static ChordTones Chord(std::string_view code) {
        return ChordTones(MakeChordRecord(384, ChordCode(code)));
    }

    test::FakeChordContext context_;

private:
    ScopedChordContext scope_;
};

TEST_F(MelodyPitchesTest, IntervalCheckClimbsToTheJumpLimitAndFallsBackToThePreviousNote) {
    Melody().dissonance = 10;
    // Rate 5 is one of the middle rest rates, where a jump this large is given up for the previous
    // note. At rate 8, in a later test, the same climb to 84 stands.
    Melody().restRate = 5;
    SeedRandom(1);
    // v is 10 in every try, which no weight reaches: 61 climbs to 84, a jump of 24.
    EXPECT_EQ(IntervalCheck(61, ScaleString(kCMajor), 24, 1, 60, 0, kPartMelody), 60);
}

TEST_F(MelodyPitchesTest, IntervalCheckLetsAStrongNewNotePassHalfTheTimeAndNeverARepeat) {
    // With v at 10 even a weight of 9 fails, so 62 passes only on the half chance: about 200 of
    // the 400 seeds, with 50 either way allowed.
    Melody().dissonance = 10;
    int passed = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SeedRandom(seed);
        if (IntervalCheck(62, ScaleString(kCMajor), 48, 2, 64, 0, kPartMelody) == 62)
            ++passed;
        SeedRandom(seed);
        ASSERT_NE(IntervalCheck(64, ScaleString(kCMajor), 48, 2, 64, 48, kPartMelody), 64);
    }
    EXPECT_GT(passed, 150);
    EXPECT_LT(passed, 250);
}

TEST_F(MelodyPitchesTest, IntervalCheckCases) {
    struct Case {
        const char* name;
        int pitch;
        int previous;
        int length;
        int position;
        int restRate;
        int expected;
    };
    Melody().dissonance = 0;
    const Case cases[] = {
        {"a rest stays a rest", 0, 60, 48, 0, 5, 0},
        // Repeating on a quarter off the bar's start gives a rest once C (weight 9) passes v.
        {"repeated quarter", 60, 60, 96, 96, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Melody().restRate = c.restRate;
        // v is drawn from 4 to 10 here, so the seed must give 9 or less. With a 10 the weight of C
        // would not pass.
        uint32_t seed = SeedWhere([] { return RandomBetween(4, 10) <= 9; });
        SeedRandom(seed);
        EXPECT_EQ(
            IntervalCheck(c.pitch, ScaleString(kCMajor), c.length, 2, c.previous, c.position, kPartMelody),
            c.expected);
    }
}

TEST_F(MelodyPitchesTest, IntervalCheckKeepsALargeJumpOutsideTheMiddleRestRates) {
    Melody().dissonance = 10;
    Melody().restRate = 8;
    SeedRandom(4);
    // Nothing passes in a silent scale; the climb from 61 goes past the limit and stays there.
    EXPECT_EQ(IntervalCheck(61, ScaleString(kSilent), 24, 1, 60, 0, kPartMelody), 84);
}

TEST_F(MelodyPitchesTest, SnapToChordTonesByTension) {
    ChordTones chord = Chord("CMPs");
    Melody().tension = 0;
    EXPECT_EQ(SnapToChordTones(64, 0, chord, 62, 48, kPartMelody), 64);
    // Tension 2 on the bar's first note: the ninth when it lies near the previous note.
    Melody().tension = 2;
    EXPECT_EQ(SnapToChordTones(64, 0, chord, 63, 48, kPartMelody), 62);
    // A rest stays a rest whatever the tension.
    EXPECT_EQ(SnapToChordTones(0, 0, chord, 1, 48, kPartMelody), 0);
    // Tension 1 after a blue third: a semitone below it on the half chance.
    Melody().tension = 1;
    uint32_t seed = SeedWhere([] { return OneIn(2); });
    SeedRandom(seed);
    EXPECT_EQ(SnapToChordTones(64, 48, chord, 63, 48, kPartMelody), 62);
}

TEST_F(MelodyPitchesTest, RandomScaleNoteOfAChordWithOnlyCStrongReturnsItsLastDraw) {
    UseScale(kOnlyC);
    SeedRandom(21);
    for (int i = 0; i < 1000; ++i)
        RandomBetween(1, 12);
    // After 1000 draws without a hit the function keeps the next one as it is, so the test
    // discards as many first. A change to that limit shows up here as a different pitch.
    int expected = 71 + RandomBetween(1, 12);
    SeedRandom(21);
    EXPECT_EQ(RandomScaleNote(ChordCode("CMPS")), expected);

    // The single 9 stands at offset 4 of the weights. Only a draw of 4 meets it, and 71 + 4 = 75
    // whatever the seed.
    UseScale("xxxx000090000000");
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        ASSERT_EQ(RandomScaleNote(ChordCode("CMPS")), 75);
    }
}

TEST_F(MelodyPitchesTest, NoiseLadderCountsStrongTonesFromTheMiddleOfTheRange) {
    ScaleString scale(kCMajor);
    struct Case {
        int rung;
        int expected;
    };
    // Range 50..80, middle 65 (F): F, G, A, B, C up; E, D, C down.
    for (Case c :
         {Case{0, 65}, Case{1, 67}, Case{4, 72}, Case{-1, 64}, Case{-3, 60}, Case{-20, 50}, Case{10, 79}}) {
        SCOPED_TRACE(c.rung);
        // Above 65 the eighth strong tone, G at 79, is the last one up to 80, so rung 10 stays
        // there. Downward the ninth is D at 50, where rung -20 stays.
        EXPECT_EQ(NoiseLadderPitch(scale, c.rung, 50, 80), c.expected);
    }
    // Past the top of a narrow range the last rung repeats; without strong tones the middle stands.
    EXPECT_EQ(NoiseLadderPitch(scale, 5, 60, 64), 64);
    EXPECT_EQ(NoiseLadderPitch(ScaleString(kSilent), 3, 50, 80), 65);
}

TEST_F(MelodyPitchesTest, FractalPitchOfNoiseValueZeroIsTheMiddleRung) {
    Melody().algorithm = kAlgorithmFractuation;
    // The index moves on before the read, so the entry to prepare is 10. It is also marked as
    // known, or it would be worked out afresh and the 0 lost.
    state.pitch.noiseIndex = 9;
    state.pitch.noise[10] = 0;
    state.pitch.noiseKnown[10] = true;
    SeedRandom(2);
    EXPECT_EQ(FractalPitch(state.pitch, 70, 4, ScaleString(kCMajor), 96, kPartMelody), 65);
    EXPECT_EQ(state.pitch.noiseIndex, 10);
}

TEST_F(MelodyPitchesTest, TheNoiseTableIsMadeAfterARestAndHoldsLadderRungs) {
    SeedRandom(8);
    MakeNoiseTable(state.pitch);
    std::set<int> values;
    for (int j = 0; j < kNoiseTableSize; ++j) {
        // Entries are worked out when first read and then stored, so this loop also fills the
        // table that the comparison at the end reads directly.
        int32_t value = NoiseAt(state.pitch, j);
        ASSERT_TRUE((value >= -10 && value <= 10) || value == -20) << value;
        values.insert(value);
    }
    EXPECT_EQ(NoiseAt(state.pitch, 0), 0);
    EXPECT_GT(values.size(), 3u);

    // The same phases give the same table.
    PitchState again;
    SeedRandom(8);
    MakeNoiseTable(again);
    for (int j = 0; j < kNoiseTableSize; ++j)
        ASSERT_EQ(NoiseAt(again, j), state.pitch.noise[static_cast<size_t>(j)]);
}

TEST_F(MelodyPitchesTest, DirectionalStepFromTheRootOfADominantSeventhProposesTheMinorSeventh) {
    ChordTones chord = Chord("CMPs");
    uint32_t seed = SeedWhere([] { return OneIn(2); });
    SeedRandom(seed);
    // The highest note is passed before the lowest, the reverse of NoiseLadderPitch. The minor
    // seventh over the root is 60 + 10 = 70.
    EXPECT_EQ(DirectionalStep(60, 64, 80, 50, chord), 70);
}

TEST_F(MelodyPitchesTest, DirectionalStepsStayInTheRange) {
    ChordTones chord = Chord("GMPs");
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        int a = RandomBetween(50, 80);
        int b = RandomBetween(0, 1) == 0 ? 0 : RandomBetween(50, 80);
        int e = DirectionalStep(a, b, 80, 50, chord);
        // A proposal may leave the range of 50 to 80: by one semitone at the bottom here, and by
        // up to an octave on either side for the simple step.
        ASSERT_TRUE(e >= 49 && e <= 80) << e;
        int simple = SimpleDirectionalStep(state.pitch, a, 80, 50);
        ASSERT_TRUE(simple >= 50 - 12 && simple <= 80 + 12) << simple;
    }
}

TEST_F(MelodyPitchesTest, DirectionalPitchEndsOnAStrongToneOrAfterItsBound) {
    ChordTones chord = Chord("CMPS");
    SeedRandom(3);
    int pitch = DirectionalPitch(state.pitch, 64, 62, ScaleString(kCMajor), 0, kPartMelody, 0, chord);
    EXPECT_EQ(ScaleString(kCMajor).Weight(pitch), 9);
    // A scale without a strong tone ends after its 10,000 draws.
    DirectionalPitch(state.pitch, 64, 62, ScaleString(kSilent), 0, kPartMelody, 1, chord);
}

TEST_F(MelodyPitchesTest, ScaleStepsAreBoundedAndStartAboveTheLowestOctave) {
    EXPECT_EQ(ScaleStepFrom(ScaleString(kCMajor), 11, 1), 0);
    EXPECT_EQ(ScaleStepFrom(ScaleString(kCMajor), 64, -1), 62);
    // No strong tone: 101 steps, bouncing inside the range, and an answer.
    int pitch = ScaleStepFrom(ScaleString(kSilent), 64, 1);
    EXPECT_TRUE(pitch >= 50 && pitch <= 80) << pitch;
}

TEST_F(MelodyPitchesTest, JumpFilterResolvesALeapDownward) {
    ChordTones chord = Chord("CMPS");
    state.pitch.pendingResolution = true;
    SeedRandom(1);
    // Below 67 comes 66, an F sharp of weight 0, so the step down ends on F, 65. The call uses up
    // the pending resolution, which is why the flag is false afterwards.
    EXPECT_EQ(JumpFilterPitch(state.pitch, 67, ScaleString(kCMajor), 48, 96, chord, 2, 65, 384), 65);
    EXPECT_FALSE(state.pitch.pendingResolution);
    EXPECT_FALSE(state.pitch.offScale);
}

TEST_F(MelodyPitchesTest, JumpFilterAndMelodyTableStayNearTheRange) {
    ChordTones chord = Chord("FMPS");
    int32_t previous = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        int position = 48 * RandomBetween(0, 7);
        int pitch =
            JumpFilterPitch(state.pitch, previous, ScaleString(kCMajor), 48, position, chord, 2, 65, 384);
        // The filter may go a fifth beyond 50 to 80 on either side, so 43 to 87. The melody table
        // below is allowed a full octave, 38 to 92.
        ASSERT_TRUE(pitch == 0 || (pitch >= 43 && pitch <= 87)) << pitch;
        // Passed by reference: the table may halve the 96 to 48, so the caller has to go on with
        // the length it gets back.
        int32_t length = 96;
        int table = NextMelodyPitch(state.pitch, previous, chord, position, length, 384);
        ASSERT_TRUE(table == 0 || (table >= 38 && table <= 92)) << table;
        ASSERT_TRUE(length == 96 || length == 48);
        previous = table;
    }
}

TEST_F(MelodyPitchesTest, MelodyTableStartsAfterARestOnATriadToneBelowTheMiddle) {
    ChordTones chord = Chord("CMPS");
    Melody().restRate = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SeedRandom(seed);
        // The state outlives the pass, so the flag left by the seed before is cleared to make each
        // pass a fresh start.
        state.pitch.lastWasChordTone = false;
        int32_t length = 48;
        int pitch = NextMelodyPitch(state.pitch, 0, chord, 0, length, 384);
        ASSERT_NE(chord.HasPitchClass(pitch), 0) << pitch;
        ASSERT_TRUE(pitch > 50 && pitch < 80) << pitch;
        ASSERT_TRUE(state.pitch.tableStartOffset >= 0 && state.pitch.tableStartOffset <= 10);
    }
}

TEST_F(MelodyPitchesTest, LagrangeCurvePassesThroughItsFourPoints) {
    PartEventList chords;
    chords.AddChord(Chord("CMPS"));
    chords.AddChord(Chord("GMPs"));
    LagrangePoints points;
    SeedRandom(12);
    ASSERT_EQ(PrepareLagrangePoints(kPartMelody, chords, points), 4);
    EXPECT_EQ(points.xs[0], 0);
    // The two chords make a section of 768 ticks, and the last point lies at one, two or three
    // times that length.
    EXPECT_TRUE(points.xs[3] == 768 || points.xs[3] == 1536 || points.xs[3] == 2304);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LagrangeValue(points, points.xs[static_cast<size_t>(i)]),
                  static_cast<int>(points.ys[static_cast<size_t>(i)]));

    PartEventList empty;
    EXPECT_EQ(PrepareLagrangePoints(kPartMelody, empty, points), 0);
    // The same points held a curve a moment ago, so a preparation that returns 0 must not leave
    // the old one in force.
    EXPECT_EQ(LagrangeValue(points, 10), 0);
    // A section of no ticks has no four distinct points: no curve, rather than a division by zero.
    PartEventList silent;
    silent.AddChord(ChordTones(MakeChordRecord(0, ChordCode("CMPS"))));
    EXPECT_EQ(PrepareLagrangePoints(kPartMelody, silent, points), 0);
}

} // namespace
} // namespace zep
