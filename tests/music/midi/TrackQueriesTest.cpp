/*
 * Checks the queries, value edits, removals and event builders of MidiTrackData. Tracks are built
 * from rows with absolute ticks or through the Append methods, which add events by delta, and
 * results are read back as rows, single event fields or return values. Several methods signal
 * failure twice, by returning 0 and by sending a message, so those tests hold a TestPlatform that
 * collects the messages. What a method does can depend on the track's state, which a
 * default-constructed track has not been given.
 */
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/SysEx.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::ControlRow;
using test::EndRow;
using test::MakeTrack;
using test::MetaRow;
using test::NoteRow;
using test::OffRow;
using test::OnRow;
using test::ProgramRow;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;

// An event's data can be longer than dataLength, as texts carry a closing zero that is not
// counted, so the copy stops at dataLength.
std::vector<uint8_t> DataOf(const MidiEvent& event) {
    return std::vector<uint8_t>(event.data.begin(), event.data.begin() + event.dataLength);
}

TEST(TrackQueriesTest, ProgramsAndControllers) {
    struct Case {
        std::vector<int> programs;
        int first;
    } cases[] = {{{0, 0, 5}, 5}, {{0, 0}, 0}, {{}, -1}, {{7, 3}, 7}};
    // A program other than 0 wins over earlier zeros: 0, 0, 5 gives 5. The result is 0 when
    // nothing but zeros is found and -1 when there is no program change.
    for (const Case& c : cases) {
        MidiTrackData track;
        for (int program : c.programs)
            track.AppendProgramChange(0, program);
        EXPECT_EQ(track.FirstProgram(), c.first);
    }
    MidiTrackData track = MakeTrack(kTrackStateNotes, {ControlRow(0, 1, 7, 90), ProgramRow(0, 1, 4),
                                                       ControlRow(5, 1, 7, 80), ProgramRow(9, 1, 6)});
    // The controller query names no channel and takes the earliest value, 90 and not 80, whereas
    // the program query below is bound to a channel and takes the latest, 6 and not 4. Both give
    // -1 when nothing matches.
    EXPECT_EQ(track.FirstControllerValue(7), 90);
    EXPECT_EQ(track.FirstControllerValue(10), -1);
    EXPECT_EQ(track.LastChannelProgram(1), 6);
    EXPECT_EQ(track.LastChannelProgram(0), -1);
}

