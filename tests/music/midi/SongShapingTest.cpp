/*
 * Builds small songs row by row, runs one shaping operation on each and compares the resulting
 * track with the rows expected. The operations cut a song at its STOP and START markers, tidy
 * tempos, write the sustain pedal into note lengths, unify drum keys and remove channels or
 * markers. SongOf makes the song and PutText adds text events afterwards, since the row helpers
 * used here carry no text. Many tests finish with ReadsBackTheSame, which checks that the shaped
 * song also survives being written out and read again.
 */
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/SysEx.h"
#include "support/ReadBack.h"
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
using test::ReadsBackTheSame;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr int kTempo = kMetaTempo;

// The song and its track each carry a state, and both are set to the same value here. With a
// division of 96, a length of 96 ticks is one quarter note.
MidiF0Data SongOf(int state, const std::vector<TrackRow>& rows) {
    MidiF0Data song = MidiF0Data::WithStateAndDivision(state, 96);
    *song.track = MakeTrack(state, rows);
    return song;
}

MidiF0Data SongOf(const std::vector<TrackRow>& rows) {
    return SongOf(kTrackStateNotes, rows);
}

MidiEvent TextEvent(int metaType, const std::string& text) {
    MidiEvent event;
    event.type = kEventMeta;
    event.subType = metaType;
    SetEventData(event, text);
    return event;
}

// Puts a text event at the tick, in front of or behind the events already there.
void PutText(MidiF0Data& song, int64_t tick, int metaType, const std::string& text, int mode) {
    song.track->InsertAtTick(tick, TextEvent(metaType, text), mode);
}

// Collects the texts of the meta events in track order. The End of Track and tempo events are
// passed over because they carry no text, so a test can compare the result with just the markers
// it put in.
std::vector<std::string> Texts(const MidiTrackData& track) {
    std::vector<std::string> texts;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (event.type == kEventMeta && event.subType != kMetaEndOfTrack && event.subType != kTempo)
            texts.push_back(EventText(event));
    }
    return texts;
}

// The marker stands in front of the three events on tick 960, yet those events survive, because
// the cut goes by tick and not by position in the track. The note at 1000 goes, the marker itself
// goes, and the end moves from 1200 to 960.
TEST(SongShapingTest, CutAtStopEndsTheSongBehindTheStopTick) {
    MidiF0Data song = SongOf({NoteRow(0, 0, 60, 100, 96), ControlRow(960, 0, 7, 90), ProgramRow(960, 0, 5),
                              ControlRow(960, 0, 10, 30), NoteRow(1000, 0, 62, 100, 10), EndRow(1200)});
    PutText(song, 960, kMetaMarker, "STOP", kInsertInFront);
    EXPECT_EQ(song.CutAtStopMarker(), 1);
    EXPECT_THAT(TrackRows(*song.track),
                ElementsAre(NoteRow(0, 0, 60, 100, 96), ControlRow(960, 0, 7, 90), ProgramRow(960, 0, 5),
                            ControlRow(960, 0, 10, 30), EndRow(960)));
    EXPECT_TRUE(ReadsBackTheSame(song));
}

// Text and marker events can both carry the stop, a cue point cannot, and the text must match
// exactly, so a trailing space makes it ordinary text. A song without a match is left as it was,
// whatever keepMarker says.
TEST(SongShapingTest, TheStopMarkerItsKindsAndItsExactText) {
    struct Case {
        int metaType;
        std::string text;
        // 1 leaves the marker in the track after the cut, 0 takes it out with the rest.
        int keepMarker;
        int found;
        std::vector<std::string> texts;
        // 480 is the marker's tick and means the song was cut; 960 is the end the song was built
        // with.
        int64_t endTick;
    };
    const Case cases[] = {
        {kMetaText, "STOP", 0, 1, {}, 480},           {kMetaMarker, "STOP", 1, 1, {"STOP"}, 480},
        {kMetaMarker, "STOP ", 0, 0, {"STOP "}, 960}, {kMetaCuePoint, "STOP", 0, 0, {"STOP"}, 960},
        {kMetaMarker, "STOP ", 1, 0, {"STOP "}, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " of type " + std::to_string(c.metaType) + " keep " +
                     std::to_string(c.keepMarker));
        MidiF0Data song = SongOf({NoteRow(0, 0, 60, 100, 96), NoteRow(720, 0, 62, 100, 96), EndRow(960)});
        PutText(song, 480, c.metaType, c.text, kInsertBehind);
        EXPECT_EQ(song.CutAtStop(c.keepMarker), c.found);
        EXPECT_EQ(Texts(*song.track), c.texts);
        // Stops the test here if the track is empty, since the checks below index the last event.
        ASSERT_GT(song.track->EventCount(), 0);
        EXPECT_TRUE(IsEndOfTrack(song.track->Event(song.track->EventCount() - 1)));
        EXPECT_EQ(song.track->TickOf(song.track->EventCount() - 1), c.endTick);
        // The extra one is the End of Track, which Texts leaves out. A second End of Track left
        // behind by the cut would show up here.
        EXPECT_EQ(test::RowsOfType(*song.track, kEventMeta).size(), c.texts.size() + 1);
    }
}

