/*
 * Generates drum parts from short bar lists and checks the ticks, pitches and velocities that come
 * out. Play() puts a pattern code and triplet feel in CurrentStyle, fills two copies of the bar
 * list, one passed to WriteDrumPart and one in Workspace, and returns the written rows. The parts
 * draw on the random source, so a test seeds it before playing and either expects the same of each
 * seed tried or looks for a seed that shows the case it needs. RockabillyBreakCounter outlives a
 * call to Play(), so two tunes played in a row share one count. The last test uses no bar list and
 * calls the layer merge and the layer player directly.
 */
#include "compose/drums/GeneratedDrumRhythms.h"
#include "compose/drums/DrumsMain.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace {

using test::TrackRow;
using Entries = std::vector<std::pair<int, std::string>>;

class GeneratedDrumRhythmsTest : public ::testing::Test {
protected:
    GeneratedDrumRhythmsTest() {
        CurrentStyle.partVoice[kDrumChannel] = 2;
        // The counter is global and Play() leaves it alone, so it is zeroed before and after each
        // test; otherwise a break pending from one test would open the next.
        RockabillyBreakCounter = 0;
    }
    ~GeneratedDrumRhythmsTest() override { RockabillyBreakCounter = 0; }

    // The entries are also the tune's bar list; rests dropped.
    std::vector<TrackRow> Play(int code, int triplet, const Entries& entries) {
        CurrentStyle.rhythmPattern = code;
        CurrentStyle.tripletFeel = triplet;
        PartEventList list;
        // A test may play several tunes; without clearing, the bars of the earlier tune would stay
        // in front of the new ones and the two lists would disagree.
        Workspace.barSections.Clear();
        for (const auto& [length, marker] : entries) {
            list.AddBarMarker(length, marker);
            Workspace.barSections.AddBarMarker(length, marker);
        }
        MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
        WriteDrumPart(kDrumChannel, list, track);
        track.DropEmptyNotes();
        return test::TrackRows(track);
    }

    test::TestPlatform platform;
    test::ComposeStateGuard state;
};

