/*
 * Checks how one drum cell, a numbered combination of drum sounds, becomes notes on a track. The
 * kit in CurrentStyle and the global OutputType decide which notes a cell plays, and a few cells
 * draw random values as well. Step writes a single cell and then a marker note, 100, whose tick
 * shows how much time the cell used up. A correct cell of duration 23 and gap 1 puts that marker
 * at 24.
 */
#include "compose/drums/DrumCells.h"
#include "convert/OutputType.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::NoteRow;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;

class DrumCellsTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
    test::ComposeStateGuard state;

    // One step of the cell at duration 23 and gap 1, then a marker note where the next step starts.
    std::vector<TrackRow> Step(int code, int kit, int velocityOffset = 0) {
        CurrentStyle.partVoice[kDrumChannel] = kit;
        MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
        // The time still to pass before the next event; WriteDrumCell updates it, and the marker
        // takes it as its delay.
        int pending = 0;
        WriteDrumCell(pending, 23, 1, 9, track, code, velocityOffset);
        track.AddNote(9, pending, 100, 1, 1);
        return TrackRows(track);
    }
};

TEST_F(DrumCellsTest, KitInstrumentsFollowTheKit) {
    // Both notes of a cell start at tick 0. The kit can change loudness as well as pitch: cell 5
    // is note 36 at 127 in kit 4, but note 35 at 90 in kit 1.
    EXPECT_THAT(Step(5, 4), ElementsAre(NoteRow(0, 9, 36, 127, 23), NoteRow(0, 9, 42, 40, 23),
                                        NoteRow(24, 9, 100, 1, 1)));
    EXPECT_THAT(Step(5, 1),
                ElementsAre(NoteRow(0, 9, 35, 90, 23), NoteRow(0, 9, 42, 40, 23), NoteRow(24, 9, 100, 1, 1)));
    EXPECT_THAT(Step(4, 3),
                ElementsAre(NoteRow(0, 9, 65, 80, 23), NoteRow(0, 9, 69, 40, 23), NoteRow(24, 9, 100, 1, 1)));
    EXPECT_THAT(Step(4, 2),
                ElementsAre(NoteRow(0, 9, 40, 80, 23), NoteRow(0, 9, 42, 40, 23), NoteRow(24, 9, 100, 1, 1)));
    EXPECT_THAT(Step(37, 3),
                ElementsAre(NoteRow(0, 9, 70, 90, 23), NoteRow(0, 9, 66, 90, 23), NoteRow(24, 9, 100, 1, 1)));
    // Cells 47 to 51 keep their fixed 35 and 46 whatever the kit.
    EXPECT_THAT(Step(51, 3),
                ElementsAre(NoteRow(0, 9, 35, 80, 23), NoteRow(0, 9, 46, 40, 23), NoteRow(24, 9, 100, 1, 1)));
    // Only cell 1 takes the velocity offset.
    EXPECT_THAT(Step(1, 2, -12), ElementsAre(NoteRow(0, 9, 42, 28, 23), NoteRow(24, 9, 100, 1, 1)));
    // The offset took cell 1 from 40 to 28, while the snare of cell 3 stays at 80.
    EXPECT_THAT(Step(3, 2, -12), ElementsAre(NoteRow(0, 9, 40, 80, 23), NoteRow(24, 9, 100, 1, 1)));
}

TEST_F(DrumCellsTest, RestAndSplitCellsKeepTheStep) {
    // A rest leaves an empty note that carries the time.
    EXPECT_THAT(Step(6, 2), ElementsAre(NoteRow(0, 9, 0, 0, 1), NoteRow(24, 9, 100, 1, 1)));
    // The duration of 23 is cut into 11 and 12, so no tick is lost to rounding and the marker
    // still falls on 24. Each half has two notes, which with the marker makes five rows.
    std::vector<TrackRow> split = Step(50, 2);
    ASSERT_EQ(split.size(), 5u);
    EXPECT_EQ(split[0], NoteRow(0, 9, 42, 40, 11));
    EXPECT_EQ(split[2], NoteRow(11, 9, 42, 40, 12));
    EXPECT_EQ(split[4], NoteRow(24, 9, 100, 1, 1));
}

TEST_F(DrumCellsTest, GsOnlySoundsOfCells31And32) {
    OutputType = kOutputSmfGm;
    EXPECT_THAT(Step(31, 2), ElementsAre(NoteRow(0, 9, 64, 80, 23), NoteRow(24, 9, 100, 1, 1)));
    EXPECT_THAT(Step(32, 2), ElementsAre(NoteRow(0, 9, 60, 60, 23), NoteRow(24, 9, 100, 1, 1)));
    OutputType = kOutputSmfGs;
    // In GS, cell 32 sometimes plays two notes instead of one, which gives three rows with the
    // marker. The hundred seeds are there to meet that case at least once.
    bool splitSeen = false;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SeedRandom(seed);
        std::vector<TrackRow> timbale = Step(31, 2);
        ASSERT_EQ(timbale.size(), 2u);
        EXPECT_EQ(timbale[0].note, 58);
        EXPECT_TRUE(timbale[0].value >= 65 && timbale[0].value <= 84);
        std::vector<TrackRow> ride = Step(32, 2);
        EXPECT_EQ(ride.back(), NoteRow(24, 9, 100, 1, 1));
        splitSeen = splitSeen || ride.size() == 3u;
    }
    EXPECT_TRUE(splitSeen);
}

TEST_F(DrumCellsTest, UnknownCodesShowMessage2AndLoseTheStep) {
    // These codes lie just outside 1 to 51, or below zero. Nothing is added to pending for them,
    // so the marker falls on tick 0 and whatever follows would sound one step early.
    for (int code : {0, 52, -1}) {
        EXPECT_THAT(Step(code, 2), ElementsAre(NoteRow(0, 9, 100, 1, 1)));
    }
    EXPECT_THAT(platform.messages.Texts(), ::testing::Each(std::string("Drum sound error!")));
    EXPECT_EQ(platform.messages.Count(), 3u);
}

TEST_F(DrumCellsTest, EveryCellWritesMidiValuesWithinItsStep) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SeedRandom(seed);
        for (int type : {kOutputSmfXg, kOutputSmfGs, kOutputSmfGm}) {
            OutputType = type;
            for (int kit : {1, 2, 3, 4}) {
                for (int code = kFirstDrumCell; code <= kLastDrumCell; ++code) {
                    // The offset of -25 tests the lower end of the velocity range: cell 1 goes
                    // from 40 to 15.
                    std::vector<TrackRow> rows = Step(code, kit, -25);
                    SCOPED_TRACE(::testing::Message()
                                 << "cell " << code << " kit " << kit << " type " << type);
                    // This must stop the test on failure, since back() below may not be called on
                    // an empty vector.
                    ASSERT_GE(rows.size(), 2u);
                    EXPECT_LE(rows.size(), 5u);
                    EXPECT_EQ(rows.back(), NoteRow(24, 9, 100, 1, 1));
                    // The last row is the marker, which is left out here because it belongs to the
                    // next step.
                    for (size_t i = 0; i + 1 < rows.size(); ++i) {
                        EXPECT_TRUE(rows[i].note >= 0 && rows[i].note <= 127);
                        EXPECT_TRUE(rows[i].value >= 0 && rows[i].value <= 127);
                        EXPECT_LT(rows[i].tick, 24);
                    }
                }
            }
        }
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

} // namespace
} // namespace zep