TEST(SongShapingTest, NotesSoundingAtTheStopEndThere) {
    // Notes form: the long note is shortened, the one struck on the stop tick goes.
    MidiF0Data notes = SongOf({NoteRow(0, 0, 60, 100, 900), NoteRow(384, 0, 64, 100, 96),
                               NoteRow(480, 0, 67, 100, 10), EndRow(960)});
    // The note at 384 lasts 96 ticks and so ends exactly at 480, which needs no shortening. The
    // one at 0 would sound until 900 and is cut to 480.
    PutText(notes, 480, kMetaMarker, "STOP", kInsertBehind);
    EXPECT_EQ(notes.CutAtStopMarker(), 1);
    EXPECT_THAT(TrackRows(*notes.track),
                ElementsAre(NoteRow(0, 0, 60, 100, 480), NoteRow(384, 0, 64, 100, 96), EndRow(480)));
    EXPECT_TRUE(ReadsBackTheSame(notes));

    // On/off form: the sounding note gets its note-off in front of the end.
    MidiF0Data onOff = SongOf(kTrackStateOnOff, {OnRow(0, 0, 60), OnRow(480, 0, 67), OffRow(490, 0, 67),
                                                 OffRow(900, 0, 60), EndRow(960)});
    PutText(onOff, 480, kMetaMarker, "STOP", kInsertBehind);
    // The pair at 480 and 490 disappears whole, so no note-off is left without its note-on. The
    // note-off from 900 is replaced by one at 480, which stands ahead of the kept marker as well
    // as the end.
    EXPECT_EQ(onOff.CutAtStop(1), 1);
    EXPECT_THAT(TrackRows(*onOff.track),
                ElementsAre(OnRow(0, 0, 60), OffRow(480, 0, 60), MetaRow(480, kMetaMarker), EndRow(480)));
}

// Notes struck before the marker are dropped, but program and control changes from before it are
// pulled to tick 0, so the remaining notes still sound with the right settings. Everything from
// the marker on moves forward by 384 ticks: 480 becomes 96 and the end at 768 becomes 384.
TEST(SongShapingTest, CutAtStartMovesTheSongToTheStartMarker) {
    MidiF0Data song = SongOf({NoteRow(0, 0, 60, 100, 96), ProgramRow(0, 0, 5), ControlRow(200, 0, 7, 80),
                              NoteRow(384, 0, 62, 100, 96), NoteRow(480, 0, 64, 100, 96), EndRow(768)});
    PutText(song, 384, kMetaMarker, "START", kInsertBehind);
    // With 1 the call reports the marker but removes nothing: the six rows and the marker are
    // still there.
    EXPECT_EQ(song.CutAtStart(1), 1);
    EXPECT_EQ(song.track->EventCount(), 7);

    EXPECT_EQ(song.CutBeforeStartMarker(), 1);
    EXPECT_THAT(TrackRows(*song.track),
                ElementsAre(ProgramRow(0, 0, 5), ControlRow(0, 0, 7, 80), NoteRow(0, 0, 62, 100, 96),
                            NoteRow(96, 0, 64, 100, 96), EndRow(384)));
    EXPECT_TRUE(ReadsBackTheSame(song));

    MidiF0Data noStart = SongOf({NoteRow(0, 0, 60, 100, 96), EndRow(96)});
    PutText(noStart, 0, kMetaMarker, "START ", kInsertBehind);
    // The trailing space keeps this from being a start marker, so the note, the marker and the end
    // all stay.
    EXPECT_EQ(noStart.CutAtStart(0), 0);
    EXPECT_EQ(noStart.track->EventCount(), 3);
}

