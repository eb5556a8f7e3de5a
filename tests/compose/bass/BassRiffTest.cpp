#include "compose/bass/BassGenerator.h"
#include "tests/compose/ChordListFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace zep {
namespace {

using test::PitchesOf;
using test::PlayedNote;
using test::TicksOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Le;

constexpr int kFixedRiffHarmony = 41;

class BassRiffTest : public test::ChordListTest {
protected:
    // The style's riff rhythm: the values, then zeros.
    static void SetStyleRiff(std::initializer_list<int> values) {
        std::fill(std::begin(CurrentStyle.riffRhythm), std::end(CurrentStyle.riffRhythm), 0);
        size_t i = 0;
        for (int value : values)
            CurrentStyle.riffRhythm[i++] = static_cast<int8_t>(value);
        CurrentStyle.harmonyMainPattern = kFixedRiffHarmony;
    }
};

struct RiffShape {
    std::string name;
    int meter;
    int feel;
    int units;
};

TEST_F(BassRiffTest, GeneratedRiffsSpanTwoBarsOfUnits) {
    const std::vector<RiffShape> shapes = {{"4/4", 0, 0, 32},
                                           {"3/4", 1, 0, 24},
                                           {"7/8", 2, 0, 28},
                                           {"4/4 triplet", 0, 3, 24},
                                           {"3/4 triplet", 1, 3, 18}};
    for (const RiffShape& shape : shapes) {
        CurrentStyle.meter = shape.meter;
        CurrentStyle.tripletFeel = shape.feel;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(shape.name + " seed " + std::to_string(seed));
            SeedRandom(seed);
            BassRiff riff;
            GenerateBassRiff(riff);
            ASSERT_EQ(riff.size() % 3, 1u);
            ASSERT_LE(riff.size(), 3u * kMaxRiffTriples + 1);
            EXPECT_EQ(riff.back(), 0);
            int sum = 0;
            for (size_t i = 0; i + 1 < riff.size(); i += 3) {
                int length = riff[i];
                int first = riff[i + 1];
                int second = riff[i + 2];
                EXPECT_GE(length, 1);
                EXPECT_GE(first, -1);
                EXPECT_LE(first, 11);
                EXPECT_TRUE(second == -1 || (first != -1 && second == first - 3)) << first << " " << second;
                sum += length;
            }
            // The riff reaches its span and never passes the end of two 4/4 bars.
            EXPECT_GE(sum, shape.units);
            EXPECT_LE(sum, 32);
            if (shape.units == 32) {
                EXPECT_EQ(sum, 32);
            }
        }
    }
    // The same seed makes the same riff.
    CurrentStyle.meter = 0;
    CurrentStyle.tripletFeel = 0;
    BassRiff first;
    BassRiff again;
    SeedRandom(99);
    GenerateBassRiff(first);
    SeedRandom(99);
    GenerateBassRiff(again);
    EXPECT_EQ(first, again);
}

TEST_F(BassRiffTest, SevenEightWithTripletBeatHasAnEmptyRiffAndSilentChords) {
    CurrentStyle.meter = 2;
    CurrentStyle.tripletFeel = 3;
    BassRiff riff;
    GenerateBassRiff(riff);
    EXPECT_THAT(riff, ElementsAre(0));
    AddChords(4, 336, "CMPd");
    AddChord(336, "GMPd");
    std::vector<PlayedNote> notes = Play(kBassLongRiff);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].tick, 4 * 336);
    EXPECT_EQ(notes[0].pitch, 43);
    // The last chord's note lasts its whole units (10 of 32 ticks) less 2.
    EXPECT_EQ(notes[0].duration, 318);
}

TEST_F(BassRiffTest, ANewRiffIsKeptInTheStyleForTheFixedRiffHarmony) {
    CurrentStyle.harmonyMainPattern = 40;
    AddChords(2, 384, "CMPd");
    SeedRandom(5);
    std::vector<PlayedNote> made = Play(kBassLongRiff);
    SeedRandom(5);
    BassRiff riff;
    GenerateBassRiff(riff);
    for (size_t i = 0; i < riff.size(); ++i)
        EXPECT_EQ(CurrentStyle.riffRhythm[i], static_cast<int8_t>(riff[i])) << i;
    // Replayed from the style, the chords sound the same tones at the same times.
    CurrentStyle.harmonyMainPattern = kFixedRiffHarmony;
    std::vector<PlayedNote> replayed = Play(kBassLongRiff);
    EXPECT_EQ(TicksOf(replayed), TicksOf(made));
    EXPECT_EQ(PitchesOf(replayed), PitchesOf(made));
}