TEST_F(GeneratedDrumRhythmsTest, EveryKindWritesValidNotesInsideTheTune) {
    // Bars of 192, 96, 432 and 200 ticks stand among the usual 384, so the writers also meet bars
    // that are shorter, longer and off the beat grid. The lengths add up to 6296.
    const Entries tune{{384, "AXXX"}, {384, "AEXX"}, {192, "BXXX"}, {96, "BEXX"},  {432, "CXXX"},
                       {384, "BXXX"}, {384, "BEXX"}, {200, "FEXX"}, {384, "AXXX"}, {384, "AXXX"},
                       {384, "AXXX"}, {384, "AXXX"}, {384, "AXXX"}, {384, "AXXX"}, {384, "AXXX"},
                       {384, "AXXX"}, {384, "AXXX"}, {384, "AEXX"}};
    int total = 0;
    for (const auto& entry : tune)
        total += entry.first;
    for (int code : {11, 12, 14, 16, 18, 19, 20, 22, 23, 24, 25, 26, 33}) {
        for (int triplet : {0, 3}) {
            for (uint32_t seed : {1u, 7u, 42u, 1234u}) {
                SeedRandom(seed);
                std::vector<TrackRow> rows = Play(code, triplet, tune);
                SCOPED_TRACE(::testing::Message()
                             << "pattern " << code << " triplet " << triplet << " seed " << seed);
                EXPECT_FALSE(rows.empty());
                for (const TrackRow& row : rows) {
                    EXPECT_GE(row.note, 1);
                    EXPECT_LE(row.note, 127);
                    EXPECT_GE(row.value, 1);
                    EXPECT_LE(row.value, 127);
                    EXPECT_GE(row.tick, 0);
                    // A note may ring up to one quarter past the last bar: with 6296 ticks of tune
                    // the limit is 6392.
                    EXPECT_LE(row.tick + row.duration, total + 96);
                }
            }
        }
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(GeneratedDrumRhythmsTest, ProgreNineteenTickFillMovesTheNextEntryUpOneTick) {
    bool seen = false;
    for (uint32_t seed = 1; seed < 400 && !seen; ++seed) {
        SeedRandom(seed);
        std::vector<TrackRow> rows = Play(20, 0, {{384, "AXXX"}, {384, "AEXX"}});
        std::set<int64_t> first;
        for (const TrackRow& row : rows) {
            // Only the last quarter of the first bar counts. Tick 288 is left out because it lies
            // on any grid starting there, and 383 because the next entry may already begin on it.
            if (row.tick > 288 && row.tick < 383)
                first.insert(row.tick);
        }
        bool nineteen = !first.empty();
        // A fill of 19-tick steps can strike at 307, 326, 345 and 364. Its five steps make 95
        // ticks instead of 96, which is why the next entry starts at 383. A 24-tick fill would
        // show 312 and is passed over.
        for (int64_t tick : first)
            nineteen = nineteen && (tick - 288) % 19 == 0 && tick <= 288 + 4 * 19;
        if (!nineteen)
            continue;
        seen = true;
        // The second entry runs on the 24-tick grid from tick 383.
        for (const TrackRow& row : rows) {
            if (row.tick >= 383 && row.tick < 383 + 288) {
                EXPECT_EQ((row.tick - 383) % 24, 0) << "seed " << seed << " tick " << row.tick;
            }
        }
    }
    // Without this the test would pass unnoticed if no seed brought the fill.
    EXPECT_TRUE(seen);
}

TEST_F(GeneratedDrumRhythmsTest, RockabillyTripletBreakRunsOnIntoTheNextTune) {
    // Ticks are counted from the start of the bar, and a set keeps one entry where several drums
    // strike together. It works only for tunes made of 384-tick bars.
    auto ticksOfBar = [](const std::vector<TrackRow>& rows, int bar) {
        std::set<int64_t> ticks;
        for (const TrackRow& row : rows) {
            if (row.tick >= 384 * bar && row.tick < 384 * (bar + 1))
                ticks.insert(row.tick - 384 * bar);
        }
        return ticks;
    };
    const std::set<int64_t> snareBar{0, 192};
    // Triplet eighths of 32 ticks up to 192, then a last stroke at 256.
    const std::set<int64_t> breakBar{0, 32, 64, 96, 128, 160, 192, 256};
    SeedRandom(5);
    Entries section(6, {384, "BXXX"});
    std::vector<TrackRow> rows = Play(23, 3, section);
    EXPECT_EQ(ticksOfBar(rows, 0), snareBar);
    EXPECT_EQ(ticksOfBar(rows, 1), snareBar);
    EXPECT_EQ(ticksOfBar(rows, 2), breakBar);
    EXPECT_NE(ticksOfBar(rows, 3), breakBar);
    EXPECT_EQ(ticksOfBar(rows, 4), snareBar);
    EXPECT_EQ(ticksOfBar(rows, 5), snareBar);
    // The count left here is what makes the single bar of the next tune a break.
    EXPECT_EQ(RockabillyBreakCounter, 4);
    // The next tune opens with the break.
    rows = Play(23, 3, {{384, "BXXX"}});
    EXPECT_EQ(ticksOfBar(rows, 0), breakBar);
    EXPECT_EQ(RockabillyBreakCounter, 12);
}

TEST_F(GeneratedDrumRhythmsTest, Random16BeatDrawsANewBaseOnlyAtASectionChange) {
    auto barOf = [](const std::vector<TrackRow>& rows, int bar) {
        // Some cells pick their instrument as they sound, so the beats are compared.
        std::set<int64_t> ticks;
        for (const TrackRow& row : rows) {
            if (row.tick >= 384 * bar && row.tick < 384 * (bar + 1))
                ticks.insert(row.tick - 384 * bar);
        }
        return ticks;
    };
    int differs = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SeedRandom(seed);
        std::vector<TrackRow> rows = Play(12, 0, {{384, "AXXX"}, {384, "AXXX"}, {384, "BXXX"}});
        EXPECT_EQ(barOf(rows, 0), barOf(rows, 1)) << seed;
        // Two separate draws may give the same base by chance, so one differing seed out of eight
        // is enough, while the two "A" bars must agree for each seed.
        differs += barOf(rows, 0) != barOf(rows, 2);
    }
    EXPECT_GT(differs, 0);
}

TEST_F(GeneratedDrumRhythmsTest, ChaChaChaCarriesTheGapOfAnEmptyStep) {
    DrumLayerGrid work{};
    DrumLayerGrid layer{};
    layer[1][0] = {60, 64};
    MergeDrumLayer(work, layer);
    MergeDrumLayer(work, layer);
    // The second merge finds slot 0 of step 1 taken and puts its note in slot 1, so both copies
    // are kept.
    EXPECT_EQ(work[1][1].note, 60);
    MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
    int delta = PlayDrumLayerGrid(100, 10, DrumLayerGrid{}, track, kDrumChannel);
    // Nothing sounds, so the 100 ticks are added to the 10 already waiting.
    EXPECT_EQ(delta, 110);
    delta = PlayDrumLayerGrid(48, delta, work, track, kDrumChannel);
    std::vector<TrackRow> rows = test::TrackRows(track);
    ASSERT_EQ(rows.size(), 2u);
    // Step 1 lies 24 ticks into the 48, after the gap of 110, so the note falls at 134. The 24
    // ticks from there to the end, 158, are handed back as the new gap.
    EXPECT_EQ(rows[0].tick, 110 + 24);
    EXPECT_EQ(delta, 24);
}

} // namespace
} // namespace zep
