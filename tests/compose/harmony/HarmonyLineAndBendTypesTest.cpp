// Harmony types whose figures depend on more than one chord: the falling line and its anchor, the
// melodious line over sections, the bends that take turns from tune to tune and the swung
// "Cha Cha Cha".

#include "compose/harmony/HarmonyWritersLater.h"
#include "tests/compose/HarmonyFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace zep {
namespace {

using test::CMaj7;
using test::G7;
using test::Notes;
using test::PitchesAt;
using test::TrackRow;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr int kSteelGuitar = 25;

class HarmonyLineAndBendTypesTest : public test::HarmonyFixture {
protected:
    HarmonyLineAndBendTypesTest() { HarmonyBendCounter = 0; }
    ~HarmonyLineAndBendTypesTest() override { HarmonyBendCounter = 0; }

    static std::vector<int> Pitches(const std::vector<TrackRow>& notes) {
        std::vector<int> pitches;
        for (const TrackRow& note : notes)
            pitches.push_back(note.note);
        return pitches;
    }

    static std::vector<TrackRow> NotesIn(const std::vector<TrackRow>& notes, int64_t from, int64_t to) {
        std::vector<TrackRow> inside;
        for (const TrackRow& note : notes)
            if (note.tick >= from && note.tick < to)
                inside.push_back(note);
        return inside;
    }
};

TEST_F(HarmonyLineAndBendTypesTest, DissonantLineFallsFromTheMelodysMiddle) {
    struct Case {
        int highest;
        int lowest;
        std::vector<int> firstChord;
    };
    const Case cases[] = {
        // From 66: each group of four starts where the group before took its second step.
        {72, 60, {65, 64, 62, 60, 62, 60, 59, 57}},
        // Below 37 the line folds up an octave and more.
        {40, 36, {48, 47, 45, 43, 45, 43, 41, 40}},
        // Ranges outside the keyboard start from its ends.
        {INT_MAX, INT_MAX, {125, 124, 122, 120, 122, 120, 119, 117}},
        {INT_MIN, INT_MIN, {47, 45, 43, 41, 43, 41, 40, 38}},
    };
    // The style's own scale: C major whatever the chord.
    CurrentStyle.scaleCode = 11;
    CurrentStyle.SetOwnScale("xxxx909099090909");
    for (const Case& c : cases) {
        CurrentStyle.partParams[kPartMelody].highestNote = c.highest;
        CurrentStyle.partParams[kPartMelody].lowestNote = c.lowest;
        SetChords({CMaj7(384), CMaj7(384), CMaj7(384)});
        std::vector<TrackRow> notes = Notes(Write(49));
        ASSERT_EQ(notes.size(), 24u) << c.highest;
        std::vector<int> pitches = Pitches(notes);
        EXPECT_THAT(std::vector<int>(pitches.begin(), pitches.begin() + 8), ElementsAreArray(c.firstChord))
            << c.highest;
        // Four new anchors later the third chord starts again from the middle.
        EXPECT_THAT(std::vector<int>(pitches.begin() + 16, pitches.end()), ElementsAreArray(c.firstChord))
            << c.highest;
    }
}

TEST_F(HarmonyLineAndBendTypesTest, MelodiousLineStartsAgainAroundSectionChanges) {
    SetChords({CMaj7(384), CMaj7(384), CMaj7(384), CMaj7(384)});
    SetSections("AAAB");
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SeedRandom(seed);
        std::vector<TrackRow> notes = Notes(Write(51));
        // The first bar opens the two-bar "A" figure; the second bar is its silent half.
        std::vector<TrackRow> first = NotesIn(notes, 0, 384);
        ASSERT_EQ(first.size(), 5u);
        EXPECT_THAT(PitchesAt(first, 96), ElementsAre(60));
        EXPECT_THAT(PitchesAt(first, 144), ElementsAre(64));
        EXPECT_THAT(PitchesAt(first, 240), ElementsAre(71));
        EXPECT_THAT(NotesIn(notes, 384, 768), IsEmpty());
        // The bar before "B" starts again with the lead into the new section.
        std::vector<TrackRow> lead = NotesIn(notes, 768, 1152);
        ASSERT_EQ(lead.size(), 4u);
        EXPECT_THAT(PitchesAt(lead, 768 + 48), ElementsAre(64));
        EXPECT_THAT(PitchesAt(lead, 768 + 96), ElementsAre(67));
        EXPECT_THAT(PitchesAt(lead, 768 + 144), ElementsAre(71));
        EXPECT_THAT(PitchesAt(lead, 768 + 240), ElementsAre(67));
        // "B" starts its own one-bar figure.
        std::vector<TrackRow> b = NotesIn(notes, 1152, 1536);
        ASSERT_EQ(b.size(), 5u);
        EXPECT_THAT(PitchesAt(b, 1152), ElementsAre(67));
        EXPECT_THAT(PitchesAt(b, 1152 + 96), ElementsAre(60));
        for (const TrackRow& note : notes)
            EXPECT_EQ(note.duration, 36);
    }
}

TEST_F(HarmonyLineAndBendTypesTest, BendsTakeTurnsFromTuneToTune) {
    SetChords({CMaj7(384)});
    auto write = [] {
        PartTrack track(kTrackStateNotes);
        // A program that bends rather than playing grace notes.
        track.AppendProgramChange(kHarmonyMainChannel, kSteelGuitar);
        WriteHarmonyPattern(kHarmonyMainChannel, track, 52, 0);
        return Notes(track);
    };
    // Even counts: the seventh, the fifth, the bass two octaves up and the third at half the bar.
    std::vector<TrackRow> even = write();
    EXPECT_EQ(HarmonyBendCounter, 1u);
    EXPECT_THAT(PitchesAt(even, 0), ElementsAre(59));
    EXPECT_THAT(PitchesAt(even, 2), ElementsAre(67));
    EXPECT_THAT(PitchesAt(even, 4), ElementsAre(60));
    EXPECT_THAT(PitchesAt(even, 192), ElementsAre(64));
    // The next tune goes on with an odd count: the third glides at once, no high bass.
    std::vector<TrackRow> odd = write();
    EXPECT_EQ(HarmonyBendCounter, 2u);
    EXPECT_THAT(Pitches(odd), ElementsAre(59, 67, 64));
    EXPECT_THAT(PitchesAt(odd, 4), ElementsAre(64));
}

TEST_F(HarmonyLineAndBendTypesTest, ChaChaChaSwingsOntoTheTripletGrid) {
    SetChords({CMaj7(384), G7(384), CMaj7(768)});
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        CurrentStyle.tripletFeel = 0;
        SeedRandom(seed);
        std::vector<TrackRow> straight = Notes(Write(55));
        CurrentStyle.tripletFeel = 3;
        SeedRandom(seed);
        std::vector<TrackRow> swung = Notes(Write(55));
        // The same notes, each in its own beat, on the beat's triplet eighths.
        auto beats = [](const std::vector<TrackRow>& notes) {
            std::vector<std::pair<int64_t, int>> placed;
            for (const TrackRow& note : notes)
                placed.emplace_back(note.tick / 96, note.note);
            std::sort(placed.begin(), placed.end());
            return placed;
        };
        ASSERT_FALSE(swung.empty());
        EXPECT_EQ(beats(swung), beats(straight)) << seed;
        for (const TrackRow& note : swung)
            EXPECT_EQ(note.tick % 32, 0) << seed << " tick " << note.tick;
    }
}

} // namespace
} // namespace zep
