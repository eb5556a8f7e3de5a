/*
 * Checks the editing operations of MidiTrackData by building a track from rows, running an
 * operation and comparing the rows that result. Rows carry absolute ticks while events store
 * deltas, so an edit that fails to repair a neighbouring delta shows up as shifted ticks. A
 * track's state matters throughout: it holds either notes with durations (kTrackStateNotes) or
 * separate ons and offs (kTrackStateOnOff), and operations that need the other form are expected
 * to refuse and report through the TestPlatform's messages. Tests that look at messages therefore
 * create the platform before they touch a track.
 */
#include "music/midi/MidiTrackData.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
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
using test::SysExRow;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;

MidiEvent EventOf(const TrackRow& row) {
    return test::EventFromRow(row);
}

// An empty name adds no name event at all, which gives the merge cases an unnamed track. The name
// is put in after the rows but at the front, ahead of other events at tick 0.
MidiTrackData NamedNotes(const std::string& name, std::vector<TrackRow> rows) {
    MidiTrackData track = MakeTrack(kTrackStateNotes, rows);
    if (!name.empty())
        track.PrependMetaText(kMetaTrackName, name);
    return track;
}

TEST(MidiTrackDataTest, RemovalsPassTheirDeltaOn) {
    test::TestPlatform platform;
    MidiTrackData track = MakeTrack(kTrackStateOnOff, {ControlRow(10, 0, 7, 1), ControlRow(30, 0, 7, 2),
                                                       ControlRow(60, 0, 7, 3), EndRow(100)});
    // The deltas start as 10, 20, 30, 40. Removing the first event adds its 10 to the 20 behind
    // it, giving 30, 30, 40, so later events keep their ticks.
    track.RemoveEvent(0);
    EXPECT_THAT(test::Deltas(track), ElementsAre(30, 30, 40));
    // The last event has no successor to take over its delta, so the track just gets shorter and
    // the ticks in front stay as they are.
    track.RemoveEvent(track.EventCount() - 1);
    EXPECT_THAT(TrackRows(track), ElementsAre(ControlRow(30, 0, 7, 2), ControlRow(60, 0, 7, 3)));

    MidiTrackData marked = MakeTrack(kTrackStateOnOff, {ControlRow(10, 0, 7, 1), ControlRow(30, 0, 7, 2),
                                                        ControlRow(35, 0, 7, 3), EndRow(100)});
    // Deltas of neighbouring deleted events add up: 10 + 20 + 5 keeps the surviving control at
    // tick 35. Compact returns the number of events it dropped.
    marked.Event(0).type = kEventDeleted;
    marked.Event(1).type = kEventDeleted;
    EXPECT_EQ(marked.Compact(), 2);
    EXPECT_THAT(TrackRows(marked), ElementsAre(ControlRow(35, 0, 7, 3), EndRow(100)));
    EXPECT_TRUE(platform.messages.Texts().empty());

    // The first event still has delta 35, so handing it on gives 35 - 50 = -15. A negative delta
    // would run time backwards and is reported.
    marked.Event(0).type = kEventDeleted;
    marked.Event(1).delta = -50;
    marked.Compact();
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData Internal Error"));
}

TEST(MidiTrackDataTest, SwapExchangesTimes) {
    MidiTrackData track = MakeTrack(kTrackStateOnOff, {ControlRow(10, 0, 7, 1), ControlRow(30, 0, 7, 2)});
    // The contents change places while ticks 10 and 30 stay with the positions, so the track
    // remains in time order.
    track.SwapEvents(0, 1);
    EXPECT_THAT(TrackRows(track), ElementsAre(ControlRow(10, 0, 7, 2), ControlRow(30, 0, 7, 1)));
}

