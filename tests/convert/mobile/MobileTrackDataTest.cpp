/*
 * Exercises MobileTrackData, one time-ordered event list in which an event carries its channel and
 * a separate array holds the kind of each channel. Voices are merged into the list, which is then
 * edited, queried, split back into a voice or turned into a MIDI song. Most tests build a list
 * from rows with absolute ticks, run an operation and compare the rows read back, while
 * Event(i).delta gives the distance to the event before. Messages land in the fixture's platform,
 * so a test can check both that a problem is told and that normal input stays quiet.
 */
#include "convert/mobile/MobileTrackData.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::ListOf;
using test::ListRows;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;
using test::VoiceOf;

class MobileTrackDataTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the messages start empty there. A loop inside
    // one test shares them and has to clear them between its cases.
    test::TestPlatform platform;
};

TEST_F(MobileTrackDataTest, AtEqualTimesTheChannelMergedEarlierComesFirst) {
    // The voices carry the numbers 5 and 6 but will stand at the positions 0 and 2, so the two
    // merges below give different channels for the same events.
    MobileChanelData a = VoiceOf({MobileNoteRow(0, 60, 90, 10), MobileNoteRow(96, 62, 90, 10)}, 5);
    MobileChanelData b =
        VoiceOf({MobileNoteRow(0, 64, 90, 10), MobileNoteRow(50, 65, 90, 10), MobileNoteRow(96, 67, 90, 10)},
                6, kMobileChannelDrum);
    // The null entry still takes up position 1: no event gets channel 1, and the voice behind it
    // becomes channel 2.
    const MobileChanelData* voices[] = {&a, nullptr, &b};
    MobileTrackData list;
    EXPECT_EQ(list.Merge(voices), 1);
    // Channels are the positions, not the voices' own numbers.
    EXPECT_EQ(ListRows(list),
              (std::vector<TrackRow>{MobileNoteRow(0, 60, 90, 10, 0), MobileNoteRow(0, 64, 90, 10, 2),
                                     MobileNoteRow(50, 65, 90, 10, 2), MobileNoteRow(96, 62, 90, 10, 0),
                                     MobileNoteRow(96, 67, 90, 10, 2)}));
    // The kinds follow the positions as well. The gap at 1 stays unset, which tells it from a
    // channel that holds a melody.
    EXPECT_EQ(list.kind[0], kMobileChannelMelody);
    EXPECT_EQ(list.kind[1], kMobileChannelUnset);
    EXPECT_EQ(list.kind[2], kMobileChannelDrum);

    // The many-voice merge keeps the voices' numbers and puts drums on 9.
    MobileTrackData kept;
    // The same events in the same order, with other channels: the melody keeps its number 5, and
    // the drum voice goes from its own 6 to 9.
    EXPECT_EQ(kept.FromChannels(voices), 1);
    std::vector<int> channels;
    for (const TrackRow& row : ListRows(kept))
        channels.push_back(row.channel);
    EXPECT_EQ(channels, (std::vector<int>{5, 9, 9, 5, 9}));
    EXPECT_EQ(kept.kind[9], kMobileChannelDrum);
    // No event is on channel 0 here, yet its kind is melody, where the unused channel 1 of the
    // first merge was unset.
    EXPECT_EQ(kept.kind[0], kMobileChannelMelody);
}

TEST_F(MobileTrackDataTest, OfEndMetasAtOneTwoAndThreeHundredTheFirstIsDeleted) {
    // Each voice brings its own end meta, at 100, 200 and 300. Merging neither joins them nor cuts
    // the list at the first one.
    std::vector<MobileChanelData> voices;
    for (int end : {100, 200, 300})
        voices.push_back(VoiceOf({MobileNoteRow(0, 60, 90, 10), MobileMetaRow(end, kMobileEndOfTrack, 0)}));
    // The pointers are taken after the vector is full; taken inside the loop, they would dangle
    // once push_back moves the voices to a larger block.
    const MobileChanelData* pointers[] = {&voices[0], &voices[1], &voices[2]};
    MobileTrackData list;
    ASSERT_EQ(list.Merge(pointers), 1);
    std::vector<TrackRow> ends;
    for (const TrackRow& row : ListRows(list))
        if (row.type != kEventNote)
            ends.push_back(row);
    // The end at 100 stays in the list as a deleted event with its tick and code, so the deltas of
    // the events behind it still add up. The ends at 200 and 300 remain metas.
    EXPECT_EQ(ends, (std::vector<TrackRow>{{100, kEventDeleted, kNoChannel, 0, 0, 0, kMobileEndOfTrack},
                                           MobileMetaRow(200, kMobileEndOfTrack, 0, kNoChannel),
                                           MobileMetaRow(300, kMobileEndOfTrack, 0, kNoChannel)}));
}

