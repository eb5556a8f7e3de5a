/*
 * Exercises the editing operations of a MidiF1TrackData that holds whole notes: counting, removing
 * notes, copying a range into an event list, inserting such a list, and clearing a range while
 * keeping its controls. Expected rows carry absolute ticks, whereas the events carry deltas, so
 * comparing rows after an edit shows whether the deltas around the changed place were put right.
 * Several tests also send the edited track through ReadsBackTheSame, which builds file data around
 * it and checks that it survives the round trip.
 */
#include "music/midi/MidiF1Data.h"
#include "support/ReadBack.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::ControlRow;
using test::EndRow;
using test::NoteRow;
using test::ProgramRow;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

MidiF1TrackData NotesTrack(const std::vector<TrackRow>& rows) {
    return MidiF1TrackData::FromTrack(test::MakeTrack(kTrackStateNotes, rows));
}

::testing::AssertionResult ReadsBackTheSame(const MidiTrackData& track) {
    // FromTracks takes a list of track pointers, so the single track is wrapped in an array that
    // borrows it for the length of the call.
    const MidiTrackData* tracks[] = {&track};
    return test::ReadsBackTheSame(MidiF1Data::FromTracks(tracks, 96));
}

TEST(TrackEditingTest, Queries) {
    MidiF1TrackData track = NotesTrack({ProgramRow(0, 0, 1), NoteRow(0, 0, 60, 100, 96),
                                        NoteRow(0, 0, 64, 100, 96), NoteRow(0, 0, 67, 100, 96),
                                        ProgramRow(96, 0, 2), NoteRow(192, 0, 60, 100, 96), EndRow(384)});
    // The three notes on tick 0 make the largest group; the note on 192 stands alone.
    EXPECT_EQ(track.MaxNotesPerTick(), 3);
    EXPECT_EQ(track.CountProgramChanges(), 2);
    // The start of the range is included and its end is not: 0 to 192 leaves out the note on 192,
    // and 1 to 193 finds that note alone.
    EXPECT_EQ(track.CountNotesInRange(0, 192), 3);
    EXPECT_EQ(track.CountNotesInRange(1, 193), 1);

    // No End of Track follows here, and the largest group lies on the last tick, so the count must
    // take in a group that no later event closes.
    MidiF1TrackData open =
        NotesTrack({NoteRow(0, 0, 60, 100, 96), NoteRow(96, 0, 62, 100, 96), NoteRow(96, 0, 65, 100, 96)});
    EXPECT_EQ(open.MaxNotesPerTick(), 2);

    // The End of Track keeps tick 384 only if it takes over the delta of the removed note on 192:
    // its own delta grows from 192 to 288.
    EXPECT_EQ(track.RemoveNotes(), 4);
    EXPECT_THAT(TrackRows(track), ElementsAre(ProgramRow(0, 0, 1), ProgramRow(96, 0, 2), EndRow(384)));
}

TEST(TrackEditingTest, CopyAndInsertIntoAnEmptyStretch) {
    MidiF1TrackData track =
        NotesTrack({NoteRow(384, 0, 60, 100, 48), ControlRow(480, 0, 7, 90), NoteRow(480, 0, 62, 100, 48),
                    NoteRow(768, 0, 64, 100, 48), NoteRow(2000, 0, 65, 100, 48), EndRow(2400)});
    std::vector<MidiEvent> list;
    // The note on 768 lies on the excluded end of the range, which leaves the note on 384 and the
    // two events on 480.
    EXPECT_EQ(track.CopyEventsInRange(384, 768, list), 3);
    std::vector<int> deltas;
    for (const MidiEvent& event : list)
        deltas.push_back(event.delta);
    // The first delta is 0 instead of 384, so the list can be placed at another tick; 96 is the
    // distance from 384 to 480.
    EXPECT_THAT(deltas, ElementsAre(0, 96, 0));

    // The span 1536 to 1920 fits between the notes on 768 and 2000, so the later note stays on
    // 2000, now with a delta of 368 counted from 1632.
    EXPECT_EQ(track.InsertEventsAtTick(1536, 1536 + 384, std::move(list)), 1);
    EXPECT_THAT(TrackRows(track),
                ElementsAre(NoteRow(384, 0, 60, 100, 48), ControlRow(480, 0, 7, 90),
                            NoteRow(480, 0, 62, 100, 48), NoteRow(768, 0, 64, 100, 48),
                            NoteRow(1536, 0, 60, 100, 48), ControlRow(1632, 0, 7, 90),
                            NoteRow(1632, 0, 62, 100, 48), NoteRow(2000, 0, 65, 100, 48), EndRow(2400)));
    EXPECT_TRUE(ReadsBackTheSame(track));
}

TEST(TrackEditingTest, InsertingIntoATooShortGapPushesTheRestOn) {
    test::TestPlatform platform;
    MidiF1TrackData track =
        NotesTrack({NoteRow(0, 0, 60, 100, 48), NoteRow(100, 0, 62, 100, 48), EndRow(200)});
    std::vector<MidiEvent> list;
    list.push_back(test::EventFromRow(NoteRow(0, 0, 70, 100, 10)));
    list.push_back(test::EventFromRow(NoteRow(0, 0, 72, 100, 10)));
    // With the first event at tick 50, a delta of 80 puts the second one on 130, behind the
    // track's own note on 100.
    list.back().delta = 80;
    // The span ends at 130 but the next note is due at 100, so that note and the End of Track both
    // move on by 30, to 130 and 230. The insert still returns 1, although it reports an error.
    EXPECT_EQ(track.InsertEventsAtTick(50, 130, std::move(list)), 1);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("General Error"));
    EXPECT_THAT(TrackRows(track),
                ElementsAre(NoteRow(0, 0, 60, 100, 48), NoteRow(50, 0, 70, 100, 10),
                            NoteRow(130, 0, 72, 100, 10), NoteRow(130, 0, 62, 100, 48), EndRow(230)));
}