TEST(MidiTrackDataTest, InsertAtTick) {
    test::TestPlatform platform;
    const std::vector<TrackRow> busyTick{ControlRow(0, 0, 7, 1), ControlRow(96, 0, 7, 2),
                                         ControlRow(96, 0, 7, 3), ControlRow(96, 0, 7, 4), EndRow(96)};
    const TrackRow added = ProgramRow(0, 0, 5);
    // The event handed to the insert has tick 0, since the target tick is a separate argument; the
    // expected row needs the tick where the event should land.
    auto at = [&](int64_t tick) {
        TrackRow row = added;
        row.tick = tick;
        return row;
    };
    struct Case {
        std::vector<TrackRow> track;
        int64_t tick;
        TrackRow event;
        int mode;
        std::vector<TrackRow> expected;
    } cases[] = {
        // In front of the three events of the tick, or behind them but still before the end.
        {busyTick,
         96,
         added,
         kInsertInFront,
         {busyTick[0], at(96), busyTick[1], busyTick[2], busyTick[3], EndRow(96)}},
        {busyTick,
         96,
         added,
         kInsertBehind,
         {busyTick[0], busyTick[1], busyTick[2], busyTick[3], at(96), EndRow(96)}},
        {busyTick,
         50,
         added,
         kInsertBehind,
         {busyTick[0], at(50), busyTick[1], busyTick[2], busyTick[3], EndRow(96)}},
        // Beyond everything: the end follows to the new tick, or stays where it lies later.
        {busyTick,
         200,
         added,
         kInsertBehind,
         {busyTick[0], busyTick[1], busyTick[2], busyTick[3], at(200), EndRow(200)}},
        {{ControlRow(0, 0, 7, 1), EndRow(300)},
         200,
         added,
         kInsertBehind,
         {ControlRow(0, 0, 7, 1), at(200), EndRow(300)}},
        // An end meeting the track's own end moves it and adds nothing.
        {busyTick,
         300,
         EndRow(0),
         kInsertBehind,
         {busyTick[0], busyTick[1], busyTick[2], busyTick[3], EndRow(300)}},
        {{ControlRow(0, 0, 7, 1), ControlRow(40, 0, 7, 2)},
         100,
         EndRow(0),
         kInsertBehind,
         {ControlRow(0, 0, 7, 1), ControlRow(40, 0, 7, 2), EndRow(100)}},
        {{}, 30, added, kInsertBehind, {at(30)}},
        // Tick -1: just before the last event, at its time.
        {{ControlRow(0, 0, 7, 1), EndRow(80)},
         -1,
         added,
         kInsertBehind,
         {ControlRow(0, 0, 7, 1), at(80), EndRow(80)}},
    };
    for (const Case& c : cases) {
        MidiTrackData track = MakeTrack(kTrackStateOnOff, c.track);
        // An insert between two events splits a delta: at tick 50 the gap of 96 becomes 50 and 46,
        // so what follows keeps its tick. Each case has its own track, so inserts do not add up.
        EXPECT_EQ(track.InsertAtTick(c.tick, EventOf(c.event), c.mode), 1);
        EXPECT_EQ(TrackRows(track), c.expected) << "tick " << c.tick << " mode " << c.mode;
    }
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST(MidiTrackDataTest, EndOfTrackBeforeTheLastEventIsPutBehindIt) {
    test::TestPlatform platform;
    MidiTrackData track = MakeTrack(kTrackStateOnOff, {ControlRow(0, 0, 7, 1), ControlRow(300, 0, 7, 2)});
    // An end at 100 would leave the control at 300 behind it. The end therefore goes to 300
    // instead of the requested tick, and the message tells that the request was not met literally.
    track.InsertAtTick(100, EventOf(EndRow(0)), kInsertBehind);
    EXPECT_THAT(TrackRows(track), ElementsAre(ControlRow(0, 0, 7, 1), ControlRow(300, 0, 7, 2), EndRow(300)));
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData error."));
}

TEST(MidiTrackDataTest, EndOfTrackHelpers) {
    MidiTrackData track =
        MakeTrack(kTrackStateOnOff, {ControlRow(0, 0, 7, 1), EndRow(50), ControlRow(90, 0, 7, 2)});
    // The stray end at 50 is taken out and an end is set at the tick of the last event, 90. The
    // control stays at 90 although the removed event carried 50 ticks of the way there.
    EXPECT_EQ(track.EnsureEndOfTrack(), 1);
    EXPECT_THAT(TrackRows(track), ElementsAre(ControlRow(0, 0, 7, 1), ControlRow(90, 0, 7, 2), EndRow(90)));
    // A track that already closes with an end gets no second one; the returned pointer is that of
    // the existing event.
    MidiEvent* end = track.AppendEndOfTrackAt(10);
    EXPECT_EQ(end, &track.Event(2));
    EXPECT_EQ(track.EventCount(), 3);

    MidiTrackData fresh;
    // On an empty track the argument becomes the delta of the sole event. Its three data bytes are
    // the whole meta event, including the FF status and the zero length.
    MidiEvent* made = fresh.AppendEndOfTrackAt(24);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->delta, 24);
    EXPECT_EQ(made->dataLength, 3);
    EXPECT_THAT(std::vector<uint8_t>(made->data.begin(), made->data.begin() + 3),
                ElementsAre(0xFF, 0x2F, 0x00));
}

