/*
 * Checks how a track is converted between separate note-on and note-off events and notes that
 * carry their own length, and how edits of those notes behave. MakeTrack builds a track from rows,
 * the call under test changes it in place, and TrackRows turns it back into rows, so results are
 * compared by absolute tick. The track's state has to fit the call, since a wrong one gives 0 and
 * a message. Tests that look at messages create a TestPlatform first and read the list it gathers
 * over the whole test.
 */
#include "music/midi/MidiTrackData.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::EndRow;
using test::MakeTrack;
using test::NoteRow;
using test::OffRow;
using test::OnRow;
using test::ProgramRow;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;

// Pairing goes by channel and pitch, first in, first out. The 60 on channel 1 starts at 10 and
// waits for its own note-off at 50, so it lasts 40. The note-on at 30 has velocity 0 and counts as
// a note-off, but 64 starts only at 40, so it ends nothing. It vanishes, as does the stray
// note-off for 61.
TEST(NoteModelTest, OnOffToNotesPairsInOrder) {
    test::TestPlatform platform;
    MidiTrackData track =
        MakeTrack(kTrackStateOnOff, {ProgramRow(0, 0, 1), OnRow(0, 0, 60), OnRow(10, 0, 60), OnRow(10, 1, 60),
                                     OffRow(20, 0, 60), OnRow(30, 0, 64, 0), OnRow(40, 0, 64),
                                     OffRow(50, 1, 60), OffRow(60, 0, 60), OffRow(70, 0, 61), EndRow(100)});
    EXPECT_EQ(track.OnOffToNotes(), 1);
    EXPECT_EQ(track.state, kTrackStateNotes);
    // The first 60 takes the first note-off, the second the next; the 64 never ends and goes.
    EXPECT_THAT(TrackRows(track),
                ElementsAre(ProgramRow(0, 0, 1), NoteRow(0, 0, 60, 100, 20), NoteRow(10, 0, 60, 100, 50),
                            NoteRow(10, 1, 60, 100, 40), EndRow(100)));
    // By default an unended note is dropped silently; the mode that ends it with the track reports
    // it.
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST(NoteModelTest, AFilesReaderEndsUnendedNotesWithTheirTrack) {
    test::TestPlatform platform;
    MidiTrackData track = MakeTrack(kTrackStateOnOff, {OnRow(0, 0, 60), OnRow(40, 0, 64), OffRow(50, 0, 60),
                                                       OnRow(100, 0, 67), EndRow(100)});
    // The 64 gets 100 - 40 = 60 ticks, a length no note-off gave, so a message is expected along
    // with the result 1.
    EXPECT_EQ(track.OnOffToNotes(UnendedNotes::EndWithTrack), 1);
    // The 67 on the track's last tick would have no length and still goes.
    EXPECT_THAT(TrackRows(track),
                ElementsAre(NoteRow(0, 0, 60, 100, 50), NoteRow(40, 0, 64, 100, 60), EndRow(100)));
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("Notes without note-off have been ended with their track."));
}

TEST(NoteModelTest, NotesToOnOffPutsEndsInFront) {
    // The 70 has velocity 0 and the 71 has length 0. A note-on with velocity 0 would read as a
    // note-off, and a note without length cannot sound, so neither reaches the on/off form.
    MidiTrackData track = MakeTrack(
        kTrackStateNotes, {NoteRow(0, 0, 60, 90, 96), NoteRow(0, 0, 64, 90, 96), NoteRow(96, 0, 62, 80, 200),
                           NoteRow(100, 0, 70, 0, 10), NoteRow(110, 0, 71, 80, 0), EndRow(200)});
    // The 62 starts at 96 and lasts 200, so its note-off falls on 296 and the end moves there from
    // 200. At 96 the later of the two ending notes, 64, is ended first. The new note-offs carry
    // velocity 64.
    EXPECT_EQ(track.NotesToOnOff(), 1);
    EXPECT_EQ(track.state, kTrackStateOnOff);
    // Note-offs come before the note-on of their tick; one running past the end moves the end behind it.
    EXPECT_THAT(TrackRows(track), ElementsAre(OnRow(0, 0, 60, 90), OnRow(0, 0, 64, 90), OffRow(96, 0, 64, 64),
                                              OffRow(96, 0, 60, 64), OnRow(96, 0, 62, 80),
                                              OffRow(296, 0, 62, 64), EndRow(296)));
    // The way back restores the three surviving notes with their lengths, but the end stays at
    // 296.
    EXPECT_EQ(track.OnOffToNotes(), 1);
    EXPECT_THAT(TrackRows(track), ElementsAre(NoteRow(0, 0, 60, 90, 96), NoteRow(0, 0, 64, 90, 96),
                                              NoteRow(96, 0, 62, 80, 200), EndRow(296)));
}