// A raw track is refused by both cuts: each returns 0, the same as for a missing marker, and
// reports one internal error, which is what tells the two outcomes apart.
TEST(SongShapingTest, LoopCutsWantOnOffOrNotes) {
    test::TestPlatform platform;
    MidiF0Data raw = MidiF0Data::WithState(kTrackStateRaw);
    EXPECT_EQ(raw.CutAtStop(1), 0);
    EXPECT_EQ(raw.CutAtStart(0), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiF0Dataで内部エラーが発生しました。",
                                                       "MidiF0Dataで内部エラーが発生しました。"));
}

// Tick 0 has two tempos behind its note. Only the later one, 400000, can take effect, so 500000 is
// dropped and the survivor moves ahead of the note. Tick 96 has a single tempo, which is just
// moved.
TEST(SongShapingTest, TemposGoToTheFrontOfTheirTickAndTheLastOneWins) {
    MidiF0Data song =
        SongOf({NoteRow(0, 0, 60, 100, 96), MetaRow(0, kTempo, 500000), MetaRow(0, kTempo, 400000),
                NoteRow(96, 0, 62, 100, 96), MetaRow(96, kTempo, 300000), EndRow(192)});
    song.MoveTemposToTickStart();
    EXPECT_THAT(TrackRows(*song.track),
                ElementsAre(MetaRow(0, kTempo, 400000), NoteRow(0, 0, 60, 100, 96),
                            MetaRow(96, kTempo, 300000), NoteRow(96, 0, 62, 100, 96), EndRow(192)));
    EXPECT_TRUE(ReadsBackTheSame(song));
}