TEST(MidiTrackDataTest, TimeEdits) {
    MidiTrackData track = MakeTrack(
        kTrackStateNotes, {NoteRow(0, 0, 60, 100, 10), NoteRow(100, 0, 62, 100, 10), ControlRow(150, 0, 7, 9),
                           NoteRow(192, 0, 64, 100, 10), NoteRow(300, 0, 65, 100, 10), EndRow(400)});
    // The note at 100 lies inside the cut and disappears, but the control at 150 survives at tick
    // 96, so its setting still holds for what follows. The end of the range is exclusive: the note
    // at 192 is kept and moves to 96, and the one at 300 to 204.
    track.DeleteTime(96, 192);
    EXPECT_THAT(TrackRows(track),
                ElementsAre(NoteRow(0, 0, 60, 100, 10), ControlRow(96, 0, 7, 9), NoteRow(96, 0, 64, 100, 10),
                            NoteRow(204, 0, 65, 100, 10), EndRow(304)));

    // Only the first event behind tick 50 gets a larger delta, 96 + 20 = 116; the later ones move
    // along because their deltas are relative.
    track.InsertTime(50, 20);
    EXPECT_THAT(test::Deltas(track), ElementsAre(0, 116, 0, 108, 100));

    // The last note now lies at 116 + 108 = 224 and the end at 324. Truncating does not drop them
    // but pulls both back to 200.
    track.TruncateAtTick(200);
    EXPECT_THAT(TrackRows(track),
                ElementsAre(NoteRow(0, 0, 60, 100, 10), ControlRow(116, 0, 7, 9),
                            NoteRow(116, 0, 64, 100, 10), NoteRow(200, 0, 65, 100, 10), EndRow(200)));
}

TEST(MidiTrackDataTest, TickRangeOfAnOnOffTrackClosesSoundingNotes) {
    MidiTrackData source = MakeTrack(
        kTrackStateOnOff, {ProgramRow(0, 0, 5), OnRow(0, 0, 50), OffRow(40, 0, 50), OnRow(96, 0, 60),
                           OnRow(150, 1, 64), OffRow(160, 0, 60), OffRow(300, 1, 64), EndRow(400)});
    // Ticks are counted from the start of the range, so 150 becomes 54. The program change from
    // tick 0 is carried in because it still applies, while note 50 is over by then and left out.
    // Note 64 ends only at 300, so its off is placed at the range's end, 192 - 96 = 96; without it
    // the note would hang.
    MidiTrackData range = MidiTrackData::FromTickRange(source, 96, 192);
    EXPECT_EQ(range.state, kTrackStateOnOff);
    EXPECT_THAT(TrackRows(range), ElementsAre(ProgramRow(0, 0, 5), OnRow(0, 0, 60), OnRow(54, 1, 64),
                                              OffRow(64, 0, 60), OffRow(96, 1, 64), EndRow(96)));
}

TEST(MidiTrackDataTest, TickRangeOfANotesTrackKeepsDurationsAndThinsPitchBends) {
    MidiTrackData source = MakeTrack(
        kTrackStateNotes, {ProgramRow(0, 0, 5), NoteRow(10, 0, 50, 100, 200), test::BendRow(20, 0, 60),
                           test::BendRow(100, 0, 61), test::BendRow(110, 0, 62), test::BendRow(120, 0, 63),
                           NoteRow(130, 0, 60, 100, 500), NoteRow(250, 0, 62, 100, 10), EndRow(400)});
    // Notes are picked by their start here: the one at 10 would sound until 210 but is left out,
    // and the one at 130 keeps all 500 ticks although it runs past 200. Of the bends, those from
    // 110 and 120 remain. The end lies at the last event's start, 130 - 100 = 30, not at the range
    // length of 100.
    MidiTrackData range = MidiTrackData::FromTickRange(source, 100, 200);
    EXPECT_EQ(range.state, kTrackStateNotes);
    EXPECT_THAT(TrackRows(range),
                ElementsAre(ProgramRow(0, 0, 5), test::BendRow(10, 0, 62), test::BendRow(20, 0, 63),
                            NoteRow(30, 0, 60, 100, 500), EndRow(30)));
}

