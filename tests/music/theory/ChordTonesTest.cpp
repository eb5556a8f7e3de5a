/*
 * Checks how a chord record becomes playable notes. The constructor turns the code letters into
 * root, third, fifth, seventh and bass, drawing some octaves from the shared random generator and
 * reading style settings from the current chord context. Other methods snap notes to those tones,
 * search the scale or transpose the chord. Since the generator is shared, tests seed it and replay
 * its draws, and in some the number of draws is itself checked.
 */
#include "music/theory/ChordTones.h"

#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "support/TestPlatform.h"
#include "tests/music/FakeChordContext.h"

#include <gtest/gtest.h>

namespace zep {

namespace {

ChordRecord Chord(const char* code, uint16_t ticks = 384) {
    return MakeChordRecord(ticks, ChordCode(code));
}

// The draw that comes after the given number of draws from the seed.
int DrawAfter(uint32_t seed, int draws) {
    // Reseeds the shared generator and so loses its position; a draw to be compared has to be
    // taken before this is called.
    SeedRandom(seed);
    for (int i = 0; i < draws; ++i)
        RandomRawDraw();
    return RandomRawDraw();
}

// The scope is declared after the context it refers to, so it is destroyed first. FixedBassNote is
// global and is reset so that no later test inherits it.
struct ChordTonesTest : ::testing::Test {
    test::FakeChordContext context;
    ScopedChordContext scope{context};
    void TearDown() override { FixedBassNote = 0; }
};

} // namespace

TEST_F(ChordTonesTest, DominantSeventhOnGFollowsTheSeededOctaveChoices) {
    for (uint32_t seed : {1u, 2u, 3u, 7u, 12345u}) {
        // Replays the two draws in the constructor's order, third then seventh, before seeding
        // again. A draw of 2 from 1 to 3 moves the third up from 71 to 83, or the seventh down
        // from 77 to 65.
        SeedRandom(seed);
        bool thirdUp = RandomBetween(1, 3) == 2;
        bool seventhDown = RandomBetween(1, 3) == 2;
        SeedRandom(seed);
        ChordTones chord(Chord("GMPs", 768));
        EXPECT_EQ(chord.root, 67);
        EXPECT_EQ(chord.bass, 43);
        EXPECT_EQ(chord.third, thirdUp ? 83 : 71) << "seed " << seed;
        EXPECT_EQ(chord.fifth, 74);
        EXPECT_EQ(chord.seventh, seventhDown ? 65 : 77) << "seed " << seed;
        EXPECT_EQ(chord.length, 768);
        EXPECT_EQ(chord.IsDominantSeventh(), 1);
    }
}

TEST_F(ChordTonesTest, OctaveChoicesStayInsideTheirRange) {
    // Without these flags the either-or checks below would also pass if an octave never moved.
    bool sawHighThird = false, sawLowSeventh = false;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SeedRandom(seed);
        ChordTones b(Chord("BMPS"));
        EXPECT_EQ(b.third, 75) << "87 lies above the range and is drawn again";
        EXPECT_TRUE(b.seventh == 82 || b.seventh == 70);
        ChordTones c(Chord("CmPs"));
        EXPECT_TRUE(c.third == 63 || c.third == 75);
        EXPECT_TRUE(c.seventh == 70);
        sawHighThird |= c.third == 75;
        sawLowSeventh |= b.seventh == 70;
    }
    EXPECT_TRUE(sawHighThird);
    EXPECT_TRUE(sawLowSeventh);
}

TEST_F(ChordTonesTest, CustomGridHarmonyKeepsTheThirdCloseWithoutADraw) {
    context.harmonyMainPattern = 47;
    for (uint32_t seed : {2u, 5u, 9u}) {
        int seventhDraw = DrawAfter(seed, 0);
        SeedRandom(seed);
        ChordTones chord(Chord("GMPs"));
        EXPECT_EQ(chord.third, 71);
        EXPECT_EQ(chord.seventh, seventhDraw % 3 + 1 == 2 ? 65 : 77);
        int next = RandomRawDraw();
        EXPECT_EQ(next, DrawAfter(seed, 1)) << "only the seventh draws";
    }
}