TEST_F(MobileTrackDataTest, InsertAtTickPlacesTheEventAndKeepsTheOthersTimes) {
    // The volume code marks the inserted event, as no list below holds a volume of its own. Its
    // tick of 0 has no bearing, because the position comes from the tick given to InsertAtTick.
    const TrackRow inserted = MobileMetaRow(0, kMobileVolume, 1, 0);
    struct Case {
        const char* name;
        std::vector<TrackRow> list;
        int64_t tick;
        std::vector<int64_t> ticks; // of the events after, the inserted one marked by a volume meta
        // Index the inserted event must have afterwards. The ticks alone can't show it where
        // several events share a tick: in the second case three stand at 100 and the new one is
        // the last of them.
        int insertedAt;
        // True where one message is expected. The insertion still succeeds then and returns 1.
        bool message;
    };
    const TrackRow end200 = MobileMetaRow(200, kMobileEndOfTrack, 0);
    // The cases cover the places an event can land: between two ticks, behind or inside a group of
    // equal ticks, in an empty list, past the end meta and at the very end of a list without one.
    // For tick 300 with an end at 200, the end moves to 300 and the new event stands before it, so
    // the end meta remains last.
    const std::vector<Case> cases = {
        {"before the end meta", {MobileNoteRow(0, 60, 90, 10, 0), end200}, 50, {0, 50, 200}, 1, false},
        {"behind the events of its tick",
         {MobileNoteRow(0, 60, 90, 10, 0), MobileNoteRow(100, 61, 90, 10, 0),
          MobileNoteRow(100, 62, 90, 10, 0), end200},
         100,
         {0, 100, 100, 100, 200},
         3,
         false},
        {"but before a meta 54",
         {MobileNoteRow(0, 60, 90, 10, 0), MobileNoteRow(100, 61, 90, 10, 0),
          MobileMetaRow(100, kMobileFormatCode54, 0), MobileNoteRow(100, 62, 90, 10, 0), end200},
         100,
         {0, 100, 100, 100, 100, 200},
         2,
         false},
        {"into an empty list", {}, 70, {70}, 0, false},
        {"beyond the end, which moves to it",
         {MobileNoteRow(0, 60, 90, 10, 0), end200},
         300,
         {0, 300, 300},
         1,
         false},
        {"off the end of the list",
         {MobileNoteRow(0, 60, 90, 10, 0), MobileNoteRow(100, 61, 90, 10, 0),
          MobileNoteRow(100, 62, 90, 10, 0)},
         100,
         {0, 100, 100, 100},
         3,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.Clear();
        MobileTrackData list = ListOf(c.list);
        // A list of one row serves to turn the row into a MidiEvent, the form InsertAtTick takes.
        MidiEvent event = test::ListOf({inserted}).Event(0);
        EXPECT_EQ(list.InsertAtTick(c.tick, event), 1);
        std::vector<TrackRow> rows = ListRows(list);
        std::vector<int64_t> ticks;
        for (const TrackRow& row : rows)
            ticks.push_back(row.tick);
        EXPECT_EQ(ticks, c.ticks);
        // Stops the test before the next line would index past the rows if the insertion had added
        // nothing.
        ASSERT_LT(c.insertedAt, static_cast<int>(rows.size()));
        EXPECT_EQ(rows[c.insertedAt].subType, kMobileVolume);
        EXPECT_EQ(platform.messages.Count(), c.message ? 1u : 0u);
    }
    // The end meta's own delta after an insertion at 50: 150.
    MobileTrackData list = ListOf({MobileNoteRow(0, 60, 90, 10, 0), end200});
    // The end stood 200 after the note. The new event takes 50 of that as its own delta, and the
    // end keeps the other 150, so its absolute tick doesn't change.
    list.InsertAtTick(50, test::ListOf({inserted}).Event(0));
    EXPECT_EQ(list.Event(1).delta, 50);
    EXPECT_EQ(list.Event(2).delta, 150);
}

TEST_F(MobileTrackDataTest, RescaleCarriesTheRoundingOn) {
    // From 480 to 96 a time is divided by 5. Rounding each delta of 7 down by itself would give 1
    // five times and a total of 25. With the remainder carried on, the ticks 100, 107, 114, 121,
    // 128 and 135 become 20, 21, 22, 24, 25 and 27, so the deltas of 1 and 2 alternate unevenly
    // and the end is exact.
    MobileTrackData list = ListOf({MobileNoteRow(100, 60, 90, 480, 0), MobileNoteRow(107, 60, 90, 7, 0),
                                   MobileNoteRow(114, 60, 90, 7, 0), MobileNoteRow(121, 60, 90, 7, 0),
                                   MobileNoteRow(128, 60, 90, 7, 0), MobileNoteRow(135, 60, 90, 7, 0)});
    list.Rescale(480, 96);
    std::vector<int> deltas;
    for (int i = 0; i < list.EventCount(); ++i)
        deltas.push_back(list.Event(i).delta);
    EXPECT_EQ(deltas, (std::vector<int>{20, 1, 1, 2, 1, 2}));
    EXPECT_EQ(list.TotalTicks(), 27);
    EXPECT_EQ(list.Event(0).duration, 96);
    // A duration is rounded on its own, with no remainder passed to the next note: 7 / 5 gives 1.
    EXPECT_EQ(list.Event(1).duration, 1);
}

TEST_F(MobileTrackDataTest, MovesAndSwapsChannelsWithTheirKinds) {
    MobileTrackData list =
        ListOf({MobileNoteRow(0, 60, 90, 10, 1), MobileNoteRow(0, 61, 90, 10, 2),
                MobileNoteRow(0, 62, 90, 10, 3), MobileMetaRow(5, kMobileTempo, 1, kNoChannel)});
    // Channel 3 gets no kind here, and its unset value is what shows up on channel 2 at the end.
    list.kind[1] = kMobileChannelDrum;
    list.kind[2] = kMobileChannelMelody;
    // Swapping exchanges the events' channels and the two kinds together: channel 1 becomes melody
    // and channel 2 drum.
    list.SwapChannels(1, 2);
    // The event of channel 3 joins the one already on 2, while the kinds trade places: 2 takes the
    // unset of 3, and 3 takes the drum of 2. The tempo belongs to no channel and isn't touched by
    // either call.
    list.MoveChannel(3, 2);
    std::vector<int> channels;
    for (const TrackRow& row : ListRows(list))
        channels.push_back(row.channel);
    EXPECT_EQ(channels, (std::vector<int>{2, 1, 2, kNoChannel}));
    EXPECT_EQ(list.kind[1], kMobileChannelMelody);
    EXPECT_EQ(list.kind[2], kMobileChannelUnset);
    EXPECT_EQ(list.kind[3], kMobileChannelDrum);
    // The events trade places but the deltas stay with the positions. The tempo, which stood at 5,
    // now starts the list at 0, and the note put in its place stands at 5, so the list stays in
    // time order.
    list.SwapEvents(0, 3);
    EXPECT_EQ(ListRows(list).front().subType, kMobileTempo);
    EXPECT_EQ(list.Event(0).delta, 0);
    EXPECT_EQ(list.Event(3).delta, 5);
}

TEST_F(MobileTrackDataTest, EditsTheMetasOfACode) {
    MobileTrackData list =
        ListOf({MobileMetaRow(0, kMobileVolume, 1, 0), MobileMetaRow(10, kMobileMetaNothing69, 2, 0),
                MobileMetaRow(20, kMobileVolume, 3, 0), MobileNoteRow(30, 60, 90, 5, 0),
                MobileMetaRow(40, kMobileVolume, 4, 0)});
    EXPECT_EQ(list.CountMeta(kMobileVolume), 2);
    list.ReplaceMeta69With67();
    EXPECT_EQ(list.CountMeta(kMobileFormatCode67), 1);
    list.RetypeMeta(kMobileVolume, kMobilePan);
    EXPECT_EQ(list.CountMeta(kMobilePan), 2);
    EXPECT_EQ(list.FindMeta(0, kMobileVolume), 4);
    list.KeepLastMeta(kMobilePan);
    EXPECT_EQ(list.FindMeta(0, kMobilePan), 3);
    EXPECT_EQ(list.Event(0).delta, 10);
    EXPECT_EQ(list.RemoveMetas(0x100 | kMobileFormatCode67), 3);
    // Removing events must not shorten the song: the last event still stands at 40, as in the rows
    // given above.
    EXPECT_EQ(list.TotalTicks(), 40);
    // The list holds no tempo meta, and asking to keep the last one is told with a message. As it
    // is the sole message of the test, the edits before it were all quiet.
    list.KeepLastMeta(kMobileTempo);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"MobileTrackDataでエラーが発生しました。"});
}

