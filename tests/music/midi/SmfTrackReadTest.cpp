/*
 * Feeds handmade track chunks to MidiTrackData::Parse and compares the events it builds, with
 * absolute ticks, against expected rows. Input ranges from well-formed events to values out of
 * range, lengths that run past the chunk and chunks that are refused outright. The reader is
 * expected to mend or drop what it can and still deliver a track that ends properly, so most tests
 * check both the rows and the exact list of messages. A TestPlatform created before parsing
 * collects those messages.
 */
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/SysEx.h"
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
using test::MetaRow;
using test::OffRow;
using test::OnRow;
using test::ProgramRow;
using test::TextBytes;
using test::TrackChunk;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Wraps the events in a chunk header with a matching length, so damage in a test lies in the
// events themselves. The result of Parse is not returned; callers judge by state, rows and
// messages.
MidiTrackData ParseChunk(const Bytes& events) {
    Bytes chunk = TrackChunk(events);
    MidiTrackData track;
    track.Parse(chunk, 0);
    return track;
}

// The buffer of an event can be larger than its content, so the copy stops at dataLength.
std::vector<uint8_t> DataOf(const MidiEvent& event) {
    return std::vector<uint8_t>(event.data.begin(), event.data.begin() + event.dataLength);
}

TEST(SmfTrackReadTest, ReadsEveryKindOfEvent) {
    test::TestPlatform platform;
    // Just the second event has a delta other than 0, which is why the rows after the first stand
    // at tick 96.
    const Bytes events = Join({
        {0x00, 0x90, 0x3C, 0x64},                         // note on
        {0x60, 0x80, 0x3C, 0x7F},                         // note off, velocity kept
        {0x00, 0x90, 0x3E, 0x00},                         // note on at velocity 0: note off
        {0x00, 0xA0, 0x3C, 0x20},                         // polyphonic pressure
        {0x00, 0xB1, 0x07, 0x64},                         // volume on channel 1
        {0x00, 0xC2, 0x05},                               // program 5 on channel 2
        {0x00, 0xD3, 0x30},                               // channel pressure
        {0x00, 0xE4, 0x01, 0x40},                         // pitch bend, LSB then MSB
        {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, // GM system on
        {0x00, 0xF7, 0x02, 0x01, 0x02},                   // escape
        {0x00, 0xFF, 0x00, 0x02, 0x00, 0x05},             // sequence number
        {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},       // tempo 500000
        {0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08}, // 6/8
        {0x00, 0xFF, 0x59, 0x02, 0xFE, 0x00},             // two flats, major
        {0x00, 0xFF, 0x03, 0x04},
        TextBytes("Bass"), // track name
        {0x00, 0xFF, 0x09, 0x03},
        TextBytes("Dev"), // device name
        {0x00, 0xFF, 0x08, 0x03},
        TextBytes("Prg"),         // program name: dropped
        {0x00, 0xFF, 0x2F, 0x00}, // end of track
    });
    MidiTrackData track = ParseChunk(events);
    ASSERT_EQ(track.state, kTrackStateOnOff);
    // The size counts the 8 bytes of chunk tag and length as well as the events.
    EXPECT_EQ(track.size, static_cast<int>(events.size()) + 8);
    // Polyphonic pressure, system exclusive and escape rows carry no channel; what matters of them
    // is in their stored bytes, checked further down. The pitch bend row holds the low byte 1 in
    // the key field and the high byte 0x40 in the velocity field.
    TrackRow pressure{96, kEventKeyPressure, kNoChannel, 0, 0, 0, 0};
    TrackRow channelPressure{96, kEventChannelPressure, 3, 0, 0x30, 0, 0};
    TrackRow bend{96, kEventPitchBend, 4, 1, 0x40, 0, 0};
    TrackRow sysEx{96, kEventSysEx, kNoChannel, 0, 0, 0, kSysExGmSystemOn};
    TrackRow escape{96, kEventSysExEscape, kNoChannel, 0, 0, 0, 0};
    EXPECT_THAT(TrackRows(track),
                ElementsAre(OnRow(0, 0, 60, 100), OffRow(96, 0, 60, 0x7F), OffRow(96, 0, 62, 0), pressure,
                            ControlRow(96, 1, 7, 100), ProgramRow(96, 2, 5), channelPressure, bend, sysEx,
                            escape, MetaRow(96, kMetaSequenceNumber), MetaRow(96, kMetaTempo, 500000),
                            MetaRow(96, kMetaTimeSignature, 1544), MetaRow(96, kMetaKeySignature),
                            MetaRow(96, kMetaTrackName), MetaRow(96, kMetaInstrumentName), EndRow(96)));
    // What is stored depends on the kind: pressure keeps its status byte, system exclusive and
    // escape keep status and length, while meta events keep just their content. The indices follow
    // the rows, and as the program name is dropped, the end event has index 16.
    EXPECT_EQ(DataOf(track.Event(3)), (Bytes{0xA0, 0x3C, 0x20}));
    EXPECT_EQ(DataOf(track.Event(8)), (Bytes{0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(DataOf(track.Event(9)), (Bytes{0xF7, 0x02, 0x01, 0x02}));
    EXPECT_EQ(DataOf(track.Event(10)), (Bytes{0x00, 0x05}));
    EXPECT_EQ(DataOf(track.Event(12)), (Bytes{0x06, 0x03, 0x18, 0x08}));
    EXPECT_EQ(DataOf(track.Event(13)), (Bytes{0xFE, 0x00}));
    // The device name, meta type 09, arrives as an instrument name with its text intact.
    EXPECT_EQ(EventText(track.Event(14)), "Bass");
    EXPECT_EQ(EventText(track.Event(15)), "Dev");
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(SmfTrackReadTest, RunningStatusCarriesOverMetaEventsButNeverIntoAnotherChunk) {
    test::TestPlatform platform;
    // The last data pair has no status byte and comes after a marker and a system exclusive. It
    // must still be read with 0x91, at tick 16 + 16 = 32.
    MidiTrackData first = ParseChunk({
        0x00, 0x91, 0x3C, 0x64,      // note on, channel 1
        0x10, 0x3E, 0x64,            // running status
        0x00, 0xFF, 0x06, 0x01, 'A', // a marker between
        0x00, 0xF0, 0x01, 0xF7,      // and a system exclusive
        0x10, 0x40, 0x64,            // still channel 1
        0x00, 0xFF, 0x2F, 0x00,
    });
    EXPECT_THAT(TrackRows(first),
                ElementsAre(OnRow(0, 1, 60), OnRow(16, 1, 62), MetaRow(16, kMetaMarker),
                            TrackRow{16, kEventSysEx, kNoChannel, 0, 0, 0, 0}, OnRow(32, 1, 64), EndRow(32)));
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());

    // A chunk that begins with data bytes reads the same whatever was read before it: no note.
    const Bytes orphan{0x00, 0x43, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    // The order of the calls matters: the orphan is read once after a chunk whose notes used
    // status 0x91 and once after a chunk that held a system exclusive. If a status leaked from
    // chunk to chunk, the two readings could differ.
    const std::vector<TrackRow> afterANote = TrackRows(ParseChunk(orphan));
    MidiTrackData sysExFirst = ParseChunk({0x00, 0xF0, 0x01, 0xF7, 0x00, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(TrackRows(ParseChunk(orphan)), afterANote);
    // With 0x91 carried over, the bytes 43 00 would be a note-on at velocity 0, which the reader
    // turns into a note-off.
    for (const TrackRow& row : afterANote)
        EXPECT_NE(row.type, kEventNoteOff);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Undefined Midi Event", "Undefined Midi Event"));
}

TEST(SmfTrackReadTest, SystemMessagesArePassedOverWithTheirDataBytes) {
    // Each stands before a note; a data byte read as a delta would move the note and what follows.
    struct Case {
        const char* name;
        Bytes lead; // the message, then the note's delta
        // In the last case 0x81 has its top bit set and cannot be the second data byte of the song
        // position. It must be left to begin the delta 81 01, which is 1 * 128 + 1 = 129.
        int64_t tick;
    } const cases[] = {
        {"time code quarter frame", {0xF1, 0x21, 0x01}, 1},
        {"song position", {0xF2, 0x10, 0x20, 0x01}, 1},
        {"song select", {0xF3, 0x05, 0x01}, 1},
        {"undefined F4", {0xF4, 0x01}, 1},
        {"tune request", {0xF6, 0x01}, 1},
        {"timing clock", {0xF8, 0x01}, 1},
        {"active sensing", {0xFE, 0x01}, 1},
        {"song position short of a byte, before a delta of two", {0xF2, 0x10, 0x81, 0x01}, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestPlatform platform;
        // The leading 0x00 is the delta of the system message. The note-off follows 0x10 ticks
        // after the note-on, so a misplaced read would show in all three rows.
        const Bytes events =
            Join({{0x00}, c.lead, {0x90, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x40}, test::kEndEvent});
        EXPECT_THAT(
            TrackRows(ParseChunk(events)),
            ElementsAre(OnRow(c.tick, 0, 60, 0x40), OffRow(c.tick + 16, 0, 60, 0x40), EndRow(c.tick + 16)));
        EXPECT_THAT(platform.messages.Texts(), ElementsAre("Undefined Midi Event"));
    }
}

TEST(SmfTrackReadTest, MendsBadValuesWithTheirMessage) {
    struct Case {
        const char* name;
        Bytes event;
        TrackRow row;
        std::string message;
    };
    // Tempo 0 becomes 500000 and program 200 becomes 0, whereas the key byte 0x90 loses its top
    // bit and becomes 0x10 instead of starting a new event. A bad time signature becomes 4/4,
    // coded as 4 * 256 + 4 = 1028.
    const std::vector<Case> cases = {
        {"tempo 0", {0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}, MetaRow(0, kMetaTempo, 500000), "Tempo is worng."},
        {"program 200", {0xC0, 0xC8}, ProgramRow(0, 0, 0), "Worng program change is modified to zero."},
        {"note byte 0x90", {0x90, 0x90, 0x40}, OnRow(0, 0, 0x10, 0x40), "MidiTrackData error."},
        {"denominator power 8",
         {0xFF, 0x58, 0x04, 0x04, 0x08, 0x18, 0x08},
         MetaRow(0, kMetaTimeSignature, 1028),
         "MidiTrackData error."},
        {"numerator 0",
         {0xFF, 0x58, 0x04, 0x00, 0x02, 0x18, 0x08},
         MetaRow(0, kMetaTimeSignature, 1028),
         "MidiTrackData error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestPlatform platform;
        Bytes events{0x00};
        events.insert(events.end(), c.event.begin(), c.event.end());
        MidiTrackData track = ParseChunk(Join({events, {0x00, 0xFF, 0x2F, 0x00}}));
        // The end event right behind shows that the reader consumed exactly the bytes of the bad
        // event and stayed in step.
        EXPECT_THAT(TrackRows(track), ElementsAre(c.row, EndRow(0)));
        EXPECT_THAT(platform.messages.Texts(), ElementsAre(c.message));
    }
}

TEST(SmfTrackReadTest, LongEventsKeepEveryByteInABufferOfTheirSize) {
    test::TestPlatform platform;
    const std::string text(300, 'x');
    Bytes sysEx(400, 0x11);
    sysEx.back() = 0xF7;
    // The lengths take two bytes each: 82 2C is 2 * 128 + 44 = 300, and 83 10 is 3 * 128 + 16 =
    // 400, with the closing F7 counted in.
    const Bytes events = Join({{0x00, 0xFF, 0x01, 0x82, 0x2C},
                               TextBytes(text), // 300-byte text
                               {0x00, 0xF0, 0x83, 0x10},
                               sysEx, // 400-byte system exclusive
                               {0x00, 0xFF, 0x2F, 0x00}});
    {
        MidiTrackData track = ParseChunk(events);
        ASSERT_EQ(track.EventCount(), 3);
        EXPECT_EQ(EventText(track.Event(0)), text);
        // The buffer is one byte larger than the 300 characters of text.
        EXPECT_EQ(track.Event(0).data.size(), 301u);
        // System exclusive data includes its head: one status byte, two length bytes and 400 bytes
        // of message make 403.
        EXPECT_EQ(track.Event(1).dataLength, 403);
        EXPECT_EQ(track.Event(1).data.size(), 403u);
        // The warning comes once per chunk, and again for the next chunk.
        track.Parse(TrackChunk(events), 0);
        EXPECT_THAT(platform.messages.Texts(), ElementsAre("サイズが大きすぎるイベントが含まれています。",
                                                           "サイズが大きすぎるイベントが含まれています。"));
    }
}

TEST(SmfTrackReadTest, StaysInsideTheChunk) {
    struct Case {
        const char* name;
        Bytes events;
        std::vector<TrackRow> rows;
        std::string message;
    };
    // A text or escape with too great a length keeps its row, while a note cut short is dropped.
    // Missing tempo bytes count as zero, so 07 alone gives 0x070000. Apart from the last case the
    // input has no end event, and the reader must supply one.
    const std::vector<Case> cases = {
        {"text longer than the chunk",
         {0x00, 0xFF, 0x01, 0x40, 'a', 'b'},
         {MetaRow(0, kMetaText), EndRow(0)},
         "MidiTrackData Internal Error"},
        {"escape longer than the chunk",
         {0x00, 0xF7, 0x81, 0x7F, 0x01},
         {{0, kEventSysExEscape, kNoChannel}, EndRow(0)},
         "MidiTrackData Internal Error"},
        {"delta of five bytes",
         {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x40},
         {EndRow(0)},
         "MidiTrackData Internal Error"},
        {"note cut by the chunk end", {0x00, 0x90, 0x3C}, {EndRow(0)}, "MidiTrackData Internal Error"},
        {"tempo cut by the chunk end",
         {0x00, 0xFF, 0x51, 0x03, 0x07},
         {MetaRow(0, kMetaTempo, 0x070000), EndRow(0)},
         "MidiTrackData Internal Error"},
        {"real-time byte", {0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00}, {EndRow(0)}, "Undefined Midi Event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestPlatform platform;
        MidiTrackData track = ParseChunk(c.events);
        // Damage inside a chunk does not make the track unusable: it still reaches the on/off
        // state.
        EXPECT_EQ(track.state, kTrackStateOnOff);
        EXPECT_EQ(TrackRows(track), c.rows);
        EXPECT_THAT(platform.messages.Texts(), ElementsAre(c.message));
    }
}

TEST(SmfTrackReadTest, RefusesChunksThatAreNotThere) {
    test::TestPlatform platform;
    const Bytes notATrack = Join({TextBytes("MThd"), {0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00}});
    // The length 0xFFFFFFF8 is chosen for the sum: with the 8 bytes of chunk header it wraps to 0
    // in 32 bits, so a check on that sum would let it pass.
    const Bytes longerThanTheImage =
        Join({TextBytes("MTrk"), {0xFF, 0xFF, 0xFF, 0xF8, 0x00, 0xFF, 0x2F, 0x00}});
    MidiTrackData track;
    EXPECT_EQ(track.Parse(notATrack, 0), 0);
    EXPECT_EQ(track.Parse(longerThanTheImage, 0), 0);
    // The chunk has 12 bytes, so from offset 9 just 3 are left, fewer than a chunk header needs.
    EXPECT_EQ(track.Parse(TrackChunk({0x00, 0xFF, 0x2F, 0x00}), 9), 0);
    // Refused input must leave the track as it was created, with no events and no size.
    EXPECT_EQ(track.state, kTrackStateRaw);
    EXPECT_EQ(track.EventCount(), 0);
    EXPECT_EQ(track.size, 0);
    EXPECT_THAT(
        platform.messages.Texts(),
        ElementsAre("This is not a midi file.", "MidiTrackData Internal Error", "This is not a midi file."));
}

TEST(SmfTrackReadTest, TimeSignatureCode) {
    test::TestPlatform platform;
    // The code is the numerator times 256 plus the denominator, which is given as a power of two:
    // 4/4 is 4 * 256 + 4 and 6/8 is 6 * 256 + 8.
    EXPECT_EQ(MidiTrackData::TimeSignatureCode(4, 2), 1028);
    EXPECT_EQ(MidiTrackData::TimeSignatureCode(3, 2), 772);
    EXPECT_EQ(MidiTrackData::TimeSignatureCode(6, 3), 1544);
    // Power 7 is the highest accepted. Power 8 would add 256 and so raise the numerator part by
    // one, making 4/256 look like a numerator of 5.
    EXPECT_EQ(MidiTrackData::TimeSignatureCode(7, 7), 7 * 256 + 128);
    EXPECT_EQ(MidiTrackData::TimeSignatureCode(2, 0), 2 * 256 + 1);
    // Checked before the bad values are tried, so that the two messages below can come just from
    // those.
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
    EXPECT_EQ(MidiTrackData::TimeSignatureCode(4, 8), 1028);
    EXPECT_EQ(MidiTrackData::TimeSignatureCode(0, 2), 1028);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData error.", "MidiTrackData error."));
}

} // namespace
} // namespace zep
