// Harmony types of figures chosen per chord: the ragtime's closing figure, the swelling eighths and
// section tones of "Pops Arpegio", the rockabilly stabs across tunes and the latin clave over long
// chords.

#include "compose/harmony/HarmonyWritersLater.h"
#include "tests/compose/HarmonyFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace zep {
namespace {

using test::CMaj7;
using test::G7;
using test::NoteRow;
using test::Notes;
using test::PitchesAt;
using test::TrackRow;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int kMain = kHarmonyMainChannel;

class HarmonyLaterFiguresTest : public test::HarmonyFixture {
protected:
    // Seeds the random source with the first seed whose draws pass `wanted`; the writer then makes
    // the same draws.
    static void SeedWhere(const std::function<bool()>& wanted) {
        for (uint32_t seed = 1; seed < 1000; ++seed) {
            SeedRandom(seed);
            if (wanted()) {
                SeedRandom(seed);
                return;
            }
        }
        FAIL() << "no seed";
    }

    static std::vector<int64_t> TicksWithVelocity(const std::vector<TrackRow>& notes, int velocity) {
        std::vector<int64_t> ticks;
        for (const TrackRow& row : notes)
            if (row.value == velocity && (ticks.empty() || ticks.back() != row.tick))
                ticks.push_back(row.tick);
        return ticks;
    }
};

TEST_F(HarmonyLaterFiguresTest, RagtimeAloneChordPlaysTheClosingFigureWithinIt) {
    SetChords({CMaj7(768)});
    EXPECT_THAT(Notes(Write(32)),
                ElementsAre(NoteRow(0, kMain, 36, 64, 94), NoteRow(96, kMain, 71, 64, 190),
                            NoteRow(96, kMain, 64, 64, 190), NoteRow(96, kMain, 60, 64, 190),
                            NoteRow(288, kMain, 36, 64, 177), NoteRow(288, kMain, 64, 64, 177),
                            NoteRow(288, kMain, 60, 64, 177), NoteRow(480, kMain, 36, 64, 287)));
    // A shorter closing chord cuts the figure at its end.
    SetChords({CMaj7(96), CMaj7(384)});
    std::vector<TrackRow> notes = Notes(Write(32));
    EXPECT_THAT(PitchesAt(notes, 0), ElementsAre(36));
    for (const TrackRow& note : notes)
        EXPECT_LE(note.tick + note.duration, 96 + 383) << note.tick;
    EXPECT_THAT(PitchesAt(notes, 96 + 288), ElementsAre(36, 64, 60));
}

TEST_F(HarmonyLaterFiguresTest, PopsArpeggioSwellStopsAtTheLoudestVelocity) {
    // "D" bars swell in chords when the track's first draw is 1, "C" bars in single tones when its
    // third is.
    struct Case {
        char letter;
        int draw;
    };
    for (Case c : {Case{'D', 0}, Case{'C', 2}}) {
        SetChords({CMaj7(768), G7(384)});
        SetSections(std::string(1, c.letter));
        SeedWhere([&] {
            int draws[3] = {RandomBetween(0, 1), RandomBetween(0, 1), RandomBetween(0, 1)};
            return draws[c.draw] == 1;
        });
        std::vector<TrackRow> notes = Notes(Write(34));
        std::set<int64_t> eighths;
        for (const TrackRow& note : notes) {
            if (note.tick >= 768)
                continue;
            int64_t eighth = note.tick / 48;
            eighths.insert(eighth);
            EXPECT_EQ(note.tick % 48, 0) << c.letter;
            EXPECT_EQ(note.value, std::min<int64_t>(14 + 10 * eighth, 127)) << c.letter << " " << note.tick;
        }
        // The loud end of the bar is heard.
        EXPECT_GE(*eighths.rbegin(), 12) << c.letter;
    }
}

TEST_F(HarmonyLaterFiguresTest, PopsArpeggioTonesFollowTheSection) {
    struct Case {
        const char* sections;
        std::vector<int> line;
    };
    // A chord of four eighths plays S, U, Q, U: an octave up in "B", without the fifth in "C".
    for (const Case& c : {Case{"", {36, 52, 55, 52}}, Case{"B", {48, 64, 67, 64}}, Case{"C", {36, 52, 52}}}) {
        SetChords({CMaj7(192), G7(192)});
        SetSections(c.sections);
        std::vector<int> line;
        for (const TrackRow& note : Notes(Write(34)))
            if (note.tick < 192)
                line.push_back(note.note);
        EXPECT_EQ(line, c.line) << c.sections;
    }
}

TEST_F(HarmonyLaterFiguresTest, RockabillyStabsCountOnIntoTheNextTune) {
    SetSections("BB");
    SetChords({CMaj7(384), G7(384)});
    // Four stabs over the two "B" bars fill the count.
    std::vector<TrackRow> notes = Notes(Write(33));
    EXPECT_THAT(TicksWithVelocity(notes, 79), ElementsAre(0, 192, 384, 576));
    EXPECT_THAT(PitchesAt(notes, 0), ElementsAre(48, 52, 55));
    // The next tune starts with the full count: its first bar holds the chord, which clears the
    // count, and its second stabs twice.
    EXPECT_THAT(TicksWithVelocity(Notes(Write(33)), 79), ElementsAre(384, 576));
    // Two stabs are left for the tune after that.
    EXPECT_THAT(TicksWithVelocity(Notes(Write(33)), 79), ElementsAre(0, 192));
}

TEST_F(HarmonyLaterFiguresTest, LatinClaveRunsOnAcrossTheBarsOfLongChords) {
    SetChords({CMaj7(768), CMaj7(384)});
    std::vector<int64_t> ticks;
    for (const TrackRow& note : Notes(Write(36)))
        if (ticks.empty() || ticks.back() != note.tick)
            ticks.push_back(note.tick);
    EXPECT_THAT(ticks, ElementsAreArray<int64_t>({0, 96, 240, 336, 432, 576, 672, 768, 864, 1008, 1104}));
}

} // namespace
} // namespace zep