TEST_F(MobileTrackDataTest, AnswersWhatTheChannelsHold) {
    // Channel 0 has no mark, channel 3 carries the drum mark and channel 4 the kind mark with
    // value 1. The checks below show that a channel without a mark counts as melody and that
    // either mark makes a drum channel.
    MobileTrackData list = ListOf(
        {MobileMetaRow(0, kMobileVolume, 1, 0), MobileMetaRow(0, kMobileDrumMark, kMobileDrumMarkValue, 3),
         MobileMetaRow(0, kMobileKindMark, 1, 4), MobileNoteRow(10, 64, 90, 5, 0),
         MobileMetaRow(15, kMobileTempo, 1, kNoChannel), MobileNoteRow(20, 52, 90, 5, 0),
         MobileNoteRow(30, 38, 90, 5, 4), MobileMetaRow(40, kMobileEndOfTrack, 0, kNoChannel)});
    EXPECT_EQ(list.ChannelKind(0), kMobileChannelMelody);
    EXPECT_EQ(list.ChannelKind(3), kMobileChannelDrum);
    EXPECT_EQ(list.IsDrumChannel(4), 1);
    EXPECT_EQ(list.IsDrumChannel(0), 0);
    // Channel 3 holds a meta and no note; that is enough for the channel to count as present.
    EXPECT_EQ(list.HasChannel(3), 1);
    EXPECT_EQ(list.HasChannel(7), 0);
    int low = 0;
    int high = 0;
    list.NoteRange(0, low, high);
    EXPECT_EQ(low, 52);
    EXPECT_EQ(high, 64);
    // The variables still hold 52 and 64 from channel 0, so the call has to overwrite them. For a
    // channel without notes low ends above high, 127 against 0, which a caller can test for.
    list.NoteRange(7, low, high);
    EXPECT_EQ(low, 127);
    EXPECT_EQ(high, 0);
    // The note at index 3 comes before the tempo at index 4, so the note decides here.
    EXPECT_EQ(list.FirstNoteOrTempoIndex(), 3);
    EXPECT_EQ(list.LastNoteIndex(), 6);
    EXPECT_EQ(list.FirstEndIndex(), 7);
    EXPECT_EQ(list.TotalTicks(), 40);
    // An empty list answers 0 as well, so a caller must look at the event count before using the
    // result as an index.
    EXPECT_EQ(MobileTrackData().FirstEndIndex(), 0);
}