TEST_F(ChordTonesTest, NoChordAndUnknownRootsGiveSilenceWithoutDrawing) {
    test::TestPlatform platform;
    struct Case {
        const char* code;
        size_t messages;
    };
    // "N" with tone letters and an unknown root used to redraw forever.
    for (Case c : {Case{"NoCd", 0}, Case{"NMPs", 0}, Case{"N4PS", 0}, Case{"xMPs", 1}}) {
        platform.messages.Clear();
        SeedRandom(77);
        ChordTones chord(Chord(c.code));
        EXPECT_EQ(chord.root, 0) << c.code;
        EXPECT_EQ(chord.bass, 0) << c.code;
        EXPECT_EQ(chord.third, 0) << c.code;
        EXPECT_EQ(chord.fifth, 0) << c.code;
        EXPECT_EQ(chord.seventh, 0) << c.code;
        int next = RandomRawDraw();
        EXPECT_EQ(next, DrawAfter(77, 0)) << c.code;
        ASSERT_EQ(platform.messages.Count(), c.messages) << c.code;
    }
    // Messages are cleared at the start of each round, so what is left belongs to the last case,
    // the unknown root.
    EXPECT_EQ(platform.messages.Shown()[0].code, 34);
}

TEST_F(ChordTonesTest, UnknownToneLettersAreReportedAndLeftOut) {
    test::TestPlatform platform;
    ChordTones chord(Chord("CxXx"));
    EXPECT_EQ(chord.root, 60);
    EXPECT_EQ(chord.third, 0);
    EXPECT_EQ(chord.fifth, 0);
    EXPECT_EQ(chord.seventh, 0);
    auto shown = platform.messages.Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].code, 35);
    EXPECT_EQ(shown[1].code, 36);
    EXPECT_EQ(shown[2].code, 37);
}

TEST_F(ChordTonesTest, FixedBassAndBassInterval) {
    // The interval is read as a decimal number of semitones: 36 + 12 = 48.
    EXPECT_EQ(ChordTones(Chord("CMPS"), "12").bass, 48);
    EXPECT_EQ(ChordTones(Chord("CMPS"), "").bass, 36);
    EXPECT_EQ(ChordTones(Chord("CMPS"), "").bassInterval[0], '\0');

    context.fixBass = 10;
    FixedBassNote = 43;
    // With the fixed bass on, its note replaces the chord's own, even where there is no chord and
    // the bass would be 0. An interval is still added: 43 + 4 = 47.
    for (const char* code : {"CMPS", "AmPs", "bMPd", "NoCd"})
        EXPECT_EQ(ChordTones(Chord(code)).bass, 43) << code;
    EXPECT_EQ(ChordTones(Chord("AmPs"), "04").bass, 47);
    context.fixBass = 1;
    EXPECT_EQ(ChordTones(Chord("AmPs")).bass, 45) << "only 10 is on";
}

TEST_F(ChordTonesTest, AdjustToScaleRaisesTonesOntoScaleTonesBeforeTheInterval) {
    context.adjustToScale = 1;
    // After four skipped characters the digits run from C to B, so C is the one scale tone. The
    // root E climbs from 64 to 72, and the bass from 40 to 48 before its interval of 5 is added.
    context.scale = "xxxx900000000000";
    SeedRandom(4);
    ChordTones chord(Chord("EMPS"), "05");
    EXPECT_EQ(chord.root, 72);
    EXPECT_EQ(chord.bass, 48 + 5);
    EXPECT_TRUE(chord.third == 72 || chord.third == 84);
    EXPECT_EQ(chord.fifth, 72);
    EXPECT_EQ(chord.seventh % 12, 0);
    ASSERT_EQ(context.lookups.size(), 1u);
    EXPECT_EQ(context.lookups[0], "EMPS");

    // No scale tone at all: twelve raises; a missing seventh (0) moves like any tone.
    context.scale = "xxxx000000000000";
    ChordTones none(Chord("CMPd"));
    EXPECT_EQ(none.root, 72);
    EXPECT_EQ(none.fifth, 79);
    EXPECT_EQ(none.seventh, 12);
    context.scale = "xxxx900000000000";
    // 0 is itself a C, so the missing seventh is already on the scale and stays.
    EXPECT_EQ(ChordTones(Chord("GMPd")).seventh, 0);
}