TEST(TrackQueriesTest, MetaQueries) {
    MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
    track.AppendMarker(0, "START");
    track.AppendTempo(600000);
    track.AppendKeySignature(10, 3);
    // The first argument is a delta, so this marker lies on tick 10 + 20 = 30, the tick looked up
    // below.
    track.AppendMarker(20, "STOP");
    track.AppendTimeSignature(0, 3, 3);
    std::string text = "old";
    EXPECT_EQ(track.GetMetaText(kMetaMarker, text), 1);
    EXPECT_EQ(text, "START");
    // GetMetaText stops at the first marker, while this call goes through both, returns their
    // number and leaves the last text in the string.
    EXPECT_EQ(track.CopyMetaText(kMetaMarker, text), 2);
    EXPECT_EQ(text, "STOP");
    // A type that is not found also clears the string, so no text of an earlier call stays behind.
    EXPECT_EQ(track.GetMetaText(kMetaLyric, text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(track.FindMetaTextTick(kMetaMarker, "STOP"), 30);
    // The whole text has to match; the beginning of a marker is not enough.
    EXPECT_EQ(track.FindMetaTextTick(kMetaMarker, "STO"), -1);

    int tempo = 0;
    EXPECT_EQ(track.GetTempo(tempo), 1);
    EXPECT_EQ(tempo, 600000);
    std::array<uint8_t, 2> key{};
    EXPECT_EQ(track.GetKeySignature(key), 1);
    // Key 3 is E flat major: 0xFD is -3 as a signed byte, meaning three flats, and the second byte
    // 0 means major.
    EXPECT_THAT(key, ElementsAre(0xFD, 0x00));
    // Built time signatures carry no code until written and read back.
    int code = -1;
    EXPECT_EQ(track.GetTimeSignature(code), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(MidiTrackData().GetTempo(tempo), 0);
}

TEST(TrackQueriesTest, ChannelAndNotePositions) {
    test::TestPlatform platform;
    MidiTrackData notes = MakeTrack(kTrackStateNotes, {ProgramRow(0, 4, 1), NoteRow(30, 4, 60, 100, 200),
                                                       NoteRow(40, 4, 62, 0, 500), EndRow(100)});
    // A system-exclusive message's channel does not count.
    notes.Event(0).type = kEventSysEx;
    notes.Event(0).channel = 7;
    // With event 0 turned into a system-exclusive message, the channel has to come from the notes.
    EXPECT_EQ(notes.GetChannel(), 4);
    EXPECT_EQ(notes.FirstNoteTick(), 30);
    EXPECT_EQ(notes.FirstNoteIndex(), 1);
    // The end tick counts the note with velocity 0, 40 + 500 = 540, although the End of Track lies
    // on 100.
    EXPECT_EQ(notes.EndTick(), 540);
    // The length passes over the note with velocity 0, so the first note decides: 30 + 200 = 230.
    EXPECT_EQ(notes.Length(), 230);
    EXPECT_EQ(notes.NoteCount(), 2);

    MidiTrackData onOff =
        MakeTrack(kTrackStateOnOff, {ProgramRow(0, 4, 1), OnRow(30, 4, 60, 0), EndRow(100)});
    EXPECT_EQ(onOff.FirstNoteTick(), 30);
    EXPECT_EQ(onOff.NoteCount(), 1);
    // Without note lengths to add up, the End of Track on 100 gives the length.
    EXPECT_EQ(onOff.Length(), 100);
    MidiTrackData silent = MakeTrack(kTrackStateOnOff, {ProgramRow(0, 4, 1), EndRow(100)});
    // When there is no note, the end of the track stands in for the first note's tick.
    EXPECT_EQ(silent.FirstNoteTick(), 100);
    EXPECT_EQ(MidiTrackData::WithState(kTrackStateNotes).EndTick(), 0);
    EXPECT_EQ(MidiTrackData().GetChannel(), kNoChannel);
    EXPECT_TRUE(platform.messages.Texts().empty());
    // Counting notes needs a track state, so a default-constructed track gives 0 and a message,
    // whereas GetChannel above answers quietly.
    EXPECT_EQ(MidiTrackData().NoteCount(), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData Internal Error"));
}

TEST(TrackQueriesTest, ValueEdits) {
    MidiTrackData track = MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 10, 100, 5), NoteRow(0, 1, 120, 100, 5),
                                                       NoteRow(0, 0, 60, 0, 5), NoteRow(0, 2, 70, 100, 5)});
    track.Transpose(0, -30);
    track.Transpose(1, 20);
    std::vector<int> notes;
    for (const TrackRow& row : TrackRows(track))
        notes.push_back(row.note);
    // Notes that leave 0 to 127 come back by octaves: 10 - 30 = -20 rises by 24 to 4, and 120 + 20
    // = 140 falls by 24 to 116. The note with velocity 0 keeps its 60 although it is on channel 0,
    // and channel 2 was not addressed.
    EXPECT_THAT(notes, ElementsAre(4, 116, 60, 70));
    // Even a huge step on channel -1, which also reaches the note on channel 0, has to end within
    // the note range.
    track.Transpose(-1, 2000000000);
    EXPECT_GE(track.Event(0).note, 0);
    EXPECT_LE(track.Event(0).note, 127);

    // Velocity stops at its limits: 100 + 40 gives 127, and 127 - 200 then gives 0. The value
    // field of a note must not be touched.
    track.AddVelocity(40);
    EXPECT_EQ(track.Event(0).value, 0);
    EXPECT_EQ(track.Event(0).velocity, 127);
    track.AddVelocity(-200);
    EXPECT_EQ(track.Event(1).velocity, 0);

    track.SetChannel(6);
    // The marker becomes event 4 and has no channel of its own, so the second SetChannel must pass
    // it over while changing the notes.
    track.AppendMarker(0, "m");
    track.SetChannel(3);
    EXPECT_EQ(track.Event(0).channel, 3);
    EXPECT_EQ(track.Event(4).channel, kNoChannel);
}

TEST(TrackQueriesTest, FoldExpressionIntoVolume) {
    MidiTrackData track = MakeTrack(kTrackStateNotes, {ControlRow(0, 0, 7, 100), ControlRow(0, 0, 11, 64),
                                                       ControlRow(0, 1, 11, 64), ControlRow(0, 0, 7, 127)});
    // Expression events become volume events with volume * expression / 127: 100 * 64 / 127 gives
    // 50. Channel 1 has no volume yet and counts as 127, which gives 64. The expression stays in
    // force on channel 0, so the later volume 127 is also scaled to 64.
    track.FoldExpressionIntoVolume();
    EXPECT_THAT(TrackRows(track), ElementsAre(ControlRow(0, 0, 7, 100), ControlRow(0, 0, 7, 50),
                                              ControlRow(0, 1, 7, 64), ControlRow(0, 0, 7, 64)));
}

TEST(TrackQueriesTest, RemovalsKeepTimes) {
    MidiTrackData track = MakeTrack(
        kTrackStateNotes, {MetaRow(0, kMetaTrackName), ProgramRow(10, 0, 1), ControlRow(20, 0, 7, 1),
                           MetaRow(30, kMetaTrackName), ProgramRow(40, 1, 2), MetaRow(50, kMetaTrackName),
                           ControlRow(60, 0, 7, 2), NoteRow(70, 0, 60, 100, 10), EndRow(80)});
    // The names on ticks 30 and 50 go and the first one stays; the call on a track without names
    // further down returns 0.
    EXPECT_EQ(track.KeepFirstTrackName(), 1);
    EXPECT_EQ(track.RemoveFirstController(7), 1);
    EXPECT_EQ(track.RemoveProgramChanges(1), 1);
    EXPECT_EQ(track.RemoveProgramChanges(5), 0);
    // An event behind a removed one takes over its delta: the control on 60 now follows the
    // program on 10 with a delta of 50.
    EXPECT_THAT(TrackRows(track),
                ElementsAre(MetaRow(0, kMetaTrackName), ProgramRow(10, 0, 1), ControlRow(60, 0, 7, 2),
                            NoteRow(70, 0, 60, 100, 10), EndRow(80)));
    EXPECT_EQ(track.RemoveTrackNames(), 1);
    EXPECT_EQ(track.KeepFirstTrackName(), 0);
    // Channel -1 stands for any channel here, so the program left on channel 0 goes too.
    EXPECT_EQ(track.RemoveProgramChanges(-1), 1);
    EXPECT_EQ(track.RemoveMeta(kMetaEndOfTrack, 0), 1);
    EXPECT_THAT(TrackRows(track), ElementsAre(ControlRow(60, 0, 7, 2), NoteRow(70, 0, 60, 100, 10)));
}

TEST(TrackQueriesTest, RemoveRedundantProgramChanges) {
    // Several programs before a note merge into one, which has the tick of the first and the
    // program of the last: 5, 5, 7 become 7 on tick 0. The 9 on tick 30 goes because no note
    // follows it. A repeated bank and program go together, as in the second case on tick 20, where
    // neither changes what the next note sounds like.
    struct Case {
        std::vector<TrackRow> track;
        std::vector<TrackRow> expected;
    } cases[] = {
        {{ProgramRow(0, 0, 5), ProgramRow(5, 0, 5), ProgramRow(10, 0, 7), NoteRow(20, 0, 60, 100, 10),
          ProgramRow(30, 0, 9), EndRow(40)},
         {ProgramRow(0, 0, 7), NoteRow(20, 0, 60, 100, 10), EndRow(40)}},
        {{ControlRow(0, 0, 0, 1), ControlRow(0, 0, 32, 2), ProgramRow(0, 0, 5), NoteRow(10, 0, 60, 100, 10),
          ControlRow(20, 0, 0, 1), ProgramRow(20, 0, 5), NoteRow(30, 0, 60, 100, 10)},
         {ControlRow(0, 0, 0, 1), ControlRow(0, 0, 32, 2), ProgramRow(0, 0, 5), NoteRow(10, 0, 60, 100, 10),
          NoteRow(30, 0, 60, 100, 10)}},
        // A new bank makes the same program count again.
        {{ControlRow(0, 0, 0, 1), ProgramRow(0, 0, 5), NoteRow(10, 0, 60, 100, 10), ControlRow(20, 0, 0, 2),
          ProgramRow(20, 0, 5), NoteRow(30, 0, 60, 100, 10)},
         {ControlRow(0, 0, 0, 1), ProgramRow(0, 0, 5), NoteRow(10, 0, 60, 100, 10), ControlRow(20, 0, 0, 2),
          ProgramRow(20, 0, 5), NoteRow(30, 0, 60, 100, 10)}},
    };
    for (const Case& c : cases) {
        MidiTrackData track = MakeTrack(kTrackStateNotes, c.track);
        EXPECT_EQ(track.RemoveRedundantProgramChanges(), 1);
        EXPECT_EQ(TrackRows(track), c.expected);
    }
}

TEST(TrackQueriesTest, ChannelEventBuilders) {
    MidiTrackData track;
    // The builders differ in argument order: this one takes the delta before the channel, while
    // AppendNote takes the channel first. Controllers 101 and 100 set to 0 select the pitch bend
    // range, and controller 6 then sets it. The delta 10 belongs to the first of the three, so
    // they share one tick.
    track.AppendPitchBendRange(10, 2, 12);
    track.AppendBankProgram(2, 1, 3, 40);
    // Without a low bank byte no controller 32 is written, and the program directly follows
    // controller 0.
    track.AppendBankMsbProgram(2, 8, 41);
    track.AppendNote(2, 5, 60, 90, 48);
    EXPECT_THAT(TrackRows(track),
                ElementsAre(ControlRow(10, 2, 101, 0), ControlRow(10, 2, 100, 0), ControlRow(10, 2, 6, 12),
                            ControlRow(10, 2, 0, 1), ControlRow(10, 2, 32, 3), ProgramRow(10, 2, 40),
                            ControlRow(10, 2, 0, 8), ProgramRow(10, 2, 41), NoteRow(15, 2, 60, 90, 48)));
}

TEST(TrackQueriesTest, InsertProgramChange) {
    test::TestPlatform platform;
    MidiTrackData track =
        MakeTrack(kTrackStateNotes,
                  {MetaRow(0, kMetaTrackName), NoteRow(30, 1, 60, 100, 10), NoteRow(50, 2, 62, 100, 10)});
    // A channel without notes has no place for a program, which gives 0 but no message, unlike the
    // channel number 16 below, which lies outside 0 to 15.
    EXPECT_EQ(track.InsertProgramChange(5, 10), 0);
    EXPECT_EQ(track.EventCount(), 3);
    // The program goes right before the channel's first note but on the tick of the event ahead of
    // it, so the note on 50 keeps its delta of 20.
    EXPECT_EQ(track.InsertProgramChange(2, 10), 1);
    EXPECT_THAT(TrackRows(track), ElementsAre(MetaRow(0, kMetaTrackName), NoteRow(30, 1, 60, 100, 10),
                                              ProgramRow(30, 2, 10), NoteRow(50, 2, 62, 100, 10)));
    EXPECT_TRUE(platform.messages.Texts().empty());
    EXPECT_EQ(track.InsertProgramChange(16, 1), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData error."));
}

TEST(TrackQueriesTest, MetaBuilders) {
    test::TestPlatform platform;
    MidiTrackData track =
        MakeTrack(kTrackStateNotes, {ProgramRow(0, 0, 1), NoteRow(0, 0, 60, 100, 10), EndRow(96)});
    // This text goes behind the events already on tick 0, while PrependMetaText puts its event
    // ahead of everything.
    track.InsertMetaTextAtStart(kMetaTrackName, "Lead");
    track.PrependMetaText(kMetaCopyright, "(c)");
    // Tick 50 falls between two events, so the gap of 96 is split into 50 before the marker and 46
    // after it.
    track.InsertMetaTextAtTick(50, kMetaMarker, "B");
    track.InsertTempo(1, 400000);
    EXPECT_THAT(TrackRows(track),
                ElementsAre(MetaRow(0, kMetaCopyright), MetaRow(0, kMetaTempo, 400000), ProgramRow(0, 0, 1),
                            NoteRow(0, 0, 60, 100, 10), MetaRow(0, kMetaTrackName), MetaRow(50, kMetaMarker),
                            EndRow(96)));
    EXPECT_EQ(EventText(track.Event(4)), "Lead");
    EXPECT_EQ(track.Event(4).dataLength, 4);
    // The closing zero sits behind the four counted characters.
    EXPECT_EQ(track.Event(4).data[4], 0);

    MidiTrackData built;
    built.AppendTimeSignature(4, 2);
    built.AppendKeySignature(0, 3);
    // A tempo of 0 is reported and replaced by 500000, which is 0x07A120 in the three data bytes
    // checked below.
    built.AppendTempo(0);
    // Keys run from 0 to 11, so 12 adds no event and the count stays at three.
    EXPECT_EQ(built.AppendKeySignature(0, 12), 0);
    ASSERT_EQ(built.EventCount(), 3);
    EXPECT_EQ(built.Event(0).subType, kMetaTimeSignature);
    EXPECT_THAT(DataOf(built.Event(0)), ElementsAre(0x04, 0x02, 0x12, 0x08));
    EXPECT_EQ(built.Event(0).value, 0);
    EXPECT_EQ(built.Event(1).subType, kMetaKeySignature);
    EXPECT_THAT(DataOf(built.Event(1)), ElementsAre(0xFD, 0x00));
    EXPECT_EQ(built.Event(2).value, 500000);
    EXPECT_THAT(DataOf(built.Event(2)), ElementsAre(0x07, 0xA1, 0x20));
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("MidiTrackData tempo data is wrong.", "MidiTrackData error."));

    // The key table, C to B.
    std::vector<int> sharps;
    for (int key = 0; key < 12; ++key) {
        MidiTrackData keyTrack;
        keyTrack.AppendKeySignature(0, key);
        // The data byte is unsigned, so the cast is needed to see flats as negative numbers: 0xFD
        // becomes -3.
        sharps.push_back(static_cast<int8_t>(keyTrack.Event(0).data[0]));
    }
    // Keys count semitones up from C. Key 7, G, has one sharp, and key 1 is written with seven
    // sharps instead of five flats.
    EXPECT_THAT(sharps, ElementsAre(0, 7, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5));
}

TEST(TrackQueriesTest, LongTextsAreStoredWhole) {
    // The platform has to outlive the track in the inner block, because the track's destructor
    // still sends a message.
    test::TestPlatform platform;
    {
        MidiTrackData track;
        track.AppendMarker(0, std::string(130, 'a'));
        track.PrependMetaText(kMetaText, std::string(300, 'b'));
        EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData error.", "MidiTrackData error."));
        EXPECT_EQ(EventText(track.Event(0)), std::string(300, 'b'));
        // The 300 characters are followed by the closing zero.
        EXPECT_EQ(track.Event(0).data.size(), 301u);
        EXPECT_EQ(EventText(track.Event(1)), std::string(130, 'a'));
        // The messages of the two builders are dropped, so what is found after the block comes
        // from the destructor alone: one message, although the track holds two long texts.
        platform.messages.Clear();
    }
    // A track going away still reports its oversized events.
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData error."));
}

} // namespace
} // namespace zep