// A song with notes must have a tempo on the tick of its first note. If none is there, 600000
// microseconds per quarter note, or 100 beats per minute, is put in; a tempo already on that tick
// keeps its value. A later tempo does not count as a substitute, and a song without notes gets
// nothing.
TEST(SongShapingTest, EnsureTempo) {
    struct Case {
        const char* name;
        std::vector<TrackRow> rows;
        std::vector<TrackRow> tempos;
    };
    const Case cases[] = {
        {"chord at 192",
         {ControlRow(0, 0, 7, 100), NoteRow(192, 0, 60, 100, 96), NoteRow(192, 0, 64, 100, 96), EndRow(288)},
         {MetaRow(192, kTempo, 600000)}},
        {"one note at 192", {NoteRow(192, 0, 60, 100, 96), EndRow(288)}, {MetaRow(192, kTempo, 600000)}},
        // Nothing after the first tick, not even the end of the notes.
        {"everything on one tick", {NoteRow(0, 0, 60, 100, 96), EndRow(0)}, {MetaRow(0, kTempo, 600000)}},
        {"tempo on the note's tick",
         {NoteRow(192, 0, 60, 100, 96), MetaRow(192, kTempo, 500000), EndRow(288)},
         {MetaRow(192, kTempo, 500000)}},
        {"tempo only later",
         {NoteRow(192, 0, 60, 100, 96), MetaRow(250, kTempo, 500000), EndRow(288)},
         {MetaRow(192, kTempo, 600000), MetaRow(250, kTempo, 500000)}},
        {"no notes", {ControlRow(0, 0, 7, 100), EndRow(96)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiF0Data song = SongOf(c.rows);
        song.EnsureTempo();
        // One more than the tempos, for the End of Track, so that no other meta event can slip in
        // unnoticed.
        EXPECT_EQ(test::RowsOfType(*song.track, kEventMeta).size(), c.tempos.size() + 1);
        std::vector<TrackRow> tempos;
        for (const TrackRow& row : TrackRows(*song.track))
            if (row.subType == kTempo && row.type == kEventMeta)
                tempos.push_back(row);
        EXPECT_EQ(tempos, c.tempos);
        if (!c.tempos.empty()) {
            // It leads its tick.
            int64_t tick = c.tempos.front().tick;
            // Only the first row on the tick is looked at, then the loop ends. In the case where
            // the tempo was built behind its note, this shows that it has been moved in front.
            for (const TrackRow& row : TrackRows(*song.track)) {
                if (row.tick == tick) {
                    EXPECT_EQ(row.subType, kTempo);
                    break;
                }
            }
        }
        // The writer puts the End of Track behind the last note-off.
        if (c.rows.back().tick > 0) {
            EXPECT_TRUE(ReadsBackTheSame(song));
        }
    }
}

TEST(SongShapingTest, DropEarlyTemposKeepsTheOneInForceAtTheFirstNote) {
    MidiF0Data song =
        SongOf({MetaRow(0, kTempo, 500000), ControlRow(0, 0, 7, 100), MetaRow(96, kTempo, 400000),
                MetaRow(192, kTempo, 300000), NoteRow(192, 0, 60, 100, 96), NoteRow(192, 0, 64, 100, 96),
                MetaRow(300, kTempo, 200000), EndRow(384)});
    // The first note is at 192, and index 5 is the last event on that tick, the second note of the
    // chord.
    EXPECT_EQ(song.FirstNoteTickLastIndex(), 5);
    // The tempos at 0 and 96 are replaced before a note sounds, so they can go. The one at 192
    // governs the first notes and the one at 300 comes later, so both stay.
    song.DropEarlyTempos();
    EXPECT_THAT(TrackRows(*song.track),
                ElementsAre(ControlRow(0, 0, 7, 100), MetaRow(192, kTempo, 300000),
                            NoteRow(192, 0, 60, 100, 96), NoteRow(192, 0, 64, 100, 96),
                            MetaRow(300, kTempo, 200000), EndRow(384)));

    MidiF0Data silent = SongOf({MetaRow(0, kTempo, 500000), EndRow(96)});
    // Without notes the answer is the event count, one past the last valid index, so a caller must
    // not use it to fetch an event unchecked.
    EXPECT_EQ(silent.FirstNoteTickLastIndex(), 2);
}

// A note that ends while the pedal is down is stretched until the pedal lifts, the same key is
// struck again or the track ends, whichever comes first. In the second case the first note stops
// at 200 and the second runs from 200 to 384, a length of 184. Notes are never shortened by the
// pedal lifting: the one from 200 to 400 outlasts the lift at 250 unchanged.
TEST(SongShapingTest, SustainPedalIsWrittenIntoTheNotes) {
    struct Case {
        const char* name;
        std::vector<TrackRow> rows;
        std::vector<TrackRow> notes;
    };
    const Case cases[] = {
        {"held from 0 to the pedal's lifting",
         {ControlRow(0, 0, 64, 127), NoteRow(0, 0, 60, 100, 96), ControlRow(384, 0, 64, 0), EndRow(768)},
         {NoteRow(0, 0, 60, 100, 384)}},
        {"struck again while held",
         {ControlRow(0, 0, 64, 127), NoteRow(0, 0, 60, 100, 96), NoteRow(200, 0, 60, 90, 50),
          ControlRow(384, 0, 64, 0), EndRow(768)},
         {NoteRow(0, 0, 60, 100, 200), NoteRow(200, 0, 60, 90, 184)}},
        {"struck again and still down when the pedal lifts",
         {ControlRow(0, 0, 64, 127), NoteRow(0, 0, 60, 100, 96), NoteRow(200, 0, 60, 90, 200),
          ControlRow(250, 0, 64, 0), EndRow(768)},
         {NoteRow(0, 0, 60, 100, 200), NoteRow(200, 0, 60, 90, 200)}},
        {"never lifted",
         {ControlRow(0, 0, 64, 100), NoteRow(0, 0, 60, 100, 96), NoteRow(0, 0, 64, 100, 48), EndRow(768)},
         {NoteRow(0, 0, 60, 100, 768), NoteRow(0, 0, 64, 100, 768)}},
        {"a note longer than the pedal",
         {ControlRow(0, 0, 64, 127), NoteRow(0, 0, 60, 100, 500), ControlRow(384, 0, 64, 0), EndRow(768)},
         {NoteRow(0, 0, 60, 100, 500)}},
        {"another channel's pedal",
         {ControlRow(0, 1, 64, 127), NoteRow(0, 0, 60, 100, 96), NoteRow(0, 1, 62, 100, 96),
          ControlRow(384, 1, 64, 0), EndRow(768)},
         {NoteRow(0, 0, 60, 100, 96), NoteRow(0, 1, 62, 100, 384)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiF0Data song = SongOf(c.rows);
        song.ApplySustainPedal();
        EXPECT_EQ(song.state, kTrackStateNotes);
        EXPECT_EQ(song.track->state, kTrackStateNotes);
        EXPECT_THAT(test::RowsOfType(*song.track, kEventNote), ElementsAreArray(c.notes));
        // The pedal changes must go once the lengths contain their effect, or a player would apply
        // the pedal twice. The cases hold no other controllers, so none may be left.
        EXPECT_THAT(test::RowsOfType(*song.track, kEventControlChange), IsEmpty());
        EXPECT_TRUE(ReadsBackTheSame(song));
    }
}

// Key 36 is struck five times on the drum channel, against three drum strokes and one melodic note
// on 35, so the family becomes 36. Of 49 and 57 the second wins by two to one.
TEST(SongShapingTest, UnifyDrumKeysGivesEachFamilyItsMostUsedKey) {
    std::vector<TrackRow> rows;
    for (int k = 0; k < 3; ++k)
        rows.push_back(NoteRow(k * 10, 9, 35, 100, 5));
    for (int k = 3; k < 8; ++k)
        rows.push_back(NoteRow(k * 10, 9, 36, 100, 5));
    rows.push_back(NoteRow(80, 0, 35, 100, 5));  // melodic: counts but stays
    rows.push_back(NoteRow(90, 3, 38, 100, 5));  // a GS rhythm part
    rows.push_back(NoteRow(100, 3, 40, 100, 5)); // ties go to the group's first key
    rows.push_back(NoteRow(110, 9, 49, 100, 5));
    rows.push_back(NoteRow(120, 9, 57, 100, 5));
    rows.push_back(NoteRow(130, 9, 57, 100, 5));
    rows.push_back(EndRow(200));
    MidiF0Data song = SongOf(rows);
    EXPECT_EQ(song.track->MostUsedDrumKey(std::vector<int>{35, 36}), 36);
    // Neither key occurs in the song, which is a tie at zero, so the first of the list is
    // returned.
    EXPECT_EQ(song.track->MostUsedDrumKey(std::vector<int>{71, 72}), 71);
    // Part byte 0x14 with the value 0x01 makes channel 3 a rhythm part. Without this message its
    // keys 38 and 40 would be melodic and would keep their values.
    MidiEvent rhythm = MakeSysExEvent(
        std::vector<uint8_t>{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x14, 0x15, 0x01, 0x16, 0xF7});
    MidiTrackData::ClassifySysEx(rhythm);
    ASSERT_EQ(rhythm.channel, 3);
    song.track->InsertEvent(0, kInsertInFront, std::move(rhythm));

    song.UnifyDrumKeys();
    std::vector<int> keys;
    for (const TrackRow& row : test::RowsOfType(*song.track, kEventNote))
        keys.push_back(row.note);
    EXPECT_THAT(keys, ElementsAre(36, 36, 36, 36, 36, 36, 36, 36, 35, 38, 38, 57, 57, 57));
    EXPECT_TRUE(ReadsBackTheSame(song));

    // The melodic notes count: with three more 35s the drums take 35.
    rows.insert(rows.end() - 1, {NoteRow(140, 0, 35, 100, 5), NoteRow(150, 0, 35, 100, 5)});
    // Key 35 now has three drum strokes and three melodic notes, 6 against 5 for key 36, so event
    // 3, the first one built as 36, must change.
    MidiF0Data counted = SongOf(rows);
    counted.UnifyDrumKeys();
    EXPECT_EQ(counted.track->Event(3).note, 35);
}

// Events store the time since the one before, so the time of a removed event has to pass to its
// successor. If the 96 ticks in front of the channel 1 note were lost, the tempo at 150 would slip
// to 54.
TEST(SongShapingTest, RemoveChannelLeavesTheOthersInTime) {
    MidiF0Data song = SongOf({ProgramRow(0, 1, 5), NoteRow(0, 0, 60, 100, 96), NoteRow(96, 1, 62, 100, 96),
                              MetaRow(150, kTempo, 500000), NoteRow(192, 0, 64, 100, 96), EndRow(288)});
    song.RemoveChannel(1);
    EXPECT_THAT(TrackRows(*song.track), ElementsAre(NoteRow(0, 0, 60, 100, 96), MetaRow(150, kTempo, 500000),
                                                    NoteRow(192, 0, 64, 100, 96), EndRow(288)));
    // Asking for no channel must remove nothing, neither the tempo nor the End of Track.
    song.RemoveChannel(kNoChannel);
    EXPECT_EQ(song.track->EventCount(), 4);
    EXPECT_TRUE(ReadsBackTheSame(song));
}

// Three chord names go while START and STOP stay for the loop cuts. "F" also stays, because it is
// a text event and not a marker.
TEST(SongShapingTest, RemovingMarkersKeepsTheLoop) {
    MidiF0Data song = SongOf({NoteRow(0, 0, 60, 100, 96), EndRow(960)});
    for (const char* text : {"C", "START", "Am", "STOP", "G"})
        PutText(song, 96, kMetaMarker, text, kInsertBehind);
    PutText(song, 96, kMetaText, "F", kInsertBehind);
    EXPECT_EQ(song.track->RemoveMarkersKeepingLoop(), 3);
    EXPECT_THAT(Texts(*song.track), ElementsAre("START", "STOP", "F"));
}

} // namespace
} // namespace zep