TEST_F(BassRiffTest, AStoredRiffPlaysItsDegreesAsChordTones) {
    // Root alone for 2 units, then the fifth with the second above the root.
    SetStyleRiff({2, 4, -1, 2, 8, 5, 0});
    AddChord(384, "CMPd");
    AddChord(96, "GMPd");
    std::vector<PlayedNote> notes = Play(kBassLongRiff);
    std::vector<int> pitches = PitchesOf(notes);
    std::vector<int> expected;
    for (int k = 0; k < 4; ++k)
        expected.insert(expected.end(), {36, 43, 38});
    expected.push_back(43);
    EXPECT_EQ(pitches, expected);
    EXPECT_THAT(TicksOf(notes), ElementsAre(0, 48, 48, 96, 144, 144, 192, 240, 240, 288, 336, 336, 384));
    for (size_t i = 0; i + 1 < notes.size(); ++i) {
        EXPECT_GE(notes[i].velocity, 74);
        EXPECT_LE(notes[i].velocity, 84);
        EXPECT_TRUE(notes[i].duration == 28 || notes[i].duration == 46);
    }
    EXPECT_EQ(notes.back().duration, 94);
}

// A triple of no length, or of a negative one, ends the riff; a riff that ends at once leaves its
// chords silent.
TEST_F(BassRiffTest, ALengthOfZeroOrLessEndsTheRiff) {
    AddChords(3, 384, "CMPd");
    AddChord(384, "GMPd");
    for (int length : {0, -3, -128}) {
        SCOPED_TRACE(length);
        SetStyleRiff({length, 4, -1, 2, 8, -1, 0});
        std::vector<PlayedNote> notes = Play(kBassLongRiff);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].tick, 3 * 384);
    }
    SetStyleRiff({4, 4, -1, -1, 8, -1, 0});
    std::vector<PlayedNote> notes = Play(kBassLongRiff);
    notes.pop_back();
    EXPECT_EQ(notes.size(), 3u * 4u);
    EXPECT_THAT(PitchesOf(notes), Each(36));
}

TEST_F(BassRiffTest, ARiffFillingTheStyleBytesWrapsAtTheirEnd) {
    std::fill(std::begin(CurrentStyle.riffRhythm), std::end(CurrentStyle.riffRhythm), 0);
    for (int i = 0; i < 32; ++i) {
        CurrentStyle.riffRhythm[3 * i] = 1;
        CurrentStyle.riffRhythm[3 * i + 1] = static_cast<int8_t>(i == 0 ? 8 : 4);
        CurrentStyle.riffRhythm[3 * i + 2] = -1;
    }
    CurrentStyle.harmonyMainPattern = kFixedRiffHarmony;
    AddChords(3, 384, "CMPd");
    AddChord(384, "CMPd");
    std::vector<PlayedNote> notes = Play(kBassLongRiff);
    ASSERT_EQ(notes.size(), 3u * 16u + 1u);
    // The fifth opens the riff: at the first unit and again after 32 units.
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(notes[i].pitch, i % 32 == 0 ? 43 : 36) << i;
}

TEST_F(BassRiffTest, ShortWindowsRestartTheRiff) {
    SetStyleRiff({2, 4, -1, 2, 8, -1, 0});
    AddChords(3, 96, "CMPd");
    AddChord(384, "CMPd");
    std::vector<PlayedNote> notes = Play(kBassLongRiff);
    notes.pop_back();
    EXPECT_THAT(PitchesOf(notes), ElementsAre(36, 43, 36, 43, 36, 43));
}

// Where the scale weighs every tone weak, a tone climbs one octave and no further.
TEST_F(BassRiffTest, AWeakToneClimbsAtMostAnOctave) {
    CurrentStyle.scaleCode = 11;
    CurrentStyle.SetOwnScale("xxxx000000000000");
    SetStyleRiff({4, 4, 6, 0});
    AddChord(384, "CMPd");
    AddChord(384, "CMPd");
    std::vector<PlayedNote> notes = Play(kBassLongRiff);
    notes.pop_back();
    // Root and third, each an octave above where a strong scale would put them (36 and 40).
    EXPECT_THAT(PitchesOf(notes), ElementsAre(48, 52, 48, 52, 48, 52, 48, 52));
}

TEST_F(BassRiffTest, ALastChordShorterThanAUnitShowsMessageZero) {
    SetStyleRiff({2, 4, -1, 0});
    AddChord(384, "CMPd");
    AddChord(20, "CMPd");
    std::vector<PlayedNote> notes = Play(kBassLongRiff);
    EXPECT_THAT(TicksOf(notes), Each(Le(int64_t{383})));
    EXPECT_THAT(Codes(), ElementsAre(0));
}

} // namespace
} // namespace zep