TEST(NoteModelTest, ConversionsCheckTheForm) {
    test::TestPlatform platform;
    MidiTrackData track = MidiTrackData::WithState(kTrackStateNew);
    // Each of the five calls refuses this state with 0 and one message. ChangeDivision and
    // MaxPolyphony also return 0 in normal use, so the message count is what shows the refusal.
    EXPECT_EQ(track.OnOffToNotes(), 0);
    EXPECT_EQ(track.NotesToOnOff(), 0);
    EXPECT_EQ(track.ChangeDivision(480, 96, 0), 0);
    EXPECT_EQ(track.MaxPolyphony(), 0);
    EXPECT_EQ(track.LimitPolyphony(2), 0);
    EXPECT_EQ(platform.messages.Count(), 5u);
}

// Each absolute tick is scaled and rounded down, and the deltas are the differences. Five steps of
// 7 from 480 to 96 land on 1.4, 2.8, 4.2, 5.6 and 7, so on 1, 2, 4, 5 and 7. Scaling each delta
// alone would give 1 five times and lose two ticks.
TEST(NoteModelTest, ChangeDivisionFollowsAbsoluteTicks) {
    struct Case {
        int from, to;
        std::vector<int> deltas;
        std::vector<int> expected;
    } cases[] = {
        {480, 96, {100, 100, 100}, {20, 20, 20}},
        {480, 96, {7, 7, 7, 7, 7}, {1, 1, 2, 1, 2}},
        {120, 96, std::vector<int>(100, 7), {}},
        // Products beyond 32 bits.
        {480, 96, {2000000000, 2000000000}, {400000000, 400000000}},
    };
    for (const Case& c : cases) {
        MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
        for (int delta : c.deltas)
            track.AppendNote(0, delta, 60, 100, 480);
        EXPECT_EQ(track.ChangeDivision(c.from, c.to, 0), 0);
        // An empty list means that only the first note's duration is checked for that case.
        if (!c.expected.empty()) {
            EXPECT_EQ(test::Deltas(track), c.expected);
        }
        EXPECT_EQ(track.Event(0).duration, 480 * c.to / c.from);
    }
    // A long run makes rounding errors add up: 100 steps of 7 reach 700, which is 560 at the new
    // division. Rounding 5.6 down at each step would end at 500.
    MidiTrackData drift = MidiTrackData::WithState(kTrackStateNotes);
    for (int i = 0; i < 100; ++i)
        drift.AppendNote(0, 7, 60, 100, 7);
    drift.ChangeDivision(120, 96, 0);
    EXPECT_EQ(drift.TickOf(99), 560);
}

TEST(NoteModelTest, ChangeDivisionOfAShortNote) {
    // A length of 2 scales to 0.4 and rounds down to 0. With drop 0 the note keeps a length of 1,
    // with drop 1 it is removed, and both ways return 1 to report that such a note was met.
    for (int drop : {0, 1}) {
        MidiTrackData track = MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 60, 100, 2), EndRow(480)});
        EXPECT_EQ(track.ChangeDivision(480, 96, drop), 1);
        if (drop == 1)
            EXPECT_THAT(TrackRows(track), ElementsAre(EndRow(96)));
        else
            EXPECT_THAT(TrackRows(track), ElementsAre(NoteRow(0, 0, 60, 100, 1), EndRow(96)));
    }
}

TEST(NoteModelTest, ScaleDurations) {
    MidiTrackData track = MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 60, 100, 1), NoteRow(0, 0, 61, 100, 100),
                                                       NoteRow(0, 0, 62, 100, 2000000000)});
    // The factor is a percentage. Half of length 1 would round to 0, so a length never falls below
    // 1 here.
    track.ScaleDurations(50);
    EXPECT_EQ(track.Event(0).duration, 1);
    EXPECT_EQ(track.Event(1).duration, 50);
    // The third note is 1000000000 long by now, and three times that exceeds a 32-bit int, so it
    // is held at the largest value instead of wrapping to a negative length.
    track.ScaleDurations(300);
    EXPECT_EQ(track.Event(1).duration, 150);
    EXPECT_EQ(track.Event(2).duration, 2147483647);
}

