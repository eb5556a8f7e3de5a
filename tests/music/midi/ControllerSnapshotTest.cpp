/*
 * Checks how the controller state in force before a tick is gathered from a song and turned back
 * into events. ScanTo walks an on/off track up to the tick and fills the snapshot, Apply feeds it
 * one event at a time, and EmitEvents writes out what has been set. The scan has to come first: a
 * snapshot that has taken in nothing emits nothing.
 */
#include "music/midi/ControllerSnapshot.h"
#include "music/midi/MetaTypes.h"
#include "support/PlaybackFixture.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

using test::TrackRow;

TEST(ControllerSnapshotTest, ScanCollectsTheStateBeforeTheTickAndEmitsItInOrder) {
    test::TestPlatform platform;
    MidiF0Data song = test::SongFromRows(
        kTrackStateOnOff, 96,
        {test::ControlRow(0, 1, kControlVolume, 100), test::ProgramRow(10, 0, 5), test::BendRow(20, 0, 70, 3),
         test::MetaRow(30, kMetaTempo, 400000), test::ControlRow(40, 1, kControlVolume, 90),
         test::ControlRow(40, 1, kControlPan, 20), test::OnRow(50, 2, 60),
         test::MetaRow(60, kMetaTimeSignature, 3 * 256 + 4), test::OnRow(384, 2, 62),
         test::OffRow(400, 2, 62)});
    ControllerSnapshot snapshot;
    int64_t outputTick = -1;
    // Eight rows lie before tick 384, the note at 50 included; the note at 384 itself is left out.
    // The tick handed back is that of the last row taken, 60.
    EXPECT_EQ(snapshot.ScanTo(song, 384, outputTick), 8);
    EXPECT_EQ(outputTick, 60);

    std::vector<MidiEvent> events;
    EXPECT_EQ(snapshot.EmitEvents(events), 6);
    std::vector<TrackRow> rows;
    for (const MidiEvent& event : events) {
        EXPECT_EQ(event.delta, 0);
        rows.push_back(TrackRow{0, event.type, event.channel, event.note, event.value, 0, event.subType});
    }
    // The volume comes once, as 90, because tick 40 replaced the 100 of tick 0. The order is not
    // that of arrival: the tempo of tick 30 follows the pan of tick 40.
    EXPECT_EQ(rows, (std::vector<TrackRow>{test::ProgramRow(0, 0, 5), test::BendRow(0, 0, 70, 3),
                                           test::ControlRow(0, 1, kControlVolume, 90),
                                           test::ControlRow(0, 1, kControlPan, 20),
                                           test::MetaRow(0, kMetaTempo, 400000),
                                           test::MetaRow(0, kMetaTimeSignature, 3 * 256 + 4)}));
    // The code 3 * 256 + 4 becomes bytes again, with the denominator as a power of two: 4 is
    // written as 2.
    EXPECT_EQ(events.back().dataLength, 4);
    EXPECT_EQ(std::vector<uint8_t>(events.back().data.begin(), events.back().data.begin() + 4),
              (std::vector<uint8_t>{3, 2, 18, 8}));
}

TEST(ControllerSnapshotTest, NothingSetEmitsNothing) {
    test::TestPlatform platform;
    MidiF0Data empty = test::SongFromRows(kTrackStateOnOff, 96, {});
    ControllerSnapshot snapshot;
    int64_t outputTick = -1;
    EXPECT_EQ(snapshot.ScanTo(empty, 100, outputTick), 0);
    EXPECT_EQ(outputTick, 0);
    // Channels outside 0..15 set nothing either.
    snapshot.Apply(test::EventFromRow(test::ControlRow(0, kNoChannel, kControlVolume, 10)));
    std::vector<MidiEvent> events;
    EXPECT_EQ(snapshot.EmitEvents(events), 0);
}

} // namespace
} // namespace zep