// The channel's notes keep their velocities and its volumes and pans stay where they were; the other
// channels' events and the events no voice keeps leave only their time.
TEST_F(MobileTrackDataTest, ExtractingADrumChannelGivesItsKeyAsTheNotes) {
    MobileTrackData list =
        ListOf({MobileMetaRow(0, kMobileKindMark, 1, 2), MobileMetaRow(0, kMobileProgramChange, 38, 2),
                MobileMetaRow(0, kMobilePan, 30, 2), MobileNoteRow(10, 60, 100, 5, 2),
                MobileNoteRow(15, 70, 100, 5, 1), MobileMetaRow(18, kMobilePan, 90, 1),
                MobileMetaRow(20, kMobileVolume, 90, 2), MobileMetaRow(22, kMobileExpression, 80, 2),
                MobileMetaRow(25, kMobilePitchBend, 70, 2), MobileNoteRow(30, 61, 27, 5, 2)});
    // With 0 both notes take the channel's program number 38 as their key; with 1 they keep 60 and
    // 61. One list serves both rounds, so the test also relies on extraction leaving the list as
    // it was.
    for (int keepNotes : {0, 1}) {
        SCOPED_TRACE(keepNotes);
        MobileChanelData voice;
        list.ExtractChannel(2, voice, keepNotes);
        int first = keepNotes == 1 ? 60 : 38;
        int second = keepNotes == 1 ? 61 : 38;
        // The volume still stands at 20, although the note at 15 and the pan at 18 of channel 1
        // before it are gone. The expression at 22 is on channel 2 but is left out too, and the
        // pitch bend behind it stays at 25.
        EXPECT_EQ(test::VoiceRows(voice),
                  (std::vector<TrackRow>{
                      MobileMetaRow(0, kMobileKindMark, 1), MobileMetaRow(0, kMobileProgramChange, 38),
                      MobileMetaRow(0, kMobilePan, 30), MobileNoteRow(10, first, 100, 5),
                      MobileMetaRow(20, kMobileVolume, 90), MobileMetaRow(25, kMobilePitchBend, 70),
                      MobileNoteRow(30, second, 27, 5)}));
    }
}