TEST(NoteModelTest, QuantizeMovesToTheNearestGridPoint) {
    MidiTrackData track =
        MakeTrack(kTrackStateNotes, {NoteRow(10, 0, 60, 100, 5), NoteRow(14, 0, 62, 100, 5),
                                     NoteRow(40, 0, 64, 100, 5), NoteRow(60, 0, 65, 100, 5), EndRow(100)});
    // The arguments give a grid of 24 ticks: 10 goes to 0, 14 to 24 and 40 to 48. The end of track
    // is moved as well, from 100 to 96, while note lengths stay as they are.
    EXPECT_EQ(track.Quantize(4, 96), 0);
    // 60 lies exactly half way and goes down.
    EXPECT_THAT(TrackRows(track),
                ElementsAre(NoteRow(0, 0, 60, 100, 5), NoteRow(24, 0, 62, 100, 5), NoteRow(48, 0, 64, 100, 5),
                            NoteRow(48, 0, 65, 100, 5), EndRow(96)));
}

TEST(NoteModelTest, FixOverlappingNotes) {
    const std::vector<TrackRow> overlap{NoteRow(0, 0, 60, 100, 96), NoteRow(48, 0, 60, 100, 96), EndRow(200)};
    MidiTrackData split = MakeTrack(kTrackStateNotes, overlap);
    // With 1 the first note is cut at 48, where the second starts, and the second ends at 96,
    // where the first used to end. Nothing sounds after 96 any more, although the second note ran
    // to 144.
    EXPECT_EQ(split.FixOverlappingNotes(1), 1);
    EXPECT_THAT(TrackRows(split),
                ElementsAre(NoteRow(0, 0, 60, 100, 48), NoteRow(48, 0, 60, 100, 48), EndRow(200)));

    MidiTrackData dropped = MakeTrack(kTrackStateNotes, overlap);
    // With 0 the note that starts inside the other is removed, and the first keeps its full
    // length.
    EXPECT_EQ(dropped.FixOverlappingNotes(0), 1);
    EXPECT_THAT(TrackRows(dropped), ElementsAre(NoteRow(0, 0, 60, 100, 96), EndRow(200)));

    MidiTrackData clean =
        MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 60, 100, 48), NoteRow(48, 0, 60, 100, 48)});
    EXPECT_EQ(clean.FixOverlappingNotes(1), 0);

    // In on/off form the repair is made but not reported.
    MidiTrackData onOff = MakeTrack(kTrackStateOnOff, {OnRow(0, 0, 60), OnRow(48, 0, 60), OffRow(96, 0, 60),
                                                       OffRow(144, 0, 60), EndRow(200)});
    // The result 0 therefore does not prove that an on/off track was left unchanged. The track
    // comes back in the form it had.
    EXPECT_EQ(onOff.FixOverlappingNotes(1), 0);
    EXPECT_EQ(onOff.state, kTrackStateOnOff);
    EXPECT_THAT(TrackRows(onOff), ElementsAre(OnRow(0, 0, 60), OffRow(48, 0, 60, 64), OnRow(48, 0, 60),
                                              OffRow(96, 0, 60, 64), EndRow(200)));
}

TEST(NoteModelTest, HasOverlappingNotes) {
    test::TestPlatform platform;
    MidiTrackData overlap =
        MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 60, 100, 96), NoteRow(48, 0, 60, 100, 96)});
    // This is only a query, so it must leave the state alone and report nothing, even when it
    // finds an overlap.
    EXPECT_EQ(overlap.HasOverlappingNotes(), 1);
    EXPECT_EQ(overlap.state, kTrackStateNotes);
    MidiTrackData touching =
        MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 60, 100, 48), NoteRow(48, 0, 60, 100, 48)});
    // A note that starts on the tick where the one before ends does not overlap it.
    EXPECT_EQ(touching.HasOverlappingNotes(), 0);
    EXPECT_TRUE(platform.messages.Texts().empty());

    MidiTrackData wild =
        MakeTrack(kTrackStateOnOff, {OnRow(0, 0, 200), OffRow(10, 0, 200), OnRow(10, 15, 60)});
    // MIDI note numbers end at 127. The two rows with 200 bring two messages and do not count as
    // an overlap.
    EXPECT_EQ(wild.HasOverlappingNotes(), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Note number is worng.", "Note number is worng."));
}