TEST_F(ChordTonesTest, SnappingMovesToTheNearestToneInTheStepDirection) {
    ChordTones c(Chord("CMPd"));
    ChordTones dm(Chord("DmPd"));
    ChordTones db(Chord("dMPd"));
    ChordTones e(Chord("EMPS"));
    struct Case {
        const ChordTones* chord;
        bool triad;
        int note, step, expected;
    };
    // The missing seventh of D minor counts as C; a step of 0 cannot move.
    const Case cases[] = {
        {&c, false, 62, 1, 64},  {&c, false, 62, -1, 60}, {&c, false, 65, 1, 67},  {&c, false, 60, 5, 60},
        {&db, false, 126, 1, 0}, {&e, false, 2, -1, 0},   {&dm, false, 71, 1, 72}, {&dm, true, 71, 1, 74},
        {&dm, true, 66, -2, 62}, {&c, false, 62, 0, 62},  {&dm, true, 61, 0, 61},
    };
    // A note already on a tone stays, as 60 does with step 5. A search that leaves the range 0 to
    // 127 ends at 0, as from 126 upwards over D flat. The step also sets the stride: 66 goes by -2
    // through 64 to 62.
    for (const Case& k : cases) {
        int note = k.note;
        if (k.triad)
            k.chord->SnapToTriadTone(note, k.step);
        else
            k.chord->SnapToChordTone(note, k.step);
        EXPECT_EQ(note, k.expected) << k.note << " step " << k.step;
    }
    int note = 64;
    ChordTones(Chord("NoCd")).SnapToChordTone(note, 1);
    EXPECT_EQ(note, 0);

    EXPECT_EQ(c.HasPitchClass(76), 1);
    EXPECT_EQ(c.HasPitchClass(48), 1);
    EXPECT_EQ(c.HasPitchClass(62), 0);
}

TEST_F(ChordTonesTest, ScaleNotesAreFoundWithinTwelveSteps) {
    context.scale = "xxxx900000000000";
    ChordTones chord(Chord("CMPS"));
    EXPECT_EQ(chord.NextScaleNote(60, 1, 9), 60);
    // The search starts with the note itself and stops at the first weight that reaches the third
    // argument: 61 climbs 11 steps to the C at 72.
    EXPECT_EQ(chord.NextScaleNote(61, 1, 9), 72);
    EXPECT_EQ(chord.NextScaleNote(61, -1, 9), 60);
    EXPECT_EQ(chord.NextScaleNote(61, 0, 9), 61);
    EXPECT_EQ(chord.NextScaleNote(61, 1, 0), 61);
    context.scale = "xxxx000000000000";
    EXPECT_EQ(chord.NextScaleNote(61, 2, 9), 85);
    context.scale = "xxxx012345678999";
    EXPECT_EQ(chord.ScaleWeight(64), 4);
    EXPECT_EQ(chord.ScaleWeight(71), 9);
}

TEST_F(ChordTonesTest, TranspositionMovesTonesAndTheCopyOnly) {
    ChordTones chord(Chord("CMPd"));
    chord.TransposeUp();
    EXPECT_EQ(chord.root, 61);
    EXPECT_EQ(chord.third % 12, 5);
    EXPECT_EQ(chord.fifth, 68);
    // 0 means no seventh here and is not moved.
    EXPECT_EQ(chord.seventh, 0);
    EXPECT_EQ(chord.code, ChordCode("dMPd"));
    EXPECT_EQ(chord.record.code, ChordCode("CMPd"));

    context.lookups.clear();
    chord.NextScaleNote(60, 1, 0);
    chord.ScaleWeight(60);
    // NextScaleNote looks the scale up by the record's code and ScaleWeight by the transposed one,
    // so a transposition changes the lookup of the second alone.
    EXPECT_EQ(context.lookups, (std::vector<std::string>{"CMPd", "dMPd"}));

    ChordTones noFifth(Chord("CMCd"));
    noFifth.TransposeDown();
    EXPECT_EQ(noFifth.fifth, 255);
    EXPECT_EQ(noFifth.code.Root(), 'B');

    const char letters[] = "CdDeEFgGaAbB";
    for (int i = 0; i < 12; ++i) {
        char code[5] = {letters[i], 'M', 'P', 'S', 0};
        ChordTones up(Chord(code));
        up.TransposeUp();
        EXPECT_EQ(up.code.Root(), letters[(i + 1) % 12]);
        // A major seventh lies 11 above the root, and one step up makes it i + 12.
        EXPECT_EQ(up.seventh % 12, (i + 12) % 12);
        up.TransposeDown();
        up.TransposeDown();
        EXPECT_EQ(up.code.Root(), letters[(i + 11) % 12]);
    }
    ChordTones none(Chord("NoCd"));
    none.TransposeUp();
    EXPECT_EQ(none.code, kNoChord);
}

TEST(ChordTonesDefaultContextTest, ReadsTheCurrentStyle) {
    // No scoped context is set here, so the constructor reads the global style, which is saved and
    // put back. EXPECT goes on after a failure, so the restoring lines are still reached.
    StyleData saved = CurrentStyle;
    CurrentStyle.fixBass = 10;
    CurrentStyle.adjustToScale = 0;
    CurrentStyle.harmonyMainPattern = 47;
    FixedBassNote = 43;
    ChordTones chord(MakeChordRecord(384, ChordCode("GMPs")));
    EXPECT_EQ(chord.bass, 43);
    EXPECT_EQ(chord.third, 71);
    FixedBassNote = 0;
    CurrentStyle = saved;
}

} // namespace zep
