// Harmony types 27 to 56: the long riff across chord changes, the step writers over long chords
// and every type over composed tunes.

#include "compose/harmony/HarmonyWritersLater.h"
#include "tests/compose/HarmonyFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

namespace zep {
namespace {

using test::CMaj7;
using test::FTriad;
using test::G7;
using test::Notes;
using test::PitchesAt;
using test::TrackRow;

struct StyleCase {
    const char* name;
    int meter;
    int feel;
    int rhythmPattern;
};

const StyleCase kStyles[] = {
    {"4/4", 0, 0, 1},  {"4/4 16beat", 0, 0, 2},  {"3/4 triplet", 1, 3, 1},
    {"7/8", 2, 0, 13}, {"7/8 triplet", 2, 3, 1},
};

class HarmonyLaterTypesTest : public test::HarmonyFixture {
protected:
    static void SetRiff(std::initializer_list<int> entries) {
        std::memset(CurrentStyle.riffRhythm, 0, sizeof CurrentStyle.riffRhythm);
        int i = 0;
        for (int entry : entries)
            CurrentStyle.riffRhythm[i++] = static_cast<int8_t>(entry);
    }
    static std::vector<int8_t> Riff() {
        return {std::begin(CurrentStyle.riffRhythm), std::end(CurrentStyle.riffRhythm)};
    }
};

TEST_F(HarmonyLaterTypesTest, EveryTypeWritesValidNotesInsideItsChords) {
    for (const StyleCase& style : kStyles) {
        CurrentStyle.meter = style.meter;
        CurrentStyle.tripletFeel = style.feel;
        CurrentStyle.rhythmPattern = style.rhythmPattern;
        // Short, odd and very long chords: the long ones run the fixed figures past their end.
        SetChords({CMaj7(384), G7(96), FTriad(432), CMaj7(3072), G7(768), FTriad(200), CMaj7(384)});
        // Stabs in "B", swells in "C" and "D" (the long chords), a section change, a chord past the
        // last bar.
        SetSections("BABDCF");
        int64_t ticks = 384 + 96 + 432 + 3072 + 768 + 200 + 384;
        for (int type = 27; type <= 56; ++type) {
            if (type == 28 || type == 47 || type == 48)
                continue;
            bool heard = false;
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                SeedRandom(seed);
                CurrentStyle.harmonyMainPattern = type;
                std::vector<TrackRow> notes = Notes(Write(type));
                heard = heard || !notes.empty();
                for (const TrackRow& note : notes) {
                    SCOPED_TRACE(testing::Message() << style.name << " type " << type << " seed " << seed);
                    EXPECT_GE(note.note, 13);
                    EXPECT_LE(note.note, 127);
                    EXPECT_LE(note.value, 127);
                    EXPECT_GT(note.duration, 0);
                    EXPECT_GE(note.tick, 0);
                    EXPECT_LT(note.tick, ticks);
                    EXPECT_LE(note.tick + note.duration, ticks);
                }
            }
            // 7/8 under an all-triplet feel has no riff bar: the generated riffs (and 41 after them) are
            // empty.
            bool emptyRiff = style.meter == 2 && style.feel == 3 && (type == 40 || type == 41 || type == 46);
            EXPECT_EQ(heard, !emptyRiff) << style.name << " type " << type;
        }
    }
}

TEST_F(HarmonyLaterTypesTest, FixedRiffRepeatsAndLongRiffMakesANewOne) {
    SetChords({CMaj7(384), G7(384), FTriad(384), CMaj7(384)});
    std::vector<TrackRow> first = Notes(Write(41));
    std::vector<TrackRow> second = Notes(Write(41));
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].tick, second[i].tick);
        EXPECT_EQ(first[i].note, second[i].note);
    }

    Write(40);
    std::vector<int8_t> riff = Riff();
    ASSERT_GT(riff[0], 0);
    SeedRandom(99);
    Write(40);
    EXPECT_NE(Riff(), riff);
    // The fixed riff plays what the long riff left in the style.
    riff = Riff();
    Write(41);
    EXPECT_EQ(Riff(), riff);
}

TEST_F(HarmonyLaterTypesTest, EmptyZeroAndNegativeRiffsAreSilent) {
    SetChords({CMaj7(384), G7(384), FTriad(384)});
    for (auto riff : {std::vector<int>{}, std::vector<int>{0, 4, 4}, std::vector<int>{-2, 4, 4},
                      std::vector<int>{-128, -128, -128}}) {
        std::memset(CurrentStyle.riffRhythm, 0, sizeof CurrentStyle.riffRhythm);
        std::copy(riff.begin(), riff.end(), CurrentStyle.riffRhythm);
        EXPECT_TRUE(Notes(Write(41)).empty());
    }
    // A negative length later on ends the figure, which starts again.
    SetRiff({4, 4, 4, -3, 6, 6});
    SetChords({CMaj7(384), CMaj7(384), CMaj7(384)});
    std::vector<TrackRow> notes = Notes(Write(41));
    ASSERT_FALSE(notes.empty());
    for (const TrackRow& note : notes)
        EXPECT_EQ(note.note % 12, 0) << note.tick;
}

TEST_F(HarmonyLaterTypesTest, RiffElementOverAChordChangeIsWrittenOnce) {
    // 6 units of root, then 4 units of third that start 2 units before the change at 192.
    SetRiff({6, 4, 4, 4, 6, 6});
    SetChords({CMaj7(192), CMaj7(192), CMaj7(192)});
    std::vector<TrackRow> notes = Notes(Write(41));
    EXPECT_THAT(PitchesAt(notes, 0), testing::ElementsAre(60, 60));
    EXPECT_THAT(PitchesAt(notes, 144), testing::ElementsAre(64, 64));
    EXPECT_TRUE(PitchesAt(notes, 192).empty());
    // The second chord has 6 units left: the figure goes on with its first element there.
    EXPECT_THAT(PitchesAt(notes, 240), testing::ElementsAre(60, 60));
    // The last chord holds the tones of the last element.
    EXPECT_THAT(PitchesAt(notes, 384), testing::ElementsAre(60, 60));
    for (const TrackRow& note : notes)
        if (note.tick == 144) {
            EXPECT_TRUE(note.duration == 94 || note.duration == 76) << note.duration;
        }
}

TEST_F(HarmonyLaterTypesTest, RiffRestartsOnABarOf32Units) {
    SetRiff({8, 4, 4, 8, 6, 6, 8, 8, 8});
    SetChords({CMaj7(576), CMaj7(768), CMaj7(384)});
    std::vector<TrackRow> notes = Notes(Write(41));
    // 24 units of the first chord leave the figure at its fourth element; the 32-unit chord
    // starts it again.
    EXPECT_THAT(PitchesAt(notes, 576), testing::ElementsAre(60, 60));
}

TEST_F(HarmonyLaterTypesTest, MarchOverAChordOf432) {
    SetChords({CMaj7(432)});
    std::vector<TrackRow> notes = Notes(Write(31));
    for (int64_t quarter = 0; quarter < 4; ++quarter) {
        EXPECT_THAT(PitchesAt(notes, quarter * 96), testing::ElementsAre(36));
        EXPECT_THAT(PitchesAt(notes, quarter * 96 + 48), testing::ElementsAre(71, 64, 60));
    }
    std::vector<int> last = PitchesAt(notes, 384);
    ASSERT_THAT(last, testing::ElementsAre(36));
    EXPECT_EQ(notes.back().duration, 46);
}

} // namespace
} // namespace zep