TEST(NoteModelTest, LimitPolyphony) {
    struct Case {
        int limit;
        std::vector<TrackRow> track;
        std::vector<TrackRow> expected;
    } cases[] = {
        // A chord struck together loses its notes whole, the lowest first.
        {1,
         {OnRow(0, 0, 60), OnRow(0, 0, 64), OnRow(0, 0, 67), OffRow(96, 0, 60), OffRow(96, 0, 64),
          OffRow(96, 0, 67), EndRow(96)},
         {OnRow(0, 0, 67), OffRow(96, 0, 67), EndRow(96)}},
        // The highest channel goes first.
        {1,
         {OnRow(0, 5, 40), OnRow(0, 0, 64), OffRow(96, 5, 40), OffRow(96, 0, 64), EndRow(96)},
         {OnRow(0, 0, 64), OffRow(96, 0, 64), EndRow(96)}},
        // A note struck earlier is ended where the new one begins.
        {1,
         {OnRow(0, 0, 60), OnRow(96, 0, 64), OffRow(200, 0, 60), OffRow(200, 0, 64), EndRow(200)},
         {OnRow(0, 0, 60), OffRow(96, 0, 60), OnRow(96, 0, 64), OffRow(200, 0, 64), EndRow(200)}},
        {2,
         {OnRow(0, 0, 60), OnRow(0, 0, 64), OffRow(96, 0, 60), OffRow(96, 0, 64), EndRow(96)},
         {OnRow(0, 0, 60), OnRow(0, 0, 64), OffRow(96, 0, 60), OffRow(96, 0, 64), EndRow(96)}},
    };
    for (const Case& c : cases) {
        MidiTrackData track = MakeTrack(kTrackStateOnOff, c.track);
        // The result is 1 even for the last case, where two notes fit a limit of 2 and nothing
        // changes. In the third case the old note-off at 200 goes away and a new one is put in
        // front of the note-on at 96.
        EXPECT_EQ(track.LimitPolyphony(c.limit), 1);
        EXPECT_EQ(TrackRows(track), c.expected);
    }
}

TEST(NoteModelTest, MaxPolyphony) {
    EXPECT_EQ(MakeTrack(kTrackStateNotes, {ProgramRow(0, 0, 1), EndRow(10)}).MaxPolyphony(), 0);
    EXPECT_EQ(MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 60, 100, 96), NoteRow(0, 0, 64, 100, 96),
                                           NoteRow(48, 0, 67, 100, 96), EndRow(200)})
                  .MaxPolyphony(),
              3);
    // The first note ends at 96 before the second is counted there, so touching notes make one
    // voice.
    EXPECT_EQ(
        MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 60, 100, 96), NoteRow(96, 0, 64, 100, 96), EndRow(200)})
            .MaxPolyphony(),
        1);
}

TEST(NoteModelTest, PlacingNotesInsideWindows) {
    MidiTrackData even =
        MakeTrack(kTrackStateNotes, {NoteRow(10, 0, 60, 100, 5), NoteRow(20, 0, 61, 100, 5),
                                     NoteRow(30, 0, 62, 100, 5), NoteRow(40, 0, 63, 100, 5), EndRow(400)});
    // The four notes end up 48 ticks apart from tick 0, the last two at or beyond 96. Their order
    // and lengths and the end of track are kept.
    even.PlaceNotesEvenly(0, 96, 96, 4);
    EXPECT_THAT(TrackRows(even),
                ElementsAre(NoteRow(0, 0, 60, 100, 5), NoteRow(48, 0, 61, 100, 5), NoteRow(96, 0, 62, 100, 5),
                            NoteRow(144, 0, 63, 100, 5), EndRow(400)));

    MidiTrackData windows =
        MakeTrack(kTrackStateNotes, {NoteRow(60, 0, 60, 100, 5), NoteRow(100, 0, 61, 100, 5),
                                     NoteRow(130, 0, 62, 100, 5), NoteRow(200, 0, 63, 100, 5),
                                     NoteRow(220, 0, 64, 100, 5), NoteRow(270, 0, 65, 100, 5), EndRow(288)});
    // Here the notes settle on multiples of 32, a third of the window: 60 goes to 64, 130 to 128
    // and 270 to 256.
    windows.PlaceNotesInWindows(96);
    std::vector<int64_t> ticks;
    for (const TrackRow& row : TrackRows(windows))
        ticks.push_back(row.tick);
    EXPECT_THAT(ticks, ElementsAre(64, 96, 128, 192, 224, 256, 288));

    MidiTrackData simple =
        MakeTrack(kTrackStateNotes, {NoteRow(50, 0, 60, 100, 5), NoteRow(60, 0, 61, 100, 5),
                                     NoteRow(70, 0, 62, 100, 5), EndRow(96)});
    // The simple variant gives other places: 50 goes to 32 although 64 is nearer, 60 goes to 64,
    // and 70 stays.
    simple.PlaceNotesInWindowsSimple(96);
    ticks.clear();
    for (const TrackRow& row : TrackRows(simple))
        ticks.push_back(row.tick);
    EXPECT_THAT(ticks, ElementsAre(32, 64, 70, 96));
}