TEST(MidiTrackDataTest, ReorderingInsideATickIsStable) {
    test::TestPlatform platform;
    MidiTrackData sysEx =
        MakeTrack(kTrackStateOnOff, {ControlRow(0, 0, 1, 0), OnRow(10, 0, 60), SysExRow(10, 1),
                                     SysExRow(20, 9), OnRow(20, 0, 62), SysExRow(20, 19)});
    // The two SysEx events at tick 20 keep their order, 9 before 19, and nothing crosses into
    // another tick.
    sysEx.MoveSysExToTickStart();
    EXPECT_THAT(TrackRows(sysEx), ElementsAre(ControlRow(0, 0, 1, 0), SysExRow(10, 1), OnRow(10, 0, 60),
                                              SysExRow(20, 9), SysExRow(20, 19), OnRow(20, 0, 62)));

    MidiTrackData controls = MakeTrack(kTrackStateOnOff, {OnRow(0, 0, 60), ControlRow(0, 0, 7, 1),
                                                          OffRow(0, 0, 61), ProgramRow(0, 0, 3), EndRow(0)});
    // Controls and program changes overtake offs as well as ons, and the end event still closes
    // the track.
    controls.MoveControlsBeforeNotes();
    EXPECT_THAT(TrackRows(controls), ElementsAre(ControlRow(0, 0, 7, 1), ProgramRow(0, 0, 3), OnRow(0, 0, 60),
                                                 OffRow(0, 0, 61), EndRow(0)));

    MidiTrackData offs =
        MakeTrack(kTrackStateOnOff, {OffRow(0, 0, 40), OnRow(96, 0, 60), OnRow(96, 0, 62), OffRow(96, 0, 50),
                                     OnRow(96, 0, 64, 0), OffRow(100, 0, 60)});
    // An on with velocity 0 counts as an off, so pitch 64 moves ahead of the other ons at tick 96,
    // behind the off for 50. The off at tick 100 stays in its own tick.
    offs.OrderNoteOffsFirst();
    EXPECT_THAT(TrackRows(offs), ElementsAre(OffRow(0, 0, 40), OffRow(96, 0, 50), OnRow(96, 0, 64, 0),
                                             OnRow(96, 0, 60), OnRow(96, 0, 62), OffRow(100, 0, 60)));

    // Both reorderings are refused for a track in the notes state, with one message per call.
    MidiTrackData notes = MakeTrack(kTrackStateNotes, {OnRow(0, 0, 60)});
    notes.OrderNoteOffsFirst();
    notes.MoveControlsBeforeNotes();
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("MidiTrackData Internal Error", "MidiTrackData Internal Error"));
}

TEST(MidiTrackDataTest, MoveEventsToTickStartMatchesPatterns) {
    MidiTrackData track = MidiTrackData::WithState(kTrackStateOnOff);
    track.AppendNote(0, 0, 60, 100, 10);
    track.AppendMarker(0, "intro");
    track.AppendMarker(0, "Chord:C");
    track.AppendMarker(0, "Chord:G");
    // The text behind the star plays no part: both Chord markers match although neither contains
    // Verse. They go in front of the note in their old order, while the intro marker stays behind
    // it.
    track.MoveEventsToTickStart(kEventMeta, kMetaMarker, "Chord*Verse");
    std::vector<std::string> order;
    for (int i = 0; i < track.EventCount(); ++i)
        order.push_back(track.Event(i).type == kEventNote ? "note" : EventText(track.Event(i)));
    EXPECT_THAT(order, ElementsAre("Chord:C", "Chord:G", "note", "intro"));

    // With subtype -1 and no pattern, every meta event here qualifies, so the intro marker now
    // passes the note too.
    track.MoveEventsToTickStart(kEventMeta, -1);
    order.clear();
    for (int i = 0; i < track.EventCount(); ++i)
        order.push_back(track.Event(i).type == kEventNote ? "note" : EventText(track.Event(i)));
    EXPECT_THAT(order, ElementsAre("Chord:C", "Chord:G", "intro", "note"));
}

