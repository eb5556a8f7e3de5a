/*
 * Builds tracks from rows or single events, writes them with MidiTrackData::Serialize and compares
 * the chunk byte for byte. Serialize needs a track in the on/off state that finishes with an end
 * event; on success the track turns raw and holds the chunk, and on refusal it keeps its state and
 * a size of 0. Values that do not fit are brought into range, and events that cannot be written
 * are left out without shifting the later ones. The last test closes the circle by parsing a chunk
 * and writing it again.
 */
#include "music/common/ByteWriter.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/SysEx.h"
#include "music/midi/TrackWarnings.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::Bytes;
using test::ControlRow;
using test::EndRow;
using test::Join;
using test::MakeTrack;
using test::MetaRow;
using test::OffRow;
using test::OnRow;
using test::ProgramRow;
using test::TextBytes;
using test::TrackChunk;
using test::TrackRow;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives an empty result when Serialize refuses, which cannot equal any expected chunk. Otherwise
// just the first size bytes belong to the chunk.
Bytes Written(MidiTrackData& track) {
    if (track.Serialize() == 0)
        return {};
    return Bytes(track.bytes.begin(), track.bytes.begin() + track.size);
}

TEST(SmfTrackWriteTest, ATrackOfOnlyEndOfTrack) {
    MidiTrackData track = MakeTrack(kTrackStateOnOff, {EndRow(0)});
    // The first four bytes spell MTrk, and the length 4 counts the end event together with its
    // delta.
    EXPECT_EQ(Written(track),
              (Bytes{0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x04, 0x00, 0xFF, 0x2F, 0x00}));
    // Writing changes the state but keeps the events, so the track can still be inspected.
    EXPECT_EQ(track.state, kTrackStateRaw);
    EXPECT_EQ(track.EventCount(), 1);
}

TEST(SmfTrackWriteTest, WritesEveryKindWithAStatusByteEach) {
    test::TestPlatform platform;
    MidiTrackData track = MakeTrack(kTrackStateOnOff, {OnRow(0, 0, 60, 0),
                                                       OffRow(96, 0, 60, 0x7F),
                                                       ControlRow(96, 1, 7, 100),
                                                       ProgramRow(96, 1, 5),
                                                       {96, kEventChannelPressure, 2, 0, 0x30, 0, 0},
                                                       {96, kEventPitchBend, 2, 1, 0x40, 0, 0}});
    MidiEvent pressure;
    pressure.type = kEventKeyPressure;
    // The status byte is part of the stored data, so the channel 3 in 0xA3 comes from here and not
    // from a channel field.
    SetEventData(pressure, "\xA3\x3C\x20");
    // The copy has to be appended before the original is moved away. Two equal events in a row
    // also show that the second gets its own status byte.
    track.Append(MidiEvent::CopyOf(pressure));
    track.Append(std::move(pressure));
    track.Append(MakeSysExEvent(kGmSystemOnMessage));
    MidiEvent tempo;
    tempo.SetTempo(500000);
    track.Append(std::move(tempo));
    track.AppendTimeSignature(6, 3);
    track.AppendMeta(0, kMetaSequenceNumber, Bytes{0x00, 0x05});
    // 130 characters exceed what one length byte can express, so the length is written as 81 02,
    // which is 1 * 128 + 2.
    track.PrependMetaText(kMetaInstrumentName, std::string(130, 'p'));
    track.AppendEndOfTrack();
    // Messages and warnings left from building the track are cleared, so the list at the end
    // covers the writing alone.
    platform.messages.Clear();
    ClearTrackWarnings();

    EXPECT_EQ(Written(track),
              Join({TrackChunk(Join({{0x00, 0xFF, 0x04, 0x81, 0x02},
                                     TextBytes(std::string(130, 'p')),
                                     {0x00, 0x90, 0x3C, 0x00}, // stays a note-on at velocity 0
                                     {0x60, 0x80, 0x3C, 0x40}, // every note-off at velocity 64
                                     {0x00, 0xB1, 0x07, 0x64}, // control change
                                     {0x00, 0xC1, 0x05},       // program change
                                     {0x00, 0xD2, 0x30},       // channel pressure
                                     {0x00, 0xE2, 0x01, 0x40}, // pitch bend
                                     {0x00, 0xA3, 0x3C, 0x20}, // polyphonic pressure as stored
                                     {0x00, 0xA3, 0x3C, 0x20},
                                     {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
                                     {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                                     {0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x12, 0x08},
                                     {0x00, 0xFF, 0x00, 0x02, 0x00, 0x05},
                                     {0x00, 0xFF, 0x2F, 0x00}}))}));
    // There are two pressure events but one message about them.
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("サイズが大きすぎるイベントが含まれています。",
                                                       "Poly Pressのイベントが含まれていました。"));
}

TEST(SmfTrackWriteTest, RefusesATrackThatCannotBeWritten) {
    test::TestPlatform platform;
    // Three different reasons for refusal: the first track finishes with a marker, the second
    // still holds whole notes, and the third has no events.
    MidiTrackData endsWithMarker = MakeTrack(kTrackStateOnOff, {OnRow(0, 0, 60)});
    endsWithMarker.AppendMarker(0, "A");
    MidiTrackData notes = MakeTrack(kTrackStateNotes, {EndRow(0)});
    MidiTrackData empty = MidiTrackData::WithState(kTrackStateOnOff);
    for (MidiTrackData* track : {&endsWithMarker, &notes, &empty}) {
        int state = track->state;
        EXPECT_EQ(track->Serialize(), 0);
        EXPECT_EQ(track->state, state);
        EXPECT_EQ(track->size, 0);
    }
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("MidiTrackData Internal Error", "MidiTrackData Internal Error",
                            "MidiTrackData Internal Error"));
}