TEST(TrackEditingTest, InsertingBehindTheLastNoteMovesTheEnd) {
    MidiF1TrackData track = NotesTrack({NoteRow(0, 0, 60, 100, 96), EndRow(96)});
    std::vector<MidiEvent> list;
    list.push_back(test::EventFromRow(NoteRow(0, 0, 62, 100, 200)));
    list.push_back(test::EventFromRow(NoteRow(0, 0, 64, 100, 50)));
    list.back().delta = 50;
    // The new End of Track follows the latest note end, not the note that starts last: 384 + 200
    // gives 584, while 434 + 50 gives just 484.
    EXPECT_EQ(track.InsertEventsAtTick(384, 384, std::move(list)), 1);
    EXPECT_THAT(TrackRows(track), ElementsAre(NoteRow(0, 0, 60, 100, 96), NoteRow(384, 0, 62, 100, 200),
                                              NoteRow(434, 0, 64, 100, 50), EndRow(584)));
    EXPECT_TRUE(ReadsBackTheSame(track));

    // An empty list is refused with 0 and leaves the four events as they are.
    EXPECT_EQ(track.InsertEventsAtTick(0, 0, {}), 0);
    EXPECT_EQ(track.EventCount(), 4);
}

TEST(TrackEditingTest, CopiesStopAtTheListsLength) {
    test::TestPlatform platform;
    std::vector<TrackRow> rows;
    // One control per tick, ten more than a list takes; the remainder keeps the values within 0 to
    // 127.
    for (int k = 0; k < kMaxEventListLength + 10; ++k)
        rows.push_back(ControlRow(k, 0, 7, k % 128));
    rows.push_back(EndRow(5000));
    MidiF1TrackData track = NotesTrack(rows);
    std::vector<MidiEvent> list;
    // The excluded end makes this exactly as many events as the list may hold, so filling it
    // completely is no error; the wider range below is cut to the same count and reported.
    EXPECT_EQ(track.CopyEventsInRange(0, kMaxEventListLength, list), kMaxEventListLength);
    EXPECT_TRUE(platform.messages.Texts().empty());
    EXPECT_EQ(track.CopyEventsInRange(0, 5000, list), kMaxEventListLength);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("General Error"));
}

TEST(TrackEditingTest, ClearRangeKeepControls) {
    struct Case {
        const char* name;
        int64_t from;
        int64_t to;
        std::vector<TrackRow> rows;
        std::vector<TrackRow> kept;
    };
    // Controls and programs inside the span move to the tick of the last event before it: those on
    // 150 and 160 land on 50. Where the span has no event before it, they go to tick 0. Notes in
    // the span vanish, while events behind it keep their ticks, and so does an End of Track that
    // lies inside it.
    const Case cases[] = {
        {"a span inside the track",
         96,
         192,
         {NoteRow(50, 0, 60, 100, 40), NoteRow(100, 0, 62, 100, 40), ControlRow(150, 0, 7, 80),
          ProgramRow(160, 0, 5), NoteRow(200, 0, 64, 100, 40), EndRow(240)},
         {NoteRow(50, 0, 60, 100, 40), ControlRow(50, 0, 7, 80), ProgramRow(50, 0, 5),
          NoteRow(200, 0, 64, 100, 40), EndRow(240)}},
        {"from the first event",
         0,
         100,
         {NoteRow(10, 0, 60, 100, 40), ControlRow(20, 0, 10, 30), NoteRow(150, 0, 64, 100, 40), EndRow(240)},
         {ControlRow(0, 0, 10, 30), NoteRow(150, 0, 64, 100, 40), EndRow(240)}},
        {"to beyond the end keeps the End of Track",
         96,
         1000,
         {NoteRow(0, 0, 60, 100, 40), NoteRow(100, 0, 62, 100, 40), ControlRow(150, 0, 7, 80), EndRow(240)},
         {NoteRow(0, 0, 60, 100, 40), ControlRow(0, 0, 7, 80), EndRow(240)}},
        {"nothing in the span",
         300,
         400,
         {NoteRow(0, 0, 60, 100, 40), EndRow(240)},
         {NoteRow(0, 0, 60, 100, 40), EndRow(240)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiF1TrackData track = NotesTrack(c.rows);
        track.ClearRangeKeepControls(c.from, c.to);
        EXPECT_EQ(TrackRows(track), c.kept);
        EXPECT_TRUE(ReadsBackTheSame(track));
    }
}

TEST(TrackEditingTest, ClearRangeKeepsMoreControlsThanAnOldTableHeld) {
    std::vector<TrackRow> rows{NoteRow(0, 0, 60, 100, 10)};
    // The controls fill ticks 100 to 399, so the span 50 to 450 covers them all and neither of the
    // two notes.
    for (int k = 0; k < 300; ++k)
        rows.push_back(ControlRow(100 + k, 0, 1, k % 128));
    rows.push_back(NoteRow(500, 0, 62, 100, 10));
    rows.push_back(EndRow(600));
    MidiF1TrackData track = NotesTrack(rows);
    track.ClearRangeKeepControls(50, 450);
    EXPECT_EQ(test::RowsOfType(track, kEventControlChange).size(), 300u);
    // The last of the 300 must also have reached tick 0, where the note before the span lies.
    EXPECT_EQ(test::RowsOfType(track, kEventControlChange).back().tick, 0);
    // The event before the End of Track is the second note; with the controls gathered on tick 0,
    // its delta has to cover the full 500 ticks.
    EXPECT_EQ(track.TickOf(track.EventCount() - 2), 500);
}

} // namespace
} // namespace zep