TEST(MidiTrackDataTest, MergeTrackPutsTheOtherFirstAndJoinsNames) {
    test::TestPlatform platform;
    MidiTrackData bass =
        NamedNotes("Bass", {NoteRow(0, 1, 40, 100, 96), NoteRow(96, 1, 43, 100, 96), EndRow(192)});
    MidiTrackData piano =
        NamedNotes("Piano", {NoteRow(0, 0, 60, 100, 48), NoteRow(48, 0, 62, 100, 48), EndRow(96)});
    // Of the two ends only the later one, at 192, remains; the other at 96 would otherwise stand
    // in the middle of the merged track.
    EXPECT_EQ(bass.MergeFrom(piano), 1);
    // The joined name heads this track's copy, so the other track's first note still comes before it.
    EXPECT_THAT(TrackRows(bass), ElementsAre(NoteRow(0, 0, 60, 100, 48), MetaRow(0, kMetaTrackName),
                                             NoteRow(0, 1, 40, 100, 96), NoteRow(48, 0, 62, 100, 48),
                                             NoteRow(96, 1, 43, 100, 96), EndRow(192)));
    std::string name;
    bass.GetMetaText(kMetaTrackName, name);
    EXPECT_EQ(name, "Bass / Piano");

    struct Case {
        std::string own, other, joined;
    } cases[] = {{"", "Piano", "Piano"},
                 {"Bass", "", "Bass"},
                 {std::string(70, 'a'), std::string(60, 'b'), "long name"}};
    // If one side is unnamed, the other name is taken without a separator. The last pair would
    // come to 70 + 3 + 60 = 133 characters and is replaced by a fixed text.
    for (const Case& c : cases) {
        MidiTrackData a = NamedNotes(c.own, {NoteRow(0, 0, 60, 100, 10), EndRow(10)});
        MidiTrackData b = NamedNotes(c.other, {NoteRow(0, 1, 60, 100, 10), EndRow(10)});
        a.MergeFrom(b);
        std::string joined;
        EXPECT_EQ(a.CopyMetaText(kMetaTrackName, joined), 1);
        EXPECT_EQ(joined, c.joined);
    }

    // Without joining, a name of a track with channel events goes; this track's stays.
    MidiTrackData a = NamedNotes("A", {NoteRow(0, 0, 60, 100, 10), EndRow(10)});
    MidiTrackData b = NamedNotes("B", {NoteRow(0, 1, 60, 100, 10), EndRow(10)});
    MidiTrackData c = NamedNotes("C", {MetaRow(0, kMetaMarker), EndRow(10)});
    // B has a note, so its name goes; C holds just a marker and keeps its name. C then stands
    // before A because the incoming track's events come first on equal ticks.
    a.MergeKeepName(b);
    a.MergeKeepName(c);
    std::vector<std::string> names;
    for (int i = 0; i < a.EventCount(); ++i) {
        if (a.Event(i).type == kEventMeta && a.Event(i).subType == kMetaTrackName)
            names.push_back(EventText(a.Event(i)));
    }
    EXPECT_THAT(names, ElementsAre("C", "A"));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST(MidiTrackDataTest, MergeOfATrackInAnotherFormIsRefused) {
    test::TestPlatform platform;
    MidiTrackData notes = MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 60, 100, 10), EndRow(10)});
    MidiTrackData onOff = MakeTrack(kTrackStateOnOff, {OnRow(0, 0, 60), OffRow(10, 0, 60), EndRow(10)});
    // The refusal works in both directions and has to come before any change, as the event counts
    // below show both tracks untouched.
    EXPECT_EQ(notes.MergeFrom(onOff), 0);
    EXPECT_EQ(onOff.MergeFrom(notes), 0);
    EXPECT_EQ(notes.EventCount(), 2);
    EXPECT_EQ(onOff.EventCount(), 3);
    MidiTrackData* tracks[] = {&notes, &onOff};
    // One track in the other form is enough to refuse the whole list, even though the first entry
    // would fit. An empty list is refused too, with a different text.
    EXPECT_EQ(notes.MergeTracks(tracks), 0);
    EXPECT_EQ(notes.EventCount(), 2);
    EXPECT_EQ(notes.MergeTracks({}), 0);
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("MidiTrackData Internal Error", "MidiTrackData Internal Error",
                            "MidiTrackData Internal Error", "MidiTrackData error."));
}

