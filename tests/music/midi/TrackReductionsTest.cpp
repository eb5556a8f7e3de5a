/*
 * Checks the MidiF1TrackData methods that simplify a track: dropping controllers that change
 * nothing audible, turning pitch bends into notes, cutting overlapping notes, reducing chords to
 * one note and thinning bends. Most tests run a table of named cases, each on a newly built track,
 * and then compare just the event types concerned through RowsOfType. The return value tells
 * whether the method could run, not whether it removed something. Methods that report problems are
 * checked through the messages of a TestPlatform.
 */
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF1TrackData.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::BendRow;
using test::ControlRow;
using test::EndRow;
using test::NoteRow;
using test::OffRow;
using test::OnRow;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

MidiF1TrackData TrackOf(int state, const std::vector<TrackRow>& rows) {
    MidiF1TrackData track = MidiF1TrackData::NewWithState(state);
    // MakeTrack yields the base type, so only the base part is assigned through the reference;
    // what NewWithState set up in the derived part stays.
    static_cast<MidiTrackData&>(track) = test::MakeTrack(state, rows);
    return track;
}

MidiF1TrackData NotesTrack(const std::vector<TrackRow>& rows) {
    return TrackOf(kTrackStateNotes, rows);
}

// Shared by the three controller tests, which compare the remaining control changes and leave the
// other events of a case aside.
struct ControllerCase {
    const char* name;
    std::vector<TrackRow> rows;
    std::vector<TrackRow> controls;
};

TEST(TrackReductionsTest, RemoveRedundantControllers) {
    // Controller 7 is on the list to keep, so even its repeated value in the last case stays.
    const std::vector<int> keep{7};
    // A change counts as heard if a note starts after the previous change or is still sounding at
    // it. In the third case the note lasts from 0 to 50, so the changes on 5 and 10 both stay. In
    // the first no note sounds before tick 20, so 64 goes and the earlier 0 remains. In the fourth
    // a note lies between, but repeating the value 10 changes nothing.
    const ControllerCase cases[] = {
        {"nothing heard between two changes: the later goes",
         {ControlRow(0, 0, 1, 0), ControlRow(10, 0, 1, 64), NoteRow(20, 0, 60, 100, 10), EndRow(40)},
         {ControlRow(0, 0, 1, 0)}},
        {"a note-on between keeps both",
         {ControlRow(0, 0, 1, 0), NoteRow(5, 0, 60, 100, 1), ControlRow(10, 0, 1, 64), EndRow(40)},
         {ControlRow(0, 0, 1, 0), ControlRow(10, 0, 1, 64)}},
        {"a note sounding at the first change keeps both",
         {NoteRow(0, 0, 60, 100, 50), ControlRow(5, 0, 1, 0), ControlRow(10, 0, 1, 64), EndRow(60)},
         {ControlRow(5, 0, 1, 0), ControlRow(10, 0, 1, 64)}},
        {"the value in force goes even after a note",
         {ControlRow(0, 0, 1, 10), NoteRow(5, 0, 60, 100, 1), ControlRow(10, 0, 1, 10), EndRow(40)},
         {ControlRow(0, 0, 1, 10)}},
        {"kept controllers stay",
         {ControlRow(0, 0, 7, 10), ControlRow(10, 0, 7, 10), NoteRow(20, 0, 60, 100, 10), EndRow(40)},
         {ControlRow(0, 0, 7, 10), ControlRow(10, 0, 7, 10)}},
    };
    for (const ControllerCase& c : cases) {
        SCOPED_TRACE(c.name);
        MidiF1TrackData track = NotesTrack(c.rows);
        // The result is 1 even for the cases in which nothing is removed.
        EXPECT_EQ(track.RemoveRedundantControllers(keep), 1);
        EXPECT_EQ(track.state, kTrackStateNotes);
        EXPECT_THAT(test::RowsOfType(track, kEventControlChange), ElementsAreArray(c.controls));
        EXPECT_EQ(test::RowsOfType(track, kEventNote).size(), 1u);
    }
}