// Every melody channel of a read file carries the melody mark: it is kept without a box, and only a
// mark of another value is told.
TEST_F(MobileTrackDataTest, ExtractingAMelodyChannelKeepsItsMarkAndNotesQuietly) {
    for (int mark : {0, 5}) {
        SCOPED_TRACE(mark);
        platform.messages.Clear();
        MobileTrackData list =
            ListOf({MobileMetaRow(0, kMobileKindMark, mark, 1), MobileMetaRow(0, kMobileProgramChange, 40, 1),
                    MobileNoteRow(10, 60, 100, 5, 1)});
        MobileChanelData voice;
        // The last argument is 0, as in the drum test, but on a melody channel the program doesn't
        // replace the key: the note stays 60 under program 40.
        list.ExtractChannel(1, voice, 0);
        EXPECT_EQ(test::VoiceRows(voice), (std::vector<TrackRow>{MobileMetaRow(0, kMobileKindMark, mark),
                                                                 MobileMetaRow(0, kMobileProgramChange, 40),
                                                                 MobileNoteRow(10, 60, 100, 5)}));
        EXPECT_EQ(platform.messages.Count(), mark == 0 ? 0u : 1u);
    }
}

TEST_F(MobileTrackDataTest, ForThePlayerDrumsGoToNineAndAMelodyOnNineMoves) {
    // Channel 9 holds a melody and channel 2 the drums, so both have to move. Channel 0 is in use
    // by a melody and has to stay where it is.
    MobileTrackData list =
        ListOf({MobileMetaRow(0, kMobileProgramChange, 5, 9), MobileNoteRow(0, 60, 90, 10, 9),
                MobileMetaRow(0, kMobileKindMark, 1, 2), MobileMetaRow(0, kMobileProgramChange, 38, 2),
                MobileNoteRow(0, 50, 80, 10, 2), MobileMetaRow(0, kMobileMasterVolume, 100, kNoChannel),
                MobileMetaRow(5, kMobileVolume, 70, 0), MobileNoteRow(10, 62, 90, 10, 0),
                MobileMetaRow(20, kMobileTempo, 400000, kNoChannel),
                MobileMetaRow(30, kMobileEndOfTrack, 0, kNoChannel)});
    MidiF0Data song;
    EXPECT_EQ(list.ToMidiSong(song, 48, 1028, 600000), 1);
    EXPECT_EQ(song.division, 48);
    EXPECT_EQ(song.timeSignatureCode, 1028);
    EXPECT_EQ(song.state, kTrackStateNotes);
    std::vector<TrackRow> rows = test::TrackRows(*song.track);
    // The two leading rows are checked by themselves and then erased; without this guard a shorter
    // track would make the erase run past the end.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, kEventSysEx);
    EXPECT_EQ(rows[0].value, 100);
    // This tempo comes from the last argument of ToMidiSong. The list's own tempo of 400000
    // follows at its tick 20.
    EXPECT_EQ(rows[1], test::MetaRow(0, kMetaTempo, 600000));
    rows.erase(rows.begin(), rows.begin() + 2);
    // The melody of 9 has moved to 2, which the drums left. The drum note changes from 50 to 38,
    // the program of its channel, and that program isn't written as an event on 9. The kind mark
    // leaves no event either.
    EXPECT_EQ(rows, (std::vector<TrackRow>{test::ProgramRow(0, 2, 5), test::NoteRow(0, 2, 60, 90, 10),
                                           test::NoteRow(0, 9, 38, 80, 10),
                                           test::ControlRow(5, 0, kControlVolume, 70),
                                           test::NoteRow(10, 0, 62, 90, 10),
                                           test::MetaRow(20, kMetaTempo, 400000), test::EndRow(30)}));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MobileTrackDataTest, AMelodyOnNineWithNoChannelFreeIsDroppedWithOneMessage) {
    std::vector<TrackRow> rows;
    // Each of the 16 channels holds a note whose key is 60 plus the channel, so a missing key
    // tells which channel was dropped.
    for (int c = 0; c < 16; ++c)
        rows.push_back(MobileNoteRow(0, 60 + c, 90, 10, c));
    // A second note on channel 9: two notes are lost, but the message below must come once.
    rows.push_back(MobileNoteRow(20, 40, 90, 10, 9));
    MobileTrackData list = ListOf(rows);
    MidiF0Data song;
    EXPECT_EQ(list.ToMidiSong(song, 96, 0, 500000), 1);
    std::vector<int> notes;
    for (const TrackRow& row : test::RowsOfType(*song.track, kEventNote))
        notes.push_back(row.note);
    // Key 69 of channel 9 and the later key 40 are missing; the other fifteen channels keep their
    // notes.
    EXPECT_EQ(notes, (std::vector<int>{60, 61, 62, 63, 64, 65, 66, 67, 68, 70, 71, 72, 73, 74, 75}));
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"構成上、再生されないボイスがあります。"});
}