TEST(MidiTrackDataTest, MergeTracksTakesOneEventPerTrackAndPass) {
    MidiTrackData a =
        MakeTrack(kTrackStateNotes, {NoteRow(0, 0, 1, 100, 5), NoteRow(0, 0, 2, 100, 5), EndRow(50)});
    MidiTrackData b =
        MakeTrack(kTrackStateNotes, {NoteRow(0, 1, 1, 100, 5), NoteRow(0, 1, 2, 100, 5), EndRow(20)});
    MidiTrackData c = MakeTrack(
        kTrackStateNotes, {NoteRow(0, 2, 1, 100, 5), NoteRow(0, 2, 2, 100, 5), NoteRow(30, 2, 3, 100, 5)});
    MidiTrackData merged = MidiTrackData::WithState(kTrackStateNotes);
    MidiTrackData* tracks[] = {&a, &b, &c};
    // Within a tick, each pass takes one event from each track in list order, so the pitches come
    // as 1, 1, 1, 2, 2, 2 and not track by track. The single end lies at the latest one found, 50;
    // the last track in the list brings none of its own.
    EXPECT_EQ(merged.MergeTracks(tracks), 1);
    EXPECT_THAT(TrackRows(merged),
                ElementsAre(NoteRow(0, 0, 1, 100, 5), NoteRow(0, 1, 1, 100, 5), NoteRow(0, 2, 1, 100, 5),
                            NoteRow(0, 0, 2, 100, 5), NoteRow(0, 1, 2, 100, 5), NoteRow(0, 2, 2, 100, 5),
                            NoteRow(30, 2, 3, 100, 5), EndRow(50)));
}

TEST(MidiTrackDataTest, CopiesNeedTheRightForm) {
    test::TestPlatform platform;
    MidiTrackData notes = MakeTrack(kTrackStateNotes, {NoteRow(5, 0, 60, 100, 10), EndRow(20)});
    MidiTrackData copy = MidiTrackData::CopyOf(notes);
    EXPECT_EQ(copy.state, kTrackStateNotes);
    EXPECT_EQ(TrackRows(copy), TrackRows(notes));
    // Writing into the copy must not reach the source, so the event data cannot be shared between
    // the two tracks.
    copy.Event(0).data[0] = 9;
    EXPECT_EQ(notes.Event(0).data[0], 0);

    MidiTrackData onOff = MidiTrackData::WithState(kTrackStateOnOff);
    // CopyNotesFrom refuses an on/off source and CopyOnOffFrom a notes source. The refused target
    // keeps its new state and stays empty, so a caller can tell that nothing was copied.
    onOff.CopyNotesFrom(onOff);
    MidiTrackData target = MidiTrackData::WithState(kTrackStateNew);
    target.CopyOnOffFrom(notes);
    EXPECT_EQ(target.state, kTrackStateNew);
    EXPECT_EQ(target.EventCount(), 0);
    EXPECT_EQ(platform.messages.Count(), 2u);
}

TEST(MidiTrackDataTest, AFullTrackTakesNoMore) {
    test::TestPlatform platform;
    MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
    // Exactly kMaxTrackEvents events fit without a message; refusals start with the next one. The
    // assertion ends the test at the first failed append instead of repeating the failure for the
    // rest.
    for (int i = 0; i < kMaxTrackEvents; ++i)
        ASSERT_EQ(track.AppendNote(0, 1, 60, 100, 1), 1);
    EXPECT_TRUE(platform.messages.Texts().empty());

    // Failure is signalled by -1, 0 or a null pointer depending on the method, so a caller has to
    // check for the right value. Each of the five calls leaves one message and the event count
    // unchanged.
    EXPECT_EQ(track.Append(MidiEvent()), -1);
    EXPECT_EQ(track.AppendNote(0, 1, 60, 100, 1), 0);
    EXPECT_EQ(track.InsertAtTick(5, EventOf(ProgramRow(0, 0, 1)), kInsertBehind), 0);
    EXPECT_EQ(track.AppendPitchBendRange(0, 0, 12), 0);
    EXPECT_EQ(track.AppendEndOfTrack(), nullptr);
    EXPECT_EQ(track.EventCount(), kMaxTrackEvents);
    EXPECT_THAT(platform.messages.Texts(), ::testing::Each(std::string("Large data")));
    EXPECT_EQ(platform.messages.Count(), 5u);

    // A merge stops short of the limit and still closes the track.
    platform.messages.Clear();
    MidiTrackData other = MakeTrack(kTrackStateNotes, {NoteRow(0, 1, 40, 100, 10), EndRow(10)});
    // The 0 tells that not everything fitted, yet the track must still finish with an End of
    // Track, so room for it has to be held back. A single message stands for the whole merge.
    EXPECT_EQ(track.MergeKeepName(other), 0);
    EXPECT_GE(track.EventCount(), kMaxTrackEvents - 2);
    EXPECT_TRUE(IsEndOfTrack(track.Event(track.EventCount() - 1)));
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Large data"));
}

} // namespace
} // namespace zep