TEST(SmfTrackWriteTest, EventsNotWrittenPassTheirDeltaOn) {
    test::TestPlatform platform;
    // Ticks are absolute. The control change at 30 is marked deleted below, and the whole note at
    // 40 has no place in an on/off track.
    MidiTrackData track = MakeTrack(kTrackStateOnOff, {OnRow(10, 0, 60), ControlRow(30, 0, 7, 1),
                                                       TrackRow{40, kEventNote, 0, 60, 100, 5, 0},
                                                       OffRow(50, 0, 60), EndRow(60)});
    track.Event(1).type = kEventDeleted;
    // The note-off takes over the deltas of both skipped events: 20 + 10 + 10 = 40, or 0x28.
    // Without that it would sound 30 ticks too early.
    EXPECT_EQ(Written(track),
              TrackChunk({0x0A, 0x90, 0x3C, 0x64, 0x28, 0x80, 0x3C, 0x40, 0x0A, 0xFF, 0x2F, 0x00}));
    // The message stems from the whole note; a deleted event is passed over silently.
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Undefined Midi Event"));
}

TEST(SmfTrackWriteTest, ChannelsAndDataBytesStayInRange) {
    test::TestPlatform platform;
    // Channels and data bytes are treated differently. A channel keeps its low four bits, so 17
    // becomes 1 and 255 becomes 15, while data is clamped to 0 to 127: 200, 300 and 130 become 127
    // and -5 becomes 0.
    MidiTrackData track =
        MakeTrack(kTrackStateOnOff, {OnRow(0, 17, 200, 300), ControlRow(0, 3, 130, -5),
                                     TrackRow{0, kEventPitchBend, 255, 128, 128, 0, 0}, EndRow(0)});
    EXPECT_EQ(Written(track), TrackChunk({0x00, 0x91, 0x7F, 0x7F, 0x00, 0xB3, 0x7F, 0x00, 0x00, 0xEF, 0x7F,
                                          0x7F, 0x00, 0xFF, 0x2F, 0x00}));
    // Two bad channels lead to one message, and the clamped data bytes to none.
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Chanel is worng"));
}