TEST_F(MobileTrackDataTest, KeepingTheChannelsTurnsTheRingtoneMetasIntoMidi) {
    // Ringtone metas with a MIDI counterpart are mixed with others that have none or are unknown,
    // such as code 99, which appears twice.
    MobileTrackData list = ListOf(
        {MobileMetaRow(0, kMobileProgramChange, 5, 9), MobileMetaRow(0, kMobileBendRange, 2, 3),
         MobileMetaRow(0, kMobileLoopMarker, 0, kNoChannel), MobileMetaRow(0, kMobileExpression, 90, 3),
         MobileMetaRow(0, kMobileMasterVolumeSysEx, 100, kNoChannel), MobileNoteRow(10, 60, 90, 10, 9),
         MobileMetaRow(11, kMobileMasterVolume, 90, kNoChannel), MobileMetaRow(12, kMobileKindMark, 1, 3),
         MobileMetaRow(15, 99, 1, kNoChannel), MobileMetaRow(16, 99, 1, kNoChannel),
         MobileMetaRow(20, kMobilePan, 30, 3), MobileMetaRow(30, kMobileEndOfTrack, 0, kNoChannel)});
    MidiF0Data song;
    EXPECT_EQ(list.ToMidiSongKeepingChannels(song, 96, 1028, 500000), 1);
    std::vector<TrackRow> rows = test::TrackRows(*song.track);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, kEventSysEx);
    // Two metas give a master volume, 100 at tick 0 and 90 at tick 11, and the event at the front
    // carries the 90.
    EXPECT_EQ(rows[0].value, 90);
    rows.erase(rows.begin(), rows.begin() + 2);
    // The program and the note stay on channel 9. The bend range of 2 becomes three controllers,
    // the two RPN numbers first and then the data entry, since a data entry applies to the RPN
    // selected before it. Expression and loop marker leave no event.
    EXPECT_EQ(rows, (std::vector<TrackRow>{
                        test::ProgramRow(0, 9, 5), test::ControlRow(0, 3, kControlRpnMsb, 0),
                        test::ControlRow(0, 3, kControlRpnLsb, 0),
                        test::ControlRow(0, 3, kControlDataEntry, 2), test::NoteRow(10, 9, 60, 90, 10),
                        test::ControlRow(20, 3, kControlPan, 30), test::EndRow(30)}));
    // The message about an undefined command comes once, although code 99 stands in the list
    // twice.
    EXPECT_EQ(
        platform.messages.Texts(),
        (std::vector<std::string>{"マスターボリュームの位置に不都合がありました。",
                                  "MobileTrackDataでエラーが発生しました。", "未定義のコマンドです。"}));
}

TEST_F(MobileTrackDataTest, AFullListRefusesTheNextEventWithItsMessage) {
    MobileTrackData list;
    // The list takes exactly kMaxMobileEvents events; the last of them is still accepted without a
    // message.
    for (int i = 0; i < kMaxMobileEvents; ++i)
        ASSERT_EQ(list.AppendBlank(1), 1);
    EXPECT_TRUE(platform.messages.Texts().empty());
    // Appending, inserting and merging each refuse with 0 and one message, which makes the three
    // below, and the event count stays as it was.
    EXPECT_EQ(list.AppendNote(0, 0, 60, 10, 90), 0);
    EXPECT_EQ(list.InsertAtTick(5, MidiEvent()), 0);
    EXPECT_EQ(list.MergeChannel(0, VoiceOf({MobileNoteRow(0, 60, 90, 5)})), 0);
    EXPECT_EQ(list.EventCount(), kMaxMobileEvents);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>(3, "MobileTrackDataでエラーが発生しました。"));
}

} // namespace
} // namespace zep