TEST(TrackReductionsTest, RemoveRedundantPanKeepsTheLaterOfTwoUnheardChanges) {
    // Pan is controller 10. Unlike the general reduction above, which keeps the earlier of two
    // unheard changes, this one keeps the later: 20 goes and 90 stays on its own tick 10.
    const ControllerCase cases[] = {
        {"nothing between",
         {ControlRow(0, 0, 10, 20), ControlRow(10, 0, 10, 90), NoteRow(20, 0, 60, 100, 10), EndRow(40)},
         {ControlRow(10, 0, 10, 90)}},
        {"a note-on between",
         {ControlRow(0, 0, 10, 20), NoteRow(5, 0, 60, 100, 1), ControlRow(10, 0, 10, 90), EndRow(40)},
         {ControlRow(0, 0, 10, 20), ControlRow(10, 0, 10, 90)}},
    };
    for (const ControllerCase& c : cases) {
        SCOPED_TRACE(c.name);
        MidiF1TrackData track = NotesTrack(c.rows);
        EXPECT_EQ(track.RemoveRedundantPan(), 1);
        EXPECT_THAT(test::RowsOfType(track, kEventControlChange), ElementsAreArray(c.controls));
    }
    test::TestPlatform platform;
    // A track in the raw state is refused with 0 and a message.
    MidiF1TrackData raw = MidiF1TrackData::NewWithState(kTrackStateRaw);
    EXPECT_EQ(raw.RemoveRedundantPan(), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiF1TrackDataでエラーが発生しました。"));
}

TEST(TrackReductionsTest, RemoveDuplicateMixControllers) {
    // Volume and expression are followed separately: expression 100 on tick 96 stays although
    // volume is already 100. In the third case 80 loses to the 100 that came first on tick 0, so
    // 100 remains in force and the 80 on tick 96 is a real change. Controller 1 is not reduced,
    // even when it repeats a value on the same tick.
    const ControllerCase cases[] = {
        {"the first of a tick stays",
         {ControlRow(0, 0, 7, 100), ControlRow(0, 0, 7, 80), EndRow(10)},
         {ControlRow(0, 0, 7, 100)}},
        {"a repeat of the value in force goes",
         {ControlRow(0, 0, 7, 100), ControlRow(96, 0, 7, 100), ControlRow(96, 0, 11, 100), EndRow(192)},
         {ControlRow(0, 0, 7, 100), ControlRow(96, 0, 11, 100)}},
        {"a value dropped on a tick is not in force afterwards",
         {ControlRow(0, 0, 7, 100), ControlRow(0, 0, 7, 80), ControlRow(96, 0, 7, 80), EndRow(192)},
         {ControlRow(0, 0, 7, 100), ControlRow(96, 0, 7, 80)}},
        {"other controllers stay",
         {ControlRow(0, 0, 1, 100), ControlRow(0, 0, 1, 100), EndRow(10)},
         {ControlRow(0, 0, 1, 100), ControlRow(0, 0, 1, 100)}},
    };
    // The reduction looks at control changes alone, so the result must be the same whether notes
    // are stored whole or as on and off events.
    for (int state : {kTrackStateNotes, kTrackStateOnOff}) {
        for (const ControllerCase& c : cases) {
            SCOPED_TRACE(c.name);
            MidiF1TrackData track = TrackOf(state, c.rows);
            EXPECT_EQ(track.RemoveDuplicateMixControllers(), 1);
            EXPECT_THAT(test::RowsOfType(track, kEventControlChange), ElementsAreArray(c.controls));
            // No event of the deleted type may be left in the track once the method returns.
            EXPECT_THAT(test::RowsOfType(track, kEventDeleted), IsEmpty());
        }
    }
}

TEST(TrackReductionsTest, GetBendRangeReadsOnlyTheBendRangeParameter) {
    struct Case {
        const char* name;
        std::vector<TrackRow> rows;
        int range;
        size_t warnings;
    };
    // Controllers 101 and 100 select a parameter and 6 sets it: 0 and 0 mean the bend range, 0 and
    // 1 the fine tuning. A track that sets no range gives 12. The three must be neighbouring
    // events, so the volume change in the last case hides the range of 2 and the result is 12
    // again.
    const Case cases[] = {
        {"none", {NoteRow(0, 0, 60, 100, 10)}, 12, 0},
        {"range 2", {ControlRow(0, 0, 101, 0), ControlRow(0, 0, 100, 0), ControlRow(0, 0, 6, 2)}, 2, 0},
        {"fine tuning is no range",
         {ControlRow(0, 0, 101, 0), ControlRow(0, 0, 100, 1), ControlRow(0, 0, 6, 56)},
         12,
         0},
        // A delayed copy of the composer: its range, then its fine tuning.
        {"range and fine tuning",
         {ControlRow(0, 0, 101, 0), ControlRow(0, 0, 100, 0), ControlRow(0, 0, 6, 2),
          ControlRow(5, 0, 101, 0), ControlRow(5, 0, 100, 1), ControlRow(5, 0, 6, 56),
          ControlRow(5, 0, 38, 0)},
         2,
         0},
        {"two ranges: the last counts",
         {ControlRow(0, 0, 101, 0), ControlRow(0, 0, 100, 0), ControlRow(0, 0, 6, 2),
          ControlRow(5, 0, 101, 0), ControlRow(5, 0, 100, 0), ControlRow(5, 0, 6, 7)},
         7,
         1},
        {"not in a row",
         {ControlRow(0, 0, 101, 0), ControlRow(0, 0, 7, 0), ControlRow(0, 0, 100, 0), ControlRow(0, 0, 6, 2)},
         12,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A platform for each case keeps the messages of one case out of the next.
        test::TestPlatform platform;
        MidiF1TrackData track = NotesTrack(c.rows);
        EXPECT_EQ(track.GetBendRange(), c.range);
        // A second call has to give the same range without repeating the warning, as the list
        // below expects one message for two calls.
        EXPECT_EQ(track.GetBendRange(), c.range);
        std::vector<std::string> warnings(c.warnings,
                                          "複数のピッチベンドセンシティビティが設定されていました。");
        EXPECT_EQ(platform.messages.Texts(), warnings);
    }
}

TEST(TrackReductionsTest, BendsToNotes) {
    struct Case {
        const char* name;
        int range;
        std::vector<TrackRow> rows;
        std::vector<TrackRow> notes;
        size_t messages;
    };
    // A bend row holds the high seven bits, then the low seven, with 64, 0 as the centre. 96, 0 is
    // half of the way up, so a range of 2 raises 60 to 61. 69, 42 is 682 of 8192 steps, nearly one
    // semitone in a range of 12, and gives 61. 80, 0 is half a semitone in a range of 2 and leaves
    // the note alone. Pieces add up to the old length, such as 40 + 56 = 96. After a rise the next
    // piece is softer, 90 for one semitone and 81 for two.
    const Case cases[] = {
        {"a bend to the top in the middle",
         2,
         {NoteRow(0, 0, 60, 100, 96), BendRow(48, 0, 127, 127), BendRow(96, 0, 64, 0), EndRow(96)},
         {NoteRow(0, 0, 60, 100, 48), NoteRow(48, 0, 62, 81, 48)},
         0},
        {"bent before the note and back inside it",
         2,
         {BendRow(0, 0, 96, 0), NoteRow(10, 0, 60, 100, 96), BendRow(50, 0, 64, 0), EndRow(106)},
         {NoteRow(10, 0, 61, 100, 40), NoteRow(50, 0, 60, 100, 56)},
         0},
        {"small bends stay within the semitone and go",
         2,
         {NoteRow(0, 0, 60, 100, 96), BendRow(20, 0, 70, 0), BendRow(40, 0, 80, 0), ControlRow(50, 0, 1, 64),
          EndRow(96)},
         {NoteRow(0, 0, 60, 100, 96)},
         0},
        {"notes struck while one sounds are passed over",
         12,
         {NoteRow(0, 0, 60, 100, 96), BendRow(10, 0, 69, 42), NoteRow(20, 0, 64, 100, 96), EndRow(116)},
         {NoteRow(0, 0, 60, 100, 10), NoteRow(10, 0, 61, 90, 86), NoteRow(20, 0, 64, 100, 96)},
         0},
        {"pushed below 0",
         12,
         {BendRow(0, 0, 0, 0), NoteRow(0, 0, 5, 100, 96), EndRow(96)},
         {NoteRow(0, 0, 0, 100, 96)},
         1},
        {"pushed above 127",
         12,
         {BendRow(0, 0, 127, 127), NoteRow(0, 0, 120, 100, 96), EndRow(96)},
         {NoteRow(0, 0, 127, 100, 96)},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestPlatform platform;
        MidiF1TrackData track = NotesTrack(c.rows);
        EXPECT_EQ(track.BendsToNotes(c.range), 1);
        // A note struck while another sounds keeps its written pitch, as 64 does on tick 20
        // despite the bend. Pitches are held within 0 to 127 with one message: 5 - 12 gives 0 and
        // 120 + 12 gives 127.
        EXPECT_THAT(test::RowsOfType(track, kEventNote), ElementsAreArray(c.notes));
        EXPECT_THAT(test::RowsOfType(track, kEventPitchBend), IsEmpty());
        // Control changes go along with the bends, including controller 1 in the third case.
        EXPECT_THAT(test::RowsOfType(track, kEventControlChange), IsEmpty());
        EXPECT_EQ(platform.messages.Count(), c.messages);
    }
    // A range of 0 cannot bend anything, so the call returns 0 and leaves the bend in the track.
    MidiF1TrackData untouched = NotesTrack({NoteRow(0, 0, 60, 100, 96), BendRow(10, 0, 127, 127)});
    EXPECT_EQ(untouched.BendsToNotes(0), 0);
    EXPECT_EQ(untouched.EventCount(), 2);
}

TEST(TrackReductionsTest, CutOverlappingSameNotes) {
    // A note is cut where the same pitch starts again on its channel: 36 on channel 9 shrinks from
    // 100 to 50. The first 38 would be left with no length and goes, so the one with velocity 90
    // stays. The 36 on channel 8 overlaps another 36 but belongs to a different channel.
    MidiF1TrackData track = NotesTrack(
        {NoteRow(0, 9, 36, 100, 100), NoteRow(0, 9, 38, 100, 10), NoteRow(0, 9, 38, 90, 10),
         NoteRow(50, 9, 36, 100, 20), NoteRow(60, 8, 36, 100, 20), NoteRow(80, 9, 42, 100, 10), EndRow(100)});
    EXPECT_EQ(track.CutOverlappingSameNotes(), 1);
    EXPECT_THAT(test::RowsOfType(track, kEventNote),
                ElementsAre(NoteRow(0, 9, 36, 100, 50), NoteRow(0, 9, 38, 90, 10),
                            NoteRow(50, 9, 36, 100, 20), NoteRow(60, 8, 36, 100, 20),
                            NoteRow(80, 9, 42, 100, 10)));
}

TEST(TrackReductionsTest, KeepHighestNote) {
    struct Case {
        const char* name;
        std::vector<TrackRow> rows;
        std::vector<TrackRow> notes;
    };
    // Seventy notes share tick 0, rising from 20 to 89 across the channels; the highest comes
    // last, so it is lost if the search stops early.
    std::vector<TrackRow> crowd;
    for (int k = 0; k < 70; ++k)
        crowd.push_back(NoteRow(0, k % 16, 20 + k, 100, 50));
    crowd.push_back(EndRow(50));
    // The highest note is also cut where the next one starts, even a lower one: 67 shrinks from
    // 200 to 96 because of the 62 on that tick. Of two equal notes the later stays, here the one
    // with velocity 90. The third case has no End of Track, so the last tick must be handled
    // without an event behind it.
    const Case cases[] = {
        {"a chord before a note",
         {NoteRow(0, 0, 60, 100, 200), NoteRow(0, 0, 67, 100, 200), NoteRow(0, 0, 64, 100, 200),
          NoteRow(96, 0, 62, 100, 50), EndRow(200)},
         {NoteRow(0, 0, 67, 100, 96), NoteRow(96, 0, 62, 100, 50)}},
        {"the highest twice",
         {NoteRow(0, 0, 67, 100, 10), NoteRow(0, 0, 67, 90, 10), EndRow(10)},
         {NoteRow(0, 0, 67, 90, 10)}},
        {"a last tick with nothing after it",
         {NoteRow(0, 0, 60, 100, 10), NoteRow(0, 0, 64, 100, 10)},
         {NoteRow(0, 0, 64, 100, 10)}},
        {"more notes on a tick than a chord holds", crowd, {NoteRow(0, 69 % 16, 89, 100, 50)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiF1TrackData track = NotesTrack(c.rows);
        EXPECT_EQ(track.KeepHighestNote(), 1);
        EXPECT_THAT(test::RowsOfType(track, kEventNote), ElementsAreArray(c.notes));
    }
}

TEST(TrackReductionsTest, ThinPitchBendsRunsTheSharedThinning) {
    // The second bend repeats the centre position already in force and has to go.
    MidiF1TrackData track =
        NotesTrack({BendRow(0, 0, 64, 0), BendRow(10, 0, 64, 0), NoteRow(20, 0, 60, 100, 10), EndRow(40)});
    EXPECT_EQ(track.ThinPitchBends(), 1);
    EXPECT_THAT(test::RowsOfType(track, kEventPitchBend), ElementsAre(BendRow(0, 0, 64, 0)));
    // The track must still hold whole notes after the thinning.
    EXPECT_EQ(track.state, kTrackStateNotes);
}

} // namespace
} // namespace zep