TEST(SmfTrackWriteTest, LongDeltasAndSystemExclusiveLengths) {
    // 0x200000 is the smallest delta that needs four bytes, written as 81 80 80 00.
    MidiTrackData track = MakeTrack(kTrackStateOnOff, {OnRow(0x200000, 0, 60), EndRow(0x200000)});
    // A stored length byte that does not match the bytes is written as the length of what is there.
    MidiEvent sysEx = MakeSysExEvent(Bytes{0xF0, 0x09, 0x41, 0xF7});
    // The insertion at the front takes delta 0 and leaves the long delta with the note.
    track.InsertEvent(0, kInsertInFront, std::move(sysEx));
    EXPECT_EQ(Written(track), TrackChunk({0x00, 0xF0, 0x02, 0x41, 0xF7, 0x81, 0x80, 0x80, 0x00, 0x90, 0x3C,
                                          0x64, 0x00, 0xFF, 0x2F, 0x00}));
}

TEST(SmfTrackWriteTest, ATrackLargerThanTheImageIsRefused) {
    test::TestPlatform platform;
    MidiTrackData track = MidiTrackData::WithState(kTrackStateOnOff);
    // One written message takes about 64 bytes with its delta and head, so 6000 of them come to
    // roughly 384000 bytes, more than the image holds.
    const Bytes message(60, 0x10);
    MidiEvent sysEx = MakeSysExEvent(Join({{0xF0, 0x3B}, message, {0xF7}}));
    for (int i = 0; i < 6000; ++i)
        track.Append(MidiEvent::CopyOf(sysEx));
    // The end event makes the track complete, so size is the one reason left to refuse it.
    track.AppendEndOfTrack();
    EXPECT_EQ(track.Serialize(), 0);
    EXPECT_EQ(track.state, kTrackStateOnOff);
    EXPECT_EQ(track.size, 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Data is too large!"));
}

TEST(SmfTrackWriteTest, WriteEventStopsAtTheEndOfTheArea) {
    MidiTrackData track;
    // The note needs four bytes, a delta of 0 and then 90 3C 64, but the area has two. The writer
    // must stop after the second, flag the overflow and make WriteEvent return 0.
    std::array<uint8_t, 2> area{};
    ByteWriter out(area);
    MidiEvent note = test::EventFromRow(OnRow(0, 0, 60));
    EXPECT_EQ(track.WriteEvent(note, out), 0);
    EXPECT_EQ(out.position(), 2u);
    EXPECT_TRUE(out.overflowed());
}

TEST(SmfTrackWriteTest, WrittenChunksReadBackAsTheyWere) {
    test::TestPlatform platform;
    // The bytes are in the form the writer itself produces: a status byte for each event, note-off
    // velocity 0x40 and lengths that match. Running status or another release velocity would read
    // correctly but be written differently, and the comparison would fail.
    const Bytes chunk =
        TrackChunk(Join({{0x00, 0xFF, 0x03, 0x04},
                         TextBytes("Lead"),
                         {0x00, 0xC0, 0x18, 0x00, 0x90, 0x40, 0x50, 0x30, 0x80, 0x40, 0x40},
                         {0x00, 0xFF, 0x59, 0x02, 0x01, 0x01, 0x00, 0xFF, 0x20, 0x01, 0x02},
                         {0x00, 0xFF, 0x54, 0x05, 0x60, 0x00, 0x03, 0x00, 0x00},
                         {0x00, 0xFF, 0x7F, 0x03, 0x43, 0x7B, 0x01, 0x00, 0xFF, 0x2F, 0x00}}));
    MidiTrackData track;
    ASSERT_EQ(track.Parse(chunk, 0), 1);
    EXPECT_EQ(Written(track), chunk);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

} // namespace
} // namespace zep