TEST(NoteModelTest, WindowHelpers) {
    test::TestPlatform platform;
    MidiTrackData track = MakeTrack(kTrackStateNotes, {ProgramRow(5, 0, 1), NoteRow(20, 0, 60, 100, 5),
                                                       NoteRow(50, 0, 62, 100, 5), EndRow(120)});
    // A range includes its first tick and excludes its last, so the note at 50 counts up to 51 but
    // not up to 50. The program change is not counted.
    EXPECT_EQ(track.CountNotesInRange(0, 50), 1);
    EXPECT_EQ(track.CountNotesInRange(20, 51), 2);
    EXPECT_EQ(track.FirstNoteTickInRange(21, 100), 50);
    // Without a note in the range the end of the track is returned, here 120, even when that lies
    // outside the range.
    EXPECT_EQ(track.FirstNoteTickInRange(60, 100), 120);
    EXPECT_EQ(track.FirstNoteTickInRange(60, 200), 120);
    EXPECT_EQ(track.LastNoteTickInRange(0, 100), 50);
    // Searching for the last note gives 0 when there is none, which a note at tick 0 would give
    // too.
    EXPECT_EQ(track.LastNoteTickInRange(60, 100), 0);

    // Moving a note earlier pulls back the events it passes; the next event keeps its time.
    EXPECT_EQ(track.MoveNoteInWindow(2, 50, 50, 0), 0);
    EXPECT_THAT(TrackRows(track), ElementsAre(ProgramRow(0, 0, 1), NoteRow(0, 0, 60, 100, 5),
                                              NoteRow(0, 0, 62, 100, 5), EndRow(120)));
    // Moving a note later pushes the following one along, so the 62 goes from 0 to 30 as well and
    // the order holds. The result is the tick the note now has.
    EXPECT_EQ(track.MoveNoteInWindow(1, 0, 0, 30), 30);
    EXPECT_THAT(TrackRows(track), ElementsAre(ProgramRow(0, 0, 1), NoteRow(30, 0, 60, 100, 5),
                                              NoteRow(30, 0, 62, 100, 5), EndRow(120)));
    EXPECT_TRUE(platform.messages.Texts().empty());

    // The value 65 and the on/off state each bring one of the two messages.
    track.PlaceNotesEvenly(0, 96, 96, 65);
    MidiTrackData onOff = MidiTrackData::WithState(kTrackStateOnOff);
    EXPECT_EQ(onOff.CountNotesInRange(0, 10), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData error.", "MidiTrackData error."));
}

TEST(NoteModelTest, ClampDrumRange) {
    test::TestPlatform platform;
    MidiTrackData track =
        MakeTrack(kTrackStateNotes, {NoteRow(0, 9, 30, 100, 96), NoteRow(48, 9, 90, 100, 96),
                                     NoteRow(60, 9, 36, 100, 10), EndRow(200)});
    // Both 30 and 90 become 35. The second 35 would start at 48 inside the first, which lasts to
    // 96, so it is dropped and the first keeps its length. One message covers both changes.
    track.ClampDrumRange(1);
    EXPECT_THAT(TrackRows(track),
                ElementsAre(NoteRow(0, 9, 35, 100, 96), NoteRow(60, 9, 36, 100, 10), EndRow(200)));
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("Drum range is not within 35 to 81. Data is modified."));
}

} // namespace
} // namespace zep
